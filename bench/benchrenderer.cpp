/*
 * Opens a GL test window of the requested size, gives the renderer that screen size, sets its
 * "initcache" option, and sets viewport and clip to the whole back buffer before returning the
 * renderer.
 */
#include "bench/benchrenderer.h"

#include <cstdlib>

#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "tests/support/glwindow.h"

namespace benchsupport {

KS50::TRenderer* OpenBenchRenderer(int32_t width, int32_t height) {
    if (!testsupport::OpenGlWindow("bench", width, height)) std::abort();
    KS50::TRendererImpl::SetScreenSize(width, height);
    KS50::TRenderer* renderer = KS50::TRenderer::Instance();
    renderer->SetOption("initcache", "1");
    renderer->SetViewport(KS50::TRect{0, 0, width, height});
    renderer->SetClipRect(KS50::TRect{0, 0, width, height});
    return renderer;
}

} // namespace benchsupport
