#pragma once
// The engine's list interface: a class hands out a list without fixing how it
// is stored. Iterators are handles that own a heap position object of the
// implementation. For now only appending, forward walks, the size and
// clearing; the operations return true where an implementation could refuse.

#include <memory>
#include <utility>

namespace KS50 {

template <typename T> class TQxList {
public:
    // A position in one list, made by the list's Begin and End.
    class TIteratorData {
    public:
        virtual TIteratorData* Clone() const = 0;
        virtual ~TIteratorData() = default;
        virtual const T& Get() const = 0;
        virtual T& Get() = 0;
        virtual void Next() = 0;
        // True when both designate the same position of the same list.
        virtual bool Equals(const TIteratorData& other) const = 0;
    };

    class ConstIterator {
    public:
        explicit ConstIterator(TIteratorData* data) : m_data(data) {}
        ConstIterator(const ConstIterator& other) : m_data(other.m_data->Clone()) {}
        ConstIterator& operator=(const ConstIterator& other) {
            m_data.reset(other.m_data->Clone());
            return *this;
        }

        const T& operator*() const { return std::as_const(*m_data).Get(); }
        const T* operator->() const { return &**this; }
        ConstIterator& operator++() {
            m_data->Next();
            return *this;
        }
        bool operator==(const ConstIterator& other) const { return m_data->Equals(*other.m_data); }

    protected:
        std::unique_ptr<TIteratorData> m_data;
    };

    class Iterator : public ConstIterator {
    public:
        using ConstIterator::ConstIterator;

        T& operator*() const { return this->m_data->Get(); }
        T* operator->() const { return &**this; }
        Iterator& operator++() {
            ConstIterator::operator++();
            return *this;
        }
    };

    virtual ~TQxList() = default;

    // At the first element; equal to End when the list is empty.
    virtual ConstIterator Begin() const = 0;
    virtual Iterator Begin() = 0;
    // One past the last element.
    virtual ConstIterator End() const = 0;
    virtual Iterator End() = 0;
    virtual bool IsEmpty() const { return GetSize() == 0; }
    virtual bool PushBack(const T& value) = 0;
    // Element destructors run, so shared references are released.
    virtual bool Clear() = 0;
    virtual int GetSize() const = 0;

    // Pushes every element of other in order; false as soon as one push fails.
    // Appending a list to itself is not supported.
    bool Append(const TQxList& other) {
        for (ConstIterator it = other.Begin(); !(it == other.End()); ++it)
            if (!PushBack(*it)) return false;
        return true;
    }
};

} // namespace KS50
