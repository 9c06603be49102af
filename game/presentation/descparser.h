#pragma once
// The reusable half of the font descriptor reader: cuts a file into
// statements, turns each into a tree of values, resolves named values and
// hands each statement to ExecuteCommand. Failures that carry a message go
// through ReportError first; all of them fail the statement and the file.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/dataelement.h"

class DescParserW {
public:
    // How deep a statement's lists may nest, so that a crafted file cannot
    // exhaust the stack of the recursive readers; deeper fails silently.
    static constexpr int kMaxNesting = 256;

    DescParserW() = default;
    DescParserW(const DescParserW&) = delete;
    DescParserW& operator=(const DescParserW&) = delete;
    virtual ~DescParserW() = default;

    // Keeps the message as lastError; always false.
    virtual bool ReportError(const std::u16string& message);
    // The define stored under the upper-cased name, or null.
    virtual DataElement* Lookup(const std::u16string& name);
    virtual bool ExecuteCommand(ListDataElement& statement) = 0;

    // Reads the file (a virtual path) statement by statement. False when it
    // cannot be opened or a statement fails; an empty file is true.
    bool ParseFile(const std::string& path);
    // The same over bytes in memory, with the file's encoding rules.
    bool ParseBytes(const uint8_t* bytes, size_t size);
    bool ExecuteStatement(const std::u16string& text);
    // Appends the words and lists from position on; inside a list it returns
    // after the matching ")". `depth` counts the lists open around position.
    bool Tokenize(const std::u16string& text, ListDataElement& target, bool inList,
                  size_t& position, int depth = 0);

    static bool IsLiteral(const std::u16string& word);
    // A quoted word without its quotes; a doubled quote inside gives one.
    static std::u16string Unquote(const std::u16string& word);
    static std::u16string FormatValue(const DataElement& value);

    bool GetString(const DataElement& parameter, std::u16string& text);
    bool ResolveListElements(const ListDataElement& source, ListDataElement& target, int depth = 1);
    bool ResolveList(const DataElement& parameter, ListDataElement& target);
    bool GetWords(const DataElement& parameter, std::vector<std::u16string>& words);
    bool GetIntList(const DataElement& parameter, std::vector<int32_t>& numbers);
    bool GetFloatList(const DataElement& parameter, std::vector<float>& numbers);

    std::u16string lastError;
    std::u16string statement;
    std::map<std::u16string, std::unique_ptr<DataElement>> defines;
};
