#pragma once
// The linked form of the engine's list: a circular chain of nodes around one
// sentinel, with an element count. A reverse iterator stands on a base node
// and reads the element before it, so RBegin's base is the sentinel and
// REnd's the first node.

#include <algorithm>
#include <vector>

#include "engine/base/qxlist.h"

namespace KS50 {

template <class T> class TQxLinkList : public TQxList<T> {
    struct TLink {
        TLink* next;
        TLink* prev;
    };
    struct TNode : TLink {
        explicit TNode(const T& v) : value(v) {}
        T value;
    };

public:
    using typename TQxList<T>::ConstIterator;
    using typename TQxList<T>::Iterator;

    TQxLinkList() { m_sentinel.next = m_sentinel.prev = &m_sentinel; }
    TQxLinkList(const TQxLinkList& other) : TQxLinkList() { this->AppendAll(other); }
    TQxLinkList& operator=(const TQxLinkList&) = delete;
    ~TQxLinkList() override { Clear(); }

    T Front() const override { return ValueOf(m_sentinel.next); }
    T Back() const override { return ValueOf(m_sentinel.prev); }
    ConstIterator Begin() const override { return MakeConst(m_sentinel.next, false); }
    Iterator Begin() override { return Make(m_sentinel.next, false); }
    ConstIterator End() const override { return MakeConst(&m_sentinel, false); }
    Iterator End() override { return Make(&m_sentinel, false); }
    ConstIterator RBegin() const override { return MakeConst(&m_sentinel, true); }
    Iterator RBegin() override { return Make(&m_sentinel, true); }
    ConstIterator REnd() const override { return MakeConst(m_sentinel.next, true); }
    Iterator REnd() override { return Make(m_sentinel.next, true); }

    // False for a reverse iterator or one of another list.
    bool Insert(const TQxIterator<T>& before, const T& value) override {
        TLink* at = ForwardLinkOf(before);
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
    // The pops drop an element when there is one.
    bool PopBack() override {
        if (m_size > 0) Unlink(m_sentinel.prev);
        return true;
    }
    bool PopFront() override {
        if (m_size > 0) Unlink(m_sentinel.next);
        return true;
    }
    // False for End, a reverse iterator or one of another list.
    bool Erase(const TQxIterator<T>& at) override {
        TLink* link = ForwardLinkOf(at);
        if (!link || link == &m_sentinel) return false;
        Unlink(link);
        return true;
    }
    bool Clear() override {
        while (m_size > 0)
            Unlink(m_sentinel.next);
        return true;
    }
    // Ascending by T's "less than"; equal elements keep their order.
    bool Sort() override {
        std::vector<TNode*> nodes;
        for (TLink* link = m_sentinel.next; link != &m_sentinel; link = link->next)
            nodes.push_back(static_cast<TNode*>(link));
        std::stable_sort(nodes.begin(), nodes.end(),
                         [](const TNode* a, const TNode* b) { return a->value < b->value; });
        m_sentinel.next = m_sentinel.prev = &m_sentinel;
        for (TNode* node : nodes)
            Relink(node, &m_sentinel);
        return true;
    }
    int32_t GetSize() const override { return m_size; }
    bool IsVectorForm() const override { return false; }

private:
    // Where an iterator stands: a node (or the sentinel) of one list.
    struct TPosition {
        const TQxLinkList* list;
        TLink* link;
        bool reverse;
        TLink* Element() const { return reverse ? link->prev : link; }
        void Step(bool forwards) { link = (forwards != reverse) ? link->next : link->prev; }
    };

    template <class Base, class Self> class TCursor : public Base, public TPosition {
    public:
        explicit TCursor(const TPosition& position) : TPosition(position) {}
        // The writable Get stays visible beside the read-only one.
        using Base::Get;
        std::unique_ptr<TQxConstIterator<T>> Clone() const override {
            return std::make_unique<Self>(*this);
        }
        const T& Get() const override { return static_cast<TNode*>(this->Element())->value; }
        void Next() override { this->Step(true); }
        void Prev() override { this->Step(false); }
        bool Equals(const TQxConstIterator<T>& other) const override {
            const auto* position = dynamic_cast<const TPosition*>(&other);
            return position && position->list == this->list && position->link == this->link &&
                   position->reverse == this->reverse;
        }
    };

    class TReadCursor final : public TCursor<TQxConstIterator<T>, TReadCursor> {
    public:
        using TCursor<TQxConstIterator<T>, TReadCursor>::TCursor;
    };

    class TWritableCursor final : public TCursor<TQxIterator<T>, TWritableCursor> {
    public:
        using TCursor<TQxIterator<T>, TWritableCursor>::TCursor;
        using TCursor<TQxIterator<T>, TWritableCursor>::Get;
        T& Get() override { return static_cast<TNode*>(this->Element())->value; }
    };

    // The sentinel is only ever linked, never written through a read cursor.
    ConstIterator MakeConst(const TLink* link, bool reverse) const {
        return std::make_unique<TReadCursor>(TPosition{this, const_cast<TLink*>(link), reverse});
    }
    Iterator Make(TLink* link, bool reverse) {
        return std::make_unique<TWritableCursor>(TPosition{this, link, reverse});
    }
    // The node a forward iterator of this list stands on; null otherwise.
    TLink* ForwardLinkOf(const TQxIterator<T>& it) const {
        const auto* position = dynamic_cast<const TPosition*>(&it);
        return position && position->list == this && !position->reverse ? position->link : nullptr;
    }
    static const T& ValueOf(const TLink* link) { return static_cast<const TNode*>(link)->value; }

    // Puts the node before `before`.
    static void Relink(TLink* node, TLink* before) {
        node->next = before;
        node->prev = before->prev;
        before->prev->next = node;
        before->prev = node;
    }
    void Link(TNode* node, TLink* before) {
        Relink(node, before);
        ++m_size;
    }
    void Unlink(TLink* link) {
        link->prev->next = link->next;
        link->next->prev = link->prev;
        --m_size;
        delete static_cast<TNode*>(link);
    }

    TLink m_sentinel;
    int32_t m_size = 0;
};

} // namespace KS50
