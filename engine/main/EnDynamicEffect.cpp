// EnDynamicEffect: the two-sided relation with affected nodes, unaffected nodes, and the effect state.
#include "engine/main/EnDynamicEffect.h"

#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnViewerStrings.h"

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<u32> s_uNextIndex{0};

template <class T>
bool ListContains(const EnPtrList<T>& kList, const T* pk)
{
    for (auto* pkPos = kList.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement == pk)
            return true;
    return false;
}
} // namespace

EnDynamicEffect::EnDynamicEffect() : m_uIndex(s_uNextIndex.fetch_add(1) + 1)
{
}

EnDynamicEffect::PurgeHook EnDynamicEffect::ms_pfnPurgeHook = nullptr;
EnDynamicEffect::ShadowSwitchHook EnDynamicEffect::ms_pfnShadowSwitchHook = nullptr;
EnDynamicEffect::ShadowLightGoneHook EnDynamicEffect::ms_pfnShadowLightGoneHook = nullptr;

void EnDynamicEffect::SetSwitch(bool b, bool bPropagate)
{
    m_uSwitch = b ? 1 : 0;
    if (bPropagate && m_pkShadowGenerator && ms_pfnShadowSwitchHook)
        ms_pfnShadowSwitchHook(m_pkShadowGenerator, b);
}

void EnDynamicEffect::SetShadowGenerator(EnRefObject* pkGenerator)
{
    m_pkShadowGenerator = pkGenerator;
    SetShadowTypeCode(pkGenerator != nullptr);
}

void EnDynamicEffect::SetShadowTypeCode(bool bShadowing)
{
    // Only point (2), directional (3) and spot (4) lights have shadow-casting variants; ambient and texture effects
    // keep their codes.
    if (bShadowing && m_uType >= 2 && m_uType <= 4)
        m_uType = u8(m_uType + SHADOW_TYPE_OFFSET);
    else if (!bShadowing && m_uType >= 5 && m_uType <= MAX_LIGHT_TYPE)
        m_uType = u8(m_uType - SHADOW_TYPE_OFFSET);
}

EnDynamicEffect::~EnDynamicEffect()
{
    if (ms_pfnPurgeHook)
        ms_pfnPurgeHook(this);
    // A generator that outlives its light must not keep pointing at it.
    if (m_pkShadowGenerator && ms_pfnShadowLightGoneHook)
        ms_pfnShadowLightGoneHook(m_pkShadowGenerator, this);
    DetachAllAffectedNodes();
    DetachAllUnaffectedNodes();
}

void EnDynamicEffect::AttachAffectedNode(EnNode* pkNode)
{
    if (!pkNode || ListContains(m_kAffected, pkNode))
        return;
    m_kAffected.AddHead(pkNode);
    pkNode->AttachEffect(this);
}

void EnDynamicEffect::DetachAffectedNode(EnNode* pkNode)
{
    if (!pkNode || !m_kAffected.Remove(pkNode))
        return;
    pkNode->DetachEffect(this);
}

void EnDynamicEffect::AttachUnaffectedNode(EnNode* pkNode)
{
    if (pkNode && !ListContains(m_kUnaffected, pkNode))
        m_kUnaffected.AddHead(pkNode);
}

void EnDynamicEffect::DetachUnaffectedNode(EnNode* pkNode)
{
    m_kUnaffected.Remove(pkNode);
}

bool EnDynamicEffect::IsUnaffectedNode(const EnNode* pkNode) const
{
    return ListContains(m_kUnaffected, pkNode);
}

bool EnDynamicEffect::IsAffectedNode(const EnNode* pkNode) const
{
    return ListContains(m_kAffected, pkNode);
}

void EnDynamicEffect::DetachAllAffectedNodes()
{
    while (auto* pkHead = m_kAffected.GetHeadPos()) {
        EnNode* pkNode = m_kAffected.RemovePos(pkHead);
        if (pkNode)
            pkNode->DetachEffect(this);
    }
}

void EnDynamicEffect::DetachAllUnaffectedNodes()
{
    m_kUnaffected.RemoveAll();
}

//-----------------------------------------------------------------------------
// cloning
//-----------------------------------------------------------------------------

void EnDynamicEffect::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnAVObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnDynamicEffect*>(pkClone);
    // The renderer's record belongs to this effect alone: a clone sharing it would be freed with the original.
    pk->m_uRevision = m_uRevision;
    pk->m_uSwitch = m_uSwitch;
    pk->m_uType = m_uType;
}

// Runs none of the spatial object's steps; carries the node relations over by the process's mode.
void EnDynamicEffect::ProcessClone(EnCloningProcess& kProcess)
{
    auto* pkClone = static_cast<EnDynamicEffect*>(kProcess.FindClone(this));
    if (!pkClone || kProcess.m_uEffectToNode == EnCloningProcess::RELATION_NONE)
        return;
    bool bKeepSources = kProcess.m_uEffectToNode != EnCloningProcess::RELATION_CLONED_ONLY;
    for (auto* pkPos = m_kAffected.GetTailPos(); pkPos; pkPos = pkPos->m_pkPrev) {
        if (EnObject* pkNodeClone = kProcess.FindClone(pkPos->m_pkElement))
            pkClone->AttachAffectedNode(static_cast<EnNode*>(pkNodeClone));
        else if (bKeepSources)
            pkClone->AttachAffectedNode(pkPos->m_pkElement);
    }
    for (auto* pkPos = m_kUnaffected.GetTailPos(); pkPos; pkPos = pkPos->m_pkPrev) {
        if (EnObject* pkNodeClone = kProcess.FindClone(pkPos->m_pkElement))
            pkClone->AttachUnaffectedNode(static_cast<EnNode*>(pkNodeClone));
        else if (bKeepSources)
            pkClone->AttachUnaffectedNode(pkPos->m_pkElement);
    }
}

//-----------------------------------------------------------------------------
// stream
//-----------------------------------------------------------------------------

void EnDynamicEffect::StreamLoad(EnStream& kStream)
{
    EnAVObject::StreamLoad(kStream);
    if (kStream.GetFileVersion() > EnStreamVersion(10, 1, 0, 101))
        kStream.Read(m_uSwitch);
    kStream.ReadMultipleLinkIDs();
}

void EnDynamicEffect::StreamLink(EnStream& kStream)
{
    EnAVObject::StreamLink(kStream);
    u32 uCount = kStream.GetNextLinkCount();
    for (u32 i = 0; i < uCount; ++i)
        if (auto* pkNode = EnDynamicCast<EnNode>(kStream.ResolveLinkID()))
            AttachUnaffectedNode(pkNode);
}

bool EnDynamicEffect::RegisterStreamables(EnStream& kStream)
{
    return EnAVObject::RegisterStreamables(kStream);
}

void EnDynamicEffect::StreamSave(EnStream& kStream)
{
    EnAVObject::StreamSave(kStream);
    kStream.Write(m_uSwitch);
    kStream.Write(m_kUnaffected.GetCount());
    for (auto* pkPos = m_kUnaffected.GetTailPos(); pkPos; pkPos = pkPos->m_pkPrev)
        kStream.SaveLinkID(pkPos->m_pkElement);
}

bool EnDynamicEffect::IsEqual(EnObject* pkOther)
{
    if (!EnAVObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnDynamicEffect*>(pkOther);
    const EnPtrList<EnNode>* apkMine[] = {&m_kAffected, &m_kUnaffected};
    const EnPtrList<EnNode>* apkTheirs[] = {&pk->m_kAffected, &pk->m_kUnaffected};
    for (u32 l = 0; l < 2; ++l) {
        if (apkMine[l]->GetCount() != apkTheirs[l]->GetCount())
            return false;
        for (auto *a = apkMine[l]->GetHeadPos(), *b = apkTheirs[l]->GetHeadPos(); a && b; a = a->m_pkNext, b = b->m_pkNext)
            if ((a->m_pkElement == nullptr) != (b->m_pkElement == nullptr))
                return false;
    }
    return true;
}

void EnDynamicEffect::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAVObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnDynamicEffect"));
    if (m_kAffected.IsEmpty())
        return;
    char acLabel[48];
    i32 i = 0;
    for (auto* pkPos = m_kAffected.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext, ++i) {
        std::snprintf(acLabel, sizeof acLabel, "affected node[%d]", i);
        EnAppendViewerString(*pkStrings, EnViewerStringPointer(acLabel, pkPos->m_pkElement));
    }
    for (auto* pkPos = m_kUnaffected.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext, ++i) {
        std::snprintf(acLabel, sizeof acLabel, "unaffected node[%d]", i);
        EnAppendViewerString(*pkStrings, EnViewerStringPointer(acLabel, pkPos->m_pkElement));
    }
}

//-----------------------------------------------------------------------------
// EnDynamicEffectState
//-----------------------------------------------------------------------------

namespace
{
EnDynamicEffectState::ListItem* NewItem(EnDynamicEffect* pkEffect, EnDynamicEffectState::ListItem* pkNext)
{
    auto* pk = static_cast<EnDynamicEffectState::ListItem*>(
        EnMemAlignedMalloc(sizeof(EnDynamicEffectState::ListItem), alignof(EnDynamicEffectState::ListItem)));
    pk->m_pkNext = pkNext;
    pk->m_pkEffect = pkEffect;
    return pk;
}

// The texture type of a texture effect, TEXTURE_TYPE_MAX for any other effect past the light types.
u32 TextureTypeOf(EnDynamicEffect* pkEffect)
{
    auto* pkTexture = EnDynamicCast<EnTextureEffect>(pkEffect);
    return pkTexture ? pkTexture->GetTextureType() : u32(EnTextureEffect::TEXTURE_TYPE_MAX);
}
} // namespace

EnDynamicEffectState::~EnDynamicEffectState()
{
    FreeList(m_pkLights);
    FreeList(m_pkProjectedLights);
    FreeList(m_pkProjectedShadows);
}

void EnDynamicEffectState::FreeList(ListItem*& pkList)
{
    while (pkList) {
        ListItem* pkNext = pkList->m_pkNext;
        EnMemAlignedFree(pkList);
        pkList = pkNext;
    }
}

void EnDynamicEffectState::InsertSorted(ListItem*& pkList, EnDynamicEffect* pkEffect)
{
    const i32 iKey = pkEffect->GetIndexNumber();
    if (!pkList || iKey < pkList->m_pkEffect->GetIndexNumber()) {
        pkList = NewItem(pkEffect, pkList);
        return;
    }
    if (iKey == pkList->m_pkEffect->GetIndexNumber())
        return;
    ListItem* pkPrevious = pkList;
    while (pkPrevious->m_pkNext && pkPrevious->m_pkNext->m_pkEffect->GetIndexNumber() < iKey)
        pkPrevious = pkPrevious->m_pkNext;
    if (pkPrevious->m_pkNext && pkPrevious->m_pkNext->m_pkEffect->GetIndexNumber() == iKey)
        return;
    pkPrevious->m_pkNext = NewItem(pkEffect, pkPrevious->m_pkNext);
}

bool EnDynamicEffectState::RemoveSorted(ListItem*& pkList, EnDynamicEffect* pkEffect)
{
    const i32 iKey = pkEffect->GetIndexNumber();
    ListItem** ppkAt = &pkList;
    while (*ppkAt && (*ppkAt)->m_pkEffect->GetIndexNumber() < iKey)
        ppkAt = &(*ppkAt)->m_pkNext;
    if (!*ppkAt || (*ppkAt)->m_pkEffect->GetIndexNumber() != iKey)
        return false;
    ListItem* pkGone = *ppkAt;
    *ppkAt = pkGone->m_pkNext;
    EnMemAlignedFree(pkGone);
    return true;
}

void EnDynamicEffectState::CopyList(const ListItem* pkSource, ListItem*& pkOut)
{
    if (!pkSource)
        return;
    ListItem** ppkTail = &pkOut;
    for (; pkSource; pkSource = pkSource->m_pkNext) {
        *ppkTail = NewItem(pkSource->m_pkEffect, nullptr);
        ppkTail = &(*ppkTail)->m_pkNext;
    }
}

void EnDynamicEffectState::AddEffect(EnDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    if (pkEffect->GetEffectType() <= EnDynamicEffect::MAX_LIGHT_TYPE) {
        InsertSorted(m_pkLights, pkEffect);
        return;
    }
    switch (TextureTypeOf(pkEffect)) {
    case EnTextureEffect::PROJECTED_LIGHT:
        InsertSorted(m_pkProjectedLights, pkEffect);
        break;
    case EnTextureEffect::PROJECTED_SHADOW:
        InsertSorted(m_pkProjectedShadows, pkEffect);
        break;
    case EnTextureEffect::ENVIRONMENT_MAP:
        m_pkEnvironmentMap = pkEffect;
        break;
    case EnTextureEffect::FOG_MAP:
        m_pkFogMap = pkEffect;
        break;
    default:
        return;
    }
    m_uHasTextureEffects = 1;
}

bool EnDynamicEffectState::RemoveEffect(EnDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return false;
    if (pkEffect->GetEffectType() <= EnDynamicEffect::MAX_LIGHT_TYPE)
        return RemoveSorted(m_pkLights, pkEffect);
    bool bRemoved = false;
    switch (TextureTypeOf(pkEffect)) {
    case EnTextureEffect::PROJECTED_LIGHT:
        bRemoved = RemoveSorted(m_pkProjectedLights, pkEffect);
        break;
    case EnTextureEffect::PROJECTED_SHADOW:
        bRemoved = RemoveSorted(m_pkProjectedShadows, pkEffect);
        break;
    case EnTextureEffect::ENVIRONMENT_MAP:
        if ((bRemoved = m_pkEnvironmentMap == pkEffect))
            m_pkEnvironmentMap = nullptr;
        break;
    case EnTextureEffect::FOG_MAP:
        if ((bRemoved = m_pkFogMap == pkEffect))
            m_pkFogMap = nullptr;
        break;
    default:
        return false;
    }
    UpdateTextureEffectsFlag();
    return bRemoved;
}

void EnDynamicEffectState::UpdateTextureEffectsFlag()
{
    m_uHasTextureEffects = (m_pkProjectedLights || m_pkProjectedShadows || m_pkEnvironmentMap || m_pkFogMap) ? 1 : 0;
}

EnDynamicEffectState* EnDynamicEffectState::Copy() const
{
    EnDynamicEffectState* pk = new EnDynamicEffectState;
    pk->m_uHasTextureEffects = m_uHasTextureEffects;
    CopyList(m_pkLights, pk->m_pkLights);
    CopyList(m_pkProjectedLights, pk->m_pkProjectedLights);
    CopyList(m_pkProjectedShadows, pk->m_pkProjectedShadows);
    pk->m_pkEnvironmentMap = m_pkEnvironmentMap;
    pk->m_pkFogMap = m_pkFogMap;
    return pk;
}

bool EnDynamicEffectState::Contains(const EnDynamicEffect* pkEffect) const
{
    bool bFound = false;
    ForEachEffect([&](const EnDynamicEffect* pk) { bFound |= pk == pkEffect; });
    return bFound;
}

u32 EnDynamicEffectState::GetEffectCount() const
{
    u32 uCount = 0;
    ForEachEffect([&](const EnDynamicEffect*) { ++uCount; });
    return uCount;
}
