// EnShadowGenerator: activity with the manager and the light's type code, the maps through the click generator's
// callbacks, the default callbacks' shader constants, the exclusion lists and the scene-file record.
#include "engine/frame/EnShadowGenerator.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnShadowTechnique.h"
#include "engine/frame/EnShadowVisitor.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

namespace
{
// The files from which near, far and extent are stored, and the user version from which the slope bias is.
constexpr u32 VERSION_WITH_DISTANCES = EnStreamVersion(20, 3, 0, 7);
constexpr u32 USER_VERSION_WITH_SLOPE_BIAS = 16777216;

// Switching a light with propagation reaches its generator through this.
void FollowLightSwitch(EnRefObject* pkGenerator, bool bOn)
{
    static_cast<EnShadowGenerator*>(pkGenerator)->SetActive(bOn, false, false);
}

void ForgetLight(EnRefObject* pkGenerator, EnDynamicEffect* pkLight)
{
    auto* pk = static_cast<EnShadowGenerator*>(pkGenerator);
    if (pk->GetAssignedLight() == pkLight)
        pk->SetAssignedLight(nullptr);
}

struct LightHookInstaller
{
    LightHookInstaller()
    {
        EnDynamicEffect::SetShadowSwitchHook(&FollowLightSwitch);
        EnDynamicEffect::SetShadowLightGoneHook(&ForgetLight);
    }
} s_kLightHookInstaller;

void MarkForMaterialUpdate(EnAVObject* pkObject)
{
    if (!pkObject)
        return;
    if (pkObject->GetRTTI()->IsKindOf(&EnClassRecords::EnRenderObject)) {
        static_cast<EnRenderObject*>(pkObject)->SetMaterialNeedsUpdate(true);
        return;
    }
    if (!pkObject->GetFlag(EnAVObject::FLAG_IS_NODE))
        return;
    auto* pkNode = static_cast<EnNode*>(pkObject);
    for (u32 i = 0; i < pkNode->GetArrayCount(); ++i)
        MarkForMaterialUpdate(pkNode->GetAt(i));
}

bool IsBelow(const EnAVObject* pkObject, const EnNode* pkNode)
{
    for (const EnAVObject* pk = pkObject; pk; pk = pk->GetParent())
        if (pk == pkNode)
            return true;
    return false;
}

void ForEachMapClick(EnShadowMap* pkMap, void (*pfn)(EnShadowRenderClick*, void*), void* pv)
{
    if (!pkMap)
        return;
    if (pkMap->IsCubeMap()) {
        auto* pkCube = static_cast<EnShadowCubeMap*>(pkMap);
        for (u32 f = 0; f < EnShadowCubeMap::FACE_COUNT; ++f)
            if (EnShadowRenderClick* pk = pkCube->GetFaceClick(f))
                pfn(pk, pv);
    } else if (EnShadowRenderClick* pk = pkMap->GetRenderClick()) {
        pfn(pk, pv);
    }
}
} // namespace

u32 EnShadowGenerator::GetLightIndex(u8 uTypeCode)
{
    switch (uTypeCode) {
    case 3:
    case 6:
        return EnShadowTechnique::LIGHT_DIRECTIONAL;
    case 2:
    case 5:
        return EnShadowTechnique::LIGHT_POINT;
    case 4:
    case 7:
        return EnShadowTechnique::LIGHT_SPOT;
    default:
        return 3;
    }
}

EnShadowGenerator::EnShadowGenerator()
{
    if (EnShadowManager* pkManager = EnShadowManager::GetShadowManager())
        m_pkTechnique = pkManager->GetActiveShadowTechnique(0u);
}

EnShadowGenerator::EnShadowGenerator(EnDynamicEffect* pkLight) : EnShadowGenerator()
{
    m_pkLight = pkLight;
    m_uFlags = DEFAULT_LIGHT_FLAGS;
    if (pkLight && pkLight->GetSwitch())
        m_uFlags |= FLAG_ACTIVE;
}

EnShadowGenerator::~EnShadowGenerator()
{
    // The manager's lists hold references, so a generator still registered never gets here.
    if (EnShadowManager::GetShadowManager())
        ReleaseAllShadowMaps();
    if (m_pkLight && m_pkLight->GetShadowGenerator() == this)
        m_pkLight->SetShadowGenerator(nullptr);
    m_kUnaffectedCasters.RemoveAll();
    m_kUnaffectedReceivers.RemoveAll();
}

EnObject* EnShadowGenerator::CreateObject(const char* const*, u32)
{
    return new EnShadowGenerator;
}

bool EnShadowGenerator::SetActive(bool bActive, bool bUpdateRenderState, bool bKeepShadowMaps)
{
    if (!m_pkLight)
        return false;
    bool bResult = true;
    if (bActive != GetActive()) {
        EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
        if (bActive && !m_pkLight->GetSwitch())
            bResult = false;
        else if (!pkManager || !pkManager->SetShadowGeneratorActive(this, bActive))
            bResult = false;
        if (bResult) {
            SetFlag(FLAG_ACTIVE, bActive);
            if (!bActive && !bKeepShadowMaps)
                ReleaseAllShadowMaps();
            if (bUpdateRenderState)
                MarkReceiversForMaterialUpdate();
        }
    }
    m_pkLight->SetShadowTypeCode(GetActive());
    return bResult;
}

void EnShadowGenerator::MarkShadowMapsDirty()
{
    m_uFlags |= FLAG_DIRTY;
    const u32 uCount = GetShadowMapCount();
    for (u32 i = 0; i < uCount; ++i)
        ForEachMapClick(
            GetShadowMap(i),
            [](EnShadowRenderClick* pk, void*) { pk->SetClickFlag(EnShadowRenderClick::FLAG_NEEDS_RENDERING, true); },
            nullptr);
}

bool EnShadowGenerator::NeedsShadowMapRender()
{
    if (!GetFlag(FLAG_DIRTY))
        return false;
    if (!m_kCallbacks.m_pfnGetMapCount)
        return true;
    bool bNeeds = false;
    const u32 uCount = GetShadowMapCount();
    for (u32 i = 0; i < uCount && !bNeeds; ++i)
        ForEachMapClick(
            GetShadowMap(i), [](EnShadowRenderClick* pk, void* pv) { *static_cast<bool*>(pv) |= pk->GetNeedsRendering(); },
            &bNeeds);
    if (!bNeeds)
        SetFlag(FLAG_DIRTY, false);
    return bNeeds;
}

bool EnShadowGenerator::AssignShadowMap(EnShadowMap* pkMap, void* pvContext, void* pvListPosition, u8 uFace)
{
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    if (!GetActive() || !pkMap || !pkManager)
        return false;
    m_uFlags |= FLAG_DIRTY;
    ForEachMapClick(
        pkMap,
        [](EnShadowRenderClick* pk, void* pv) {
            pk->SetGenerator(static_cast<EnShadowGenerator*>(pv));
            pk->SetClickFlag(EnShadowRenderClick::FLAG_NEEDS_RENDERING, true);
        },
        this);
    pkManager->TakeAvailableShadowMap(pkMap, pvListPosition);
    const bool bResult = m_kCallbacks.m_pfnAssignMap && m_kCallbacks.m_pfnAssignMap(this, pvContext, pkMap, uFace);
    MarkReceiversForMaterialUpdate();
    return bResult;
}

void EnShadowGenerator::ReleaseAllShadowMaps()
{
    m_uFlags |= FLAG_SETTINGS_CHANGED;
    if (!GetStatic())
        MarkShadowMapsDirty();
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    const u32 uCount = GetShadowMapCount();
    for (u32 i = 0; i < uCount; ++i) {
        EnShadowMap* pkMap = GetShadowMap(i);
        if (!pkMap)
            continue;
        ForEachMapClick(pkMap, [](EnShadowRenderClick* pk, void*) { pk->SetGenerator(nullptr); }, nullptr);
        if (!pkManager)
            continue;
        if (pkMap->IsCubeMap())
            pkManager->ReleaseShadowCubeMap(static_cast<EnShadowCubeMap*>(pkMap));
        else
            pkManager->ReleaseShadowMap(pkMap);
    }
    if (m_kCallbacks.m_pfnReleaseAll)
        m_kCallbacks.m_pfnReleaseAll(this);
    MarkReceiversForMaterialUpdate();
}

u32 EnShadowGenerator::GetShadowMapCount() const
{
    // The callbacks take the generator as the click generator sees it; counting changes nothing.
    return m_kCallbacks.m_pfnGetMapCount ? m_kCallbacks.m_pfnGetMapCount(const_cast<EnShadowGenerator*>(this)) : 0;
}

EnShadowMap* EnShadowGenerator::GetShadowMap(u32 uIndex)
{
    return m_kCallbacks.m_pfnGetMapByIndex ? m_kCallbacks.m_pfnGetMapByIndex(this, uIndex) : nullptr;
}

EnShadowMap* EnShadowGenerator::GetOwnedShadowMap(void* pvContext, u8 uFace)
{
    return m_kCallbacks.m_pfnGetOwnedMap ? m_kCallbacks.m_pfnGetOwnedMap(this, pvContext, uFace) : nullptr;
}

void EnShadowGenerator::MarkReceiversForMaterialUpdate()
{
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    EnShadowVisitor* pkVisitor = pkManager ? pkManager->GetShadowVisitor() : nullptr;
    if (!pkVisitor || !m_pkLight)
        return;
    EnPtrList<EnAVObject> kReceivers;
    pkVisitor->GatherReceivers(this, kReceivers);
    for (auto* pkPos = kReceivers.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        MarkForMaterialUpdate(pkPos->m_pkElement);
}

bool EnShadowGenerator::GetShaderConstant(void* pvOut, u32 uSize, u32 uConstantId, const EnPropertyState* pkState)
{
    return m_kCallbacks.m_pfnGetShaderConstant &&
           m_kCallbacks.m_pfnGetShaderConstant(pvOut, uSize, this, uConstantId, pkState);
}

bool EnShadowGenerator::DefaultGetShaderConstant(void* pvOut, u32 uSize, EnShadowGenerator* pkGenerator,
                                                 u32 uConstantId, const EnPropertyState* pkState)
{
    if (!pvOut || !pkGenerator || uSize < sizeof(f32))
        return false;
    f32 af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (uConstantId) {
    case CONSTANT_SHADOW_BIAS: {
        af[0] = pkGenerator->m_fDepthBias;
        // Two-sided casters drawn with back faces use the front-face default of a default bias.
        const auto* pkStencil =
            pkState ? static_cast<const EnStencilProperty*>(pkState->GetProperty(EnProperty::STENCIL)) : nullptr;
        const bool bBoth = pkStencil && pkStencil->GetDrawMode() == EnStencilProperty::DRAW_BOTH;
        if (bBoth && pkGenerator->GetRenderBackfaces() && pkGenerator->IsDefaultDepthBias())
            af[0] = pkGenerator->m_pkTechnique->GetDefaultDepthBias(
                GetLightIndex(pkGenerator->m_pkLight->GetEffectType()), false);
        break;
    }
    case CONSTANT_SHADOW_SLOPE_BIAS:
        af[0] = pkGenerator->m_fSlopeBias;
        break;
    case CONSTANT_VSM_POWER_EPSILON:
        af[0] = 10.0f;
        af[1] = 0.001f;
        break;
    default:
        return false;
    }
    std::memcpy(pvOut, af, uSize < sizeof af ? uSize : sizeof af);
    return true;
}

bool EnShadowGenerator::IsDefaultDepthBias() const
{
    if (!m_pkTechnique || !m_pkLight)
        return false;
    const u32 uIndex = GetLightIndex(m_pkLight->GetEffectType());
    return uIndex < EnShadowTechnique::LIGHT_KIND_COUNT &&
           m_fDepthBias == m_pkTechnique->GetDefaultDepthBias(uIndex, GetRenderBackfaces());
}

bool EnShadowGenerator::Contains(const EnPtrList<EnNode>& kList, const EnNode* pkNode)
{
    for (auto* pkPos = kList.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement == pkNode)
            return true;
    return false;
}

bool EnShadowGenerator::AttachUnaffectedCasterNode(EnNode* pkNode)
{
    if (!pkNode || Contains(m_kUnaffectedCasters, pkNode))
        return false;
    m_kUnaffectedCasters.AddTail(pkNode);
    return true;
}

bool EnShadowGenerator::AttachUnaffectedReceiverNode(EnNode* pkNode)
{
    if (!pkNode || Contains(m_kUnaffectedReceivers, pkNode))
        return false;
    m_kUnaffectedReceivers.AddTail(pkNode);
    return true;
}

bool EnShadowGenerator::IsUnaffectedReceiver(const EnAVObject* pkObject) const
{
    for (auto* pkPos = m_kUnaffectedReceivers.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (IsBelow(pkObject, pkPos->m_pkElement))
            return true;
    return false;
}

EnShadowGenerator* EnShadowGenerator::GetFromEffect(const EnDynamicEffect* pkEffect)
{
    // Only this class is ever set as a light's generator.
    return pkEffect ? static_cast<EnShadowGenerator*>(pkEffect->GetShadowGenerator()) : nullptr;
}

//-----------------------------------------------------------------------------
// stream
//-----------------------------------------------------------------------------

void EnShadowGenerator::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    kStream.LoadSharedString(m_kLoadedTechnique);
    kStream.Read(m_uFlags);
    kStream.ReadMultipleLinkIDs();
    kStream.ReadMultipleLinkIDs();
    kStream.ReadLinkID();
    kStream.Read(m_fDepthBias);
    if (kStream.GetUserVersion() >= USER_VERSION_WITH_SLOPE_BIAS)
        kStream.Read(m_fSlopeBias);
    kStream.Read(m_uSizeHint);
    if (kStream.GetFileVersion() >= VERSION_WITH_DISTANCES) {
        kStream.Read(m_fNear);
        kStream.Read(m_fFar);
        kStream.Read(m_fExtent);
    }
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    m_pkTechnique = nullptr;
    if (pkManager) {
        m_pkTechnique = pkManager->GetActiveShadowTechnique(m_kLoadedTechnique);
        for (u32 i = 0; !m_pkTechnique && i < EnShadowManager::MAX_ACTIVE_TECHNIQUES; ++i)
            m_pkTechnique = pkManager->GetActiveShadowTechnique(i);
    }
    m_kLoadedTechnique = EnFixedString();
}

void EnShadowGenerator::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
    for (EnPtrList<EnNode>* pkList : {&m_kUnaffectedCasters, &m_kUnaffectedReceivers}) {
        const u32 uCount = kStream.GetNextLinkCount();
        for (u32 i = 0; i < uCount; ++i)
            if (auto* pkNode = EnDynamicCast<EnNode>(kStream.ResolveLinkID()))
                pkList->AddTail(pkNode);
    }
    m_pkLight = EnDynamicCast<EnDynamicEffect>(kStream.ResolveLinkID());
    if (EnShadowManager* pkManager = EnShadowManager::GetShadowManager())
        pkManager->AddShadowGenerator(this);
}

bool EnShadowGenerator::RegisterStreamables(EnStream& kStream)
{
    if (!EnObject::RegisterStreamables(kStream))
        return false;
    if (m_pkTechnique)
        kStream.RegisterFixedString(m_pkTechnique->GetName());
    return true;
}

void EnShadowGenerator::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    if (m_pkTechnique)
        kStream.SaveSharedString(m_pkTechnique->GetName());
    else
        kStream.Write(u32(0xFFFFFFFFu));
    kStream.Write(m_uFlags);
    for (EnPtrList<EnNode>* pkList : {&m_kUnaffectedCasters, &m_kUnaffectedReceivers}) {
        kStream.Write(u32(pkList->GetCount()));
        for (auto* pkPos = pkList->GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
            kStream.SaveLinkID(pkPos->m_pkElement);
    }
    kStream.SaveLinkID(m_pkLight);
    kStream.Write(m_fDepthBias);
    if (kStream.GetUserVersion() >= USER_VERSION_WITH_SLOPE_BIAS)
        kStream.Write(m_fSlopeBias);
    kStream.Write(m_uSizeHint);
    if (kStream.GetFileVersion() >= VERSION_WITH_DISTANCES) {
        kStream.Write(m_fNear);
        kStream.Write(m_fFar);
        kStream.Write(m_fExtent);
    }
}

bool EnShadowGenerator::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnShadowGenerator*>(pkOther);
    if (pk->m_pkLight != m_pkLight || pk->m_pkTechnique != m_pkTechnique ||
        pk->m_kUnaffectedCasters.GetCount() != m_kUnaffectedCasters.GetCount() ||
        pk->m_kUnaffectedReceivers.GetCount() != m_kUnaffectedReceivers.GetCount())
        return false;
    for (auto [pkMine, pkTheirs] : {std::pair{&m_kUnaffectedCasters, &pk->m_kUnaffectedCasters},
                                    std::pair{&m_kUnaffectedReceivers, &pk->m_kUnaffectedReceivers}})
        for (auto *a = pkMine->GetHeadPos(), *b = pkTheirs->GetHeadPos(); a && b; a = a->m_pkNext, b = b->m_pkNext)
            if (a->m_pkElement != b->m_pkElement)
                return false;
    return true;
}

void EnShadowGenerator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnShadowGenerator"));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_uFlags", m_uFlags));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fDepthBias", m_fDepthBias));
    EnAppendViewerString(*pkStrings, EnViewerStringUShort("m_uSizeHint", m_uSizeHint));
}

EnObject* EnShadowGenerator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnShadowGenerator;
    pk->m_pkTechnique = m_pkTechnique;
    pk->m_uFlags = m_uFlags;
    pk->m_fDepthBias = m_fDepthBias;
    pk->m_fSlopeBias = m_fSlopeBias;
    pk->m_fNear = m_fNear;
    pk->m_fFar = m_fFar;
    pk->m_fExtent = m_fExtent;
    pk->m_uSizeHint = m_uSizeHint;
    EnObject::CopyMembers(pk, kProcess);
    return pk;
}

void EnShadowGenerator::ProcessClone(EnCloningProcess& kProcess)
{
    EnObject::ProcessClone(kProcess);
    if (kProcess.m_eCopyType == EnCloningProcess::COPY_NONE)
        return;
    EnObject* pkCloneObject = nullptr;
    if (!kProcess.m_kCloneMap.GetAt(this, pkCloneObject) || !pkCloneObject)
        return;
    auto* pkClone = static_cast<EnShadowGenerator*>(pkCloneObject);
    for (auto [pkMine, bCasters] : {std::pair{&m_kUnaffectedCasters, true}, std::pair{&m_kUnaffectedReceivers, false}})
        for (auto* pkPos = pkMine->GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
            EnObject* pkNodeClone = nullptr;
            EnNode* pkNode = pkPos->m_pkElement;
            if (kProcess.m_kCloneMap.GetAt(pkNode, pkNodeClone) && pkNodeClone)
                pkNode = static_cast<EnNode*>(pkNodeClone);
            else if (kProcess.m_eCopyType == EnCloningProcess::COPY_EXACT)
                continue;
            if (bCasters)
                pkClone->AttachUnaffectedCasterNode(pkNode);
            else
                pkClone->AttachUnaffectedReceiverNode(pkNode);
        }
}
