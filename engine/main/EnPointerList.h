// EnPointerList: the scene graph's doubly linked lists, whose nodes come from one shared pool so that graph edits
// allocate nothing after warm-up: EnPointerList keeps a reference on each element, EnPtrList raw pointers.
#pragma once

#include "engine/main/EnRefList.h"

// The process-wide node pool: blocks of 2,048 nodes, the first of each linking the block chain.
class EnListNodePool
{
public:
    static constexpr u32 BLOCK_NODES = 2048;

    // A zeroed node of three pointer-sized words.
    static void* Take();
    static void Give(void* pvNode);
    // Frees every block (engine shutdown); nodes still in use must not exist.
    static void Teardown();
    static u32 GetBlockCount();
    static u32 GetFreeCount();
};

template <class T>
class EnPtrList : public EnTPointerListBase<T>
{
public:
    using Node = typename EnTPointerListBase<T>::Node;

    ~EnPtrList() override { this->RemoveAll(); }

protected:
    Node* NewNode() override { return new (EnListNodePool::Take()) Node; }
    void FreeNode(Node* pkNode) override
    {
        pkNode->m_pkElement = nullptr;
        EnListNodePool::Give(pkNode);
    }
};

template <class T>
class EnPointerList : public EnTPointerListBase<T>
{
public:
    using Node = typename EnTPointerListBase<T>::Node;

    ~EnPointerList() override { this->RemoveAll(); }

    // Removes the node and answers its element as a reference (the list's own reference is dropped).
    EnPointer<T> RemovePosRef(Node* pkNode)
    {
        EnPointer<T> spElement(pkNode->m_pkElement);
        this->RemovePos(pkNode);
        return spElement;
    }

protected:
    Node* NewNode() override { return new (EnListNodePool::Take()) Node; }
    void FreeNode(Node* pkNode) override
    {
        T* pkElement = pkNode->m_pkElement;
        pkNode->m_pkElement = nullptr;
        EnListNodePool::Give(pkNode);
        EnDropRef(pkElement);
    }
    void HoldElement(T* pkElement) override { EnAddRef(pkElement); }
};
