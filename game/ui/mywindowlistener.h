#pragma once
// Hears the mouse events of any widget. Every operation is empty by default,
// and every point is accepted as a hit.

class TMyWindow;

class TMyWindowListener {
public:
    virtual ~TMyWindowListener() = default;
    virtual void OnMouseEnter(TMyWindow*) {}
    virtual void OnMouseLeave(TMyWindow*) {}
    virtual void OnMouseDown(TMyWindow*, int /*x*/, int /*y*/, int /*button*/) {}
    virtual void OnMouseUp(TMyWindow*, int /*x*/, int /*y*/, int /*button*/) {}
    virtual void OnMouseMove(TMyWindow*, int /*x*/, int /*y*/) {}
    // False makes the point miss this window, so the hit test goes on below it.
    virtual bool AcceptsHit(TMyWindow*, int /*x*/, int /*y*/) { return true; }
};
