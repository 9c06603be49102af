#include "stringtable.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/base/utf8.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "platform/os/zlibinflate.h"

namespace KS50 {

namespace {
constexpr char kCompressedMagic[] = "ZXML";
constexpr size_t kCompressedHeaderSize = 12;
// The header's sizes come from the file; nothing larger is inflated.
constexpr uint32_t kMaxUncompressedSize = 64u * 1024 * 1024;
constexpr char kMissingText[] = "#####";
// Escape numbers past this are all just "too large".
constexpr int32_t kNumberCap = 1000;

// The whole file; false when it cannot be opened.
bool ReadWholeFile(const KString& path, std::string& bytes) {
    TFile file;
    if (!file.Open(path, kFileRead)) return false;
    const int32_t size = file.Size();
    bytes.assign(static_cast<size_t>(size > 0 ? size : 0), '\0');
    const int32_t read = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    bytes.resize(static_cast<size_t>(read > 0 ? read : 0));
    return true;
}

uint32_t ReadLittleEndian32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return value;
}

bool IsCompressed(const std::string& bytes) {
    return bytes.compare(0, 4, kCompressedMagic) == 0;
}

// Replaces the compressed file by its text. The header's sizes are checked
// against the file and the cap before anything is allocated or inflated.
bool Inflate(const KString& path, std::string& bytes) {
    const bool headerFits = bytes.size() >= kCompressedHeaderSize;
    const uint64_t packed = headerFits ? ReadLittleEndian32(bytes, 4) : 0;
    const uint32_t unpacked = headerFits ? ReadLittleEndian32(bytes, 8) : 0;
    if (!headerFits || kCompressedHeaderSize + packed > bytes.size() ||
        unpacked > kMaxUncompressedSize) {
        WriteLog(KString::Printf("Compressed string file %s has a damaged header", path.CStr()));
        return false;
    }
    std::string text(unpacked, '\0');
    size_t length = text.size();
    const auto* source = reinterpret_cast<const uint8_t*>(bytes.data()) + kCompressedHeaderSize;
    if (!platform::Uncompress(reinterpret_cast<uint8_t*>(text.data()), length, source,
                              static_cast<size_t>(packed))) {
        WriteLog(KString::Printf("Compressed string file %s does not inflate", path.CStr()));
        return false;
    }
    text.resize(length);
    bytes.swap(text);
    return true;
}

// Reaches TinyXML's own character reader, so cells decode exactly as the
// XML reader decodes text.
class TXmlCharacters : public TiXmlBase {
public:
    using TiXmlBase::GetChar;
};

// XML character data to text: predefined entities and character references
// become their characters. A malformed reference ends the text.
KString DecodeCellText(std::string_view raw) {
    const std::string cell(raw);
    const char* at = cell.c_str();
    const char* end = at + cell.size();
    std::string decoded;
    while (at && at < end) {
        char value[4] = {};
        int length = 0;
        at = TXmlCharacters::GetChar(at, value, &length, TIXML_ENCODING_UTF8);
        // A sequence cut short by the cell's end leaves zero bytes behind.
        for (int i = 0; i < length && value[i]; ++i)
            decoded += value[i];
    }
    return KString(decoded.data(), static_cast<int32_t>(decoded.size()));
}

// Where a needle next occurs at or after a position. The last answer is kept,
// so searches from rising positions read each byte once.
class TNextFinder {
public:
    TNextFinder(std::string_view text, std::string_view needle) : m_text(text), m_needle(needle) {}

    size_t From(size_t position) {
        // No occurrence lies between the last start and the last answer.
        if (position < m_from || position > m_found) {
            m_from = position;
            m_found = m_text.find(m_needle, position);
        }
        return m_found;
    }

private:
    std::string_view m_text;
    std::string_view m_needle;
    size_t m_from = std::string_view::npos;
    size_t m_found = std::string_view::npos;
};

// The rows of the spreadsheet form, in one pass over the text. A cell's text
// may run past its row, so neighbouring rows can share one cell: searches
// and the last decoded cell are remembered, and a row that repeats the
// previous row's cells is not read again.
class TSheetReader {
public:
    using TAdd = std::function<void(const KString& label, const KString& text)>;

    explicit TSheetReader(std::string_view text)
        : m_text(text), m_nextOpen(text, ">"), m_nextClose(text, "<") {}

    void ReadRows(const TAdd& add) {
        size_t row = m_text.find(kRowMark);
        while (row != std::string_view::npos) {
            const size_t next = m_text.find(kRowMark, row + 1);
            ReadRow(row + 1, next == std::string_view::npos ? m_text.size() : next, add);
            row = next;
        }
    }

private:
    static constexpr std::string_view kRowMark = "<Row";
    static constexpr std::string_view kDataMark = "<Data";
    static constexpr size_t kNone = std::string_view::npos;

    // The first cell is the label, the second its text (empty when missing).
    void ReadRow(size_t start, size_t end, const TAdd& add) {
        size_t labelOpen = 0;
        size_t labelClose = 0;
        if (!FindCell(start, end, labelOpen, labelClose)) return;
        size_t textOpen = kNone;
        size_t textClose = 0;
        if (!FindCell(std::min(labelClose + 2, m_text.size()), end, textOpen, textClose))
            textOpen = kNone;
        if (labelOpen == m_lastLabelOpen && textOpen == m_lastTextOpen) return;
        m_lastLabelOpen = labelOpen;
        m_lastTextOpen = textOpen;
        const KString label = CellText(labelOpen, labelClose);
        add(label, textOpen == kNone ? KString() : CellText(textOpen, textClose));
    }

    // One "<Data" cell at or after `from` inside the row ending at `rowEnd`:
    // `open` is the ">" before its text, `close` the "<" that ends it.
    bool FindCell(size_t from, size_t rowEnd, size_t& open, size_t& close) {
        // The cell's mark must start inside the row, so the search stops there.
        const size_t data = m_text.substr(0, rowEnd).find(kDataMark, from);
        if (data == kNone) return false;
        open = m_nextOpen.From(data);
        if (open == kNone) return false;
        close = m_nextClose.From(open + 1);
        return close != kNone;
    }

    const KString& CellText(size_t open, size_t close) {
        if (open != m_decodedOpen) {
            m_decoded = DecodeCellText(m_text.substr(open + 1, close - open - 1));
            m_decodedOpen = open;
        }
        return m_decoded;
    }

    std::string_view m_text;
    TNextFinder m_nextOpen;
    TNextFinder m_nextClose;
    size_t m_lastLabelOpen = kNone;
    size_t m_lastTextOpen = kNone;
    size_t m_decodedOpen = kNone;
    KString m_decoded;
};

// Read once: the switch is set at start-up, before any text is shown.
bool StringTestMode() {
    static const bool enabled = GetSettingBool("stringtest");
    return enabled;
}

KString MaskText(const KString& text) {
    KString masked;
    for (const char* at = text.CStr(); *at; at += StepCodePoint(at))
        masked.AppendCodePoint(*at == ' ' ? ' ' : 'x');
    return masked;
}

bool AllDigits(const KString& text) {
    for (const char* at = text.CStr(); *at; ++at)
        if (!IsDigitAscii(static_cast<unsigned char>(*at))) return false;
    return true;
}

int32_t ParseNumber(const KString& digits) {
    int32_t number = 0;
    for (const char* at = digits.CStr(); *at && number < kNumberCap; ++at)
        number = number * 10 + (*at - '0');
    return number;
}

bool BeginsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
} // namespace

bool TStringTable::Load(const KString& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    if (IsCompressed(bytes) && !Inflate(path, bytes)) return false;
    // The text ends at its first zero byte, as a C string would.
    AddRows(std::string_view(bytes.c_str()));
    return true;
}

bool TStringTable::Reload(const KString& path) {
    m_entries.clear();
    return Load(path);
}

int32_t TStringTable::LoadStringFiles(const KString& prefix) {
    int32_t loaded = 0;
    KString name;
    while (NextRegisteredFile(prefix, name, false)) {
        const char* rest = name.CStr() + prefix.ByteLength();
        if (BeginsWith(rest, "string") && std::strstr(rest, ".xml") && Load(name)) ++loaded;
    }
    return loaded;
}

void TStringTable::AddRows(std::string_view text) {
    TSheetReader(text).ReadRows(
        [this](const KString& label, const KString& value) { m_entries[label] = value; });
}

KString TStringTable::GetString(const KString& label, const KString& a1, const KString& a2,
                                const KString& a3, const KString& a4, const KString& a5) const {
    const auto found = m_entries.find(label);
    if (found != m_entries.end()) {
        const TArguments arguments = {&a1, &a2, &a3, &a4, &a5};
        KString output;
        if (Expand(label, found->second, arguments, output))
            return StringTestMode() ? MaskText(output) : output;
    }
    WriteLog(KString::Printf(" ##### : Missing string for label '%s'", label.CStr()));
    return kMissingText;
}

// Copies the text, expanding each escape; after a failure the walk still runs
// to the end, so every unmatched "%" is logged.
bool TStringTable::Expand(const KString& label, const KString& text, const TArguments& arguments,
                          KString& output) const {
    const std::string_view walk(text.CStr(), static_cast<size_t>(text.ByteLength()));
    bool succeeded = true;
    size_t at = 0;
    while (at < walk.size()) {
        const size_t percent = std::min(walk.find('%', at), walk.size());
        output.Append(walk.data() + at, static_cast<int32_t>(percent - at));
        if (percent == walk.size()) break;
        const size_t close = walk.find('%', percent + 1);
        if (close == std::string_view::npos)
            WriteLog(KString::Printf("Non-matched percent (%%) escape found in string %s, '%s'",
                                     label.CStr(), text.CStr()));
        const size_t contentEnd = std::min(close, walk.size());
        const KString content(walk.data() + percent + 1,
                              static_cast<int32_t>(contentEnd - percent - 1));
        if (!AppendEscape(content, arguments, output)) succeeded = false;
        at = close == std::string_view::npos ? percent + 1 : close + 1;
    }
    return succeeded;
}

bool TStringTable::AppendEscape(const KString& content, const TArguments& arguments,
                                KString& output) const {
    if (content.IsEmpty()) {
        output += KString("%");
        return true;
    }
    if (!AllDigits(content)) return AppendLabelText(content, output);
    const int32_t number = ParseNumber(content);
    if (number < 1 || number > kArgumentCount) return false;
    return AppendArgument(*arguments[number - 1], output);
}

// An argument is plain text, "%%" for a percent sign, or "%LABEL%" for that
// label's text.
bool TStringTable::AppendArgument(const KString& argument, KString& output) const {
    if (argument.At(0) != '%') {
        output += argument;
        return true;
    }
    if (argument == KString("%%")) {
        output += KString("%");
        return true;
    }
    const int32_t length = argument.Length();
    if (length > 2 && argument.At(length - 1) == '%')
        return AppendLabelText(argument.Mid(1, length - 2), output);
    return false;
}

// Inserted texts are not expanded again, so labels cannot recurse.
bool TStringTable::AppendLabelText(const KString& label, KString& output) const {
    const auto found = m_entries.find(label);
    if (found == m_entries.end()) return false;
    output += found->second;
    return true;
}

void TStringTable::CollectFlashEntries(std::vector<KString>& labels) const {
    const size_t before = labels.size();
    for (const auto& entry : m_entries)
        if (BeginsWith(entry.first.CStr(), "FLASH_")) labels.push_back(entry.first);
    if (labels.size() != before) return;
    for (const auto& entry : m_entries) {
        int first = 0;
        int second = 0;
        if (std::sscanf(entry.first.CStr(), "flash%2d_%2d", &first, &second) >= 1)
            labels.push_back(entry.first);
    }
}

} // namespace KS50
