#pragma once
// A named camera: one 4x4 transform. Cameras hold no device resource and
// have nothing to load.

#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"
#include "engine/base/matrix.h"

namespace KsProtoBuf {
class Camera;
} // namespace KsProtoBuf

namespace KS50 {

class TCamera : public TAsset {
public:
    static TClassId ClassId();
    const char* GetClassName() const override { return "TCamera"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }
    void Release() override {}
    void Restore() override {}

    // A pointer into the camera.
    virtual TMat4* GetTransform() = 0;
    virtual void SetTransform(const TMat4& m) = 0;
    // The name and the transform.
    virtual void SaveToMessage(KsProtoBuf::Camera& message) const = 0;

    // The member's own name, which container finders compare.
    const KString& GetName() const { return m_name; }

protected:
    explicit TCamera(const KString& name) : m_name(name) { SetLoadState(kAssetLoaded); }

private:
    KString m_name;
};

using TCameraRef = std::shared_ptr<TCamera>;

class TCameraImpl : public TCamera {
public:
    explicit TCameraImpl(const KString& name) : TCamera(name) {}

    static TClassId ClassId();
    const char* GetClassName() const override { return "TCameraImpl"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TCamera::IsA(id); }
    bool DoLoad() override { return GetLoadState() == kAssetLoaded; }

    TMat4* GetTransform() override { return &m_transform; }
    void SetTransform(const TMat4& m) override { m_transform = m; }
    void SaveToMessage(KsProtoBuf::Camera& message) const override;

    // A camera with the identity transform.
    static TCameraRef Create(const KString& name);
    // Named by field 1, the transform from field 2 (all zeros when absent).
    // Cameras are not cached, so the base name is not used.
    static TCameraRef CreateFromMessage(const KString& baseName, const KsProtoBuf::Camera& message);

private:
    TMat4 m_transform;
};

} // namespace KS50
