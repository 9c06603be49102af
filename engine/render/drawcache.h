#pragma once
// Batches the renderer's draw calls. For now it batches nothing: there is
// never a pending batch to flush.

namespace KS50 {

struct TRendererData;
class TRendererImpl;

class TDrawCache {
public:
    TDrawCache(TRendererData* data, TRendererImpl* impl) : m_data(data), m_impl(impl) {}
    virtual ~TDrawCache() = default;

    // Sizes the buffers from the device.
    void Init() {}
    // Sends the pending batch.
    void Flush() {}

private:
    [[maybe_unused]] TRendererData* m_data;
    [[maybe_unused]] TRendererImpl* m_impl;
};

} // namespace KS50
