/*
 * Holds one lazily created TTermins. Load reads an INI file through IniFile_t, lower-cases each
 * key's ASCII letters and stores the value widened from code page 1251. Lookups lower-case the
 * requested key the same way before searching, and Get narrows the result back through
 * ToEngineString.
 */
#include "termins.h"

#include <memory>

#include "game/support/codepage1251.h"
#include "game/support/inifile.h"

namespace {

std::unique_ptr<TTermins> g_termins;

// Only A to Z change, so keys in any code page keep their other bytes.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

TTermins* TTermins::Instance() {
    if (!g_termins) g_termins.reset(new TTermins);
    return g_termins.get();
}

void TTermins::Destroy() {
    g_termins.reset();
}

bool TTermins::Load(const std::string& path) {
    IniFile_t file;
    file.Load(path, true);
    // The reader has logged why.
    if (file.SectionCount() == 0) return false;
    // The table is not cleared first, so keys from earlier loads that the new file lacks stay.
    // Keys that differ only in case collapse to one, and the later in byte order wins, as "title"
    // after "Title".
    for (const auto& [name, section] : file.Sections())
        for (const auto& [key, entry] : section.Keys())
            m_table[LowerAscii(key)] = WidenCp1251(entry.first);
    return true;
}

KS50::KString TTermins::Get(const std::string& key, const std::string&, const std::string&,
                            const std::string&, const std::string&, const std::string&) const {
    return ToEngineString(GetWide(key));
}

std::u16string TTermins::GetWide(const std::string& key, const std::string&, const std::string&,
                                 const std::string&, const std::string&, const std::string&) const {
    const std::string lower = LowerAscii(key);
    const auto found = m_table.find(lower);
    // A missing key returns its own lower-cased text, so an absent entry shows as its key rather
    // than as nothing.
    return found != m_table.end() ? found->second : WidenCp1251(lower);
}

std::u16string TTermins::ToWide(const KS50::KString& text) {
    return WidenCp1251(std::string(text.CStr(), static_cast<size_t>(text.ByteLength())));
}

KS50::KString TTermins::ToEngineString(const std::u16string& text) {
    const std::string narrow = NarrowCp1251(text);
    return KS50::KString(narrow.data(), static_cast<int32_t>(narrow.size()));
}
