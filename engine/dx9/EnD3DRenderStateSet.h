// EnD3DRenderStateSet: render states a pass or shader sets declaratively, in two lists: plain states, and saved
// states whose previous device value is put back after the pass. Sets and their nodes are pooled.
#pragma once

#include "platform/ZrTypes.h"

class EnDX9Renderer;
class EnDX9RenderStateCache;

class EnD3DRenderStateSet
{
public:
    struct Node
    {
        u32 m_uState = 0;
        u32 m_uValue = 0;
        Node* m_pkNext = nullptr;
        Node* m_pkPrev = nullptr;
    };
    struct List
    {
        Node* m_pkHead = nullptr;
        u32 m_uCount = 0;
    };

    // A set from the pool (the pool is made on first use).
    static EnD3DRenderStateSet* Create();
    // Gives every node back and the set to its pool; a set made outside the pool is freed.
    static void Release(EnD3DRenderStateSet* pkSet);
    // Library start-up and shut-down: the set pool (first block 8) and the node pool (16).
    static void CreatePools();
    static void DestroyPools();
    // The renderer whose render-state cache Apply and Restore go through; null clears.
    static void SetRenderer(EnDX9Renderer* pkRenderer);
    static EnDX9RenderStateCache* GetRenderStateCache() { return ms_pkRenderState; }

    // An existing state changes value and, when it changes list, moves to the other list's head; a new one goes to
    // the head of its list.
    void SetRenderState(u32 uState, u32 uValue, bool bSave);
    bool GetRenderState(u32 uState, u32& uValue, bool& bSaved) const;
    void RemoveRenderState(u32 uState);
    // Sends what differs from the cache; saved states first remember the cache's value.
    void Apply() const;
    // Puts back the values saved states had before Apply.
    void Restore() const;

    const List& GetPlainStates() const { return m_kPlain; }
    const List& GetSavedStates() const { return m_kSaved; }
    bool IsPooled() const { return m_uPooled != 0; }

    EnD3DRenderStateSet() = default;
    ~EnD3DRenderStateSet();
    EnD3DRenderStateSet(const EnD3DRenderStateSet&) = delete;
    EnD3DRenderStateSet& operator=(const EnD3DRenderStateSet&) = delete;

private:
    Node* Find(u32 uState, bool& bSaved) const;
    static void Unlink(List& kList, Node* pkNode);
    static void PushHead(List& kList, Node* pkNode);
    void ClearLists();

    u8 m_uPooled = 0;
    List m_kPlain;
    List m_kSaved;

    static EnDX9Renderer* ms_pkRenderer;
    static EnDX9RenderStateCache* ms_pkRenderState;
};
