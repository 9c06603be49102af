// Reading statement parameters as texts, resolved lists and number lists.
#include <type_traits>

#include "game/support/numbers.h"
#include "game/presentation/descparser.h"

namespace {

// Only for items whose isList is false.
const std::u16string& WordText(const DataElement& word) {
    return static_cast<const SingleDataElementW&>(word).text;
}

const ListDataElement& AsList(const DataElement& list) {
    return static_cast<const ListDataElement&>(list);
}

std::u16string DereferenceMessage(const std::u16string& word) {
    return u"Unable to Dereference \"" + word + u"\"";
}

// Picks the float or the integer parser at compile time.
template <typename Number> bool ParseNumber(const std::u16string& word, Number& value) {
    if constexpr (std::is_same_v<Number, float>)
        return WStrToFloat(word, value);
    else
        return WStrToInt(word, value);
}

} // namespace

bool DescParserW::GetString(const DataElement& parameter, std::u16string& text) {
    if (parameter.isList) return false;
    const std::u16string& word = WordText(parameter);
    // Even a literal word is looked up first. A define that is a list fails.
    if (const DataElement* define = Lookup(word)) {
        if (define->isList) return false;
        text = Unquote(WordText(*define));
        return true;
    }
    text = Unquote(word);
    return true;
}

// `depth` is how deep the target list itself lies; nothing placed in it may
// go below kMaxNesting.
bool DescParserW::ResolveListElements(const ListDataElement& source, ListDataElement& target,
                                      int depth) {
    // The target is emptied first, so it ends up partly filled when a later step fails.
    target.items.clear();
    for (const auto& item : source.items) {
        if (item->isList) {
            if (depth >= kMaxNesting) return false;
            auto nested = std::make_unique<ListDataElement>();
            if (!ResolveListElements(AsList(*item), *nested, depth + 1)) return false;
            target.items.push_back(std::move(nested));
            continue;
        }
        const std::u16string& word = WordText(*item);
        if (word.empty()) continue;
        // Numbers, signed words and quoted words stand for themselves, without their quotes.
        if (IsLiteral(word)) {
            target.items.push_back(std::make_unique<SingleDataElementW>(Unquote(word)));
            continue;
        }
        const DataElement* define = Lookup(word);
        // Any other word must name a define. The define is copied as stored, without resolving its
        // own words.
        if (!define) return ReportError(DereferenceMessage(word));
        // With the target at depth 255 and a define two lists deep, 257 exceeds 256 and the call
        // fails without a message.
        if (depth + NestingDepth(*define) > kMaxNesting) return false;
        target.items.push_back(define->Clone());
    }
    return true;
}

bool DescParserW::ResolveList(const DataElement& parameter, ListDataElement& target) {
    // Here a word must name a list define, and anything else fails without a message, unlike in
    // GetWords.
    if (parameter.isList) return ResolveListElements(AsList(parameter), target);
    const DataElement* define = Lookup(WordText(parameter));
    if (!define || !define->isList) return false;
    target.Assign(AsList(*define));
    return true;
}

bool DescParserW::GetWords(const DataElement& parameter, std::vector<std::u16string>& words) {
    words.clear();
    ListDataElement resolved;
    if (parameter.isList) {
        if (!ResolveListElements(AsList(parameter), resolved)) return false;
    } else {
        const DataElement* define = Lookup(WordText(parameter));
        // An unknown name fails with a message; a define that is a single word fails without one.
        if (!define) return ReportError(DereferenceMessage(WordText(parameter)));
        if (!define->isList) return false;
        resolved.Assign(AsList(*define));
    }
    for (const auto& item : resolved.items) {
        // Any nested list fails the call and leaves no words.
        if (item->isList) {
            words.clear();
            return false;
        }
        // Words from a list define arrive as stored, while inline literals have already lost their
        // quotes.
        words.push_back(WordText(*item));
    }
    return true;
}

namespace {

template <typename Number>
bool GetNumberList(DescParserW& parser, const DataElement& parameter,
                   std::vector<Number>& numbers) {
    numbers.clear();
    std::vector<std::u16string> words;
    // Every word must parse as Number, or the whole list fails.
    if (!parser.GetWords(parameter, words)) return false;
    for (const std::u16string& word : words) {
        Number value{};
        if (!ParseNumber(word, value)) return false;
        numbers.push_back(value);
    }
    return true;
}

} // namespace

// For example, (1, -2) gives 1 and -2, and a name works in place of the list if it names a list
// define.
bool DescParserW::GetIntList(const DataElement& parameter, std::vector<int32_t>& numbers) {
    return GetNumberList(*this, parameter, numbers);
}

bool DescParserW::GetFloatList(const DataElement& parameter, std::vector<float>& numbers) {
    return GetNumberList(*this, parameter, numbers);
}
