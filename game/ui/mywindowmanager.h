#pragma once
// The game window manager: the screen stack, the dialogs above it, the
// dialogs still waiting for their show delay and the faders that cover
// screen changes. It owns the windows in its lists and routes input, updates
// and drawing to them: mouse input to the top modal dialog, or without one
// to the screens from the top down; keys to the top modal dialog or the top
// screen.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/app/platformevent.h"
#include "game/ui/fader.h"
#include "game/ui/mywindow.h"

class TMyWindowManager : public TFaderListener {
public:
    // Button codes handed to windows.
    static constexpr int kLeftButton = 1, kRightButton = 2;

    // Created on first use.
    static TMyWindowManager* Instance();
    // Deletes the manager with every window and fader it holds.
    static void FreeInstance();

    void OnFaderStart(TFader*) override {}
    // Swaps the incoming screen for the outgoing one.
    void OnFaderMiddle(TFader* fader) override;
    void OnFaderEnd(TFader* fader) override;
    ~TMyWindowManager() override;
    virtual void Update(float dt);
    virtual void Draw();
    virtual bool OnMouseDown(int x, int y, int button);
    virtual bool OnMouseMove(int x, int y);
    virtual bool OnMouseUp(int x, int y, int button);
    virtual bool OnDrag(int x, int y, int buttons);
    virtual void OnKeyUp(int key);
    virtual void OnKeyDown(int key);
    virtual void OnChar(int character);
    // Mouse presses and releases, moves, keys and characters; the rest is ignored.
    virtual void OnEvent(const KS50::TPlatformEvent& event);
    // Shows the dialog now, or once its show delay has run out.
    virtual void AddDialog(TMyWindow* window);
    // Faders are numbered from 1 in the order they were added; owned from now on.
    virtual void AddFader(TFader* fader);
    // Pushes the screen, closing the current one when asked; with a fader
    // (n >= 1) the swap waits for the fader's midpoint.
    virtual void ShowScreen(TMyWindow* window, bool closeCurrent, int fader);
    // As ShowScreen, with the given screen in place of the top one as the
    // one that leaves; every screen above it (a tip, a banner) leaves with it.
    void ReplaceScreen(TMyWindow* window, TMyWindow* outgoing, int fader);
    // Takes the top-level window with the id out of the lists and hands it
    // back, neither hidden nor deleted; null when there is none.
    virtual TMyWindow* CloseById(int32_t id);
    // Takes the window out of the first list that holds it; answers it.
    virtual TMyWindow* Remove(TMyWindow* window);
    // Tells every screen and dialog that the device was reset.
    virtual void NotifyAll();

    // CloseById, then deletes the window found.
    void CloseAndDelete(int32_t id);
    // The first top-level window with the id: screens, dialogs, delayed dialogs.
    TMyWindow* FindWindow(int32_t id) const;
    // Whether the window is in a list or a descendant of a window there.
    bool Contains(const TMyWindow* window, bool includeDelayed) const;
    TMyWindow* GetTopScreen() const;
    // The screen stack, the bottom screen first.
    const std::vector<TMyWindow*>& GetScreens() const { return m_screens; }
    // The last dialog that is visible, enabled and not transparent.
    TMyWindow* GetTopModal() const;
    // The window under the point with the point in its coordinates, or null.
    TMyWindow* WindowAt(int x, int y, int& localX, int& localY) const;
    int FaderCount() const { return static_cast<int>(m_faders.size()); }
    // Fader n, counted from 1; null when there is none.
    TFader* GetFader(int n) const {
        return n >= 1 && n <= FaderCount() ? m_faders[static_cast<size_t>(n - 1)].get() : nullptr;
    }
    TFader* GetActiveFader() const { return m_activeFader; }
    bool HasDelayedDialogs() const { return !m_delayedDialogs.empty(); }

private:
    void TrackHover(int x, int y);
    // Forgets the hover window, taking its hover when it is still held.
    void LeaveHover();
    void EnterHover(TMyWindow* window);
    void ForgetHoverIfGone();
    // Removes, hides and (when flagged) deletes a window that closed itself.
    void CloseClosed(TMyWindow* window);
    void CloseScreensAbove(const TMyWindow* screen);
    void SwapScreens(TMyWindow* incoming, TMyWindow* outgoing, bool faded);
    void DropIncoming();

    std::vector<TMyWindow*> m_screens;
    std::vector<TMyWindow*> m_dialogs;
    TMyWindow* m_hover = nullptr;
    TMyWindow* m_pressed = nullptr;
    TMyWindow* m_incoming = nullptr;
    TMyWindow* m_outgoing = nullptr;
    int32_t m_heldButtons = 0;
    TFader* m_activeFader = nullptr;
    std::vector<std::unique_ptr<TFader>> m_faders;
    std::vector<TMyWindow*> m_delayedDialogs;
    int32_t m_lastMouseX = -1, m_lastMouseY = -1;
};
