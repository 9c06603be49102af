#pragma once
// The game's own table of wording from "termins.txt": lower-case keys mapped
// to wide texts, kept apart from the engine's string table. The file's values
// are in code page 1251; the table converts on the way in and out.

#include <map>
#include <string>

#include "engine/base/kstring.h"

class TTermins {
public:
    // The table, created empty on first use.
    static TTermins* Instance();
    // Deletes the table; the next Instance() makes a new, empty one.
    static void Destroy();

    // Adds every key of every section, the sections in name order, so a key
    // of two sections keeps the value of the later name. False, with one log
    // line and the table unchanged, when the file is missing or has no section.
    bool Load(const std::string& path);

    // The value narrowed to code page 1251, or the lower-cased key when the
    // table has none. The further texts have no effect.
    KS50::KString Get(const std::string& key, const std::string& = {}, const std::string& = {},
                      const std::string& = {}, const std::string& = {},
                      const std::string& = {}) const;
    // The value, or the lower-cased key widened.
    std::u16string GetWide(const std::string& key, const std::string& = {}, const std::string& = {},
                           const std::string& = {}, const std::string& = {},
                           const std::string& = {}) const;

    // Between engine strings in code page 1251 and wide text.
    static std::u16string ToWide(const KS50::KString& text);
    static KS50::KString ToEngineString(const std::u16string& text);

private:
    TTermins() = default;

    std::map<std::string, std::u16string> m_table;
};
