#include "messageparse.h"

#include <climits>
#include <string>

#include <google/protobuf/message_lite.h>
#include <google/protobuf/stubs/common.h>

#include "engine/base/format.h"
#include "engine/base/log.h"

namespace KS50 {

bool ParseMessage(const void* data, size_t size, google::protobuf::MessageLite& message) {
    // The runtime in use must match the one the message classes were made for.
    GOOGLE_PROTOBUF_VERIFY_VERSION;
    const std::string type = message.GetTypeName();
    // The partial parse leaves the required-field check to us, so that a
    // missing field is reported in the log rather than on standard error.
    if (size > INT_MAX || !message.ParsePartialFromArray(data, static_cast<int>(size))) {
        WriteLog(Format("Can't parse message of type \"%s\": the data is not a whole message",
                        type.c_str()));
        return false;
    }
    if (message.IsInitialized()) return true;
    WriteLog(Format("Can't parse message of type \"%s\" because it is missing required fields: %s",
                    type.c_str(), message.InitializationErrorString().c_str()));
    return false;
}

void ShutdownMessageLibrary() {
    google::protobuf::ShutdownProtobufLibrary();
}

} // namespace KS50
