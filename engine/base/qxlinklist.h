#pragma once
// The linked implementation of the engine's list interface: a circular chain
// of nodes around one sentinel, with an element count.

#include "engine/base/qxlist.h"

namespace KS50 {

template <typename T> class TQxLinkList : public TQxList<T> {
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
    using typename TQxList<T>::TIteratorData;

    TQxLinkList() { m_sentinel.next = m_sentinel.prev = &m_sentinel; }
    TQxLinkList(const TQxLinkList& other) : TQxLinkList() { this->Append(other); }
    TQxLinkList& operator=(const TQxLinkList&) = delete;
    ~TQxLinkList() override { Clear(); }

    ConstIterator Begin() const override { return ConstIterator(MakeIter(m_sentinel.next)); }
    Iterator Begin() override { return Iterator(MakeIter(m_sentinel.next)); }
    ConstIterator End() const override { return ConstIterator(MakeIter(&m_sentinel)); }
    Iterator End() override { return Iterator(MakeIter(&m_sentinel)); }

    bool PushBack(const T& value) override {
        TNode* node = new TNode(value);
        node->prev = m_sentinel.prev;
        node->next = &m_sentinel;
        m_sentinel.prev->next = node;
        m_sentinel.prev = node;
        ++m_size;
        return true;
    }

    bool Clear() override {
        for (TLink* link = m_sentinel.next; link != &m_sentinel;) {
            TLink* next = link->next;
            delete static_cast<TNode*>(link);
            link = next;
        }
        m_sentinel.next = m_sentinel.prev = &m_sentinel;
        m_size = 0;
        return true;
    }

    int GetSize() const override { return m_size; }

private:
    // A node of the list; the sentinel is never read as an element.
    class TQxLinkListIter : public TIteratorData {
    public:
        explicit TQxLinkListIter(TLink* link) : m_link(link) {}
        TIteratorData* Clone() const override { return new TQxLinkListIter(m_link); }
        const T& Get() const override { return static_cast<const TNode*>(m_link)->value; }
        T& Get() override { return static_cast<TNode*>(m_link)->value; }
        void Next() override { m_link = m_link->next; }
        bool Equals(const TIteratorData& other) const override {
            return m_link == static_cast<const TQxLinkListIter&>(other).m_link;
        }

    private:
        TLink* m_link;
    };

    // Const lists hand out ConstIterators only, which never write through the link.
    static TIteratorData* MakeIter(const TLink* link) {
        return new TQxLinkListIter(const_cast<TLink*>(link));
    }

    TLink m_sentinel;
    int m_size = 0;
};

} // namespace KS50
