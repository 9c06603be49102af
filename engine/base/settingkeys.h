/*
 * Gives each setting name one constant so every user spells it the same way, and gathers the first
 * 38 into kEngineKeys in declaration order. The six names declared after the table are left out of
 * it, so code walking kEngineKeys never sees them.
 */
#pragma once
// Names of the settings the engine itself writes or reads, in the engine's
// own order. Scripts may read any of them.

namespace KS50::SettingKeys {

// cheatmode is written by EvaluateCheatMode as "1" or "0" from the three keys that re-run it.
constexpr const char* CheatMode = "cheatmode";
constexpr const char* DownloadUrl = "downloadurl";
constexpr const char* ComputerId = "computerid";
constexpr const char* Prevue = "prevue";
constexpr const char* PostMetrics = "postmetrics";
constexpr const char* InstallKey = "installkey";
constexpr const char* VirtualVram = "virtualvram";
constexpr const char* BuildTag = "buildtag";
constexpr const char* GameName = "gamename";
constexpr const char* InternalName = "internalname";
constexpr const char* Publisher = "publisher";
constexpr const char* Version = "version";
constexpr const char* EncryptionKey = "encryptionkey";
constexpr const char* WindowTitle = "windowtitle";
constexpr const char* HiscoreLocal = "hiscorelocal";
constexpr const char* HiscoreAnon = "hiscoreanon";
// The constant's name reverses the word order of its value, "3ddebug", which begins with a digit.
constexpr const char* Debug3d = "3ddebug";
constexpr const char* AtlasDebug = "atlasdebug";
constexpr const char* AssetDebug = "assetdebug";
constexpr const char* FlashMajorVersion = "flashmajorversion";
constexpr const char* MonitorFrequency = "monitorfrequency";
constexpr const char* NeedShaders = "needshaders";
constexpr const char* DisableAlphaTest = "disablealphatest";
constexpr const char* VerboseDebug = "verbosedebug";
// These three values carry a "qx" prefix that their constant names drop.
constexpr const char* GameHandle = "qxgamehandle";
constexpr const char* GameModeName = "qxgamemodename";
constexpr const char* GameMedalName = "qxgamemedalname";
constexpr const char* KeepOggUncompressed = "keepogguncompressed";
constexpr const char* SoftwareTextureCulling = "softwaretextureculling";
constexpr const char* NoWindow = "nowindow";
constexpr const char* NoJit = "nojit";
constexpr const char* NoOsHotKey = "nooshotkey";
constexpr const char* NoFlipCenter = "noflipcenter";
constexpr const char* PortraitOrientation = "portraitorientation";
constexpr const char* VsyncWinMode = "vsyncwinmode";
constexpr const char* FixDrawSprite = "fixdrawsprite";
constexpr const char* AlwaysAllowWindowed = "alwaysallowwindowed";
constexpr const char* UseMacStorePaths = "usemacstorepaths";

// Entries are the constants above, not copies of their text, so a changed value changes the table
// as well.
constexpr const char* const kEngineKeys[] = {
    CheatMode,
    DownloadUrl,
    ComputerId,
    Prevue,
    PostMetrics,
    InstallKey,
    VirtualVram,
    BuildTag,
    GameName,
    InternalName,
    Publisher,
    Version,
    EncryptionKey,
    WindowTitle,
    HiscoreLocal,
    HiscoreAnon,
    Debug3d,
    AtlasDebug,
    AssetDebug,
    FlashMajorVersion,
    MonitorFrequency,
    NeedShaders,
    DisableAlphaTest,
    VerboseDebug,
    GameHandle,
    GameModeName,
    GameMedalName,
    KeepOggUncompressed,
    SoftwareTextureCulling,
    NoWindow,
    NoJit,
    NoOsHotKey,
    NoFlipCenter,
    PortraitOrientation,
    VsyncWinMode,
    FixDrawSprite,
    AlwaysAllowWindowed,
    UseMacStorePaths,
};
// Fails the build when the table's entry count is not 38, so adding or dropping a key here needs
// this number changed too.
static_assert(sizeof(kEngineKeys) / sizeof(kEngineKeys[0]) == 38);

// Keys with fixed meanings outside the table.
constexpr const char* MemoryMax = "memorymax";
// SetSetting re-evaluates cheatmode when this key, encryptionkey or computerid is stored.
constexpr const char* CheatCode = "cheatcode";
constexpr const char* ViewportScale = "viewportscale";
constexpr const char* Shutdown = "shutdown";
constexpr const char* StringTest = "stringtest";
constexpr const char* Activex = "activex";

} // namespace KS50::SettingKeys
