#pragma once
// The engine's list interface. Iterators are small heap objects that a caller
// owns; a reverse iterator's Next steps backwards. Forms that cannot do an
// operation answer false and change nothing.

#include <cstdint>
#include <memory>

namespace KS50 {

template <class T> class TQxConstIterator {
public:
    virtual ~TQxConstIterator() = default;
    virtual std::unique_ptr<TQxConstIterator> Clone() const = 0;
    virtual const T& Get() const = 0;
    virtual void Next() = 0;
    virtual void Prev() = 0;
    // True when both stand on the same element of the same list.
    virtual bool Equals(const TQxConstIterator& other) const = 0;
};

template <class T> class TQxIterator : public TQxConstIterator<T> {
public:
    using TQxConstIterator<T>::Get;
    virtual T& Get() = 0;
};

template <class T> class TQxList {
public:
    using ConstIterator = std::unique_ptr<TQxConstIterator<T>>;
    using Iterator = std::unique_ptr<TQxIterator<T>>;

    virtual ~TQxList() = default;

    // Copies of the first and last element; the list must not be empty.
    virtual T Front() const = 0;
    virtual T Back() const = 0;
    virtual ConstIterator Begin() const = 0;
    virtual Iterator Begin() = 0;
    virtual ConstIterator End() const = 0;
    virtual Iterator End() = 0;
    virtual ConstIterator RBegin() const = 0;
    virtual Iterator RBegin() = 0;
    virtual ConstIterator REnd() const = 0;
    virtual Iterator REnd() = 0;
    // Inserts before the iterator's element.
    virtual bool Insert(const TQxIterator<T>& before, const T& value) = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool PushBack(const T& value) = 0;
    virtual bool PushFront(const T& value) = 0;
    // Drops the last element when there is one.
    virtual bool PopBack() = 0;
    virtual bool PopFront() = 0;
    virtual bool Erase(const TQxIterator<T>& at) = 0;
    virtual bool Clear() = 0;
    virtual bool Sort() = 0;
    // Appends every element of the other list in order; false as soon as one fails.
    virtual bool AppendAll(const TQxList& other) {
        for (ConstIterator it = other.Begin(), end = other.End(); !it->Equals(*end); it->Next())
            if (!PushBack(it->Get())) return false;
        return true;
    }
    virtual int32_t GetSize() const = 0;
    // True for the vector form, whose elements sit in one array.
    virtual bool IsVectorForm() const = 0;
};

} // namespace KS50
