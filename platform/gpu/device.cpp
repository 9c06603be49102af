#include "device.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "platform/frame/framepicture.h"
#include "platform/gpu/gldevice.h"
#include "platform/gpu/holdingdevice.h"

namespace platform::gpu {

namespace {

Device* g_installed = nullptr;

// Never destroyed, like the frame layer whose context it draws into: device
// objects held by static objects are released through it at exit.
HoldingDevice& ContextDevice() {
    static HoldingDevice* const device = new HoldingDevice(*new GlDevice());
    return *device;
}

} // namespace

void Clear(float red, float green, float blue, float alpha) {
    // Not one of the device's calls: the frame it falls in is drawn whole.
    ContextDevice().Flush();
    FramePicture::Get().NoteChanged();
    glClearColor(red, green, blue, alpha);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t surfaceHeight,
                uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    ContextDevice().Flush();
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: read the flipped rectangle, then turn it over.
    glReadPixels(x, surfaceHeight - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                 rows.data());
    if (glGetError() != GL_NO_ERROR) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int32_t row = 0; row < height; ++row)
        std::copy_n(rows.data() + (height - 1 - row) * rowBytes, rowBytes, rgba + row * rowBytes);
    return true;
}

uint32_t VertexCount(Primitive type, uint32_t primitiveCount) {
    switch (type) {
    case Primitive::PointList:
        return primitiveCount;
    case Primitive::LineList:
        return primitiveCount * 2;
    case Primitive::LineStrip:
        return primitiveCount ? primitiveCount + 1 : 0;
    case Primitive::TriangleList:
        return primitiveCount * 3;
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan:
        return primitiveCount ? primitiveCount + 2 : 0;
    }
    return 0;
}

Device* GetDevice() {
    if (g_installed) return g_installed;
    return GlDevice::HasContext() ? &ContextDevice() : nullptr;
}

void InstallDevice(Device* device) {
    g_installed = device;
}

} // namespace platform::gpu
