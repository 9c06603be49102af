/*
 * Turns descriptor bytes into commands. DecodeDescriptor makes UTF-16 text, and ParseBytes
 * collects each statement in the member `statement`. ExecuteStatement has Tokenize build a
 * ListDataElement tree and passes it to ExecuteCommand. The first statement that fails stops the
 * file. Tokenize keeps quotes in its words so that Unquote and IsLiteral can read them later.
 */
#include "game/presentation/descparser.h"

#include <algorithm>

#include "engine/files/file.h"
#include "engine/files/filedata.h"
#include "game/support/numbers.h"
#include "game/support/widetext.h"

namespace {

constexpr char16_t kUtf16End = 0xFFFF;

// FF FE and FE FF mark UTF-16 (little and big end first); anything else is
// one byte per character.
std::u16string DecodeDescriptor(const uint8_t* bytes, size_t size) {
    std::u16string text;
    const bool little = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool big = size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF;
    // Without a byte-order mark, each byte becomes one code unit of the same value.
    if (!little && !big) return std::u16string(bytes, bytes + size);
    // Decoding starts past the mark, and an odd last byte is dropped. With FF FE 41 00, little-end
    // reading gives the unit 0x0041.
    for (size_t i = 2; i + 1 < size; i += 2) {
        const uint8_t first = little ? bytes[i + 1] : bytes[i];
        const uint8_t second = little ? bytes[i] : bytes[i + 1];
        const auto unit = static_cast<char16_t>(first << 8 | second);
        // Decoding stops at the first unit equal to kUtf16End.
        if (unit == kUtf16End) break;
        text.push_back(unit);
    }
    return text;
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool IsSeparator(char16_t c) {
    return IsBlank(c) || c == u',';
}

bool IsQuote(char16_t c) {
    return c == u'\'' || c == u'"';
}

void AppendWord(ListDataElement& target, std::u16string& word) {
    // Because empty words are never appended, runs of separators leave no empty items.
    if (word.empty()) return;
    target.items.push_back(std::make_unique<SingleDataElementW>(std::move(word)));
    word.clear();
}

} // namespace

bool DescParserW::ReportError(const std::u16string& message) {
    lastError = message;
    return false;
}

DataElement* DescParserW::Lookup(const std::u16string& name) {
    const auto found = defines.find(WUpper(name));
    return found == defines.end() ? nullptr : found->second.get();
}

bool DescParserW::ParseFile(const std::string& path) {
    lastError.clear();
    KS50::TFile file;
    if (!file.Open(KS50::KString(path.c_str()), KS50::kFileRead)) return false;
    // A negative size gives an empty buffer. A failed read then parses as empty text, which
    // succeeds.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(file.Size(), 0)));
    const int32_t read = file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    file.Close();
    return ParseBytes(bytes.data(), static_cast<size_t>(std::max(read, 0)));
}

// Statements end at ";" outside quotes; blanks at the start of a statement
// or line are dropped, and a line whose first character left is "#" is a
// comment.
bool DescParserW::ParseBytes(const uint8_t* bytes, size_t size) {
    const std::u16string text = DecodeDescriptor(bytes, size);
    statement.clear();
    bool lineStart = true, escaped = false;
    char16_t quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Carriage returns are dropped everywhere, inside quotes too.
        if (c == u'\r') continue;
        if (lineStart && IsBlank(c)) continue;
        if (lineStart && c == u'#') {
            // i lands on the newline and the loop's ++i passes it. lineStart stays true, so the
            // next line loses its leading blanks too. A comment on the last line ends the text.
            i = text.find(u'\n', i);
            if (i == std::u16string::npos) break;
            continue;
        }
        // Newlines inside a statement are kept; Tokenize treats them as separators.
        lineStart = c == u'\n';
        // Inside quotes, ";" and "#" are plain characters, and a backslash keeps the next
        // character from closing the quote.
        if (quote) {
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
        } else if (c == u';') {
            // Empty statements, as in ";;", run nothing.
            const bool ok = statement.empty() || ExecuteStatement(statement);
            statement.clear();
            lineStart = true;
            if (!ok) return false;
            continue;
        } else if (IsQuote(c)) {
            quote = c;
        }
        statement.push_back(c);
    }
    // The text need not end with ";": the last statement still runs.
    const bool ok = statement.empty() || ExecuteStatement(statement);
    statement.clear();
    return ok;
}

bool DescParserW::ExecuteStatement(const std::u16string& text) {
    ListDataElement top;
    size_t position = 0;
    if (!Tokenize(text, top, false, position)) return false;
    if (top.items.empty()) return true;
    // A statement must start with a word, the command.
    if (top.items.front()->isList) return ReportError(u"Missing Command");
    return ExecuteCommand(top);
}

bool DescParserW::Tokenize(const std::u16string& text, ListDataElement& target, bool inList,
                           size_t& position, int depth) {
    std::u16string word;
    char16_t quote = 0;
    while (position < text.size()) {
        const char16_t c = text[position++];
        // This is checked before quotes, so even inside quotes the backslash is dropped and the
        // next character is kept as it is. A trailing backslash vanishes.
        if (c == u'\\') {
            if (position < text.size()) word.push_back(text[position++]);
        } else if (quote) {
            word.push_back(c);
            // Quotes stay in the word. "a""b" stays one word, since the quote reopens at once.
            if (c == quote) quote = 0;
        } else if (IsSeparator(c)) {
            AppendWord(target, word);
        } else if (IsQuote(c)) {
            quote = c;
            word.push_back(c);
        } else if (c == u'(') {
            // A list may not directly follow word characters, as in abc(.
            if (!word.empty()) return ReportError(u"Unexpected List Start");
            if (depth >= kMaxNesting) return false;
            auto list = std::make_unique<ListDataElement>();
            ListDataElement& nested = *list;
            // The nested list is added before it is filled. If filling fails, the whole statement
            // fails anyway.
            target.items.push_back(std::move(list));
            if (!Tokenize(text, nested, true, position, depth + 1)) return false;
        } else if (c == u')') {
            // A ")" outside any list is an error.
            if (!inList) return ReportError(u"Unexpected List End");
            AppendWord(target, word);
            return true;
        } else {
            word.push_back(c);
        }
    }
    if (quote == u'\'') return ReportError(u"Unterminated Single Quotes");
    if (quote == u'"') return ReportError(u"Unterminated Double Quotes");
    if (inList) return ReportError(u"Unterminated List");
    AppendWord(target, word);
    return true;
}

bool DescParserW::IsLiteral(const std::u16string& word) {
    if (word.empty()) return false;
    const char16_t c = word.front();
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || IsQuote(c);
}

std::u16string DescParserW::Unquote(const std::u16string& word) {
    if (word.empty() || !IsQuote(word.front())) return word;
    const char16_t q = word.front();
    std::u16string text;
    for (size_t i = 0; i < word.size(); ++i)
        if (word[i] != q || (i > 0 && word[i - 1] == q)) text.push_back(word[i]);
    return text;
}

std::u16string DescParserW::FormatValue(const DataElement& value) {
    // A word comes back as it is, and lists come out as (a, (b, c)).
    if (!value.isList) return static_cast<const SingleDataElementW&>(value).text;
    std::u16string text = u"(";
    const auto& items = static_cast<const ListDataElement&>(value).items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += u", ";
        text += FormatValue(*items[i]);
    }
    return text + u")";
}
