#pragma once
// The game's push button and check box: a picture with four state frames
// (normal, over, down, disabled), an optional caption over it, an optional
// hit test by pixel alpha, a straight-line move, and a listener that hears
// presses, clicks, hovering and moves.

#include <cstdint>
#include <memory>

#include "game/presentation/linemove.h"
#include "game/objects/staticimage.h"
#include "game/ui/mywindow.h"

class TMyButtonListener;
class TSimpleTextImage;
class TUIMyButton;

class TMyButton : public TMyWindow {
public:
    // The states, which are also the indices of the frames.
    static constexpr int kNormal = 0, kOver = 1, kDown = 2, kDisabled = 3;

    // Visible, enabled, id 0, hand cursor; joins the parent when one is given.
    explicit TMyButton(TMyWindowContainer* parent = nullptr);
    ~TMyButton() override;
    // A button set up from a "button" record.
    static TMyButton* Create(const TUIMyButton& record, TMyWindowContainer* parent);

    int GetKind() override { return 1; }
    // Runs the move; children are not updated and the button never closes.
    bool Update(float dt) override;
    void UnloadImages() override;
    void DrawSelf() override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseMove(int x, int y) override;
    // A click needs the press, the mouse still over the button and the listener's leave.
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseEnter() override;
    // Leaving cancels a press.
    void OnMouseLeave() override;
    // Every point with a threshold of 0; otherwise picture pixels whose alpha
    // reaches (int)(threshold x 255).
    bool HitTestLocal(int lx, int ly) override;

    // Draws the frame of the state; a width other than 0 cuts it. A frame
    // whose top lies outside the picture falls back to the normal frame.
    virtual void DrawState(int state, int widthOverride);
    virtual bool IsPressedInside();
    // Marks the engine's window tree changed when the flag changes.
    virtual void SetHighlight(bool on);
    virtual bool IsHighlighted() { return m_highlighted; }
    // Tells the listener that the move starts.
    virtual void AnimateTo(int x, int y, float seconds);
    // Back to the place from the description, without telling the listener.
    virtual void AnimateBack(float seconds);
    virtual void ApplyMovePosition();
    // Down while checked, highlighted or pressed inside; then disabled; then
    // over while hovered or pressed; else normal.
    virtual int GetState();

    void SetButtonListener(TMyButtonListener* listener) { m_buttonListener = listener; }
    TSimpleTextImage* GetCaption() const { return m_caption.get(); }

    struct StateRect {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };

    StaticImage m_image;
    int32_t m_frameWidth = 0, m_frameHeight = 0;
    StateRect m_stateRects[4];
    TMyButtonListener* m_buttonListener = nullptr;
    std::unique_ptr<TSimpleTextImage> m_caption;
    int32_t m_pressShift = 0;
    int32_t m_homeX = 0, m_homeY = 0;
    bool m_captionAsHint = false;
    int32_t m_hintX = 0, m_hintY = 0;
    int32_t m_captionX = 0, m_captionY = 0;
    LineMove_t m_mover;
    bool m_pressed = false;
    bool m_highlighted = false;
    bool m_checkBox = false;
    bool m_checked = false;
    float m_alphaThreshold = 0.0f;

protected:
    void Setup(const TUIMyButton& record);
    // The id of the parent (-1 without one) and the parent, as the listener hears them.
    int ParentId() const;
    TMyWindow* Parent() const;
    // The caption, when there is one, over what the button has drawn.
    void DrawCaption();
};
