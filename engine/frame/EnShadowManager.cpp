// EnShadowManager: start and stop, the technique and click-generator tables, the generator lists, the map pools
// with their budget and purge, and the frame's shadow clicks.
//
// Sections: node pools; life cycle; techniques; click generators; generators; switches; per frame; maps.
#include "engine/frame/EnShadowManager.h"

#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

//-----------------------------------------------------------------------------
// Node pools
//-----------------------------------------------------------------------------

namespace
{
template <class NodeType>
struct PoolState
{
    EnCriticalSection m_kLock;
    NodeType* m_pkFree = nullptr;
    std::vector<NodeType*> m_kBlocks;
    u32 m_uFree = 0;
};

template <class NodeType>
PoolState<NodeType>& Pool()
{
    static PoolState<NodeType> s_kPool;
    return s_kPool;
}
} // namespace

template <class MapType, u32 BLOCK>
typename EnShadowMapNodePool<MapType, BLOCK>::Node* EnShadowMapNodePool<MapType, BLOCK>::Take()
{
    PoolState<Node>& k = Pool<Node>();
    k.m_kLock.Lock();
    if (!k.m_pkFree) {
        // A block only when the free list is empty; every map in it is built empty now.
        // Aligned for the node: the plain engine allocation gives only 4-byte alignment.
        Node* pkBlock = static_cast<Node*>(EnMemAlignedMalloc(sizeof(Node) * BLOCK, alignof(Node)));
        for (u32 i = 0; i < BLOCK; ++i) {
            Node* pk = new (&pkBlock[i]) Node;
            pk->m_pkNext = k.m_pkFree;
            k.m_pkFree = pk;
        }
        k.m_kBlocks.push_back(pkBlock);
        k.m_uFree += BLOCK;
    }
    Node* pk = k.m_pkFree;
    k.m_pkFree = pk->m_pkNext;
    --k.m_uFree;
    k.m_kLock.Unlock();
    pk->m_pkNext = pk->m_pkPrev = nullptr;
    return pk;
}

template <class MapType, u32 BLOCK>
void EnShadowMapNodePool<MapType, BLOCK>::Give(Node* pkNode)
{
    if (!pkNode)
        return;
    PoolState<Node>& k = Pool<Node>();
    k.m_kLock.Lock();
    pkNode->m_pkPrev = nullptr;
    pkNode->m_pkNext = k.m_pkFree;
    k.m_pkFree = pkNode;
    ++k.m_uFree;
    k.m_kLock.Unlock();
}

template <class MapType, u32 BLOCK>
void EnShadowMapNodePool<MapType, BLOCK>::Teardown()
{
    PoolState<Node>& k = Pool<Node>();
    k.m_kLock.Lock();
    for (Node* pkBlock : k.m_kBlocks) {
        for (u32 i = 0; i < BLOCK; ++i)
            pkBlock[i].~Node();
        EnMemAlignedFree(pkBlock);
    }
    std::vector<Node*>().swap(k.m_kBlocks);
    k.m_pkFree = nullptr;
    k.m_uFree = 0;
    k.m_kLock.Unlock();
}

template <class MapType, u32 BLOCK>
u32 EnShadowMapNodePool<MapType, BLOCK>::GetBlockCount()
{
    PoolState<Node>& k = Pool<Node>();
    k.m_kLock.Lock();
    const u32 u = u32(k.m_kBlocks.size());
    k.m_kLock.Unlock();
    return u;
}

template <class MapType, u32 BLOCK>
u32 EnShadowMapNodePool<MapType, BLOCK>::GetFreeCount()
{
    PoolState<Node>& k = Pool<Node>();
    k.m_kLock.Lock();
    const u32 u = k.m_uFree;
    k.m_kLock.Unlock();
    return u;
}

template <class MapType, u32 BLOCK>
typename EnShadowMapNodePool<MapType, BLOCK>::Node* EnShadowMapNodePool<MapType, BLOCK>::FromMap(MapType* pkMap)
{
    // The node is found through the block that holds it: a node embedding a polymorphic map has no standard layout,
    // so the map's offset inside it is not a constant to subtract.
    if (!pkMap)
        return nullptr;
    PoolState<Node>& k = Pool<Node>();
    const std::uintptr_t uMap = reinterpret_cast<std::uintptr_t>(pkMap);
    Node* pkFound = nullptr;
    k.m_kLock.Lock();
    for (Node* pkBlock : k.m_kBlocks) {
        const std::uintptr_t uBlock = reinterpret_cast<std::uintptr_t>(pkBlock);
        if (uMap >= uBlock && uMap < uBlock + sizeof(Node) * BLOCK) {
            Node* pk = &pkBlock[(uMap - uBlock) / sizeof(Node)];
            if (&pk->m_kMap == pkMap)
                pkFound = pk;
            break;
        }
    }
    k.m_kLock.Unlock();
    return pkFound;
}

template class EnShadowMapNodePool<EnShadowMap, 256>;
template class EnShadowMapNodePool<EnShadowCubeMap, 640>;

//-----------------------------------------------------------------------------
// Life cycle
//-----------------------------------------------------------------------------

EnShadowManager* EnShadowManager::ms_pkManager = nullptr;

namespace
{
const char* const WRITE_MATERIAL_NAMES[3] = {"EnDirShadowWriteMat", "EnPointShadowWriteMat", "EnSpotShadowWriteMat"};
const f32 DEFAULT_BIASES[6] = {0.0f, 0.98f, 0.0f, 0.0001f, 0.96f, 0.0001f};

void SetDefaultBiases(EnShadowTechnique* pk)
{
    for (u32 i = 0; i < 3; ++i) {
        pk->SetDefaultDepthBias(i, true, DEFAULT_BIASES[i]);
        pk->SetDefaultDepthBias(i, false, DEFAULT_BIASES[3 + i]);
    }
}

void DropMaterial(EnMaterial*& pk)
{
    const EnRenderer::MaterialServices& k = EnRenderer::GetMaterialServices();
    if (pk && k.m_pfnMaterialBase)
        EnDropRef(k.m_pfnMaterialBase(pk));
    pk = nullptr;
}
} // namespace

bool EnShadowManager::Initialize()
{
    if (ms_pkManager)
        return false;
    ms_pkManager = new EnShadowManager;
    EnShadowTechnique* apk[3] = {new EnStandardShadowTechnique, new EnPCFShadowTechnique, new EnVSMShadowTechnique};
    for (EnShadowTechnique* pk : apk)
        SetDefaultBiases(pk);
    EnTexture::FormatPreferences kVSM;
    kVSM.m_ePixelLayout = EnTexture::LAYOUT_FLOAT_64;
    kVSM.m_eAlphaFmt = EnTexture::ALPHA_FORMAT_DEFAULT;
    kVSM.m_eMipMapped = EnTexture::MIPMAP_DEFAULT;
    apk[2]->SetShadowMapFormatPreferences(kVSM);
    const u16 auIDs[3] = {STANDARD_TECHNIQUE_ID, PCF_TECHNIQUE_ID, VSM_TECHNIQUE_ID};
    for (u16 i = 0; i < 3; ++i)
        ms_pkManager->RegisterShadowTechnique(apk[i], i, auIDs[i]);
    EnPointer<EnShadowClickGenerator> spDefault(new EnDefaultShadowClickGenerator);
    ms_pkManager->AddShadowClickGenerator(spDefault);
    ms_pkManager->SetActiveShadowClickGenerator(spDefault->GetName());
    EnStream::RegisterCreateFunction("EnShadowGenerator", &EnShadowGenerator::CreateObject);
    // The shadow-write materials: made by the material library's hook, else found by name; without them casters
    // draw with whatever shader they have.
    if (ms_pfnShadowWriteHook) {
        ms_pfnShadowWriteHook(*ms_pkManager);
    } else if (const auto pfnFind = EnRenderer::GetMaterialServices().m_pfnFindMaterial) {
        for (u32 i = 0; i < 3; ++i)
            ms_pkManager->SetShadowWriteMaterial(i, pfnFind(WRITE_MATERIAL_NAMES[i]));
    }
    return true;
}

void EnShadowManager::Shutdown()
{
    if (!ms_pkManager)
        return;
    EnStream::UnregisterCreateFunction("EnShadowGenerator");
    EnShadowManager* pk = ms_pkManager;
    delete pk;
    ms_pkManager = nullptr;
}

EnShadowManager::EnShadowManager()
{
    for (u32 i = 0; i < 3; ++i)
        m_aspSwap[i] = new EnMaterialSwapProcessor;
    m_spValidator = new EnShadowClickValidator;
    m_spVisitor = EnShadowVisitor::CreateDefault();
}

EnShadowManager::~EnShadowManager()
{
    // Generators ask for the manager while they let go of their maps.
    m_spVisitor = nullptr;
    for (auto* pkPos = m_kGenerators.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (EnShadowGenerator* pk = pkPos->m_pkElement)
            pk->ReleaseAllShadowMaps();
    m_kActive.RemoveAll();
    m_kGenerators.RemoveAll();
    DestroyAllShadowMaps();
    DestroyAllShadowCubeMaps();
    for (EnPointer<EnShadowTechnique>& sp : m_aspActive)
        sp = nullptr;
    for (EnPointer<EnShadowTechnique>& sp : m_aspKnown)
        sp = nullptr;
    EnShadowMapPool::Teardown();
    EnShadowCubeMapPool::Teardown();
    m_kClicks.RemoveAll();
    m_spValidator = nullptr;
    for (EnPointer<EnMaterialSwapProcessor>& sp : m_aspSwap)
        sp = nullptr;
    for (EnMaterial*& pk : m_apkWriteMaterials)
        DropMaterial(pk);
    m_spCulling = nullptr;
    m_spSceneCamera = nullptr;
    m_kClickGenerators.clear();
}

//-----------------------------------------------------------------------------
// Techniques
//-----------------------------------------------------------------------------

bool EnShadowManager::RegisterShadowTechnique(EnShadowTechnique* pkTechnique, u16 uSlot, u16 uID)
{
    EnPointer<EnShadowTechnique> spTechnique(pkTechnique);
    if (!pkTechnique || uSlot >= MAX_ACTIVE_TECHNIQUES || uID >= MAX_KNOWN_TECHNIQUES)
        return false;
    // The engine's debug output is silent in this build; the texts stay for a build that shows them.
    char acText[260];
    if (EnShadowTechnique* pkUsed = m_aspActive[uSlot]) {
        std::snprintf(acText, sizeof acText,
                      "Error: The ShadowTechnique [%s] attempted to register itself to an already used active "
                      "ShadowTechnique slot.\n The slot [%d] is use by the ShadowTechnique [%s]\n",
                      pkTechnique->GetName().GetString(), int(uSlot), pkUsed->GetName().GetString());
        return false;
    }
    if (EnShadowTechnique* pkUsed = m_aspKnown[uID]) {
        std::snprintf(acText, sizeof acText,
                      "Error: The ShadowTechnique [%s] attempted to register itself to an already used known "
                      "ShadowTechnique ID.\n The ID [%d] is use by the ShadowTechnique [%s]\n",
                      pkTechnique->GetName().GetString(), int(uID), pkUsed->GetName().GetString());
        return false;
    }
    m_aspActive[uSlot] = pkTechnique;
    m_aspKnown[uID] = pkTechnique;
    pkTechnique->SetActiveTechniqueSlot(uSlot);
    pkTechnique->SetTechniqueID(uID);
    return true;
}

EnShadowTechnique* EnShadowManager::GetActiveShadowTechnique(u32 uSlot) const
{
    return uSlot < MAX_ACTIVE_TECHNIQUES ? m_aspActive[uSlot].Get() : nullptr;
}

EnShadowTechnique* EnShadowManager::GetActiveShadowTechnique(const EnFixedString& kName) const
{
    for (const EnPointer<EnShadowTechnique>& sp : m_aspActive)
        if (sp && sp->GetName() == kName)
            return sp;
    return nullptr;
}

EnShadowTechnique* EnShadowManager::GetKnownShadowTechnique(u16 uTechniqueID) const
{
    return uTechniqueID < MAX_KNOWN_TECHNIQUES ? m_aspKnown[uTechniqueID].Get() : nullptr;
}

EnShadowTechnique* EnShadowManager::GetKnownShadowTechnique(const EnFixedString& kName) const
{
    for (const EnPointer<EnShadowTechnique>& sp : m_aspKnown)
        if (sp && sp->GetName() == kName)
            return sp;
    return nullptr;
}

bool EnShadowManager::SetActiveShadowTechnique(u32 uSlot, EnShadowTechnique* pkTechnique)
{
    if (uSlot >= MAX_ACTIVE_TECHNIQUES)
        return false;
    m_aspActive[uSlot] = pkTechnique;
    if (pkTechnique)
        pkTechnique->SetActiveTechniqueSlot(u16(uSlot));
    return true;
}

EnMaterialSwapProcessor* EnShadowManager::GetMaterialSwapProcessor(u32 uLightIndex) const
{
    return uLightIndex < 3 ? m_aspSwap[uLightIndex].Get() : nullptr;
}

EnMaterial* EnShadowManager::GetShadowWriteMaterial(u32 uLightIndex) const
{
    return uLightIndex < 3 ? m_apkWriteMaterials[uLightIndex] : nullptr;
}

void EnShadowManager::SetShadowWriteMaterial(u32 uLightIndex, EnMaterial* pkMaterial)
{
    const EnRenderer::MaterialServices& k = EnRenderer::GetMaterialServices();
    if (uLightIndex >= 3 || !k.m_pfnMaterialBase || pkMaterial == m_apkWriteMaterials[uLightIndex])
        return;
    if (pkMaterial)
        EnAddRef(k.m_pfnMaterialBase(pkMaterial));
    DropMaterial(m_apkWriteMaterials[uLightIndex]);
    m_apkWriteMaterials[uLightIndex] = pkMaterial;
    m_aspSwap[uLightIndex]->SetMaterial(pkMaterial);
}

//-----------------------------------------------------------------------------
// Click generators
//-----------------------------------------------------------------------------

bool EnShadowManager::AddShadowClickGenerator(EnShadowClickGenerator* pkGenerator)
{
    if (!pkGenerator)
        return false;
    for (const EnPointer<EnShadowClickGenerator>& sp : m_kClickGenerators)
        if (sp->GetName() == pkGenerator->GetName())
            return false;
    m_kClickGenerators.emplace_back(pkGenerator);
    return true;
}

bool EnShadowManager::SetActiveShadowClickGenerator(const EnFixedString& kName)
{
    for (size_t i = 0; i < m_kClickGenerators.size(); ++i)
        if (m_kClickGenerators[i]->GetName() == kName) {
            m_iActiveClickGenerator = i32(i);
            ReinitializeShadowGenerators();
            return true;
        }
    return false;
}

bool EnShadowManager::SetActiveShadowClickGenerator(EnShadowClickGenerator* pkGenerator)
{
    if (!pkGenerator)
        return false;
    AddShadowClickGenerator(pkGenerator);
    return SetActiveShadowClickGenerator(pkGenerator->GetName());
}

EnShadowClickGenerator* EnShadowManager::GetActiveShadowClickGenerator() const
{
    return m_iActiveClickGenerator >= 0 && size_t(m_iActiveClickGenerator) < m_kClickGenerators.size()
               ? m_kClickGenerators[size_t(m_iActiveClickGenerator)].Get()
               : nullptr;
}

void EnShadowManager::ReinitializeShadowGenerators()
{
    for (auto* pkPos = m_kGenerators.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (EnShadowGenerator* pk = pkPos->m_pkElement)
            if (pk->GetCallbacks().m_pfnReleaseAll)
                pk->GetCallbacks().m_pfnReleaseAll(pk);
    DestroyAllShadowMaps();
    for (auto* pkPos = m_kGenerators.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        PrepareGenerator(pkPos->m_pkElement);
}

void EnShadowManager::PrepareGenerator(EnShadowGenerator* pkGenerator)
{
    EnShadowClickGenerator* pkClicks = GetActiveShadowClickGenerator();
    EnDynamicEffect* pkLight = pkGenerator ? pkGenerator->GetAssignedLight() : nullptr;
    if (!pkClicks || !pkLight)
        return;
    switch (EnShadowGenerator::GetLightIndex(pkLight->GetEffectType())) {
    case EnShadowTechnique::LIGHT_POINT:
        pkClicks->PreparePointShadowGenerator(pkGenerator);
        break;
    case EnShadowTechnique::LIGHT_DIRECTIONAL:
        pkClicks->PrepareDirectionalShadowGenerator(pkGenerator);
        break;
    case EnShadowTechnique::LIGHT_SPOT:
        pkClicks->PrepareSpotShadowGenerator(pkGenerator);
        break;
    default:
        break;
    }
}

//-----------------------------------------------------------------------------
// Generators
//-----------------------------------------------------------------------------

bool EnShadowManager::AddShadowGenerator(EnShadowGenerator* pkGenerator)
{
    if (!pkGenerator)
        return false;
    EnDynamicEffect* pkLight = pkGenerator->GetAssignedLight();
    if (pkLight)
        pkLight->SetShadowGenerator(pkGenerator);
    m_kGenerators.AddTail(pkGenerator);
    if (pkGenerator->GetActive()) {
        if (m_kActive.GetCount() < m_uMaxActive && pkLight && pkLight->GetSwitch())
            m_kActive.AddTail(pkGenerator);
        else
            pkGenerator->SetActive(false, false, false);
    }
    PrepareGenerator(pkGenerator);
    return true;
}

bool EnShadowManager::RemoveShadowGenerator(EnShadowGenerator* pkGenerator)
{
    if (!pkGenerator)
        return true;
    EnPointer<EnShadowGenerator> spKeep(pkGenerator);
    pkGenerator->ReleaseAllShadowMaps();
    if (pkGenerator->GetActive())
        m_kActive.Remove(pkGenerator);
    m_kGenerators.Remove(pkGenerator);
    return true;
}

bool EnShadowManager::SetShadowGeneratorActive(EnShadowGenerator* pkGenerator, bool bActive)
{
    if (!bActive) {
        m_kActive.Remove(pkGenerator);
        return true;
    }
    for (auto* pkPos = m_kActive.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement == pkGenerator)
            return true;
    if (m_kActive.GetCount() >= m_uMaxActive)
        return false;
    m_kActive.AddTail(pkGenerator);
    return true;
}

void EnShadowManager::ReorganizeActiveShadowGenerators()
{
    if (EnShadowClickGenerator* pk = GetActiveShadowClickGenerator())
        pk->ReorganizeActiveShadowGenerators(m_kActive, m_kGenerators);
}

//-----------------------------------------------------------------------------
// Switches
//-----------------------------------------------------------------------------

void EnShadowManager::SetShadowsEnabled(bool bEnabled, bool bKeepShadowMaps)
{
    if ((m_bShadowsEnabled != 0) == bEnabled || (bEnabled && !m_bRendererSupport))
        return;
    m_bShadowsEnabled = bEnabled ? 1 : 0;
    for (auto* pkPos = m_kGenerators.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (EnShadowGenerator* pk = pkPos->m_pkElement) {
            pk->SetActive(bEnabled, true, bKeepShadowMaps);
            pk->MarkReceiversForMaterialUpdate();
        }
}

bool EnShadowManager::SetRendererShadowSupport(u16 uVSMajor, u16, u16, u16, u16 uPSMajor, u16)
{
    if (uVSMajor > 1 && uPSMajor > 1) {
        m_bRendererSupport = 1;
        return true;
    }
    m_bRendererSupport = 0;
    SetShadowsEnabled(false, false);
    return false;
}

void EnShadowManager::MarkActiveShadowMapsDirty()
{
    for (auto* pkPos = m_kActive.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement && pkPos->m_pkElement->GetActive())
            pkPos->m_pkElement->MarkShadowMapsDirty();
}

void EnShadowManager::SetSceneCamera(EnCamera* pkCamera)
{
    m_spSceneCamera = pkCamera;
    m_spValidator->SetCamera(pkCamera);
}

void EnShadowManager::SetCullingProcess(EnCullingProcess* pkProcess)
{
    m_spCulling = pkProcess;
    m_spValidator->SetCullingProcess(pkProcess);
    for (MapNode* pk = m_pkMapHead; pk; pk = pk->m_pkNext)
        if (EnShadowRenderClick* pkClick = pk->m_kMap.GetRenderClick())
            if (En3DRenderView* pkView = pkClick->GetShadowView())
                pkView->SetCullingProcess(pkProcess);
    for (CubeNode* pk = m_pkCubeHead; pk; pk = pk->m_pkNext)
        for (u32 f = 0; f < EnShadowCubeMap::FACE_COUNT; ++f)
            if (EnShadowRenderClick* pkClick = pk->m_kMap.GetFaceClick(f))
                if (En3DRenderView* pkView = pkClick->GetShadowView())
                    pkView->SetCullingProcess(pkProcess);
}

//-----------------------------------------------------------------------------
// Per frame
//-----------------------------------------------------------------------------

EnShadowManager::ClickList& EnShadowManager::GetShadowRenderClicks()
{
    m_kClicks.RemoveAll();
    m_spValidator->BeginShadowFrame();
    if (m_bShadowsEnabled)
        if (EnShadowClickGenerator* pk = GetActiveShadowClickGenerator())
            pk->GenerateRenderClicks(m_kActive);
    return m_kClicks;
}

void EnShadowManager::AddRenderClick(EnRenderClick* pkClick)
{
    if (pkClick)
        m_kClicks.AddTail(pkClick);
}

//-----------------------------------------------------------------------------
// Maps
//-----------------------------------------------------------------------------

u32 EnShadowManager::ComputeTextureMemory(u32 uWidth, u32 uHeight, bool bCube,
                                          const EnTexture::FormatPreferences& kPrefs)
{
    u32 u = uWidth * uHeight * (bCube ? 6u : 1u);
    switch (kPrefs.m_ePixelLayout) {
    case EnTexture::LAYOUT_PALETTE_8:
    case EnTexture::LAYOUT_SINGLE_8:
        break;
    case EnTexture::LAYOUT_COLOR_16:
    case EnTexture::LAYOUT_SINGLE_16:
        u *= 2;
        break;
    case EnTexture::LAYOUT_PALETTE_4:
        u /= 2;
        break;
    case EnTexture::LAYOUT_DOUBLE_64:
    case EnTexture::LAYOUT_FLOAT_64:
        u *= 8;
        break;
    case EnTexture::LAYOUT_FLOAT_128:
        u *= 16;
        break;
    default:
        u *= 4;
        break;
    }
    if (kPrefs.m_eMipMapped != EnTexture::MIPMAP_NO)
        u = u * 4 / 3;
    return u;
}

namespace
{
u32 MemoryOf(EnShadowMap& kMap)
{
    EnRenderedTexture* pk = kMap.GetTexture();
    return pk ? EnShadowManager::ComputeTextureMemory(pk->GetWidth(), pk->GetHeight(), kMap.IsCubeMap(),
                                                     pk->GetFormatPreferences())
              : 0;
}

template <class Node>
void Append(Node*& pkHead, Node*& pkTail, Node* pk)
{
    pk->m_pkPrev = pkTail;
    pk->m_pkNext = nullptr;
    (pkTail ? pkTail->m_pkNext : pkHead) = pk;
    pkTail = pk;
}

template <class Node>
void Detach(Node*& pkHead, Node*& pkTail, Node* pk)
{
    (pk->m_pkPrev ? pk->m_pkPrev->m_pkNext : pkHead) = pk->m_pkNext;
    (pk->m_pkNext ? pk->m_pkNext->m_pkPrev : pkTail) = pk->m_pkPrev;
    pk->m_pkPrev = pk->m_pkNext = nullptr;
}

bool SamePrefs(const EnTexture::FormatPreferences& a, const EnTexture::FormatPreferences& b)
{
    return a.m_ePixelLayout == b.m_ePixelLayout && a.m_eAlphaFmt == b.m_eAlphaFmt && a.m_eMipMapped == b.m_eMipMapped;
}
} // namespace

void EnShadowManager::Unlink(MapNode* pkNode)
{
    Detach(m_pkMapHead, m_pkMapTail, pkNode);
    --m_uMapCount;
    EnShadowMapPool::Give(pkNode);
}

void EnShadowManager::Unlink(CubeNode* pkNode)
{
    Detach(m_pkCubeHead, m_pkCubeTail, pkNode);
    --m_uCubeCount;
    EnShadowCubeMapPool::Give(pkNode);
}

EnShadowMap* EnShadowManager::CreateShadowMap(u32 uWidth, u32 uHeight, const EnTexture::FormatPreferences& kPrefs,
                                              const EnPixelFormat* pkDepthFormat,
                                              EnTexturingProperty::EClampMode eClamp,
                                              EnTexturingProperty::EFilterMode eFilter)
{
    uWidth = uWidth > MAX_MAP_SIZE - 1 ? MAX_MAP_SIZE : uWidth;
    uHeight = uHeight > MAX_MAP_SIZE - 1 ? MAX_MAP_SIZE : uHeight;
    const u32 uNeeded = ComputeTextureMemory(uWidth, uHeight, false, kPrefs);
    if (u64(m_uBudget) < u64(m_uMemoryInUse) + uNeeded) {
        if (m_pfnPurge)
            m_pfnPurge(uNeeded, m_kActive, m_kAvailable, m_kAvailableCubes, false);
        if (u64(m_uBudget) < u64(m_uMemoryInUse) + uNeeded)
            return nullptr;
    }
    MapNode* pkNode = EnShadowMapPool::Take();
    Append(m_pkMapHead, m_pkMapTail, pkNode);
    ++m_uMapCount;
    if (!pkNode->m_kMap.InitializeShadowMap(uWidth, uHeight, kPrefs, pkDepthFormat, eClamp, eFilter)) {
        Unlink(pkNode);
        return nullptr;
    }
    m_kAvailable.AddTail(&pkNode->m_kMap);
    m_uMemoryInUse += uNeeded;
    return &pkNode->m_kMap;
}

EnShadowCubeMap* EnShadowManager::CreateShadowCubeMap(u32 uSize, const EnTexture::FormatPreferences& kPrefs,
                                                      const EnPixelFormat* pkDepthFormat,
                                                      EnTexturingProperty::EClampMode eClamp,
                                                      EnTexturingProperty::EFilterMode eFilter)
{
    uSize = uSize > MAX_MAP_SIZE - 1 ? MAX_MAP_SIZE : uSize;
    const u32 uNeeded = ComputeTextureMemory(uSize, uSize, true, kPrefs);
    if (u64(m_uBudget) < u64(m_uMemoryInUse) + uNeeded) {
        if (m_pfnPurge)
            m_pfnPurge(uNeeded, m_kActive, m_kAvailable, m_kAvailableCubes, false);
        if (u64(m_uBudget) < u64(m_uMemoryInUse) + uNeeded)
            return nullptr;
    }
    CubeNode* pkNode = EnShadowCubeMapPool::Take();
    Append(m_pkCubeHead, m_pkCubeTail, pkNode);
    ++m_uCubeCount;
    if (!pkNode->m_kMap.InitializeShadowCubeMap(uSize, kPrefs, pkDepthFormat, eClamp, eFilter)) {
        Unlink(pkNode);
        return nullptr;
    }
    m_kAvailableCubes.AddTail(&pkNode->m_kMap);
    m_uMemoryInUse += uNeeded;
    return &pkNode->m_kMap;
}

EnShadowManager::MapPosition* EnShadowManager::FindAvailableShadowMap(u32 uWidth, u32 uHeight,
                                                                      const EnTexture::FormatPreferences& kPrefs,
                                                                      EnShadowMap*& pkMap, bool bExactOnly)
{
    pkMap = nullptr;
    MapPosition* pkBest = nullptr;
    u64 uBest = ~u64(0);
    const u64 uWanted = u64(uWidth) * uHeight;
    for (MapPosition* pkPos = m_kAvailable.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
        EnRenderedTexture* pkTexture = pkPos->m_pkElement->GetTexture();
        if (!pkTexture || !SamePrefs(pkTexture->GetFormatPreferences(), kPrefs))
            continue;
        const u64 uHave = u64(pkTexture->GetWidth()) * pkTexture->GetHeight();
        const u64 uDiff = uHave > uWanted ? uHave - uWanted : uWanted - uHave;
        if (uDiff == 0) {
            pkMap = pkPos->m_pkElement;
            return pkPos;
        }
        if (!bExactOnly && uDiff < uBest) {
            uBest = uDiff;
            pkBest = pkPos;
        }
    }
    pkMap = pkBest ? pkBest->m_pkElement : nullptr;
    return pkBest;
}

EnShadowManager::CubeMapPosition* EnShadowManager::FindAvailableShadowCubeMap(
    u32 uSize, const EnTexture::FormatPreferences& kPrefs, EnShadowCubeMap*& pkMap, bool bExactOnly)
{
    pkMap = nullptr;
    CubeMapPosition* pkBest = nullptr;
    u32 uBest = ~0u;
    for (CubeMapPosition* pkPos = m_kAvailableCubes.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
        EnRenderedTexture* pkTexture = pkPos->m_pkElement->GetTexture();
        if (!pkTexture || !SamePrefs(pkTexture->GetFormatPreferences(), kPrefs))
            continue;
        const u32 uHave = pkTexture->GetWidth();
        const u32 uDiff = uHave > uSize ? uHave - uSize : uSize - uHave;
        if (uDiff == 0) {
            pkMap = pkPos->m_pkElement;
            return pkPos;
        }
        if (!bExactOnly && uDiff < uBest) {
            uBest = uDiff;
            pkBest = pkPos;
        }
    }
    pkMap = pkBest ? pkBest->m_pkElement : nullptr;
    return pkBest;
}

void EnShadowManager::EmptyViews(EnShadowRenderClick* pkClick)
{
    if (En3DRenderView* pkView = pkClick ? pkClick->GetShadowView() : nullptr)
        pkView->RemoveAllScenes();
}

void EnShadowManager::ReleaseShadowMap(EnShadowMap* pkMap)
{
    if (!pkMap)
        return;
    EmptyViews(pkMap->GetRenderClick());
    for (MapPosition* pkPos = m_kAvailable.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement == pkMap)
            return;
    m_kAvailable.AddTail(pkMap);
}

void EnShadowManager::ReleaseShadowCubeMap(EnShadowCubeMap* pkMap)
{
    if (!pkMap)
        return;
    for (u32 f = 0; f < EnShadowCubeMap::FACE_COUNT; ++f)
        EmptyViews(pkMap->GetFaceClick(f));
    for (CubeMapPosition* pkPos = m_kAvailableCubes.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement == pkMap)
            return;
    m_kAvailableCubes.AddTail(pkMap);
}

void EnShadowManager::TakeAvailableShadowMap(EnShadowMap* pkMap, void* pvPosition)
{
    if (pkMap->IsCubeMap()) {
        auto* pkPos = static_cast<CubeMapPosition*>(pvPosition);
        if (pkPos && pkPos->m_pkElement == pkMap)
            m_kAvailableCubes.RemovePos(pkPos);
        else
            m_kAvailableCubes.Remove(static_cast<EnShadowCubeMap*>(pkMap));
    } else {
        auto* pkPos = static_cast<MapPosition*>(pvPosition);
        if (pkPos && pkPos->m_pkElement == pkMap)
            m_kAvailable.RemovePos(pkPos);
        else
            m_kAvailable.Remove(pkMap);
    }
}

void EnShadowManager::DestroyShadowMap(EnShadowMap* pkMap)
{
    if (!pkMap)
        return;
    if (pkMap->IsCubeMap()) {
        DestroyShadowCubeMap(static_cast<EnShadowCubeMap*>(pkMap));
        return;
    }
    m_kAvailable.Remove(pkMap);
    const u32 uMemory = MemoryOf(*pkMap);
    m_uMemoryInUse = m_uMemoryInUse > uMemory ? m_uMemoryInUse - uMemory : 0;
    pkMap->ReleaseShadowMapResources();
    Unlink(EnShadowMapPool::FromMap(pkMap));
}

void EnShadowManager::DestroyShadowCubeMap(EnShadowCubeMap* pkMap)
{
    if (!pkMap)
        return;
    m_kAvailableCubes.Remove(pkMap);
    const u32 uMemory = MemoryOf(*pkMap);
    m_uMemoryInUse = m_uMemoryInUse > uMemory ? m_uMemoryInUse - uMemory : 0;
    pkMap->ReleaseShadowMapResources();
    Unlink(EnShadowCubeMapPool::FromMap(pkMap));
}

void EnShadowManager::DestroyAllShadowMaps()
{
    m_kAvailable.RemoveAll();
    while (m_pkMapHead)
        DestroyShadowMap(&m_pkMapHead->m_kMap);
}

void EnShadowManager::DestroyAllShadowCubeMaps()
{
    m_kAvailableCubes.RemoveAll();
    while (m_pkCubeHead)
        DestroyShadowCubeMap(&m_pkCubeHead->m_kMap);
}

void EnShadowManager::PurgeShadowMaps(u32 uNeeded, GeneratorList& kActive, MapList& kAvailable, CubeMapList& kCubes,
                                      bool bMayDeactivate)
{
    EnShadowManager* pkManager = ms_pkManager;
    if (!pkManager)
        return;
    const u32 uAtEntry = pkManager->m_uMemoryInUse;
    auto Satisfied = [&]() {
        const u32 uFreed = uAtEntry - pkManager->m_uMemoryInUse;
        return pkManager->m_uBudget >= pkManager->m_uMemoryInUse && uFreed >= uNeeded;
    };
    auto FreeAvailable = [&](bool bStopWhenSatisfied) {
        while (!kCubes.IsEmpty()) {
            pkManager->DestroyShadowCubeMap(kCubes.GetHeadPos()->m_pkElement);
            if (bStopWhenSatisfied && Satisfied())
                return true;
        }
        while (!kAvailable.IsEmpty()) {
            pkManager->DestroyShadowMap(kAvailable.GetHeadPos()->m_pkElement);
            if (bStopWhenSatisfied && Satisfied())
                return true;
        }
        return false;
    };
    if (FreeAvailable(true) || !bMayDeactivate)
        return;
    while (!kActive.IsEmpty()) {
        EnShadowGenerator* pk = kActive.GetHeadPos()->m_pkElement;
        if (!pk->SetActive(false, false, false))
            kActive.RemovePos(kActive.GetHeadPos());
        FreeAvailable(false);
        if (Satisfied())
            return;
    }
}

EnDepthStencilBuffer* EnShadowManager::FindDepthStencilBuffer(En2DBuffer* pkBuffer, const EnPixelFormat* pkDepthFormat)
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    if (!pkBuffer || !pkRenderer)
        return nullptr;
    auto Compatible = [&](EnShadowRenderClick* pkClick) -> EnDepthStencilBuffer* {
        EnRenderTargetGroup* pkGroup = pkClick ? pkClick->GetRenderTargetGroup() : nullptr;
        EnDepthStencilBuffer* pkDepth = pkGroup ? pkGroup->GetDepthStencilBuffer() : nullptr;
        if (!pkDepth || !pkRenderer->IsDepthBufferCompatible(pkBuffer, pkDepth))
            return nullptr;
        const EnPixelFormat* pkFormat = pkGroup->GetDepthStencilPixelFormat();
        return !pkDepthFormat || pkFormat == pkDepthFormat ? pkDepth : nullptr;
    };
    for (MapNode* pk = m_pkMapHead; pk; pk = pk->m_pkNext)
        if (EnDepthStencilBuffer* pkDepth = Compatible(pk->m_kMap.GetRenderClick()))
            return pkDepth;
    for (CubeNode* pk = m_pkCubeHead; pk; pk = pk->m_pkNext)
        for (u32 f = 0; f < EnShadowCubeMap::FACE_COUNT; ++f)
            if (EnDepthStencilBuffer* pkDepth = Compatible(pk->m_kMap.GetFaceClick(f)))
                return pkDepth;
    if (!pkDepthFormat)
        return pkRenderer->CreateCompatibleDepthStencilBuffer(pkBuffer);
    const En2DBuffer::RendererData* pkData = pkBuffer->GetRendererData();
    return EnDepthStencilBuffer::Create(pkBuffer->GetWidth(), pkBuffer->GetHeight(), pkRenderer, pkDepthFormat,
                                        pkData ? pkData->GetMultiSample() : En2DBuffer::MULTISAMPLE_NONE);
}
