#pragma once
// The renderer's front end. For now it keeps its options, its viewport and
// clip stacks and whether a draw is open; drawing comes with the renderer.

#include <map>
#include <vector>

#include "engine/base/kstring.h"
#include "engine/render/rect.h"

namespace KS50 {

class TRenderer {
public:
    // The renderer, made on first use.
    static TRenderer* Instance();
    // Null when none has been made.
    static TRenderer* Existing();
    static void Destroy();

    bool BeginDraw();
    void EndDraw();
    bool IsDrawing() const { return m_drawing; }

    void SetOption(const KString& name, const KString& value);
    KString GetOption(const KString& name) const;
    // Returns whether the statistics overlay is now on.
    bool ToggleStatsOverlay();

    void PushViewport(const TRect& viewport);
    void PopViewport();
    TRect GetViewport() const;
    void PushClipRect(const TRect& clip);
    void PopClipRect();

private:
    std::map<KString, KString> m_options;
    std::vector<TRect> m_viewports;
    std::vector<TRect> m_clips;
    bool m_drawing = false;
    bool m_statsOverlay = false;
};

} // namespace KS50
