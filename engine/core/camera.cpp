/*
 * Gives the camera classes distinct ids and converts cameras to and from their protobuf message,
 * the name as a C string and the transform through the shared matrix conversions.
 */
#include "camera.h"

#include "engine/core/camera.pb.h"
#include "engine/core/messageconversions.h"

namespace KS50 {

TClassId TCamera::ClassId() {
    // The address of this local static is unique to each class, and IsA compares these addresses.
    static const char token = 0;
    return &token;
}

TClassId TCameraImpl::ClassId() {
    static const char token = 0;
    return &token;
}

void TCameraImpl::SaveToMessage(KsProtoBuf::Camera& message) const {
    message.set_name(GetName().CStr());
    ToMessage(m_transform, *message.mutable_transform());
}

TCameraRef TCameraImpl::Create(const KString& name) {
    return std::make_shared<TCameraImpl>(name);
}

TCameraRef TCameraImpl::CreateFromMessage(const KString&, const KsProtoBuf::Camera& message) {
    TCameraRef camera = Create(message.name().c_str());
    TMat4 transform;
    FromMessage(message.transform(), transform);
    camera->SetTransform(transform);
    return camera;
}

} // namespace KS50
