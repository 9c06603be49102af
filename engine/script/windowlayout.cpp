// A window's name and layout from its description: positions may count from
// the parent's centre or far edge, sizes may stretch to the far edge or end
// at the position.

#include "engine/base/log.h"
#include "engine/script/window.h"
#include "engine/script/windowstyle.h"

namespace KS50 {

namespace {

constexpr int32_t kCentredFrom = 40000; // positions from here on count from the centre
constexpr int32_t kFarFrom = 120000;    // and from here on from the far edge

int32_t ResolvePosition(int64_t p, int64_t s, int64_t extent) {
    if (p >= kFarFrom) return ClampedCoordinate(extent + (p - kMaxCoordinate));
    if (p >= kCentredFrom) return ClampedCoordinate((extent - s) / 2 + p - kCenterCoordinate);
    return ClampedCoordinate(p);
}

// A relative position with a stretching size; s is the size less kMax.
TAxisLayout ResolveStretched(int64_t p, int64_t s, int64_t extent) {
    if (p >= kFarFrom) {
        const int64_t left = extent + (p - kMaxCoordinate);
        return {ClampedCoordinate(left), ClampedCoordinate(s - left + extent)};
    }
    const int64_t c = p - kCenterCoordinate;
    if (c >= 0) return {ClampedCoordinate(2 * c - s / 2), ClampedCoordinate(s - 2 * c + extent)};
    return {ClampedCoordinate(-s / 2), ClampedCoordinate(s + 2 * c + extent)};
}

} // namespace

TAxisLayout ResolveAxis(int32_t position, int32_t size, bool centre, bool far, bool hasParent,
                        int32_t extent) {
    int64_t p = position, s = size;
    const bool centred = p >= kCentredFrom && p < kFarFrom;
    if (!centred && (centre || far)) {
        if (s == 0) return {position, size};
        p -= centre ? s / 2 : s;
    }
    if (!hasParent) return {ClampedCoordinate(p), size};
    if (s >= kFarFrom) {
        if (p >= kCentredFrom) return ResolveStretched(p, s - kMaxCoordinate, extent);
        return {ClampedCoordinate(p), ClampedCoordinate(s - kMaxCoordinate + extent - p)};
    }
    if (s < 0) {
        s = -s;
        if (s >= kFarFrom) {
            if (p >= kCentredFrom) return ResolveStretched(p, s - kMaxCoordinate, extent);
            // A stretching size ending at a plain position has no place.
            WriteLog(KString::Printf("Window size -%lld at %lld cannot be placed; width 0 taken",
                                     static_cast<long long>(s), static_cast<long long>(p)));
            return {ClampedCoordinate(p), 0};
        }
        return {ClampedCoordinate(int64_t{ResolvePosition(p, s, extent)} - s),
                ClampedCoordinate(s)};
    }
    return {ResolvePosition(p, s, extent), ClampedCoordinate(s)};
}

void TWindow::Init(TWindowStyle& style) {
    SetFlags(GetFlags() & ~kWindowCreating);
    SetName(style.GetString("name", ""));
    Layout(style, true);
}

void TWindow::PostChildrenInit(TWindowStyle& style) {
    if (!(GetFlags() & kWindowScripted))
        WriteLog(KString::Printf("TWindow[%p:%s:%s]::PostChildrenInit()", static_cast<void*>(this),
                                 GetClassName(), GetName().CStr()));
    SetFlags(GetFlags() & ~kWindowScripted);
    if (style.GetBool("fit", false)) FitToChildren();
    Layout(style, false);
}

void TWindow::Layout(TWindowStyle& style, bool firstPass) {
    LayoutAxis(style, firstPass, false);
    LayoutAxis(style, firstPass, true);
}

void TWindow::LayoutAxis(TWindowStyle& style, bool firstPass, bool vertical) {
    const int32_t own = vertical ? GetHeight() : GetWidth();
    const int32_t p = style.GetInt(vertical ? "y" : "x", 0);
    const int32_t s = style.GetInt(vertical ? "h" : "w", own);
    int32_t align = style.GetInt("align", -1);
    if (align == -1) align = 0;
    const int32_t centreBit = vertical ? 4 : 1, farBit = vertical ? 8 : 2;
    const bool aligned = (align & (centreBit | farBit)) != 0;
    const int32_t extent = m_parent ? (vertical ? m_parent->GetHeight() : m_parent->GetWidth()) : 0;
    // A parent not laid out yet: wait for the second pass.
    if (m_parent && (s < 0 || s >= kFarFrom || p >= kCentredFrom || aligned) && extent == 0) return;
    if (firstPass && s == 0 && (aligned || p >= kCentredFrom)) return;
    const TAxisLayout r =
        ResolveAxis(p, s, (align & centreBit) != 0, (align & farBit) != 0, m_parent, extent);
    if (vertical) {
        MoveTo(m_left, m_top != 0 ? m_top : r.position);
        SetSize(GetWidth(), own != 0 ? own : r.size);
    } else {
        MoveTo(m_left != 0 ? m_left : r.position, m_top);
        SetSize(own != 0 ? own : r.size, GetHeight());
    }
}

} // namespace KS50
