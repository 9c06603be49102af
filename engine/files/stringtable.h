#pragma once
// The translatable texts: labels mapped to texts, read from string files (a
// spreadsheet saved as XML, or the same text behind a "ZXML" header, zlib
// compressed). Texts carry "%"-escapes: '%1%' to '%5%' insert arguments,
// '%LABEL%' inserts another label's text and "%%" a percent sign.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/base/kstring.h"

namespace KS50 {

class TStringTable {
public:
    // Adds the file's rows, a later row replacing an earlier text for its
    // label. False (table unchanged) when the file cannot be opened or its
    // compressed form is damaged.
    bool Load(const KString& path);
    // Empties the table, then loads the file.
    bool Reload(const KString& path);
    // Loads every registered file directly under the prefix ("user:",
    // "common:") whose name there begins with "string" and contains ".xml", in
    // name order; answers how many loaded.
    int32_t LoadStringFiles(const KString& prefix);

    // The label's text with its escapes expanded; "#####" (and a log line)
    // when the label is missing or an escape cannot be expanded. Under the
    // setting "stringtest" every character but a space shows as "x".
    KString GetString(const KString& label, const KString& a1 = KString(),
                      const KString& a2 = KString(), const KString& a3 = KString(),
                      const KString& a4 = KString(), const KString& a5 = KString()) const;

    // Appends, in table order, the labels that begin with "FLASH_", or when
    // there are none, those of the form "flash<number>[_<number>]".
    void CollectFlashEntries(std::vector<KString>& labels) const;

private:
    static constexpr int32_t kArgumentCount = 5;
    using TArguments = const KString* [kArgumentCount];

    void AddRows(std::string_view text);
    bool Expand(const KString& label, const KString& text, const TArguments& arguments,
                KString& output) const;
    bool AppendEscape(const KString& content, const TArguments& arguments, KString& output) const;
    bool AppendArgument(const KString& argument, KString& output) const;
    bool AppendLabelText(const KString& label, KString& output) const;

    std::map<KString, KString> m_entries;
};

} // namespace KS50
