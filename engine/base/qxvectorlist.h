/*
 * Stores the elements in a std::vector and makes every position a cursor holding the list, an
 * index and a step of +1 or -1. Forward positions run from 0 to the size, End being the size;
 * reverse ones run from size-1 down to -1, REnd being -1, so a reverse cursor reads its own index.
 * Insert and Erase accept only forward cursors of this list, found through IndexOf. Either one
 * shifts later elements, so a cursor made earlier then reads a different element.
 */
#pragma once
// The vector form of the engine's list: the elements sit in one growable
// array. It answers every list operation as the linked form does.

#include <algorithm>
#include <vector>

#include "engine/base/qxlist.h"

namespace KS50 {

template <class T> class TQxVectorList : public TQxList<T> {
public:
    using typename TQxList<T>::ConstIterator;
    using typename TQxList<T>::Iterator;

    ConstIterator Begin() const override { return At<ConstIterator>(0, 1); }
    Iterator Begin() override { return At<Iterator>(0, 1); }
    ConstIterator End() const override { return At<ConstIterator>(GetSize(), 1); }
    Iterator End() override { return At<Iterator>(GetSize(), 1); }
    // For size 3 a reverse walk reads indices 2, 1, 0 and stops at -1; for an empty list RBegin is
    // -1 and so equals REnd.
    ConstIterator RBegin() const override { return At<ConstIterator>(GetSize() - 1, -1); }
    Iterator RBegin() override { return At<Iterator>(GetSize() - 1, -1); }
    ConstIterator REnd() const override { return At<ConstIterator>(-1, -1); }
    Iterator REnd() override { return At<Iterator>(-1, -1); }

    // False for a reverse iterator, one of another list or one outside the array.
    bool Insert(const Iterator& before, const T& value) override {
        const int32_t index = IndexOf(before);
        // The index may equal the size, which is End, so inserting there appends; for size 3,
        // indices 0 to 3 are accepted.
        if (index < 0 || index > GetSize()) return false;
        m_items.insert(m_items.begin() + index, value);
        return true;
    }
    bool IsEmpty() const override { return m_items.empty(); }
    bool PushBack(const T& value) override {
        m_items.push_back(value);
        return true;
    }
    bool PushFront(const T& value) override {
        m_items.insert(m_items.begin(), value);
        return true;
    }
    // An empty list pops nothing yet still reports true, as the linked form does.
    bool PopBack() override {
        if (!m_items.empty()) m_items.pop_back();
        return true;
    }
    bool PopFront() override {
        if (!m_items.empty()) m_items.erase(m_items.begin());
        return true;
    }
    bool Erase(const Iterator& at) override {
        const int32_t index = IndexOf(at);
        // Unlike Insert, the size itself is refused, since End has no element to remove.
        if (index < 0 || index >= GetSize()) return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }
    bool Clear() override {
        m_items.clear();
        return true;
    }
    bool Sort() override {
        if constexpr (QxSortable<T>) {
            // stable_sort keeps equal elements in their order, as the interface requires.
            std::stable_sort(m_items.begin(), m_items.end(),
                             [](const T& a, const T& b) { return a < b; });
            return true;
        } else {
            return false;
        }
    }
    int32_t GetSize() const override { return static_cast<int32_t>(m_items.size()); }
    bool IsArrayBacked() const override { return true; }

    // Direct access by position, from 0.
    const T& operator[](int32_t index) const { return m_items[static_cast<size_t>(index)]; }
    T& operator[](int32_t index) { return m_items[static_cast<size_t>(index)]; }

private:
    // A position in the array and the direction Next steps in.
    class TCursor : public TQxList<T>::TIteratorData {
    public:
        using Data = typename TQxList<T>::TIteratorData;
        TCursor(const TQxVectorList* list, int32_t index, int32_t step)
            : m_list(list), m_index(index), m_step(step) {}
        std::unique_ptr<Data> Clone() const override { return std::make_unique<TCursor>(*this); }
        const T& Get() const override { return (*m_list)[m_index]; }
        // Positions are made from the list's own non-const or const calls alike.
        T& Get() override { return const_cast<TQxVectorList*>(m_list)->operator[](m_index); }
        void Next() override { m_index += m_step; }
        void Prev() override { m_index -= m_step; }
        // Step is compared too: for size 3, RBegin and a forward cursor moved to index 2 share the
        // index yet differ.
        bool Equals(const Data& other) const override {
            const auto* cursor = dynamic_cast<const TCursor*>(&other);
            return cursor && cursor->m_list == m_list && cursor->m_index == m_index &&
                   cursor->m_step == m_step;
        }
        // The array index of a forward position of the list; -1 otherwise.
        int32_t IndexIn(const TQxVectorList* list) const {
            // A reverse cursor gives -1 even inside the array, so Insert and Erase reject it.
            return list == m_list && m_step > 0 ? m_index : -1;
        }

    private:
        const TQxVectorList* m_list;
        int32_t m_index;
        int32_t m_step;
    };

    template <class Handle> Handle At(int32_t index, int32_t step) const {
        return Handle(std::make_unique<TCursor>(this, index, step));
    }
    // A position of the linked form fails the cast and also yields -1.
    int32_t IndexOf(const Iterator& it) const {
        const auto* cursor = dynamic_cast<const TCursor*>(&it.Data());
        return cursor ? cursor->IndexIn(this) : -1;
    }

    std::vector<T> m_items;
};

} // namespace KS50
