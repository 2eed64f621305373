// EnRefList: doubly linked lists: EnTPointerListBase of raw pointers and EnRefList of counted references. Nodes come
// from the list's node allocator (two virtual operations), so a list can draw them from a shared pool.
#pragma once

#include "engine/main/EnRefObject.h"

template <class T>
struct EnListNode
{
    EN_DECLARE_ENGINE_NEW
    EnListNode* m_pkNext = nullptr;
    EnListNode* m_pkPrev = nullptr;
    T* m_pkElement = nullptr;
};

template <class T>
class EnTPointerListBase
{
public:
    using Node = EnListNode<T>;

    EnTPointerListBase() = default;
    // Derived lists empty themselves in their own destructor, where their node hooks still apply.
    virtual ~EnTPointerListBase() { ReleaseNodes(); }
    EnTPointerListBase(const EnTPointerListBase&) = delete;
    EnTPointerListBase& operator=(const EnTPointerListBase&) = delete;

    Node* GetHeadPos() const { return m_pkHead; }
    Node* GetTailPos() const { return m_pkTail; }
    u32 GetCount() const { return m_uCount; }
    bool IsEmpty() const { return m_uCount == 0; }

    Node* AddHead(T* element) { return Link(element, nullptr, m_pkHead); }
    Node* AddTail(T* element) { return Link(element, m_pkTail, nullptr); }
    // The same append under the name the scene-graph searches use.
    Node* PushBack(T* element) { return AddTail(element); }

    // Unlinks the node, gives it back and answers its element.
    T* RemovePos(Node* node)
    {
        T* element = node->m_pkElement;
        (node->m_pkPrev ? node->m_pkPrev->m_pkNext : m_pkHead) = node->m_pkNext;
        (node->m_pkNext ? node->m_pkNext->m_pkPrev : m_pkTail) = node->m_pkPrev;
        --m_uCount;
        FreeNode(node);
        return element;
    }

    // The first node from the head that holds element is removed; null when none does.
    T* Remove(T* element)
    {
        for (Node* node = m_pkHead; node; node = node->m_pkNext)
            if (node->m_pkElement == element)
                return RemovePos(node);
        return nullptr;
    }

    // Every node from the head onwards goes back to the node allocator.
    void RemoveAll()
    {
        Node* node = m_pkHead;
        m_pkHead = m_pkTail = nullptr;
        m_uCount = 0;
        while (node) {
            Node* next = node->m_pkNext;
            FreeNode(node);
            node = next;
        }
    }

protected:
    // The node allocator.
    virtual Node* NewNode() { return new Node; }
    // Gives a node back; the reference form drops its element first.
    virtual void FreeNode(Node* node) { ReleaseNode(node); }
    // Adds the list's hold on a newly stored element (the reference form adds a reference).
    virtual void HoldElement(T*) {}

    static void ReleaseNode(Node* node) { delete node; }

    void ReleaseNodes()
    {
        Node* node = m_pkHead;
        m_pkHead = m_pkTail = nullptr;
        m_uCount = 0;
        while (node) {
            Node* next = node->m_pkNext;
            ReleaseNode(node);
            node = next;
        }
    }

private:
    Node* Link(T* element, Node* prev, Node* next)
    {
        Node* node = NewNode();
        node->m_pkElement = element;
        HoldElement(element);
        node->m_pkPrev = prev;
        node->m_pkNext = next;
        (prev ? prev->m_pkNext : m_pkHead) = node;
        (next ? next->m_pkPrev : m_pkTail) = node;
        ++m_uCount;
        return node;
    }

    Node* m_pkHead = nullptr;
    Node* m_pkTail = nullptr;
    u32 m_uCount = 0;
};

template <class T>
class EnRefList : public EnTPointerListBase<T>
{
public:
    using Node = typename EnTPointerListBase<T>::Node;

    ~EnRefList() override { this->RemoveAll(); }

protected:
    void FreeNode(Node* node) override
    {
        T* element = node->m_pkElement;
        node->m_pkElement = nullptr;
        EnDropRef(element);
        EnTPointerListBase<T>::ReleaseNode(node);
    }
    void HoldElement(T* element) override { EnAddRef(element); }
};
