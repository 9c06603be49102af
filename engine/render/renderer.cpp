#include "renderer.h"

#include <memory>

#include "platform/frame/framelayer.h"

namespace KS50 {

namespace {
std::unique_ptr<TRenderer> g_renderer;
} // namespace

TRenderer* TRenderer::Instance() {
    if (!g_renderer) g_renderer = std::make_unique<TRenderer>();
    return g_renderer.get();
}

TRenderer* TRenderer::Existing() { return g_renderer.get(); }

void TRenderer::Destroy() { g_renderer.reset(); }

bool TRenderer::BeginDraw() {
    m_drawing = true;
    return true;
}

void TRenderer::EndDraw() { m_drawing = false; }

void TRenderer::SetOption(const KString& name, const KString& value) { m_options[name] = value; }

KString TRenderer::GetOption(const KString& name) const {
    const auto found = m_options.find(name);
    return found == m_options.end() ? KString("") : found->second;
}

bool TRenderer::ToggleStatsOverlay() { return m_statsOverlay = !m_statsOverlay; }

void TRenderer::PushViewport(const TRect& viewport) { m_viewports.push_back(viewport); }

void TRenderer::PopViewport() {
    if (!m_viewports.empty()) m_viewports.pop_back();
}

// Without a pushed viewport, the whole client area.
TRect TRenderer::GetViewport() const {
    if (!m_viewports.empty()) return m_viewports.back();
    const platform::Rect client = platform::FrameLayer::Get().GetClientRect();
    return TRect{client.left, client.top, client.right, client.bottom};
}

void TRenderer::PushClipRect(const TRect& clip) { m_clips.push_back(clip); }

void TRenderer::PopClipRect() {
    if (!m_clips.empty()) m_clips.pop_back();
}

} // namespace KS50
