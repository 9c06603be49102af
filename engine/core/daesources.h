#pragma once
// The raw arrays of a COLLADA document's "source" elements and the accessors
// that split them into elements, with the number, name and matrix readers
// that the importer's passes share.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/matrix.h"

class TiXmlElement;

namespace KS50 {

// Elements of `count` values `stride` apart from `offset`; the named params
// select the values of one element.
template <class T> struct TDaeAccessor {
    const std::vector<T>* array = nullptr;
    int32_t count = 0;
    int32_t offset = 0;
    int32_t stride = 1;
    std::vector<int32_t> valueOffsets;

    // Value k of element i; a zero value outside the array or the params.
    T Get(int64_t i, int32_t k) const {
        if (!array || k < 0 || k >= static_cast<int32_t>(valueOffsets.size())) return T();
        const int64_t at = i * stride + valueOffsets[k] + offset;
        if (at < 0 || at >= static_cast<int64_t>(array->size())) return T();
        return (*array)[static_cast<size_t>(at)];
    }
    int32_t GetValueCount() const { return static_cast<int32_t>(valueOffsets.size()); }
    // The count, but no more than the array has values: elements past them
    // would all read 0, so a larger count is not believed.
    size_t GetElementCount() const {
        const size_t values = array ? array->size() : 0;
        return count > 0 ? std::min(static_cast<size_t>(count), values) : 0;
    }
};

using TDaeFloatAccessor = TDaeAccessor<float>;
using TDaeIntAccessor = TDaeAccessor<int32_t>;
using TDaeNameAccessor = TDaeAccessor<std::string>;

class TDaeSourceLibrary {
public:
    // Reads the arrays of one "source" and builds its accessor; false when a
    // name list is short or the accessor names no array.
    bool ReadSource(const TiXmlElement& source);

    // Null when the source has no accessor of that kind.
    const TDaeFloatAccessor* FindFloatAccessor(const std::string& sourceId) const;
    const TDaeIntAccessor* FindIntAccessor(const std::string& sourceId) const;
    const TDaeNameAccessor* FindNameAccessor(const std::string& sourceId) const;
    // The accessor of the source the element's "source" attribute refers to.
    const TDaeFloatAccessor* FloatAccessorOf(const TiXmlElement& element) const;
    const TDaeNameAccessor* NameAccessorOf(const TiXmlElement& element) const;

private:
    template <class T>
    bool ReadArray(const TiXmlElement* element, std::map<std::string, std::vector<T>>& arrays,
                   const std::vector<T>*& last);
    bool BuildAccessor(const TiXmlElement& source);
    void ForgetLastArrays();

    std::map<std::string, std::vector<int32_t>> m_intArrays;
    std::map<std::string, std::vector<float>> m_floatArrays;
    std::map<std::string, std::vector<std::string>> m_nameArrays;
    std::map<std::string, TDaeFloatAccessor> m_floatAccessors;
    std::map<std::string, TDaeIntAccessor> m_intAccessors;
    std::map<std::string, TDaeNameAccessor> m_nameAccessors;
    const std::vector<int32_t>* m_lastIntArray = nullptr;
    const std::vector<float>* m_lastFloatArray = nullptr;
    const std::vector<std::string>* m_lastNameArray = nullptr;
};

// Blank-separated lists; a text short of its count reads the rest as 0 (or
// empty), a longer one is cut. Counts beyond what the text could hold plus
// kDaeCountSlack are cut to that, with one log line.
constexpr int32_t kDaeCountSlack = 65536;
std::vector<float> ReadFloatList(const char* text, int32_t count, float scale);
// Every integer of the text, out-of-range ones clamped.
std::vector<int32_t> ReadIntList(const char* text);
std::vector<int32_t> ReadIntList(const char* text, int32_t count);
// False when the text holds fewer than count names.
bool ReadNameList(const char* text, int32_t count, std::vector<std::string>& names);
// The largest count a list read from this text is given.
int32_t BoundedCount(int64_t count, const char* text);

// Sixteen values in row order into a column-convention matrix whose
// translation column is multiplied by scale.
TMat4 ReadMatrixText(const char* text, float scale);
// Every element of a 16-value accessor as a matrix, translations scaled. An
// accessor with stride 16 and no named param leaves `out` as it is.
bool ReadMatrices(const TDaeFloatAccessor& accessor, float scale, std::vector<TMat4>& out);

} // namespace KS50
