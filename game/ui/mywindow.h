#pragma once
// The base of every widget, screen and dialog of the game: a rectangle in
// its parent's coordinates with an id, a name, flags, an alpha and the child
// widgets it owns. Positions and sizes are integer pixels of the 1024x768
// virtual screen.

#include <cstdint>
#include <string>
#include <vector>

class TMyWindow;
class TMyWindowListener;

// Children, alpha and the state flags; only TMyWindow derives from it.
class TMyWindowContainer {
public:
    TMyWindowContainer() = default;
    TMyWindowContainer(const TMyWindowContainer&) = delete;
    TMyWindowContainer& operator=(const TMyWindowContainer&) = delete;

    // 0 here; classes answer their kind (buttons 1, classic windows 2, ...).
    virtual int GetKind() { return 0; }
    // Deletes every child in list order.
    virtual ~TMyWindowContainer();
    virtual bool Query(int) { return false; }
    // Updates the children; answers the closed flag.
    virtual bool Update(float dt);
    virtual void SetAlpha(float alpha) { m_alpha = alpha; }
    // The product of the ancestors' alphas; 1 without a parent.
    virtual float GetParentAlpha();
    virtual bool IsShowDelayOver() { return m_showDelay == 0.0f; }
    // Counts the show delay down, never below 0; answers IsShowDelayOver.
    virtual bool UpdateShowDelay(float dt);
    virtual void OnDeviceReset();
    virtual void UnloadImages();

    // Appends the child (once) and becomes its parent; the child is owned from now on.
    void AddChild(TMyWindow* child);
    // Takes the child out without deleting it; the caller owns it again.
    void RemoveChild(TMyWindow* child);
    // Takes every child out, its own children first when recursive, deleting
    // them when asked.
    void RemoveAllChildren(bool deleteThem, bool recursive);
    // The first direct child with the name (or id), or null.
    TMyWindow* FindChild(const std::string& name) const;
    TMyWindow* FindChildById(int32_t id) const;
    // Sets the disabled flag of every descendant, not of this container.
    void SetDisabledAll(bool disabled);
    bool IsDescendant(const TMyWindow* window) const;
    // Own position plus every ancestor's.
    void GetScreenPosition(int32_t& x, int32_t& y) const;

    std::string m_name;
    int32_t m_windowId = -1;
    int32_t m_x = 0, m_y = 0;
    int32_t m_width = 0, m_height = 0;
    // Added while the parent draws this child; 0 otherwise.
    int32_t m_drawOffsetX = 0, m_drawOffsetY = 0;
    // The parent does not add its own position while drawing this child.
    bool m_absolute = false;
    TMyWindowContainer* m_parent = nullptr;
    std::vector<TMyWindow*> m_children;
    bool m_visible = true;
    bool m_disabled = false;
    bool m_deleteOnClose = false;
    bool m_closed = false;
    float m_showDelay = 0.0f;
    float m_alpha = 1.0f;
    // Clear: the parent and the window manager leave the drawing to the owner.
    bool m_drawnByParent = true;
    bool m_hover = false;
    // Bit 0: the window manager updates this dialog.
    int32_t m_managerFlags = 7;
};

class TMyWindow : public TMyWindowContainer {
public:
    TMyWindow() = default;
    // Joins the parent at once when one is given.
    explicit TMyWindow(TMyWindowContainer* parent);

    virtual void SetListener(TMyWindowListener* listener) { m_listener = listener; }
    // Own picture, the children drawn by it, then the picture over them.
    virtual void Draw();
    virtual void DrawSelf() {}
    virtual void DrawOver() {}
    // Mouse handlers take this window's local coordinates.
    virtual void OnMouseDown(int x, int y, int button);
    virtual void OnMouseMove(int x, int y);
    virtual void OnMouseDrag(int, int, int) {}
    virtual void OnMouseUp(int x, int y, int button);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void Refresh() {}
    // The "hand" cursor, or back to the default.
    virtual void SetHandCursor(bool on);
    virtual void OnShow();
    virtual void OnHide();
    virtual void Show();
    virtual void Hide();
    // Offered to the children until one takes it.
    virtual bool OnKeyDown(int key);
    virtual bool OnKeyUp(int key);
    // Given to every child.
    virtual void OnChar(int character);
    // Half-open, in the parent's coordinates.
    virtual bool Contains(int x, int y);
    virtual bool HitTestLocal(int, int) { return true; }
    virtual bool HitTest(int x, int y);
    virtual void SetPosition(int x, int y) { SetGeometry(x, y, m_width, m_height); }
    virtual void SetSize(int w, int h) { SetGeometry(m_x, m_y, w, h); }
    virtual int GetX() { return m_x; }
    virtual int GetY() { return m_y; }
    virtual int GetWidth() { return m_width; }
    virtual int GetHeight() { return m_height; }
    virtual void SetHeight(int h) { m_height = h; }
    virtual void SetWidth(int w) { m_width = w; }
    virtual void MoveBy(int dx, int dy);
    virtual void MoveTo(int x, int y) { SetPosition(x, y); }
    // x, y, width, height.
    virtual void SetRect(const int32_t rect[4]) { SetGeometry(rect[0], rect[1], rect[2], rect[3]); }
    virtual void SetGeometry(int x, int y, int w, int h);
    virtual void ReloadText() {}
    // Takes the hover from every child that no longer holds the point (parent
    // coordinates).
    virtual void LeaveChildren(int x, int y);
    // Drawn last and hit first among its siblings.
    virtual void BringToFront();

    // Hiding also clears the hover flag.
    void SetVisible(bool visible);
    // The topmost window of this subtree under the point (parent coordinates)
    // with the point in its own coordinates, or null.
    TMyWindow* HitTestTree(int x, int y, int& localX, int& localY);
    // The alpha to draw with: the ancestors' times the own.
    float DrawAlpha() { return GetParentAlpha() * m_alpha; }
    // Where the window draws: its position plus the draw offset.
    int32_t DrawX() const { return m_x + m_drawOffsetX; }
    int32_t DrawY() const { return m_y + m_drawOffsetY; }

    bool m_handCursor = false;
    TMyWindowListener* m_listener = nullptr;
    // Bit 0 moves, bit 1 presses, bit 2 releases go to the parent too.
    int32_t m_forwardToParent = 0;
    std::string m_enterSound, m_leaveSound, m_downSound;

private:
    // Every container is a window; null without a parent.
    TMyWindow* ParentWindow() const;
    bool AcceptsHitHere(int x, int y);
};
