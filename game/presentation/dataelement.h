#pragma once
// The values of a font descriptor statement: a word as written, or a list of
// values in statement order.

#include <memory>
#include <string>
#include <vector>

class DataElement {
public:
    explicit DataElement(bool list) : isList(list) {}
    virtual ~DataElement() = default;
    // A deep copy; the base has nothing to copy and answers null.
    virtual std::unique_ptr<DataElement> Clone() const { return nullptr; }

    const bool isList;
};

class SingleDataElementW : public DataElement {
public:
    explicit SingleDataElementW(std::u16string word) : DataElement(false), text(std::move(word)) {}
    std::unique_ptr<DataElement> Clone() const override;

    std::u16string text;
};

class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    std::unique_ptr<DataElement> Clone() const override;
    // Drops the own items, then appends copies of the other's.
    void Assign(const ListDataElement& other);

    std::vector<std::unique_ptr<DataElement>> items;
};

// How many lists deep the value goes: 0 for a word, 1 for a list of words.
int NestingDepth(const DataElement& value);
