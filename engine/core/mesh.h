#pragma once
// A named piece of geometry: one vertex array of one kind, 16-bit indices and
// a primitive type, drawn with the renderer's current effect and transforms.

#include <cstdint>
#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"
#include "engine/render/vertex.h"

namespace KsProtoBuf {
class Mesh;
} // namespace KsProtoBuf

namespace KS50 {

class TMesh : public TAsset {
public:
    static TClassId ClassId();
    const char* GetClassName() const override { return "TMesh"; }
    // Its own and the asset identity; otherwise the answer of its target.
    bool IsA(TClassId id) const override;
    // Its own and the asset identity only.
    bool IsKindOf(TClassId id) const override;

    // The asset this mesh stands for; empty in every mesh class.
    virtual TAssetRef DoGetTarget() const { return TAssetRef(); }
    // False when nothing was drawn.
    virtual bool Draw() = 0;
    // Null when the mesh has no indices.
    virtual const uint16_t* GetIndices() const = 0;
    virtual int32_t GetIndexCount() const = 0;
    // Null for a mesh of the other vertex kind.
    virtual TNormalVertex* GetNormalVertices() = 0;
    virtual TColorVertex* GetColorVertices() = 0;
    virtual int32_t GetVertexCount() const = 0;
    virtual void SaveToMessage(KsProtoBuf::Mesh&) const {}

    TAssetRef GetTarget() const { return DoGetTarget(); }
    // The mesh's own name, which container finders compare; not its cache key.
    const KString& GetName() const { return m_name; }

protected:
    explicit TMesh(const KString& name) : m_name(name) {}

private:
    KString m_name;
};

using TMeshRef = std::shared_ptr<TMesh>;

} // namespace KS50
