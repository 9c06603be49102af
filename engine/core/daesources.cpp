/*
 * Reads COLLADA "source" elements into typed arrays and accessors keyed by id, and parses text
 * into number lists, name lists and matrices. ReadSource reads each kind of array before building
 * the source's accessor. Accessors point into the array maps, whose entries keep their address.
 * Pointers to the arrays read last let an accessor that names its own source bind to the array
 * read just before it. Declared counts are capped against the text length so that a huge count
 * cannot allocate far beyond the data.
 */
#include "daesources.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "engine/base/kstring.h"
#include "engine/base/log.h"
#include "engine/core/daexml.h"

namespace KS50 {

namespace {

// Tests a fixed set of whitespace characters, so the result does not depend on the locale.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Walks the blank-separated words of a text; any run of blanks parts two words.
class TWordReader {
public:
    // A null text reads as empty, so Next returns null at once.
    explicit TWordReader(const char* text) : m_at(text ? text : "") {}

    // The start of the next word, or null after the last.
    const char* Next() {
        // For example, "  1 22" yields "1" with length 1, then "22" with length 2, then null.
        while (IsBlank(*m_at))
            ++m_at;
        if (!*m_at) return nullptr;
        const char* word = m_at;
        while (*m_at && !IsBlank(*m_at))
            ++m_at;
        // Words are not terminated, so callers need this length to copy one.
        m_length = static_cast<size_t>(m_at - word);
        return word;
    }
    size_t Length() const { return m_length; }

private:
    const char* m_at;
    size_t m_length = 0;
};

// The number at the start of a word, as atoi reads it but clamped.
int32_t WordToInt(const char* word) {
    // Reads the leading digits of the word and stops at the first blank. A non-number reads 0, and
    // "5000000000" clamps to 2147483647.
    const long long value = std::strtoll(word, nullptr, 10);
    constexpr long long kMin = std::numeric_limits<int32_t>::min();
    constexpr long long kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value < kMin ? kMin : value > kMax ? kMax : value);
}

// Values of one element by param type, looked up in lower case.
const std::map<std::string, int32_t>& ParamSizes() {
    // Built once on first use, with each word of a row mapped to that row's size.
    static const std::map<std::string, int32_t> sizes = [] {
        std::map<std::string, int32_t> table;
        const struct {
            int32_t size;
            const char* types;
        } rows[] = {
            {2, "bool2 float2 int2"},
            {3, "bool3 float3 int3"},
            {4, "bool4 float4 float2x2 int4 int2x2"},
            {6, "float2x3 float3x2"},
            {7, "float7"},
            {8, "float2x4 float4x2"},
            {9, "float3x3 int3x3"},
            {12, "float3x4 float4x3"},
            {16, "float4x4 int4x4"},
        };
        for (const auto& row : rows) {
            TWordReader words(row.types);
            while (const char* word = words.Next())
                table[std::string(word, words.Length())] = row.size;
        }
        return table;
    }();
    return sizes;
}

// Every type outside the table, the one-value types among them, counts 1.
int32_t ParamSize(const TiXmlElement& param) {
    std::string type = DaeAttribute(&param, "type");
    for (char& c : type)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto found = ParamSizes().find(type);
    return found == ParamSizes().end() ? 1 : found->second;
}

template <class T>
void FillAccessor(const TiXmlElement& element, const std::vector<T>& array,
                  TDaeAccessor<T>& accessor) {
    accessor.count = DaeIntAttribute(&element, "count", 0);
    accessor.offset = DaeIntAttribute(&element, "offset", 0);
    accessor.stride = DaeIntAttribute(&element, "stride", 0);
    // A missing or zero stride becomes 1. A missing count or offset reads 0.
    if (accessor.stride == 0) accessor.stride = 1;
    // With a count of 0 the array pointer is not set, so the accessor has no data.
    if (accessor.count == 0) return;
    accessor.array = &array;
    if (array.empty()) return;
    int32_t p = 0;
    // p advances by every param's size, but only named params add value offsets. For example,
    // named X, unnamed float and named Z give offsets {0, 2}, and one named float3 gives {0, 1,
    // 2}.
    for (const TiXmlElement* param = DaeChild(&element, "param"); param; param = DaeNext(param)) {
        const int32_t size = ParamSize(*param);
        if (!DaeAttribute(param, "name").empty())
            for (int32_t k = 0; k < size; ++k)
                accessor.valueOffsets.push_back(p + k);
        p += size;
    }
}

template <class T>
bool AddAccessor(const TiXmlElement& element, const std::string& sourceId,
                 const std::vector<T>* array, std::map<std::string, TDaeAccessor<T>>& accessors) {
    // A null array, which happens when no array was read last, gives no accessor and false.
    if (!array) return false;
    // Creates the accessor for the id, or fills the one already there.
    FillAccessor(element, *array, accessors[sourceId]);
    return true;
}

template <class T>
const TDaeAccessor<T>* FindIn(const std::map<std::string, TDaeAccessor<T>>& accessors,
                              const std::string& id) {
    const auto found = accessors.find(id);
    // The pointer stays valid for as long as the map keeps the entry.
    return found == accessors.end() ? nullptr : &found->second;
}

void ReadList(const TiXmlElement& element, std::vector<int32_t>& values) {
    // The element's "count" attribute caps how many values are read.
    values = ReadIntList(DaeText(&element), DaeIntAttribute(&element, "count", 0));
}

void ReadList(const TiXmlElement& element, std::vector<float>& values) {
    values = ReadFloatList(DaeText(&element), DaeIntAttribute(&element, "count", 0), 1.0f);
}

// Only the name lists report a shortfall, returning false when the text has fewer words than the
// count.
bool ReadList(const TiXmlElement& element, std::vector<std::string>& values) {
    return ReadNameList(DaeText(&element), DaeIntAttribute(&element, "count", 0), values);
}

} // namespace

// ---- TDaeSourceLibrary

bool TDaeSourceLibrary::ReadSource(const TiXmlElement& source) {
    // Name_array and IDREF_array share the name map and the same last-read pointer.
    bool ok = ReadArray(DaeChild(&source, "float_array"), m_floatArrays, m_lastFloatArray);
    ok &= ReadArray(DaeChild(&source, "int_array"), m_intArrays, m_lastIntArray);
    ok &= ReadArray(DaeChild(&source, "Name_array"), m_nameArrays, m_lastNameArray);
    ok &= ReadArray(DaeChild(&source, "IDREF_array"), m_nameArrays, m_lastNameArray);
    // Built after the arrays, so a self-referencing accessor sees the arrays this source just
    // read.
    ok &= BuildAccessor(source);
    return ok;
}

// The first array under an id wins; a later one only becomes the last read.
template <class T>
bool TDaeSourceLibrary::ReadArray(const TiXmlElement* element,
                                  std::map<std::string, std::vector<T>>& arrays,
                                  const std::vector<T>*& last) {
    if (!element) return true;
    const std::string id = DaeAttribute(element, "id");
    // try_emplace leaves an existing entry untouched, so a duplicate id keeps the first array's
    // data.
    const auto [entry, added] = arrays.try_emplace(id);
    // Clearing every kind first leaves only the array just read marked as last.
    ForgetLastArrays();
    last = &entry->second;
    // A duplicate array is not re-read and counts as success.
    if (!added) return true;
    if constexpr (std::is_same_v<T, std::string>)
        return ReadList(*element, entry->second);
    else
        ReadList(*element, entry->second);
    return true;
}

void TDaeSourceLibrary::ForgetLastArrays() {
    m_lastIntArray = nullptr;
    m_lastFloatArray = nullptr;
    m_lastNameArray = nullptr;
}

bool TDaeSourceLibrary::BuildAccessor(const TiXmlElement& source) {
    const std::string id = DaeAttribute(&source, "id");
    // The first source with a given id keeps its accessor, and later ones are skipped as success.
    if (m_floatAccessors.count(id) || m_intAccessors.count(id) || m_nameAccessors.count(id))
        return true;
    const TiXmlElement* accessor = DaeChild(DaeChild(&source, "technique_common"), "accessor");
    if (!accessor) return true;
    const std::string target = DaeReference(accessor, "source");
    // The target id is searched in the float, int and name arrays, in that order.
    if (const auto found = m_floatArrays.find(target); found != m_floatArrays.end())
        return AddAccessor(*accessor, id, &found->second, m_floatAccessors);
    if (const auto found = m_intArrays.find(target); found != m_intArrays.end())
        return AddAccessor(*accessor, id, &found->second, m_intAccessors);
    if (const auto found = m_nameArrays.find(target); found != m_nameArrays.end())
        return AddAccessor(*accessor, id, &found->second, m_nameAccessors);
    // A target that names no array and is not the source itself fails.
    if (target != id) return false;
    // An accessor naming its own source takes the array read just before it.
    if (m_lastFloatArray) return AddAccessor(*accessor, id, m_lastFloatArray, m_floatAccessors);
    if (m_lastIntArray) return AddAccessor(*accessor, id, m_lastIntArray, m_intAccessors);
    return AddAccessor(*accessor, id, m_lastNameArray, m_nameAccessors);
}

const TDaeFloatAccessor* TDaeSourceLibrary::FindFloatAccessor(const std::string& sourceId) const {
    return FindIn(m_floatAccessors, sourceId);
}

const TDaeIntAccessor* TDaeSourceLibrary::FindIntAccessor(const std::string& sourceId) const {
    return FindIn(m_intAccessors, sourceId);
}

const TDaeNameAccessor* TDaeSourceLibrary::FindNameAccessor(const std::string& sourceId) const {
    return FindIn(m_nameAccessors, sourceId);
}

const TDaeFloatAccessor* TDaeSourceLibrary::FloatAccessorOf(const TiXmlElement& element) const {
    // Uses the "source" reference of an input element.
    return FindFloatAccessor(DaeReference(&element, "source"));
}

const TDaeNameAccessor* TDaeSourceLibrary::NameAccessorOf(const TiXmlElement& element) const {
    return FindNameAccessor(DaeReference(&element, "source"));
}

// ---- lists and matrices

int32_t BoundedCount(int64_t count, const char* text) {
    // A zero or negative count gives an empty list.
    if (count <= 0) return 0;
    // A count above the text's byte length plus kDaeCountSlack is cut to that limit and logged.
    // For example, a count of 1000 over 10 bytes keeps 10 + kDaeCountSlack values.
    const int64_t limit = static_cast<int64_t>(text ? std::strlen(text) : 0) + kDaeCountSlack;
    if (count <= limit) return static_cast<int32_t>(count);
    WriteLog(KString::Printf("Collada: a list of %lld values over a text of %lld bytes; %lld kept",
                             static_cast<long long>(count),
                             static_cast<long long>(limit - kDaeCountSlack),
                             static_cast<long long>(limit)));
    return static_cast<int32_t>(limit);
}

std::vector<float> ReadFloatList(const char* text, int32_t count, float scale) {
    // Values start at zero, so a text with fewer words leaves zeros at the end. Extra words are
    // ignored.
    std::vector<float> values(static_cast<size_t>(BoundedCount(count, text)), 0.0f);
    TWordReader words(text);
    for (float& value : values) {
        const char* word = words.Next();
        if (!word) break;
        // strtof reads the start of the word, and a word that is not a number reads 0.
        value = scale * std::strtof(word, nullptr);
    }
    return values;
}

// Reads every word, with no count and no cap.
std::vector<int32_t> ReadIntList(const char* text) {
    std::vector<int32_t> values;
    TWordReader words(text);
    while (const char* word = words.Next())
        values.push_back(WordToInt(word));
    return values;
}

std::vector<int32_t> ReadIntList(const char* text, int32_t count) {
    // Capped and zero-padded in the same way as ReadFloatList.
    std::vector<int32_t> values(static_cast<size_t>(BoundedCount(count, text)), 0);
    TWordReader words(text);
    for (int32_t& value : values) {
        const char* word = words.Next();
        if (!word) break;
        value = WordToInt(word);
    }
    return values;
}

bool ReadNameList(const char* text, int32_t count, std::vector<std::string>& names) {
    names.assign(static_cast<size_t>(BoundedCount(count, text)), std::string());
    TWordReader words(text);
    for (std::string& name : names) {
        const char* word = words.Next();
        // Stops at the first missing word, leaving the remaining names empty.
        if (!word) return false;
        name.assign(word, words.Length());
    }
    return true;
}

TMat4 ReadMatrixText(const char* text, float scale) {
    // The 16 values fill the rows in order. Afterwards, the fourth value of each of the first
    // three rows is multiplied by the scale, and the bottom row is left as read.
    const std::vector<float> values = ReadFloatList(text, 16, 1.0f);
    TMat4 m;
    for (int r = 0; r < 4; ++r)
        m[r] = TVec4(values[4 * r], values[4 * r + 1], values[4 * r + 2], values[4 * r + 3]);
    for (int r = 0; r < 3; ++r)
        m[r].w *= scale;
    return m;
}

bool ReadMatrices(const TDaeFloatAccessor& accessor, float scale, std::vector<TMat4>& out) {
    if (accessor.stride == 16 && accessor.valueOffsets.empty()) return true;
    // Builds one matrix per accessor element. Each matrix is filled from value positions 0 to 15
    // of its element, then scaled like ReadMatrixText.
    out.resize(accessor.GetElementCount());
    for (size_t i = 0; i < out.size(); ++i) {
        TMat4& m = out[i];
        for (int r = 0; r < 4; ++r)
            m[r] = TVec4(accessor.Get(i, 4 * r), accessor.Get(i, 4 * r + 1),
                         accessor.Get(i, 4 * r + 2), accessor.Get(i, 4 * r + 3));
        for (int r = 0; r < 3; ++r)
            m[r].w *= scale;
    }
    return true;
}

} // namespace KS50
