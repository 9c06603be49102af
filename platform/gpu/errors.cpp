/*
 * Turns a device Result into its "name: description" text by scanning a fixed table in order; any
 * code missing from it gets one fixed unknown text.
 */
#include "errors.h"

namespace platform::gpu {

namespace {

struct ErrorEntry {
    Result code;
    const char* text;
};

// The texts are string literals with static storage, so the pointers ErrorText returns stay valid
// for the whole run; the first entry with a matching code wins.
constexpr ErrorEntry kErrors[] = {
    {kOk, "GPU_OK: The call succeeded."},
    {kErrorInvalidCall, "GPU_INVALIDCALL: The call or one of its values is not accepted."},
    {kErrorInvalidEnum, "GPU_INVALIDENUM: The driver does not know a state or value."},
    {kErrorInvalidValue, "GPU_INVALIDVALUE: A number is out of the driver's range."},
    {kErrorInvalidOperation, "GPU_INVALIDOPERATION: The call is not allowed in this state."},
    {kErrorNoDevice, "GPU_NODEVICE: No rendering context is current."},
    {kErrorStack, "GPU_STACKERROR: A driver stack overflowed or underflowed."},
    {kErrorDeviceLost, "GPU_DEVICELOST: The device is lost and must be reset."},
    {kErrorNotAvailable, "GPU_NOTAVAILABLE: The pixels are not available to this call."},
    {kErrorOutOfVideoMemory, "GPU_OUTOFVIDEOMEMORY: There is not enough video memory."},
};

} // namespace

const char* ErrorText(Result result) {
    for (const ErrorEntry& entry : kErrors)
        if (entry.code == result) return entry.text;
    return "GPU_UNKNOWN: Unknown error.";
}

} // namespace platform::gpu
