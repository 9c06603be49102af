/*
 * Resolves a movie name to a file inside the asset folder and builds the movie variables from a
 * string table, while Start only logs that no player exists and fails. GetMoviePath first rejects
 * names that are empty, absolute, contain "::" or have a ".." segment. It then tries
 * "assets/<name>" and the name itself, and takes a full path only when it begins with the asset
 * folder's full path plus "/" and the file exists.
 */
#include "flashhost.h"

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/urlencode.h"
#include "engine/base/userfolders.h"
#include "engine/files/fileapi.h"
#include "engine/files/stringtable.h"

namespace KS50 {

namespace {

constexpr char kAssetFolder[] = "assets";
constexpr char kFlashPrefix[] = "FLASH_";
// The length of kFlashPrefix, dropped from labels in BuildFlashVars.
constexpr int32_t kFlashPrefixLength = 6;
constexpr int32_t kExistence = 0;

// Names are relative and never climb: a script names movies, not folders.
bool IsPlainRelativeName(const KString& name) {
    if (name.IsEmpty() || name.At(0) == '/' || name.At(0) == '\\') return false;
    if (name.Find("::") >= 0) return false;
    KString segment;
    // The loop runs one step past the end with a virtual "/" so the last segment is checked too:
    // "a/../b" fails at its second separator, while "a..b" passes as one segment.
    for (int32_t i = 0, n = name.Length(); i <= n; ++i) {
        const int32_t c = i < n ? name.At(i) : '/';
        if (c != '/' && c != '\\') {
            segment.AppendCodePoint(c);
            continue;
        }
        if (segment == "..") return false;
        segment = KString();
    }
    return true;
}

bool IsInside(const KString& path, const KString& folder) {
    const KString prefix = folder + "/";
    // The trailing "/" keeps "assets2/x" from counting as inside "assets"; the match must start at
    // 0.
    return !folder.IsEmpty() && path.Find(prefix, KStringFlags::Anchored, 0) == 0;
}

} // namespace

TFlashHost::TFlashHost(const KString& movieName) : m_movieName(movieName) {}

TFlashHost::~TFlashHost() {
    Stop();
}

bool TFlashHost::Start(bool, bool, bool) {
    WriteLog(Format("TFlashHost::Start: no Flash player is installed; %s not played", m_movieName));
    return false;
}

KString TFlashHost::GetMoviePath() const {
    if (!IsPlainRelativeName(m_movieName)) return KString();
    const KString assets = GetFullPath(kAssetFolder);
    const KString inAssets = GetFullPath(KString(kAssetFolder) + "/" + m_movieName);
    // Each candidate is tested after full path resolution, so a name that resolves outside the
    // folder is refused even when the file exists.
    if (IsInside(inAssets, assets) && FileAccessible(inAssets, kExistence)) return inAssets;
    const KString itself = GetFullPath(m_movieName);
    if (IsInside(itself, assets) && FileAccessible(itself, kExistence)) return itself;
    return KString();
}

KString TFlashHost::BuildFlashVars(const TStringTable& table) {
    std::vector<KString> labels;
    table.CollectFlashEntries(labels);
    KString vars;
    for (const KString& label : labels) {
        // "&" goes only between pairs, never first.
        if (!vars.IsEmpty()) vars += "&";
        // A label "FLASH_SCORE" gives key "SCORE"; any other label is used whole as its key.
        const bool prefixed = label.Find(kFlashPrefix, KStringFlags::Anchored, 0) == 0;
        vars += prefixed ? label.Mid(kFlashPrefixLength) : label;
        vars += "=" + UrlEncode(table.GetString(label));
    }
    return vars;
}

} // namespace KS50
