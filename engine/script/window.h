#pragma once
// The engine's own window: a rectangle relative to its parent with a name, a
// flag word and the child windows it owns. Lua dialog scripts build trees of
// them; the window manager updates and draws them. No platform input reaches
// these windows: the input operations are for the widgets and dialogs.

#include <cstdint>
#include <memory>

#include "engine/base/kstring.h"
#include "engine/base/qxlinklist.h"
#include "engine/render/rect.h"

namespace KS50 {

class TMessage;
class TModalWindow;
class TWindow;
class TWindowAnim;
class TWindowSpider;
class TWindowStyle;

// Flag bits of a window.
enum TWindowFlag : uint32_t {
    kWindowModal = 0x1,
    kWindowTextEntry = 0x2,
    kWindowFlag4 = 0x4, // set by screens and, on request, text and image windows; never tested
    kWindowBeginGroup = 0x8,
    kWindowEnabled = 0x100,
    kWindowVisible = 0x200,
    kWindowOpaque = 0x1000,
    kWindowCreating = 0x2000,
    kWindowScripted = 0x4000,
    kWindowSendToParent = 0x10000,
    kWindowClose = 0x20000,
    kWindowDefault = 0x40000,
    kWindowCancel = 0x80000,
};
// Bit 3 and bits 8 to 23; all others are fixed at construction.
constexpr uint32_t kChangeableWindowFlags = 0x00FFFF08;

// Description coordinates (the Lua framework's kCenter and kMax).
constexpr int32_t kCenterCoordinate = 80000;
constexpr int32_t kMaxCoordinate = 160000;

struct TPoint {
    int32_t x = 0, y = 0;
};

// Whether the inner rectangle lies wholly inside the outer one.
bool RectContains(const TRect& outer, const TRect& inner);

// A window class's identity. For a class made without arguments it is the
// creator, which returns a new default window; any other class's identity
// returns its own address.
using TWindowCreator = TWindow* (*)();
// The window the identity makes; null for a class that cannot be made so.
TWindow* CallWindowCreator(TWindowCreator identity);

class TWindow {
public:
    TWindow();
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    static TWindow* ClassId();

    virtual const char* GetClassName() const { return "TWindow"; }
    virtual bool IsA(TWindowCreator id) const { return id == &TWindow::ClassId; }
    virtual bool IsKindOf(TWindowCreator id) const { return IsA(id); }
    virtual ~TWindow();
    // Called when added with activation or when it becomes the top dialog;
    // false makes AddChild reject the window.
    virtual bool Activate() { return true; }
    // First layout pass, from the description.
    virtual void Init(TWindowStyle& style);
    // Second layout pass, once the children exist.
    virtual void PostChildrenInit(TWindowStyle& style);
    virtual void Draw() {}
    virtual void DrawOverChildren() {}
    // Pushes the child to the front (once); with activation a child whose
    // Activate fails is detached, destroyed and false is answered.
    virtual bool AddChild(TWindow* child, bool activate);
    // False when the window is not a child.
    virtual bool RemoveChild(TWindow* child);
    virtual void OnModalPopped() {}
    virtual void SetScale(float, float) {}
    // False passes the message on to the parent.
    virtual bool OnMessage(TMessage*) { return false; }
    // The step of the window's animation; false ends it.
    virtual bool Animate() { return false; }
    // Registers with, or leaves, the dialog's mouse-tracking list.
    virtual void TrackMouse(bool on);
    virtual bool OnMouseDown(const TPoint&) { return false; }
    virtual bool OnInputA(int32_t, int32_t) { return false; }
    virtual bool OnMouseUp(const TPoint&) { return false; }
    virtual bool OnMouseMove(const TPoint&) { return false; }
    virtual bool OnMouseLeave() { return false; }
    virtual bool OnInputB() { return false; }
    virtual bool OnChar(const KString&) { return false; }
    virtual bool OnKeyDown(int32_t, uint32_t) { return false; }
    virtual bool OnInputC(int32_t) { return false; }
    // No hook object is ever installed, so nothing answers.
    virtual bool QueryManagerHook(int32_t) { return false; }
    virtual void OnSetFocus(TWindow*) {}
    virtual void OnKillFocus(TWindow*) {}
    virtual void OnFlagsChanged() {}

    // Geometry.
    TRect GetRect() const { return TRect{m_left, m_top, m_right, m_bottom}; }
    int32_t GetWidth() const { return m_right - m_left; }
    int32_t GetHeight() const { return m_bottom - m_top; }
    TRect GetAbsoluteRect() const;
    TRect GetLocalRect() const { return TRect{0, 0, GetWidth(), GetHeight()}; }
    TPoint ScreenToLocal(TPoint point) const;
    TPoint LocalToParent(TPoint point) const { return {point.x + m_left, point.y + m_top}; }
    TPoint ParentToLocal(TPoint point) const { return {point.x - m_left, point.y - m_top}; }
    // The absolute rectangle cut by the parents' (a dialog's: the root
    // screen's), with a negative left or top raised to 0.
    TRect GetVisibleRect() const;
    void MoveTo(int32_t x, int32_t y);
    // Also tells the dialog whether this window now covers it.
    void SetSize(int32_t width, int32_t height);
    // Grows (never shrinks) to the children's right and bottom edges.
    void FitToChildren();

    // Tree.
    TWindow* GetParent() const { return m_parent; }
    TWindow* SetParent(TWindow* parent);
    const TQxLinkList<TWindow*>& GetChildren() const { return *m_children; }
    void DeleteChildren();
    // Steps to the next child before visiting, so the visited one may leave.
    void ForEachChild(TWindowSpider& spider, bool reverse);
    // Depth 0 compares only this window; -1 searches the whole tree.
    TWindow* FindWindow(const KString& name, int32_t depth);
    // The nearest ancestor that is a dialog, or null.
    TModalWindow* GetModalParent() const;
    // Enabled and visible up to and including the nearest dialog.
    bool IsActive() const;

    // Flags and identity.
    uint32_t GetFlags() const { return m_flags; }
    // Only the changeable bits change; a try at a fixed bit is logged.
    void SetFlags(uint32_t flags);
    int32_t GetId() const { return m_id; }
    // The identifier as "%8x".
    KString GetIdString() const;
    void SetName(const KString& name) { m_name = name; }
    const KString& GetName() const { return m_name; }

    // Description and layout.
    void Layout(TWindowStyle& style, bool firstPass);
    // Made on first use and run by the dialog's task list, on its clock.
    TWindowAnim* GetAnim();
    void SetAnimTiming(int32_t delay, int32_t mode);
    // Cleared by the animation when it goes.
    void ForgetAnim() { m_anim = nullptr; }

    // Draws this window and its non-modal children, clipped to it; false when
    // it is invisible.
    bool DrawTree(int32_t pass);

protected:
    // For the constructors of derived classes, which set fixed bits too.
    void AddConstructionFlags(uint32_t flags) { m_flags |= flags; }

private:
    void LayoutAxis(TWindowStyle& style, bool firstPass, bool vertical);
    // Whether this opaque window covers the dialog.
    bool Covers(const TModalWindow& modal) const;
    void UpdateCovering();
    void LeaveAfterDeactivation();

    TWindow* m_parent = nullptr;
    std::unique_ptr<TQxLinkList<TWindow*>> m_children;
    int32_t m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    KString m_name;
    uint32_t m_flags;
    int32_t m_id;
    TWindowAnim* m_anim = nullptr;
};

// One axis of a description's position and size resolved against the
// parent's extent on that axis.
struct TAxisLayout {
    int32_t position;
    int32_t size;
};
TAxisLayout ResolveAxis(int32_t position, int32_t size, bool centre, bool far, bool hasParent,
                        int32_t extent);

} // namespace KS50
