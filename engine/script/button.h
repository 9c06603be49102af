#pragma once
// The engine's push, toggle and radio button: one image per layer of its
// layered window, switched by the button's visual state; an optional mask
// limits where it reacts; two optional sounds play on press and on hover.
// A press posts messages to the window system and may run a Lua command.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/color.h"
#include "engine/render/texture.h"
#include "engine/script/layeredwindow.h"
#include "engine/sound/soundref.h"

namespace KS50 {

class TLuaFunction;

class TButton : public TLayeredWindow {
public:
    // The framework's kPush, kToggle and kRadio.
    enum TType : int32_t { kPush = 0, kToggle = 1, kRadio = 2 };
    // Visual states; 3 is the click notice, which shows nothing.
    enum TState : int32_t { kNormal = 0, kPressed = 1, kHover = 2, kClicked = 3 };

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
    // Leaves the hover state.
    ~TButton() override;

    // The creator of the "Button" window type.
    static TWindow* ClassId();

    const char* GetClassName() const override { return "TButton"; }
    bool IsA(TWindowCreator id) const override {
        return id == &TButton::ClassId || TLayeredWindow::IsA(id);
    }
    bool IsKindOf(TWindowCreator id) const override { return IsA(id); }
    bool Activate() override;
    // The window's keys, then the button's: sounds, mask, type, flags and the
    // images of "graphics", one per layer.
    void Init(TWindowStyle& style) override;
    // The window's second pass, then the normal state.
    void PostChildrenInit(TWindowStyle& style) override;
    bool OnMouseDown(const TPoint& point) override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseMove(const TPoint& point) override;
    bool OnMouseLeave() override;
    // The press: sound, action and toggling; true while the button's dialog
    // is still the top one.
    virtual bool Click();
    // Plays the new state's sound and shows its layer.
    virtual void OnStateChanged(int32_t state, int32_t previous);
    virtual void SetState(int32_t state);

    // The press itself without sound or toggling: the close message, the
    // button-press message and the action; true when the action took the
    // button out of the window tree.
    bool DoAction();
    // Deletes the previous action.
    void SetAction(Action* action);
    int32_t GetType() const { return m_type; }
    void SetType(int32_t type) { m_type = type; }
    int32_t GetState() const { return m_state; }
    bool GetToggleState() const { return m_toggle; }
    // Switching a radio button on switches off the others of its group.
    void SetToggleState(bool on);
    void Toggle();
    // Copies the texture's pixels as the mask; nothing when it cannot be read.
    void SetMask(const TTextureRef& texture);
    // Whether the point (own coordinates) misses the button or its mask; a
    // miss also leaves the hover state.
    bool IsOutside(const TPoint& point);
    // Through the child "label" (any depth) when it is a text window.
    void SetLabel(const KString& text);
    // The label of that child; empty without one.
    KString GetLabel();

private:
    void ReadGraphics(TWindowStyle& style, float scale);
    void PlaySlot(int32_t slot);

    int32_t m_type = kPush;
    int32_t m_state = kNormal;
    bool m_toggle = false;
    std::unique_ptr<Action> m_action;
    TSoundRef m_sounds[4];
    std::vector<TColor32> m_mask;
    int32_t m_maskWidth = 0;
    int32_t m_maskHeight = 0;
};

} // namespace KS50
