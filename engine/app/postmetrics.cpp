#include "postmetrics.h"

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/app/platform.h"
#include "engine/app/simplehttp.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "engine/files/xmlfile.h"
#include "platform/os/localtime.h"

namespace KS50 {

namespace {

constexpr const char* kPostSettingsFile = "user:postsettings.xml";
constexpr const char* kMetricsFile = "user:metrics.txt";
constexpr const char* kMetricsScratchFile = "user:metrics.txt.part";
constexpr int32_t kMaxMetricsBytes = 65536;

constexpr const char* kSite = "site";
// The ".invalid" name resolves nowhere: a game that sets no "site" sends nothing.
constexpr const char* kDefaultSite = "metrics.halvardgames.invalid";
constexpr const char* kPostSettingsParam = "postsettingsparam";
constexpr const char* kPortalName = "portalname";
constexpr const char* kPostMetricsId = "postmetricsid";

int32_t TodayAsNumber() {
    const platform::CalendarTime today = platform::GetLocalCalendarTime();
    return today.year * 10000 + today.month * 100 + today.day;
}

KString ServiceAddress(const char* path) {
    return KString("http://") + GetSetting(kSite, kDefaultSite) + KString(path);
}

// The request's own time-outs bound the wait.
int32_t WaitFor(const TSimpleHttp& http) {
    int32_t status;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        status = http.GetStatus();
    } while (status == THttpStatus::Running);
    return status;
}

// At most the first 65536 bytes, up to the first zero byte; empty when there
// is no file or nothing in it.
std::string ReadMetrics() {
    if (!FileExists(kMetricsFile)) return std::string();
    TFile file;
    if (!file.Open(kMetricsFile, kFileRead)) return std::string();
    std::string text(kMaxMetricsBytes, '\0');
    const int32_t count = file.Read(text.data(), kMaxMetricsBytes);
    text.resize(count > 0 ? strnlen(text.c_str(), count) : 0);
    return text;
}

// The bytes of the metrics file from the offset on; empty when it does not open.
std::string ReadMetricsFrom(int32_t offset) {
    TFile file;
    if (!file.Open(kMetricsFile, kFileRead)) return std::string();
    std::string rest(static_cast<size_t>(std::max(file.Size() - offset, 0)), '\0');
    file.Seek(offset, kSeekStart);
    rest.resize(static_cast<size_t>(file.Read(rest.data(), static_cast<int32_t>(rest.size()))));
    return rest;
}

// Drops the bytes the service accepted and keeps what they did not reach.
// The rest goes to a scratch file first, which then takes the file's place:
// a failed write leaves the file whole, to be sent again.
void DropSentMetrics(size_t sent) {
    const std::string rest = ReadMetricsFrom(static_cast<int32_t>(sent));
    const auto size = static_cast<int32_t>(rest.size());
    TFile scratch;
    const bool written =
        scratch.Open(kMetricsScratchFile, kFileWrite) && scratch.Write(rest.data(), size) == size;
    scratch.Close();
    const KString scratchPath = ResolvePath(kMetricsScratchFile, false);
    if (!written || std::rename(scratchPath.CStr(), ResolvePath(kMetricsFile, false).CStr()) != 0) {
        WriteLog(Format("Cannot remove the metrics sent from %s", KString(kMetricsFile)));
        std::remove(scratchPath.CStr());
    }
}

} // namespace

bool IsPostMetricsDisabled() {
    if (!FileExists(kPostSettingsFile)) return false;
    TiXmlDocument document;
    if (!LoadXmlDocument(document, kPostSettingsFile)) return false;
    const TiXmlElement* root = document.RootElement();
    const TiXmlNode* node = root ? root->FirstChild("disablepostmetrics") : nullptr;
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    const char* until = element ? element->Attribute("until") : nullptr;
    if (!until) return false;
    const int32_t value = KString(until).ToInt();
    if (value < 0) return true;
    return value > 0 && TodayAsNumber() < value;
}

bool ShouldPostMetrics(bool fetch) {
    if (!GetSettingBool(SettingKeys::PostMetrics)) return false;
    if (IsPostMetricsDisabled()) return false;
    if (!fetch) return true;
    const KString query = GetSetting(
        kPostSettingsParam, KString("?game=") + UrlEncode(GetSetting(SettingKeys::GameName)));
    TSimpleHttp http;
    http.SetRequest(ServiceAddress("/servlet/postSettings") + query, false, kPostSettingsFile);
    http.Start(THttpFlags::NoCacheWrite);
    WaitFor(http);
    return !IsPostMetricsDisabled();
}

void PostMetrics() {
    const std::string metrics = ReadMetrics();
    if (metrics.empty()) return;
    const KString game = GetSetting(SettingKeys::GameHandle);
    const KString version = GetSetting(SettingKeys::Version);
    const KString variant = "windows";
    const KString portal = GetSetting(kPortalName);
    const KString guid = GetSetting(kPostMetricsId, GetSetting(SettingKeys::ComputerId));
    TSimpleHttp http;
    http.SetRequest(ServiceAddress("/servlet/exitStats"), true, KString());
    http.AddParameter("game", game);
    http.AddParameter("game_version", version);
    http.AddParameter("game_variant", variant);
    http.AddParameter("portalname", portal);
    http.AddParameter("guid", guid);
    http.AddParameter("game_data", KString(metrics.c_str()));
    WriteLog(KString::Printf("PostMetrics{ game = '%s', game_version = '%s', game_variant = '%s', "
                             "portalname = '%s', guid = '%s' }",
                             game.CStr(), version.CStr(), variant.CStr(), portal.CStr(),
                             guid.CStr()));
    http.Start(THttpFlags::NoCacheWrite);
    // The file only grows, and only its head is sent: without this a file
    // past the cap would send the same lines at every exit and never the new.
    if (WaitFor(http) == THttpStatus::Finished) DropSentMetrics(metrics.size());
}

} // namespace KS50
