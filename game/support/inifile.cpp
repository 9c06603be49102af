#include "inifile.h"

#include <algorithm>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/files/file.h"
#include "engine/files/filedata.h"
#include "engine/files/fileregistry.h"
#include "game/support/formatstring.h"
#include "game/support/numbers.h"
#include "game/support/stringhelpers.h"

namespace {

// One pass over a work buffer that ends in NUL, CR, LF. Markers found in a
// line are overwritten with NUL, so names and values are read up to the first
// NUL as C strings.
class IniParser {
public:
    IniParser(IniFile_t& file, std::vector<char>& buffer) : m_file(file), m_buffer(buffer) {}

    // The lines that say nothing the reader can keep: text that is no
    // section header, comment or key, and keys above the first header.
    int32_t BadLines() const { return m_badLines; }
    int32_t FirstBadLine() const { return m_firstBadLine; }

    void Run() {
        for (size_t i = 0; i + 1 < m_buffer.size(); ++i) {
            if (m_buffer[i] == '\r' && m_buffer[i + 1] == '\n') {
                m_buffer[i] = '\0';
                EndLine();
                StartLine(i + 2);
                ++i;
            } else {
                Mark(i);
            }
        }
    }

private:
    // The line-start tests look at the line's first byte only, so a value
    // that begins with ";" or "[" stays a value.
    void Mark(size_t i) {
        char& c = m_buffer[i];
        if (i == m_lineStart && c == ';') {
            m_comment = true;
        } else if (i == m_lineStart && c == '[') {
            m_token = i + 1;
            m_section = true;
        } else if (m_section) {
            if (c == ']') c = '\0';
        } else if (!m_comment && !m_hasKey && c == '=') {
            c = '\0';
            m_key = m_token;
            m_hasKey = true;
            m_token = i + 1;
        }
    }

    void EndLine() {
        if (m_section)
            EndHeader();
        else if (m_comment)
            m_pending.append(At(m_token)).append("\r\n");
        else if (m_current)
            EndKeyLine();
        else if (m_hasKey || *TrimSpaces(At(m_token)) != '\0')
            NoteBadLine();
        // Lines above the first header are dropped; their comments wait for it.
    }

    void EndHeader() {
        m_current = &m_file.GetSection(At(m_token));
        if (!m_pending.empty()) m_current->SetComment(m_pending);
        m_pending.clear();
    }

    void EndKeyLine() {
        if (m_hasKey) {
            const std::string key = TrimSpaces(At(m_key));
            m_current->SetValue(key, At(m_token));
            if (!m_pending.empty()) m_current->SetKeyComment(key, m_pending);
        } else {
            const std::string key = TrimSpaces(At(m_token));
            if (!key.empty()) {
                m_current->SetValue(key, std::string());
                NoteBadLine();
            }
        }
        m_pending.clear();
    }

    void NoteBadLine() {
        if (m_badLines++ == 0) m_firstBadLine = m_line;
    }

    void StartLine(size_t start) {
        ++m_line;
        m_lineStart = start;
        m_token = start;
        m_hasKey = false;
        m_section = false;
        m_comment = false;
    }

    char* At(size_t offset) { return m_buffer.data() + offset; }

    IniFile_t& m_file;
    std::vector<char>& m_buffer;
    IniSection* m_current = nullptr;
    std::string m_pending;
    size_t m_lineStart = 0;
    size_t m_token = 0;
    size_t m_key = 0;
    int32_t m_line = 1;
    int32_t m_badLines = 0;
    int32_t m_firstBadLine = 0;
    bool m_hasKey = false;
    bool m_section = false;
    bool m_comment = false;
};

// Why the bytes read as nothing, or empty when they read. A lone line feed
// ends no line, so such a file runs together into one line.
std::string ReadingFault(const std::vector<char>& bytes, size_t sections) {
    if (bytes.empty()) return "it is empty";
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return FormatString(
                "line %d ends in a line feed without a carriage return",
                static_cast<int32_t>(std::count(bytes.begin(), bytes.begin() + i, '\n')) + 1);
    return sections == 0 ? "it has no section header" : "";
}

// Why some lines read as nothing, or empty when every line read.
std::string BadLinesFault(int32_t count, int32_t first) {
    constexpr const char* kWhat = "neither a section header, a key nor a comment";
    if (count == 0) return "";
    if (count == 1) return FormatString("line %d is %s", first, kWhat);
    return FormatString("%d lines are %s, the first is line %d", count, kWhat, first);
}

} // namespace

void IniSection::GetString(const std::string& key, const std::string& defaultValue,
                           std::string& out) const {
    const auto found = m_keys.find(key);
    out = found != m_keys.end() ? found->second.first : defaultValue;
}

int32_t IniSection::GetInt(const std::string& key, int32_t defaultValue) const {
    const auto found = m_keys.find(key);
    return found != m_keys.end() ? ReadIntPrefix(found->second.first.c_str()) : defaultValue;
}

void IniSection::SetValue(const std::string& key, const std::string& value) {
    m_keys[key].first = value;
}

void IniSection::SetKeyComment(const std::string& key, const std::string& comment) {
    m_keys[key].second = comment;
}

float IniGetFloat(const IniSection& section, const std::string& key, float defaultValue) {
    const auto found = section.Find(key);
    if (found == section.End()) return defaultValue;
    return static_cast<float>(ReadFloatPrefix(found->second.first.c_str()));
}

void IniFile_t::Load(const std::string& path, bool clear) {
    KS50::TFile file;
    if (!file.Open(KS50::KString(path.c_str()), KS50::kFileRead)) {
        KS50::WriteLog(
            KS50::Format("Cannot open %s%s", path.c_str(), KS50::UnresolvableReason(path.c_str())));
        return;
    }
    const int32_t size = file.Size();
    std::vector<char> bytes(static_cast<size_t>(std::max(size, 0)));
    const int32_t read = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Close();
    bytes.resize(static_cast<size_t>(std::max(read, 0)));
    Parse(bytes.data(), bytes.size(), clear);
    if (const std::string fault = ReadingFault(bytes, SectionCount()); !fault.empty())
        KS50::WriteLog(KS50::Format("Cannot read %s: %s", path.c_str(), fault.c_str()));
    else if (const std::string some = BadLinesFault(m_badLines, m_firstBadLine); !some.empty())
        KS50::WriteLog(KS50::Format("Cannot read all of %s: %s", path.c_str(), some.c_str()));
}

void IniFile_t::Parse(const char* bytes, size_t length, bool clear) {
    if (length == 0) return;
    std::vector<char> buffer(bytes, bytes + length);
    // The last line always ends.
    buffer.insert(buffer.end(), {'\0', '\r', '\n'});
    if (clear) m_sections.clear();
    IniParser parser(*this, buffer);
    parser.Run();
    m_badLines = parser.BadLines();
    m_firstBadLine = parser.FirstBadLine();
}
