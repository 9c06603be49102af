#pragma once
// The vector form of the engine's list: the elements sit in one growable array
// in insertion order. It cannot push or pop at the front, nor sort.

#include <vector>

#include "engine/base/qxlist.h"

namespace KS50 {

template <class T> class TQxVectorList : public TQxList<T> {
public:
    using typename TQxList<T>::ConstIterator;
    using typename TQxList<T>::Iterator;

    T Front() const override { return m_items.front(); }
    T Back() const override { return m_items.back(); }
    ConstIterator Begin() const override { return MakeConst(0, 1); }
    Iterator Begin() override { return Make(0, 1); }
    ConstIterator End() const override { return MakeConst(GetSize(), 1); }
    Iterator End() override { return Make(GetSize(), 1); }
    ConstIterator RBegin() const override { return MakeConst(GetSize() - 1, -1); }
    Iterator RBegin() override { return Make(GetSize() - 1, -1); }
    ConstIterator REnd() const override { return MakeConst(-1, -1); }
    Iterator REnd() override { return Make(-1, -1); }

    // False for an iterator of another list or one outside the array.
    bool Insert(const TQxIterator<T>& before, const T& value) override {
        const int32_t index = IndexOf(before);
        if (index < 0 || index > GetSize()) return false;
        m_items.insert(m_items.begin() + index, value);
        return true;
    }
    bool IsEmpty() const override { return m_items.empty(); }
    bool PushBack(const T& value) override {
        m_items.push_back(value);
        return true;
    }
    bool PushFront(const T&) override { return false; }
    bool PopBack() override {
        if (!m_items.empty()) m_items.pop_back();
        return true;
    }
    bool PopFront() override { return false; }
    bool Erase(const TQxIterator<T>& at) override {
        const int32_t index = IndexOf(at);
        if (index < 0 || index >= GetSize()) return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }
    bool Clear() override {
        m_items.clear();
        return true;
    }
    bool Sort() override { return false; }
    int32_t GetSize() const override { return static_cast<int32_t>(m_items.size()); }
    bool IsVectorForm() const override { return true; }

    // Direct access by position, from 0.
    const T& operator[](int32_t index) const { return m_items[static_cast<size_t>(index)]; }
    T& operator[](int32_t index) { return m_items[static_cast<size_t>(index)]; }

private:
    // A position in the array and the direction Next steps in.
    template <class Base, class List, class Self> class TCursor : public Base {
    public:
        TCursor(List* list, int32_t index, int32_t step)
            : m_list(list), m_index(index), m_step(step) {}
        using Base::Get;
        std::unique_ptr<TQxConstIterator<T>> Clone() const override {
            return std::make_unique<Self>(static_cast<const Self&>(*this));
        }
        const T& Get() const override { return (*m_list)[m_index]; }
        void Next() override { m_index += m_step; }
        void Prev() override { m_index -= m_step; }
        bool Equals(const TQxConstIterator<T>& other) const override {
            const auto* cursor = dynamic_cast<const TCursor*>(&other);
            return cursor && cursor->m_list == m_list && cursor->m_index == m_index;
        }
        int32_t Index() const { return m_index; }
        bool Belongs(const TQxVectorList* list) const { return m_list == list; }

    protected:
        List* m_list;
        int32_t m_index;
        int32_t m_step;
    };

    class TReadCursor final
        : public TCursor<TQxConstIterator<T>, const TQxVectorList, TReadCursor> {
    public:
        using TCursor<TQxConstIterator<T>, const TQxVectorList, TReadCursor>::TCursor;
    };

    class TWritableCursor final : public TCursor<TQxIterator<T>, TQxVectorList, TWritableCursor> {
    public:
        using TCursor<TQxIterator<T>, TQxVectorList, TWritableCursor>::TCursor;
        using TCursor<TQxIterator<T>, TQxVectorList, TWritableCursor>::Get;
        T& Get() override { return (*this->m_list)[this->m_index]; }
    };

    ConstIterator MakeConst(int32_t index, int32_t step) const {
        return std::make_unique<TReadCursor>(this, index, step);
    }
    Iterator Make(int32_t index, int32_t step) {
        return std::make_unique<TWritableCursor>(this, index, step);
    }
    // The array position of a writable iterator of this list; -1 for another's.
    int32_t IndexOf(const TQxIterator<T>& it) const {
        const auto* cursor = dynamic_cast<const TWritableCursor*>(&it);
        return cursor && cursor->Belongs(this) ? cursor->Index() : -1;
    }

    std::vector<T> m_items;
};

} // namespace KS50
