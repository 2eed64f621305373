// EnD3DRenderStateSet: the two lists, their pools and the device writes through the render-state cache.
#include "engine/dx9/EnD3DRenderStateSet.h"

#include "engine/dx9/EnD3DObjectPool.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"

EnDX9Renderer* EnD3DRenderStateSet::ms_pkRenderer = nullptr;
EnDX9RenderStateCache* EnD3DRenderStateSet::ms_pkRenderState = nullptr;

namespace
{
EnD3DObjectPool<EnD3DRenderStateSet>* g_pkSetPool = nullptr;
EnD3DObjectPool<EnD3DRenderStateSet::Node>* g_pkNodePool = nullptr;

void EnsurePools()
{
    if (!g_pkSetPool)
        EnD3DRenderStateSet::CreatePools();
}

void GiveNode(EnD3DRenderStateSet::Node* pkNode)
{
    *pkNode = EnD3DRenderStateSet::Node();
    if (g_pkNodePool && g_pkNodePool->Owns(pkNode))
        g_pkNodePool->Give(pkNode);
    else
        delete pkNode;
}
} // namespace

void EnD3DRenderStateSet::CreatePools()
{
    if (!g_pkSetPool)
        g_pkSetPool = new EnD3DObjectPool<EnD3DRenderStateSet>(8, false);
    if (!g_pkNodePool)
        g_pkNodePool = new EnD3DObjectPool<Node>(16, false);
}

void EnD3DRenderStateSet::DestroyPools()
{
    delete g_pkSetPool;
    g_pkSetPool = nullptr;
    delete g_pkNodePool;
    g_pkNodePool = nullptr;
}

void EnD3DRenderStateSet::SetRenderer(EnDX9Renderer* pkRenderer)
{
    ms_pkRenderer = pkRenderer;
    ms_pkRenderState = pkRenderer ? pkRenderer->GetRenderStateCache() : nullptr;
}

EnD3DRenderStateSet* EnD3DRenderStateSet::Create()
{
    EnsurePools();
    EnD3DRenderStateSet* pk = g_pkSetPool->Take();
    pk->m_uPooled = 1;
    return pk;
}

void EnD3DRenderStateSet::Release(EnD3DRenderStateSet* pkSet)
{
    if (!pkSet)
        return;
    pkSet->ClearLists();
    if (pkSet->m_uPooled && g_pkSetPool && g_pkSetPool->Owns(pkSet))
        g_pkSetPool->Give(pkSet);
    else
        delete pkSet;
}

EnD3DRenderStateSet::~EnD3DRenderStateSet()
{
    ClearLists();
}

void EnD3DRenderStateSet::ClearLists()
{
    for (List* pkList : {&m_kPlain, &m_kSaved}) {
        for (Node* pk = pkList->m_pkHead; pk;) {
            Node* pkNext = pk->m_pkNext;
            GiveNode(pk);
            pk = pkNext;
        }
        *pkList = List();
    }
}

EnD3DRenderStateSet::Node* EnD3DRenderStateSet::Find(u32 uState, bool& bSaved) const
{
    for (Node* pk = m_kPlain.m_pkHead; pk; pk = pk->m_pkNext)
        if (pk->m_uState == uState) {
            bSaved = false;
            return pk;
        }
    for (Node* pk = m_kSaved.m_pkHead; pk; pk = pk->m_pkNext)
        if (pk->m_uState == uState) {
            bSaved = true;
            return pk;
        }
    return nullptr;
}

void EnD3DRenderStateSet::Unlink(List& kList, Node* pkNode)
{
    if (pkNode->m_pkPrev)
        pkNode->m_pkPrev->m_pkNext = pkNode->m_pkNext;
    else
        kList.m_pkHead = pkNode->m_pkNext;
    if (pkNode->m_pkNext)
        pkNode->m_pkNext->m_pkPrev = pkNode->m_pkPrev;
    pkNode->m_pkNext = pkNode->m_pkPrev = nullptr;
    --kList.m_uCount;
}

void EnD3DRenderStateSet::PushHead(List& kList, Node* pkNode)
{
    pkNode->m_pkPrev = nullptr;
    pkNode->m_pkNext = kList.m_pkHead;
    if (kList.m_pkHead)
        kList.m_pkHead->m_pkPrev = pkNode;
    kList.m_pkHead = pkNode;
    ++kList.m_uCount;
}

void EnD3DRenderStateSet::SetRenderState(u32 uState, u32 uValue, bool bSave)
{
    bool bSaved = false;
    if (Node* pk = Find(uState, bSaved)) {
        pk->m_uValue = uValue;
        if (bSaved != bSave) {
            Unlink(bSaved ? m_kSaved : m_kPlain, pk);
            PushHead(bSave ? m_kSaved : m_kPlain, pk);
        }
        return;
    }
    EnsurePools();
    Node* pk = g_pkNodePool->Take();
    pk->m_uState = uState;
    pk->m_uValue = uValue;
    PushHead(bSave ? m_kSaved : m_kPlain, pk);
}

bool EnD3DRenderStateSet::GetRenderState(u32 uState, u32& uValue, bool& bSaved) const
{
    const Node* pk = Find(uState, bSaved);
    if (!pk)
        return false;
    uValue = pk->m_uValue;
    return true;
}

void EnD3DRenderStateSet::RemoveRenderState(u32 uState)
{
    bool bSaved = false;
    if (Node* pk = Find(uState, bSaved)) {
        Unlink(bSaved ? m_kSaved : m_kPlain, pk);
        GiveNode(pk);
    }
}

void EnD3DRenderStateSet::Apply() const
{
    EnDX9RenderStateCache* pkCache = ms_pkRenderState;
    if (!pkCache)
        return;
    for (const Node* pk = m_kPlain.m_pkHead; pk; pk = pk->m_pkNext)
        pkCache->SetRenderState(D3DRENDERSTATETYPE(pk->m_uState), pk->m_uValue);
    for (const Node* pk = m_kSaved.m_pkHead; pk; pk = pk->m_pkNext) {
        EnDX9RenderStateCache::Pair* pkPair = pkCache->GetRenderStatePair(D3DRENDERSTATETYPE(pk->m_uState));
        if (!pkPair)
            continue;
        pkPair->m_uSaved = pkPair->m_uCurrent;
        pkCache->SetRenderState(D3DRENDERSTATETYPE(pk->m_uState), pk->m_uValue);
    }
}

void EnD3DRenderStateSet::Restore() const
{
    EnDX9RenderStateCache* pkCache = ms_pkRenderState;
    if (!pkCache)
        return;
    for (const Node* pk = m_kSaved.m_pkHead; pk; pk = pk->m_pkNext) {
        EnDX9RenderStateCache::Pair* pkPair = pkCache->GetRenderStatePair(D3DRENDERSTATETYPE(pk->m_uState));
        // A state never sent before Apply has no value to go back to: the device keeps the set one.
        if (!pkPair || pkPair->m_uSaved == EnDX9RenderStateCache::UNSET)
            continue;
        pkCache->SetRenderState(D3DRENDERSTATETYPE(pk->m_uState), pkPair->m_uSaved);
    }
}
