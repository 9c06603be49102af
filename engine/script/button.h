#pragma once
// The engine's button window: a layered window (4 layers) whose press posts
// a button-press message and runs its action. So far it has a toggle state
// and Lua actions; images, visual states, sounds, masks and radio groups are
// not built yet.

#include <memory>

#include "engine/script/layeredwindow.h"

namespace KS50 {

class TLuaFunction;

class TButton : public TLayeredWindow {
public:
    // What a press does besides its messages.
    class Action {
    public:
        virtual ~Action() = default;
        virtual void Do(TButton& button) = 0;
    };
    // Runs a Lua function as a command of the dialog script.
    class LuaAction : public Action {
    public:
        // Takes the function over.
        explicit LuaAction(TLuaFunction* function);
        ~LuaAction() override;
        // Hands a command-only message named "LuaAction:<name>" and the
        // function to the window manager's script; the function can ask
        // "GetButtonName" for the button's name.
        void Do(TButton& button) override;

    private:
        std::unique_ptr<TLuaFunction> m_function;
    };

    TButton();
    ~TButton() override;

    // The creator of the "Button" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TButton"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TButton::ClassId || TLayeredWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    // The press with sound and toggling; answers DoAction's result.
    virtual bool Click();

    // The press itself: posts a button-press message named after the button
    // to its parent and runs the action; true when the action took the
    // button out of the window tree.
    bool DoAction();
    // Deletes the previous action.
    void SetAction(Action* action);
    bool GetToggleState() const { return m_toggle; }
    void SetToggleState(bool on);
    // Through the child "label" (any depth) when it is a text window.
    void SetLabel(const KString& text);
    // The label of that child; empty without one.
    KString GetLabel();

private:
    bool m_toggle = false;
    std::unique_ptr<Action> m_action;
};

} // namespace KS50
