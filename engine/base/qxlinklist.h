#pragma once
// The linked form of the engine's list: a circular chain of nodes around one
// sentinel, with an element count. A reverse iterator stands on a base node
// and reads the element before it, so RBegin's base is the sentinel and
// REnd's the first node.

#include <algorithm>
#include <vector>

#include "engine/base/qxlist.h"

namespace KS50 {

template <class T> class TQxLinkList;

// The sentinel is a bare link; every other link is a node with an element.
struct TQxLink {
    TQxLink* next;
    TQxLink* prev;
};

template <class T> struct TQxLinkNode : TQxLink {
    explicit TQxLinkNode(const T& v) : value(v) {}
    T value;
};

// A forward position: the node whose element it reads.
template <class T> class TQxLinkListIter : public TQxList<T>::TIteratorData {
public:
    using Data = typename TQxList<T>::TIteratorData;
    TQxLinkListIter(const TQxLinkList<T>* list, TQxLink* node) : m_list(list), m_node(node) {}
    std::unique_ptr<Data> Clone() const override {
        return std::make_unique<TQxLinkListIter>(*this);
    }
    const T& Get() const override { return static_cast<TQxLinkNode<T>*>(m_node)->value; }
    T& Get() override { return static_cast<TQxLinkNode<T>*>(m_node)->value; }
    void Next() override { m_node = m_node->next; }
    void Prev() override { m_node = m_node->prev; }
    bool Equals(const Data& other) const override {
        const auto* iter = dynamic_cast<const TQxLinkListIter*>(&other);
        return iter && iter->m_list == m_list && iter->m_node == m_node;
    }
    // The node when the position belongs to the list; null otherwise.
    TQxLink* NodeIn(const TQxLinkList<T>* list) const { return list == m_list ? m_node : nullptr; }

private:
    const TQxLinkList<T>* m_list;
    TQxLink* m_node;
};

// A reverse position: reads the element of the node before its base.
template <class T> class TQxLinkListReverseIter : public TQxList<T>::TIteratorData {
public:
    using Data = typename TQxList<T>::TIteratorData;
    TQxLinkListReverseIter(const TQxLinkList<T>* list, TQxLink* base)
        : m_list(list), m_base(base) {}
    std::unique_ptr<Data> Clone() const override {
        return std::make_unique<TQxLinkListReverseIter>(*this);
    }
    const T& Get() const override { return static_cast<TQxLinkNode<T>*>(m_base->prev)->value; }
    T& Get() override { return static_cast<TQxLinkNode<T>*>(m_base->prev)->value; }
    void Next() override { m_base = m_base->prev; }
    void Prev() override { m_base = m_base->next; }
    bool Equals(const Data& other) const override {
        const auto* iter = dynamic_cast<const TQxLinkListReverseIter*>(&other);
        return iter && iter->m_list == m_list && iter->m_base == m_base;
    }

private:
    const TQxLinkList<T>* m_list;
    TQxLink* m_base;
};

template <class T> class TQxLinkList : public TQxList<T> {
    using TNode = TQxLinkNode<T>;

public:
    using typename TQxList<T>::ConstIterator;
    using typename TQxList<T>::Iterator;

    TQxLinkList() { m_sentinel.next = m_sentinel.prev = &m_sentinel; }
    TQxLinkList(const TQxLinkList& other) : TQxLinkList() { this->Append(other); }
    TQxLinkList& operator=(const TQxLinkList&) = delete;
    ~TQxLinkList() override { Clear(); }

    ConstIterator Begin() const override { return Forward<ConstIterator>(m_sentinel.next); }
    Iterator Begin() override { return Forward<Iterator>(m_sentinel.next); }
    ConstIterator End() const override { return Forward<ConstIterator>(Sentinel()); }
    Iterator End() override { return Forward<Iterator>(Sentinel()); }
    ConstIterator RBegin() const override { return Reverse<ConstIterator>(Sentinel()); }
    Iterator RBegin() override { return Reverse<Iterator>(Sentinel()); }
    ConstIterator REnd() const override { return Reverse<ConstIterator>(m_sentinel.next); }
    Iterator REnd() override { return Reverse<Iterator>(m_sentinel.next); }

    // False for a reverse iterator or one of another list.
    bool Insert(const Iterator& before, const T& value) override {
        TQxLink* at = NodeOf(before);
        if (!at) return false;
        Link(new TNode(value), at);
        return true;
    }
    bool IsEmpty() const override { return m_size == 0; }
    bool PushBack(const T& value) override {
        Link(new TNode(value), &m_sentinel);
        return true;
    }
    bool PushFront(const T& value) override {
        Link(new TNode(value), m_sentinel.next);
        return true;
    }
    bool PopBack() override {
        if (m_size > 0) Unlink(m_sentinel.prev);
        return true;
    }
    bool PopFront() override {
        if (m_size > 0) Unlink(m_sentinel.next);
        return true;
    }
    // False for End, a reverse iterator or one of another list.
    bool Erase(const Iterator& at) override {
        TQxLink* node = NodeOf(at);
        if (!node || node == &m_sentinel) return false;
        Unlink(node);
        return true;
    }
    bool Clear() override {
        while (m_size > 0)
            Unlink(m_sentinel.next);
        return true;
    }
    bool Sort() override {
        if constexpr (QxSortable<T>) {
            std::vector<TNode*> nodes;
            for (TQxLink* link = m_sentinel.next; link != &m_sentinel; link = link->next)
                nodes.push_back(static_cast<TNode*>(link));
            std::stable_sort(nodes.begin(), nodes.end(),
                             [](const TNode* a, const TNode* b) { return a->value < b->value; });
            m_sentinel.next = m_sentinel.prev = &m_sentinel;
            for (TNode* node : nodes)
                Relink(node, &m_sentinel);
            return true;
        } else {
            return false;
        }
    }
    int32_t GetSize() const override { return m_size; }
    bool IsArrayBacked() const override { return false; }

private:
    // The sentinel is only ever linked, never written through a position.
    TQxLink* Sentinel() const { return const_cast<TQxLink*>(&m_sentinel); }
    template <class Handle> Handle Forward(TQxLink* node) const {
        return Handle(std::make_unique<TQxLinkListIter<T>>(this, node));
    }
    template <class Handle> Handle Reverse(TQxLink* base) const {
        return Handle(std::make_unique<TQxLinkListReverseIter<T>>(this, base));
    }
    // The node a forward iterator of this list stands on; null otherwise.
    TQxLink* NodeOf(const Iterator& it) const {
        const auto* iter = dynamic_cast<const TQxLinkListIter<T>*>(&it.Data());
        return iter ? iter->NodeIn(this) : nullptr;
    }

    // Puts the node before `before`.
    static void Relink(TQxLink* node, TQxLink* before) {
        node->next = before;
        node->prev = before->prev;
        before->prev->next = node;
        before->prev = node;
    }
    void Link(TNode* node, TQxLink* before) {
        Relink(node, before);
        ++m_size;
    }
    void Unlink(TQxLink* link) {
        link->prev->next = link->next;
        link->next->prev = link->prev;
        --m_size;
        delete static_cast<TNode*>(link);
    }

    TQxLink m_sentinel;
    int32_t m_size = 0;
};

} // namespace KS50
