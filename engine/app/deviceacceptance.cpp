// The rules a rendering context must meet, in the order they are checked.

#include "engine/app/platformdata.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/render/dxtexturedata.h"
#include "platform/frame/framelayer.h"

namespace KS50 {

namespace {

// Logs the message after EscapePercent and gives false, so each check can return it in one
// statement.
bool Reject(const char* message) {
    WriteLog(EscapePercent(message));
    return false;
}

// The last version logged; starting at -1 makes the first check log, and later checks log only
// when the version changes.
int32_t g_lastShaderVersion = -1;

} // namespace

// Packs "major.minor" as the major number above the low byte and the minor number in it, so "1.4"
// gives 0x104. No shaders, or a version text without a dot, gives 0.
int32_t ShaderVersionOf(const platform::DeviceCaps& caps) {
    if (!caps.shaders) return 0;
    const KString text(caps.shadingLanguage.c_str());
    const int32_t dot = text.FindChar('.');
    if (dot < 0) return 0;
    return (text.ToInt(0) << 8) | (text.ToInt(dot + 1) & 0xFF);
}

bool IsDeviceAcceptable(const platform::DeviceCaps& caps, const platform::DeviceSettings&) {
    if (!GetSettingBool(SettingKeys::DisableAlphaTest) && !caps.alphaTest)
        return Reject("Device failed: No support for alpha test D3DCMP_GREATEREQUAL");
    // This function writes no log line of its own for this failure.
    if (!TDxTextureData::ChooseFormats(caps)) return false;
    if (!caps.framebufferObjects)
        return Reject("Device failed: No support for render target textures.");
    const int32_t shaderVersion = ShaderVersionOf(caps);
    if (shaderVersion != g_lastShaderVersion) {
        WriteLog(Format("Pixel Shader Version: %x", shaderVersion));
        g_lastShaderVersion = shaderVersion;
    }
    if (GetSettingBool(SettingKeys::NeedShaders) && !caps.shaders)
        return Reject("Device failed: No support for pixel shader 1.4.");
    // A device that passes every check above is still rejected without an RGB back buffer, and
    // with no log line.
    return caps.rgbBackBuffer;
}

} // namespace KS50
