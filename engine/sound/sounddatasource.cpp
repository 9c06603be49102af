/*
 * A registry of data-source builders keyed by extension. FindSoundFile and CreateDataSource both
 * walk it in key order, trying the name as given and then with each extension appended.
 */
#include "engine/sound/sounddatasource.h"

#include <map>
#include <string>

#include "engine/files/fileregistry.h"

namespace KS50 {

namespace {

// std::string keys keep the order and the comparison byte-wise and case-sensitive.
using TBuilderMap = std::map<std::string, TSoundDataSourceBuilder*>;

TBuilderMap& Builders() {
    // Built on first use, so builders can register from static initialisers in any translation
    // unit.
    static TBuilderMap builders;
    return builders;
}

bool Exists(const KString& path) {
    // A name counts as existing when path resolution gives a non-empty result.
    return !path.IsEmpty() && !ResolvePath(path, true).IsEmpty();
}

KString WithExtension(const KString& name, const std::string& extension) {
    return name + "." + KString(extension.c_str());
}

} // namespace

void RegisterDataSourceBuilder(const KString& extension, TSoundDataSourceBuilder* builder) {
    Builders()[extension.CStr()] = builder;
}

void ClearDataSourceBuilders() {
    Builders().clear();
}

KString FindSoundFile(const KString& name) {
    if (Exists(name)) return name;
    for (const auto& [extension, builder] : Builders()) {
        const KString candidate = WithExtension(name, extension);
        if (Exists(candidate)) return candidate;
    }
    return KString();
}

TSoundDataSourceRef CreateDataSource(const KString& name, bool streamed) {
    // The extension is the text after the last dot: "music/theme.ogg" selects the "ogg" builder.
    const int32_t dot = name.FindChar('.', KStringFlags::Backwards);
    if (dot >= 0) {
        const auto found = Builders().find(name.Mid(dot + 1).CStr());
        if (found != Builders().end() && found->second)
            return found->second->Create(name, streamed);
    }
    // When the extension has no builder, or the entry is null, extensions are appended in
    // alphabetical order, so "theme" tries "theme.ogg" before "theme.wav"; null entries are
    // skipped here, unlike in FindSoundFile.
    for (const auto& [extension, builder] : Builders()) {
        const KString candidate = WithExtension(name, extension);
        if (builder && Exists(candidate)) return builder->Create(candidate, streamed);
    }
    return nullptr;
}

} // namespace KS50
