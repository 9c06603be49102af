#pragma once
// The engine's list interface, so that a class can hand out a list without
// fixing how it is stored. An iterator is a handle owning one heap position
// object of the list's own kind; a reverse iterator's Next steps backwards.
// Forms that cannot do an operation answer false and change nothing.

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace KS50 {

// Whether the lists can sort elements of the type.
template <class T>
concept QxSortable = requires(const T& a, const T& b) {
    { a < b } -> std::convertible_to<bool>;
};

template <class T> class TQxList {
public:
    // A position in one list, made by the list's Begin, End, RBegin and REnd.
    class TIteratorData {
    public:
        virtual std::unique_ptr<TIteratorData> Clone() const = 0;
        virtual ~TIteratorData() = default;
        virtual const T& Get() const = 0;
        virtual T& Get() = 0;
        virtual void Next() = 0;
        virtual void Prev() = 0;
        // True when both designate the same position of the same list.
        virtual bool Equals(const TIteratorData& other) const = 0;
    };

    // The handle callers hold; copying it clones the position.
    template <class Ref> class THandle {
    public:
        explicit THandle(std::unique_ptr<TIteratorData> data) : m_data(std::move(data)) {}
        THandle(const THandle& other) : m_data(other.m_data->Clone()) {}
        THandle& operator=(const THandle& other) {
            if (this != &other) m_data = other.m_data->Clone();
            return *this;
        }
        THandle(THandle&&) noexcept = default;
        THandle& operator=(THandle&&) noexcept = default;

        Ref operator*() const { return m_data->Get(); }
        std::remove_reference_t<Ref>* operator->() const { return &operator*(); }
        THandle& operator++() {
            m_data->Next();
            return *this;
        }
        THandle operator++(int) {
            THandle old(*this);
            m_data->Next();
            return old;
        }
        THandle& operator--() {
            m_data->Prev();
            return *this;
        }
        bool operator==(const THandle& other) const { return m_data->Equals(*other.m_data); }
        const TIteratorData& Data() const { return *m_data; }

    private:
        std::unique_ptr<TIteratorData> m_data;
    };
    using Iterator = THandle<T&>;
    using ConstIterator = THandle<const T&>;

    virtual ~TQxList() = default;

    // The first and last element; the list must not be empty.
    virtual T& Front() { return *Begin(); }
    virtual T& Back() { return *--End(); }
    virtual ConstIterator Begin() const = 0;
    virtual Iterator Begin() = 0;
    virtual ConstIterator End() const = 0;
    virtual Iterator End() = 0;
    virtual ConstIterator RBegin() const = 0;
    virtual Iterator RBegin() = 0;
    virtual ConstIterator REnd() const = 0;
    virtual Iterator REnd() = 0;
    // Inserts a copy before the iterator's element.
    virtual bool Insert(const Iterator& before, const T& value) = 0;
    virtual bool IsEmpty() const = 0;
    virtual bool PushBack(const T& value) = 0;
    virtual bool PushFront(const T& value) = 0;
    // The pops drop an element when there is one.
    virtual bool PopBack() = 0;
    virtual bool PopFront() = 0;
    // Removes the element at a forward iterator of this list.
    virtual bool Erase(const Iterator& at) = 0;
    virtual bool Clear() = 0;
    // Ascending by T's "less than"; equal elements keep their order. False
    // for an element type without one.
    virtual bool Sort() = 0;
    // Appends every element of the other list in order; false as soon as one fails.
    virtual bool Append(const TQxList& other) {
        for (ConstIterator it = other.Begin(); !(it == other.End()); ++it)
            if (!PushBack(*it)) return false;
        return true;
    }
    virtual int32_t GetSize() const = 0;
    // True for the vector form, whose elements sit in one array.
    virtual bool IsArrayBacked() const = 0;
};

} // namespace KS50
