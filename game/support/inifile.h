#pragma once
// The game's INI-form text files (layouts, the text table, particle files),
// read into memory and never written back. Lines end only at CR LF; names are
// ordered by their bytes as unsigned values, case-sensitively.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

class IniSection {
public:
    // Value, then the key's comment.
    using Entry = std::pair<std::string, std::string>;
    using KeyMap = std::map<std::string, Entry>;

    KeyMap::const_iterator Find(const std::string& key) const { return m_keys.find(key); }
    KeyMap::const_iterator End() const { return m_keys.end(); }
    const KeyMap& Keys() const { return m_keys; }
    // The comment lines above the header, each with its ";" and CR LF.
    const std::string& Comment() const { return m_comment; }

    // The key's value when the key exists, even an empty one; else the default.
    void GetString(const std::string& key, const std::string& defaultValue, std::string& out) const;
    // The value's decimal integer prefix when the key exists (a value that is
    // no number gives 0); else the default.
    int32_t GetInt(const std::string& key, int32_t defaultValue) const;

    void SetValue(const std::string& key, const std::string& value);
    void SetKeyComment(const std::string& key, const std::string& comment);
    void SetComment(const std::string& comment) { m_comment = comment; }

private:
    KeyMap m_keys;
    std::string m_comment;
};

// The value's decimal floating-point prefix as a float when the key exists
// (a value that is no number gives 0); else the default.
float IniGetFloat(const IniSection& section, const std::string& key, float defaultValue);

class IniFile_t {
public:
    using SectionMap = std::map<std::string, IniSection>;

    IniFile_t() = default;
    virtual ~IniFile_t() = default;

    // Reads and parses a virtual path of the engine's files; a file that will
    // not open leaves everything as it was. A file that will not open, is
    // empty, has a line ending in a lone line feed or has no section is named
    // in one log line with the cause; else so is one with lines that are no
    // section header, key or comment, which are not kept or keep a key
    // without a value.
    void Load(const std::string& path, bool clear);
    // Parses the bytes; with `clear` the sections go first, else the new ones
    // merge in. A length of 0 changes nothing.
    void Parse(const char* bytes, size_t length, bool clear);

    // 0 both for a missing file and for a file without a section header.
    size_t SectionCount() const { return m_sections.size(); }
    const SectionMap& Sections() const { return m_sections; }
    // The named section, created empty when missing.
    IniSection& GetSection(const std::string& name) { return m_sections[name]; }

private:
    SectionMap m_sections;
    // Of the last Parse: lines that are no section header, key or comment.
    int32_t m_badLines = 0;
    int32_t m_firstBadLine = 0;
};
