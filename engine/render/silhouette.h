#pragma once
// Silhouette outlines of lit meshes. For now only the release of the edge
// buffers that all silhouettes share, which the shutdown calls.

namespace KS50 {

class TSilhouette {
public:
    // Frees the shared facing and stroke buffers; none are made yet.
    static void ReleaseBuffers() {}
};

} // namespace KS50
