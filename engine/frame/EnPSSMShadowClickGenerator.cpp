// EnPSSMShadowClickGenerator: configurations per generator, the split distances and atlas layout, the slice
// cameras with fitting and stabilising, and the shader values of the splits.
#include "engine/frame/EnPSSMShadowClickGenerator.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/mesh/EnMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const EnShadowGenerator* EnPSSMShadowClickGenerator::ms_pkDesignated = nullptr;

namespace
{
EnPSSMShadowClickGenerator* ActivePSSM()
{
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    EnShadowClickGenerator* pk = pkManager ? pkManager->GetActiveShadowClickGenerator() : nullptr;
    return pk && pk->GetRTTI()->IsKindOf(&EnPSSMShadowClickGenerator::ms_RTTI)
               ? static_cast<EnPSSMShadowClickGenerator*>(pk)
               : nullptr;
}

bool PSSMShaderConstantCallback(void* pvOut, u32 uSize, EnShadowGenerator* pkGenerator, u32 uConstantId,
                                const EnPropertyState* pkState)
{
    if (EnPSSMShadowClickGenerator* pk = ActivePSSM())
        return pk->GetPSSMShaderConstant(pvOut, uSize, pkGenerator, uConstantId, pkState);
    return EnShadowGenerator::DefaultGetShaderConstant(pvOut, uSize, pkGenerator, uConstantId, pkState);
}

void* PSSMSlotMapCallback(EnShadowGenerator*, u32 uSlot, void*, u8)
{
    EnPSSMShadowClickGenerator* pk = ActivePSSM();
    return pk ? pk->GetShadowMapForSlot(uSlot) : nullptr;
}

EnPoint3 LightDirection(const EnDynamicEffect* pkLight)
{
    if (pkLight->GetRTTI()->IsKindOf(&EnDirectionalLight::ms_RTTI))
        return static_cast<const EnDirectionalLight*>(pkLight)->GetWorldDirection();
    return pkLight->GetWorldRotate().GetColumn(0);
}

// A slice's orthographic light camera: square, from 0.1 to the far distance, in the light's rotation.
void ApplySlice(EnCamera* pkCamera, const EnDynamicEffect* pkLight, f32 fExtent, f32 fFar, const EnPoint3& kPosition,
                const EnRect& kPort)
{
    pkCamera->SetViewFrustum(EnFrustum(-fExtent, fExtent, fExtent, -fExtent, 0.1f, fFar, true));
    pkCamera->SetTranslate(kPosition);
    pkCamera->SetRotate(pkLight->GetWorldRotate());
    pkCamera->SetScale(std::fabs(pkLight->GetWorldScale()));
    pkCamera->SetViewPort(kPort);
    pkCamera->UpdateWorldData();
}

bool CopyBounded(void* pvOut, u32 uSize, const void* pvData, size_t uBytes)
{
    if (!pvOut || !pvData)
        return false;
    std::memcpy(pvOut, pvData, uSize < uBytes ? uSize : uBytes);
    return true;
}

EnBound MergedBound(const std::vector<EnAVObject*>& k)
{
    EnBound kSphere;
    for (size_t i = 0; i < k.size(); ++i)
        if (i == 0)
            kSphere = k[i]->GetWorldBound();
        else
            kSphere.Merge(k[i]->GetWorldBound());
    return kSphere;
}
} // namespace

EnPSSMShadowClickGenerator::EnPSSMShadowClickGenerator(EnPSSMConfiguration* pkDefault, const char* pcName)
    : EnDefaultShadowClickGenerator(EnFixedString(pcName ? pcName : ms_RTTI.GetName())),
      m_spDefault(pkDefault ? pkDefault : new EnPSSMConfiguration)
{
}

EnPSSMShadowClickGenerator::~EnPSSMShadowClickGenerator()
{
    delete m_pkNoiseMap;
    for (auto& k : m_kConfigurations)
        if (k.second)
            k.second->SetFlag(EnPSSMConfiguration::FLAG_IN_USE, false);
}

bool EnPSSMShadowClickGenerator::IsPSSMGenerator(const EnShadowGenerator* pkGenerator, const EnDynamicEffect* pkLight)
{
    return pkGenerator && pkGenerator == ms_pkDesignated && pkLight && pkLight->GetEffectType() == 6;
}

EnPSSMConfiguration* EnPSSMShadowClickGenerator::GetConfiguration(const EnShadowGenerator* pkGenerator, bool bCreate)
{
    auto it = m_kConfigurations.find(pkGenerator);
    if (it != m_kConfigurations.end())
        return it->second;
    if (!bCreate || !pkGenerator)
        return nullptr;
    EnPointer<EnPSSMConfiguration> sp(CreateDefaultConfiguration());
    SetConfiguration(const_cast<EnShadowGenerator*>(pkGenerator), sp);
    return GetConfiguration(pkGenerator, false);
}

void EnPSSMShadowClickGenerator::SetConfiguration(EnShadowGenerator* pkGenerator, EnPSSMConfiguration* pkConfiguration)
{
    if (pkConfiguration && pkConfiguration->GetFlag(EnPSSMConfiguration::FLAG_IN_USE))
        return;
    auto it = m_kConfigurations.find(pkGenerator);
    if (it != m_kConfigurations.end()) {
        if (it->second)
            it->second->SetFlag(EnPSSMConfiguration::FLAG_IN_USE, false);
        if (!pkConfiguration) {
            m_kConfigurations.erase(it);
            return;
        }
        it->second = pkConfiguration;
    } else if (pkConfiguration) {
        m_kConfigurations.emplace(pkGenerator, EnPointer<EnPSSMConfiguration>(pkConfiguration));
    }
    if (pkConfiguration)
        pkConfiguration->SetFlag(EnPSSMConfiguration::FLAG_IN_USE, true);
}

EnPSSMConfiguration* EnPSSMShadowClickGenerator::CreateDefaultConfiguration()
{
    return new EnPSSMConfiguration(*m_spDefault);
}

bool EnPSSMShadowClickGenerator::PrepareDirectionalShadowGenerator(EnShadowGenerator* pkGenerator)
{
    InstallDefaultCallbacks(pkGenerator);
    if (pkGenerator) {
        pkGenerator->GetCallbacks().m_pfnGetShaderConstant = &PSSMShaderConstantCallback;
        pkGenerator->GetCallbacks().m_pfnGetSlotMap = &PSSMSlotMapCallback;
    }
    return true;
}

EnTexturingProperty::Map* EnPSSMShadowClickGenerator::GetShadowMapForSlot(u32 uSlot)
{
    return uSlot == NOISE_TEXTURE_SLOT ? m_pkNoiseMap : nullptr;
}

bool EnPSSMShadowClickGenerator::GetPSSMShaderConstant(void* pvOut, u32 uSize, EnShadowGenerator* pkGenerator,
                                                       u32 uConstantId, const EnPropertyState* pkState)
{
    EnPSSMConfiguration* pk = GetConfiguration(pkGenerator, true);
    if (!pk)
        return EnShadowGenerator::DefaultGetShaderConstant(pvOut, uSize, pkGenerator, uConstantId, pkState);
    const u32 n = pk->GetSliceCount();
    switch (uConstantId) {
    case CONSTANT_SPLIT_DISTANCES:
        return CopyBounded(pvOut, uSize, pk->GetShaderSplitDistances().data(),
                           pk->GetShaderSplitDistances().size() * sizeof(f32));
    case CONSTANT_SPLIT_MATRICES:
        return CopyBounded(pvOut, uSize, pk->GetSplitMatrices().data(), size_t(n) * 64);
    case CONSTANT_TRANSITION_MATRIX:
        return !pk->GetTransitionMatrix().empty() &&
               CopyBounded(pvOut, uSize, pk->GetTransitionMatrix().data(), 64);
    case CONSTANT_TRANSITION_SIZE_CONSTANT:
    case CONSTANT_TRANSITION_SIZE_MULTIPLIER: {
        const f32 af[4] = {uConstantId == CONSTANT_TRANSITION_SIZE_CONSTANT ? pk->GetTransitionSizeConstant()
                                                                           : pk->GetTransitionSizeMultiplier(),
                           0.0f, 0.0f, 0.0f};
        return CopyBounded(pvOut, uSize, af, sizeof af);
    }
    case CONSTANT_ATLAS_VIEWPORTS:
        return CopyBounded(pvOut, uSize, pk->GetShaderAtlasViewports().data(), size_t(n) * 16);
    default:
        return EnShadowGenerator::DefaultGetShaderConstant(pvOut, uSize, pkGenerator, uConstantId, pkState);
    }
}

void EnPSSMShadowClickGenerator::ComputeSplitDistances(EnShadowGenerator* pkGenerator, f32 fNear, f32 fFar)
{
    EnPSSMConfiguration* pk = GetConfiguration(pkGenerator, true);
    if (!pk)
        return;
    const u32 n = pk->GetSliceCount();
    std::vector<f32>& d = pk->GetSplitDistances();
    if (d.size() < size_t(n) + 1)
        return;
    d[0] = fNear;
    d[n] = fFar;
    const f32 fLambda = pk->GetLambda();
    for (u32 i = 1; i < n; ++i) {
        const f32 p = f32(i) / f32(n);
        const f32 l = fNear * std::pow(fFar / fNear, p);
        const f32 u = fNear + p * (fFar - fNear);
        d[i] = u + fLambda * (l - u);
    }
}

void EnPSSMShadowClickGenerator::ComputeAtlasViewports(EnShadowGenerator* pkGenerator, u32 uWidth, u32 uHeight,
                                                       u32 uBorder)
{
    EnPSSMConfiguration* pk = GetConfiguration(pkGenerator, true);
    if (!pk || pk->GetSliceCount() == 0 || uWidth == 0 || uHeight == 0)
        return;
    const u32 n = pk->GetSliceCount();
    const f32 fRoot = std::sqrt(f32(n));
    const u32 m = std::min(u32(std::ceil(fRoot)), u32(std::floor(fRoot + 0.5f)));
    const f32 fBorderX = f32(uBorder) / f32(uWidth), fBorderY = f32(uBorder) / f32(uHeight);
    std::vector<EnRectF>& kViewports = pk->GetSliceViewports();
    u32 uRemaining = n;
    i32 iIndex = i32(n) - 1;
    for (u32 k = 0; k < m && uRemaining > 0; ++k) {
        const u32 c = (uRemaining + (m - k) - 1) / (m - k);
        const bool bLastRow = k + 1 == m;
        for (u32 j = 0; j < c && iIndex >= 0; ++j, --iIndex) {
            EnRectF& r = kViewports[size_t(iIndex)];
            r.m_fLeft = f32(j) / f32(c);
            r.m_fRight = r.m_fLeft + 1.0f / f32(c) - (j + 1 == c ? 0.0f : fBorderX);
            r.m_fBottom = f32(k) / f32(m);
            r.m_fTop = r.m_fBottom + 1.0f / f32(m) - (bLastRow ? 0.0f : fBorderY);
        }
        uRemaining -= c;
    }
}

void EnPSSMShadowClickGenerator::ComputeShaderConstants(EnPSSMConfiguration* pk, EnShadowRenderClick* pkClick)
{
    const u32 n = pk->GetSliceCount();
    std::vector<f32>& kAtlas = pk->GetShaderAtlasViewports();
    std::vector<f32>& kMatrices = pk->GetSplitMatrices();
    auto* pkPos = pkClick ? pkClick->GetViews().GetHeadPos() : nullptr;
    for (u32 i = 0; i < n; ++i) {
        const EnRectF& v = pk->GetSliceViewports()[i];
        const f32 w = std::fabs(v.m_fRight - v.m_fLeft), h = std::fabs(v.m_fTop - v.m_fBottom);
        f32* a = &kAtlas[size_t(i) * 4];
        if (pk->GetFlag(EnPSSMConfiguration::FLAG_ATLAS_TRANSFORM)) {
            a[0] = w > 0.0f ? 1.0f / w : 0.0f;
            a[1] = h > 0.0f ? 1.0f / h : 0.0f;
            a[2] = -v.m_fLeft;
            a[3] = -(1.0f - v.m_fTop);
        } else {
            a[0] = 1.0f;
            a[1] = 1.0f;
            a[2] = 0.0f;
            a[3] = 0.0f;
        }
        EnRenderView* pkView = pkPos ? pkPos->m_pkElement : nullptr;
        if (pkPos)
            pkPos = pkPos->m_pkNext;
        const EnCamera* pkCamera = pkView && pkView->GetRTTI()->IsKindOf(&EnClassRecords::En3DRenderView)
                                       ? static_cast<En3DRenderView*>(pkView)->GetCamera()
                                       : nullptr;
        f32* m = &kMatrices[size_t(i) * 16];
        if (!pkCamera)
            continue;
        std::memcpy(m, pkCamera->GetWorldToCameraMatrix(), 64);
        for (u32 c = 0; c < 4; ++c) {
            m[c] *= w;
            m[4 + c] *= h;
        }
        m[3] += v.m_fLeft + v.m_fRight - 1.0f;
        m[7] += v.m_fTop + v.m_fBottom - 1.0f;
    }
    std::vector<f32>& kShader = pk->GetShaderSplitDistances();
    for (size_t i = 0; i < kShader.size(); ++i)
        kShader[i] = i + 1 < n ? pk->GetSplitDistances()[i + 1] : 3.4028235e+38f;
    if (pk->GetFlag(EnPSSMConfiguration::FLAG_TRANSITIONS) && !pk->GetTransitionMatrix().empty()) {
        const f32* t = pk->GetTransitionCamera()->GetWorldToCameraMatrix();
        f32* o = pk->GetTransitionMatrix().data();
        for (u32 r = 0; r < 4; ++r)
            for (u32 c = 0; c < 2; ++c)
                o[r * 4 + c] = t[r * 4 + c] * pk->GetTransitionNoiseScale();
    }
}

bool EnPSSMShadowClickGenerator::HandleDirectionalLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight,
                                                        bool bRegenerate, bool bAdd)
{
    EnPSSMConfiguration* pk = GetConfiguration(pkGenerator, true);
    if (pk && IsPSSMGenerator(pkGenerator, pkLight) && pk->GetSliceCount() > 1)
        return HandlePSSMDirectionalLight(pkGenerator, pkLight, bRegenerate, bAdd, pk);
    if (pk && pk->GetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED)) {
        EnShadowMap* pkMap = ObtainShadowMap(pkGenerator, nullptr, 0);
        EnShadowRenderClick* pkClick = pkMap ? pkMap->GetRenderClick() : nullptr;
        En3DRenderView* pkView = pkClick ? pkClick->GetShadowView() : nullptr;
        if (!pkView)
            return false;
        EnRect kFull;
        kFull.m_fLeft = 0.0f;
        kFull.m_fRight = 1.0f;
        kFull.m_fTop = 1.0f;
        kFull.m_fBottom = 0.0f;
        pkView->GetCamera()->SetViewPort(kFull);
        while (pkClick->GetViews().GetCount() > 1)
            pkClick->GetViews().RemovePos(pkClick->GetViews().GetTailPos());
        pk->SetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED, false);
    }
    return EnDefaultShadowClickGenerator::HandleDirectionalLight(pkGenerator, pkLight, bRegenerate, bAdd);
}

void EnPSSMShadowClickGenerator::GatherEntries(EnShadowVisitor* pkVisitor, EnShadowGenerator* pkGenerator,
                                               bool bCasters, std::vector<EnAVObject*>& kOut)
{
    const bool bSubtrees = bCasters ? pkVisitor->GatherCasterSubtrees(pkGenerator, m_kGathered)
                                    : pkVisitor->GatherReceiverSubtrees(pkGenerator, m_kGathered);
    if (!bSubtrees) {
        if (bCasters)
            pkVisitor->GatherCasters(pkGenerator, m_kGathered);
        else
            pkVisitor->GatherReceivers(pkGenerator, m_kGathered);
    }
    for (auto* pkPos = m_kGathered.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        kOut.push_back(pkPos->m_pkElement);
    m_kGathered.RemoveAll();
}

void EnPSSMShadowClickGenerator::Cull(EnCullingProcess* pkCulling, EnCamera* pkCamera,
                                      const std::vector<EnAVObject*>& kEntries, std::vector<EnAVObject*>& kOut)
{
    for (EnAVObject* pkEntry : kEntries) {
        m_kVisible.RemoveAll();
        pkCulling->Process(pkCamera, pkEntry, &m_kVisible);
        for (u32 v = 0; v < m_kVisible.GetSize(); ++v)
            if (EnAVObject* pkSeen = m_kVisible.GetAt(v))
                kOut.push_back(pkSeen);
    }
}

void EnPSSMShadowClickGenerator::SeenSet::Clear()
{
    m_kObjects.clear();
    m_kX.clear();
    m_kY.clear();
    m_kZ.clear();
    m_kRadius.clear();
    m_kChainOf.clear();
    m_kChainNodes.clear();
    m_kChainStart.assign(1, 0);
}

bool EnPSSMShadowClickGenerator::CullForAllSlices(EnCullingProcess* pkCulling, const EnCamera* pkFirst,
                                                  const std::vector<EnAVObject*>& kEntries, SeenSet& kSeen)
{
    kSeen.Clear();
    if (m_kSlicePlanes.empty() || !pkFirst)
        return false;
    if (!m_spSlicesCamera)
        m_spSlicesCamera = new EnCamera;
    // The planes of every slice share their normals; the box's plane of each side is the loosest of the slices'
    // with a margin, so that rounding never puts a slice's object outside it.
    using P = EnFrustumPlanes;
    f32 afLoosest[P::PLANE_COUNT];
    f32 fSize = 1.0f;
    for (u32 k = 0; k < P::PLANE_COUNT; ++k) {
        afLoosest[k] = m_kSlicePlanes[0].GetPlane(k).m_fConstant;
        for (const EnFrustumPlanes& kSlice : m_kSlicePlanes)
            afLoosest[k] = std::fmin(afLoosest[k], kSlice.GetPlane(k).m_fConstant);
        fSize = std::fmax(fSize, std::fabs(afLoosest[k]));
    }
    const f32 fMargin = fSize * 1e-4f;
    // The camera sits on the line through the world origin along the slices' direction, one unit before the nearest
    // near plane: each side's offset is then its plane's constant.
    const EnMatrix3& R = pkFirst->GetWorldRotate();
    const f32 fBehind = afLoosest[P::NEAR_PLANE] - fMargin - 1.0f;
    const f32 fNear = 1.0f, fFar = -afLoosest[P::FAR_PLANE] + fMargin - fBehind;
    const f32 fLeft = afLoosest[P::LEFT_PLANE] - fMargin, fRight = -afLoosest[P::RIGHT_PLANE] + fMargin;
    const f32 fTop = -afLoosest[P::TOP_PLANE] + fMargin, fBottom = afLoosest[P::BOTTOM_PLANE] - fMargin;
    EnCamera* pkCamera = m_spSlicesCamera;
    // The box is taken as it is: no near plane is moved.
    pkCamera->SetMinNearPlaneDistance(0.0f);
    pkCamera->SetMaxFarNearRatio(3.4028235e+38f);
    pkCamera->SetViewFrustum(EnFrustum(fLeft, fRight, fTop, fBottom, fNear, fFar, true));
    pkCamera->SetTranslate(R.GetColumn(0) * fBehind);
    pkCamera->SetRotate(R);
    pkCamera->SetScale(pkFirst->GetWorldScale());
    pkCamera->UpdateWorldData();
    // Only a box whose planes hold each slice's is used; else every slice culls for itself.
    EnFrustumPlanes kBox;
    kBox.Set(pkCamera->GetViewFrustum(), pkCamera->GetWorldTransform());
    for (const EnFrustumPlanes& kSlice : m_kSlicePlanes)
        for (u32 k = 0; k < P::PLANE_COUNT; ++k)
            if (!(kBox.GetPlane(k).m_kNormal == kSlice.GetPlane(k).m_kNormal) ||
                !(kBox.GetPlane(k).m_fConstant <= kSlice.GetPlane(k).m_fConstant))
                return false;
    for (EnAVObject* pkEntry : kEntries) {
        m_kVisible.RemoveAll();
        pkCulling->Process(pkCamera, pkEntry, &m_kVisible);
        // Room for every object seen, cut to those kept at the end.
        size_t uAt = kSeen.m_kObjects.size();
        const size_t uRoom = uAt + m_kVisible.GetSize();
        kSeen.m_kObjects.resize(uRoom);
        kSeen.m_kX.resize(uRoom);
        kSeen.m_kY.resize(uRoom);
        kSeen.m_kZ.resize(uRoom);
        kSeen.m_kRadius.resize(uRoom);
        kSeen.m_kChainOf.resize(uRoom);
        const EnAVObject* pkPreviousParent = nullptr;
        for (u32 v = 0; v < m_kVisible.GetSize(); ++v) {
            EnAVObject* pkObject = m_kVisible.GetAt(v);
            if (!pkObject)
                continue;
            // A sibling of the object before has its chain.
            const bool bSibling =
                pkObject != pkEntry && pkPreviousParent && pkObject->GetParent() == pkPreviousParent;
            if (!bSibling) {
                pkPreviousParent = pkObject != pkEntry ? pkObject->GetParent() : nullptr;
                // The ancestors from the object's parent up to its entry (the entry itself included).
                m_kChain.clear();
                if (pkObject != pkEntry) {
                    EnAVObject* pk = pkObject->GetParent();
                    for (; pk && pk != pkEntry; pk = pk->GetParent())
                        m_kChain.push_back(pk);
                    if (pk)
                        m_kChain.push_back(pk);
                }
                // The same chain as the object before shares its record.
                const u32 uChains = u32(kSeen.m_kChainStart.size() - 1);
                bool bSame = uChains > 0;
                if (bSame) {
                    const u32 uFrom = kSeen.m_kChainStart[uChains - 1], uTo = kSeen.m_kChainStart[uChains];
                    bSame = uTo - uFrom == m_kChain.size() &&
                            std::equal(m_kChain.rbegin(), m_kChain.rend(), kSeen.m_kChainNodes.begin() + uFrom);
                }
                if (!bSame) {
                    kSeen.m_kChainNodes.insert(kSeen.m_kChainNodes.end(), m_kChain.rbegin(), m_kChain.rend());
                    kSeen.m_kChainStart.push_back(u32(kSeen.m_kChainNodes.size()));
                }
            }
            const EnBound& kBound = pkObject->GetWorldBound();
            kSeen.m_kObjects[uAt] = pkObject;
            kSeen.m_kX[uAt] = kBound.m_kCenter.m_fX;
            kSeen.m_kY[uAt] = kBound.m_kCenter.m_fY;
            kSeen.m_kZ[uAt] = kBound.m_kCenter.m_fZ;
            kSeen.m_kRadius[uAt] = kBound.m_fRadius;
            kSeen.m_kChainOf[uAt] = u32(kSeen.m_kChainStart.size() - 2);
            ++uAt;
        }
        kSeen.m_kObjects.resize(uAt);
        kSeen.m_kX.resize(uAt);
        kSeen.m_kY.resize(uAt);
        kSeen.m_kZ.resize(uAt);
        kSeen.m_kRadius.resize(uAt);
        kSeen.m_kChainOf.resize(uAt);
    }
    return true;
}

bool EnPSSMShadowClickGenerator::RecordSeenInputs(const EnAVObject* pkObject)
{
    const EnRTTI* pkRTTI = pkObject->GetRTTI();
    SeenInput k{pkObject, &typeid(*pkObject), pkObject->GetWorldBound(), 0, EnSwitchNode::NO_CHILD,
                pkObject->GetFlags(), SEEN_LEAF};
    if (pkRTTI->IsKindOf(&EnClassRecords::EnNode)) {
        // Only nodes whose culling walks their children as a plain, switch or level-of-detail node does (the
        // level of detail is off during the shadow culling); a switch's choice is kept.
        if (pkRTTI != &EnClassRecords::EnNode && pkRTTI != &EnClassRecords::EnSwitchNode &&
            pkRTTI != &EnClassRecords::EnLODNode)
            return false;
        const auto* pkNode = static_cast<const EnNode*>(pkObject);
        k.m_uChildren = pkNode->GetArrayCount();
        k.m_eKind = SEEN_NODE;
        if (pkRTTI != &EnClassRecords::EnNode) {
            k.m_eKind = SEEN_SWITCH;
            k.m_iChoice = static_cast<const EnSwitchNode*>(pkNode)->GetIndex();
        }
        m_kSeenInputs.push_back(k);
        for (u32 i = 0; i < k.m_uChildren; ++i)
            m_kSeenChildren.push_back(pkNode->GetAt(i));
        // Every child is kept, culled or not: what a later frame's culling may read is a part of what is kept.
        for (u32 i = 0; i < k.m_uChildren; ++i)
            if (const EnAVObject* pkChild = pkNode->GetAt(i))
                if (!RecordSeenInputs(pkChild))
                    return false;
        return true;
    }
    // A mesh's visibility drives its modifiers: only meshes without them are kept.
    if (pkRTTI->IsKindOf(&EnClassRecords::EnMesh)) {
        if (static_cast<const EnMesh*>(pkObject)->GetModifierCount() != 0)
            return false;
        k.m_eKind = SEEN_MESH;
    }
    m_kSeenInputs.push_back(k);
    return true;
}

void EnPSSMShadowClickGenerator::KeepSeenInputs(const EnCullingProcess* pkCulling, const EnCamera* pkFirst)
{
    m_bSeenKept = false;
    m_kSeenInputs.clear();
    m_kSeenChildren.clear();
    m_uSeenModifierChanges = EnMesh::GetModifierListChanges();
    if (!pkCulling || !pkFirst || !pkCulling->GetRepeatableSettings(m_uSeenSettings))
        return;
    // Receivers that are the casters are kept once.
    const bool bSameEntries = m_kReceiverEntries == m_kCasterEntries;
    for (const std::vector<EnAVObject*>* pk : {&m_kCasterEntries, &m_kReceiverEntries}) {
        if (pk == &m_kReceiverEntries && bSameEntries)
            break;
        for (const EnAVObject* pkEntry : *pk)
            if (!pkEntry || !RecordSeenInputs(pkEntry)) {
                m_kSeenInputs.clear();
                m_kSeenChildren.clear();
                return;
            }
    }
    m_pkSeenCulling = pkCulling;
    m_kSeenFirst = pkFirst->GetWorldTransform();
    m_kSeenFirstFrustum = pkFirst->GetViewFrustum();
    m_kSeenPlanes = m_kSlicePlanes;
    m_kSeenCasterEntries = m_kCasterEntries;
    m_kSeenReceiverEntries = m_kReceiverEntries;
    m_bSeenKept = true;
}

bool EnPSSMShadowClickGenerator::SeenInputsHold(const EnCullingProcess* pkCulling, const EnCamera* pkFirst,
                                                bool bModifiers) const
{
    using P = EnFrustumPlanes;
    u64 uSettings = 0;
    if (!m_bSeenKept || pkCulling != m_pkSeenCulling || !pkFirst || !pkCulling->GetRepeatableSettings(uSettings) ||
        uSettings != m_uSeenSettings || !(pkFirst->GetWorldTransform() == m_kSeenFirst) ||
        !(pkFirst->GetViewFrustum() == m_kSeenFirstFrustum) || m_kSlicePlanes.size() != m_kSeenPlanes.size() ||
        m_kCasterEntries != m_kSeenCasterEntries || m_kReceiverEntries != m_kSeenReceiverEntries)
        return false;
    for (size_t s = 0; s < m_kSlicePlanes.size(); ++s)
        for (u32 k = 0; k < P::PLANE_COUNT; ++k)
            if (!(m_kSlicePlanes[s].GetPlane(k) == m_kSeenPlanes[s].GetPlane(k)))
                return false;
    // In the order kept, so that an object is read only after its parent was found still holding it (the entries
    // were gathered this frame): a gone object is never read.
    const SeenInput* pkInputs = m_kSeenInputs.data();
    const size_t uInputs = m_kSeenInputs.size();
    const EnAVObject* const* ppkChildren = m_kSeenChildren.data();
    for (size_t r = 0; r < uInputs; ++r) {
        // The objects ahead are fetched early (a prefetch reads nothing and never faults).
        if (r + 8 < uInputs) {
            const SeenInput& kAhead = pkInputs[r + 8];
            const char* pc = reinterpret_cast<const char*>(kAhead.m_pkObject);
            __builtin_prefetch(pc);
            __builtin_prefetch(pc + 64);
            if (bModifiers && kAhead.m_eKind == SEEN_MESH)
                static_cast<const EnMesh*>(kAhead.m_pkObject)->PrefetchModifierCount();
        }
        const SeenInput& k = pkInputs[r];
        const EnAVObject* pk = k.m_pkObject;
        if (&typeid(*pk) != k.m_pkType || pk->GetFlags() != k.m_uFlags || !(pk->GetWorldBound() == k.m_kBound))
            return false;
        switch (k.m_eKind) {
        case SEEN_LEAF:
            break;
        case SEEN_MESH:
            if (bModifiers && static_cast<const EnMesh*>(pk)->GetModifierCount() != 0)
                return false;
            break;
        case SEEN_SWITCH:
            if (static_cast<const EnSwitchNode*>(pk)->GetIndex() != k.m_iChoice)
                return false;
            [[fallthrough]];
        case SEEN_NODE: {
            const auto* pkNode = static_cast<const EnNode*>(pk);
            if (pkNode->GetArrayCount() != k.m_uChildren)
                return false;
            for (u32 i = 0; i < k.m_uChildren; ++i)
                if (pkNode->GetAt(i) != *ppkChildren++)
                    return false;
            break;
        }
        }
    }
    return true;
}

void EnPSSMShadowClickGenerator::FilterForSlices(const SeenSet& kSeen, std::vector<std::vector<EnAVObject*>>& kOut)
{
    using P = EnFrustumPlanes;
    const u32 uSlices = u32(m_kSlicePlanes.size());
    const u32 uCount = u32(kSeen.m_kObjects.size());
    kOut.resize(uSlices);
    // Room for every object in every slice, written in place and cut at the end.
    m_kSliceOut.resize(uSlices);
    for (u32 s = 0; s < uSlices; ++s) {
        kOut[s].resize(uCount);
        m_kSliceOut[s] = kOut[s].data();
    }
    if (uSlices == 0 || uCount == 0)
        return;
    m_kSliceConstants.resize(size_t(uSlices) * P::PLANE_COUNT);
    m_kSliceLanes.resize(size_t(uSlices) * P::PLANE_COUNT);
    // The slices' planes share their normals (the shared culling checked it): the first slice's.
    f32 afX[P::PLANE_COUNT], afY[P::PLANE_COUNT], afZ[P::PLANE_COUNT];
    for (u32 k = 0; k < P::PLANE_COUNT; ++k) {
        const EnPoint3& kNormal = m_kSlicePlanes[0].GetPlane(k).m_kNormal;
        afX[k] = kNormal.m_fX;
        afY[k] = kNormal.m_fY;
        afZ[k] = kNormal.m_fZ;
    }
    m_kSliceActive.resize(uSlices);
    const f32* pfX = kSeen.m_kX.data();
    const f32* pfY = kSeen.m_kY.data();
    const f32* pfZ = kSeen.m_kZ.data();
    const f32* pfR = kSeen.m_kRadius.data();
    EnAVObject* const* ppkObjects = kSeen.m_kObjects.data();
    for (u32 uFirst = 0; uFirst < uCount;) {
        // The run of objects under one chain.
        const u32 uChain = kSeen.m_kChainOf[uFirst];
        u32 uEnd = uFirst + 1;
        while (uEnd < uCount && kSeen.m_kChainOf[uEnd] == uChain)
            ++uEnd;
        // The culling process's test down the chain, per slice: out when behind an active plane; a plane a node
        // lies wholly inside is no longer tested below it. A slice the chain is out of gets no active plane mask.
        bool bAnyIn = false;
        for (u32 s = 0; s < uSlices; ++s) {
            const EnFrustumPlanes& kPlanes = m_kSlicePlanes[s];
            u32 uActive = EnCullingProcess::ALL_PLANES;
            bool bOut = false;
            for (u32 c = kSeen.m_kChainStart[uChain]; c < kSeen.m_kChainStart[uChain + 1] && !bOut; ++c) {
                const EnBound& kBound = kSeen.m_kChainNodes[c]->GetWorldBound();
                for (u32 k = 0; k < P::PLANE_COUNT && !bOut; ++k) {
                    const u32 uBit = 1u << k;
                    if (!(uActive & uBit))
                        continue;
                    const f32 d = kPlanes.GetPlane(k).Distance(kBound.m_kCenter);
                    if (d <= -kBound.m_fRadius)
                        bOut = true;
                    else if (d >= kBound.m_fRadius)
                        uActive &= ~uBit;
                }
            }
            m_kSliceActive[s] = bOut ? ~0u : uActive & EnCullingProcess::ALL_PLANES;
            bAnyIn = bAnyIn || !bOut;
        }
        if (!bAnyIn) {
            uFirst = uEnd;
            continue;
        }
        // Each slice's constants, and all ones for a plane it still tests (zero: the plane cannot put it out).
        for (u32 s = 0; s < uSlices; ++s)
            for (u32 k = 0; k < P::PLANE_COUNT; ++k) {
                m_kSliceConstants[s * P::PLANE_COUNT + k] = m_kSlicePlanes[s].GetPlane(k).m_fConstant;
                m_kSliceLanes[s * P::PLANE_COUNT + k] =
                    m_kSliceActive[s] != ~0u && (m_kSliceActive[s] & (1u << k)) ? ~0u : 0u;
            }
        u32 i = uFirst;
#if defined(__SSE2__)
        // Four objects at a time; each distance is the single-precision ((x n.x + y n.y) + z n.z) - c of one at a
        // time, so every slice keeps exactly the objects its own test keeps.
        static_assert(P::PLANE_COUNT == 6, "six planes a slice");
        __m128 akX[P::PLANE_COUNT], akY[P::PLANE_COUNT], akZ[P::PLANE_COUNT];
        for (u32 k = 0; k < P::PLANE_COUNT; ++k) {
            akX[k] = _mm_set1_ps(afX[k]);
            akY[k] = _mm_set1_ps(afY[k]);
            akZ[k] = _mm_set1_ps(afZ[k]);
        }
        for (; i + 4 <= uEnd; i += 4) {
            const __m128 x = _mm_loadu_ps(pfX + i), y = _mm_loadu_ps(pfY + i), z = _mm_loadu_ps(pfZ + i);
            const __m128 r = _mm_sub_ps(_mm_setzero_ps(), _mm_loadu_ps(pfR + i));
            __m128 akD[P::PLANE_COUNT];
            for (u32 k = 0; k < P::PLANE_COUNT; ++k)
                akD[k] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(akX[k], x), _mm_mul_ps(akY[k], y)), _mm_mul_ps(akZ[k], z));
            for (u32 s = 0; s < uSlices; ++s) {
                if (m_kSliceActive[s] == ~0u)
                    continue;
                const f32* pfC = &m_kSliceConstants[s * P::PLANE_COUNT];
                const u32* puLane = &m_kSliceLanes[s * P::PLANE_COUNT];
                __m128 out = _mm_setzero_ps();
                for (u32 k = 0; k < P::PLANE_COUNT; ++k)
                    out = _mm_or_ps(out, _mm_and_ps(_mm_cmple_ps(_mm_sub_ps(akD[k], _mm_set1_ps(pfC[k])), r),
                                                    _mm_castsi128_ps(_mm_set1_epi32(int(puLane[k])))));
                const int iMask = _mm_movemask_ps(out);
                EnAVObject** ppkOut = m_kSliceOut[s];
                for (u32 j = 0; j < 4; ++j) {
                    *ppkOut = ppkObjects[i + j];
                    ppkOut += ((iMask >> j) & 1) ^ 1;
                }
                m_kSliceOut[s] = ppkOut;
            }
        }
#endif
        for (; i < uEnd; ++i) {
            f32 afD[P::PLANE_COUNT];
            for (u32 k = 0; k < P::PLANE_COUNT; ++k)
                afD[k] = afX[k] * pfX[i] + afY[k] * pfY[i] + afZ[k] * pfZ[i];
            for (u32 s = 0; s < uSlices; ++s) {
                if (m_kSliceActive[s] == ~0u)
                    continue;
                bool bOut = false;
                for (u32 k = 0; k < P::PLANE_COUNT; ++k)
                    bOut |= m_kSliceLanes[s * P::PLANE_COUNT + k] &&
                            afD[k] - m_kSliceConstants[s * P::PLANE_COUNT + k] <= -pfR[i];
                *m_kSliceOut[s] = ppkObjects[i];
                m_kSliceOut[s] += !bOut;
            }
        }
        uFirst = uEnd;
    }
    for (u32 s = 0; s < uSlices; ++s)
        kOut[s].resize(size_t(m_kSliceOut[s] - kOut[s].data()));
}

bool EnPSSMShadowClickGenerator::HandlePSSMDirectionalLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight,
                                                            bool, bool bAdd, EnPSSMConfiguration* pk)
{
    EnShadowMap* pkMap = ObtainShadowMap(pkGenerator, nullptr, 0);
    EnShadowRenderClick* pkClick = pkMap ? pkMap->GetRenderClick() : nullptr;
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    if (!pkClick || !pkManager)
        return false;
    EnCamera* pkScene = pkManager->GetSceneCamera();
    EnFrustum kFrustum = pk->GetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FRUSTUM) || !pkScene ? pk->GetCustomFrustum()
                                                                                          : pkScene->GetViewFrustum();
    if (pk->GetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FAR))
        kFrustum.m_fFar = pk->GetCustomFrustum().m_fFar;
    const u32 n = pk->GetSliceCount();
    if (pk->GetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED)) {
        ComputeSplitDistances(pkGenerator, kFrustum.m_fNear, kFrustum.m_fFar);
        u32 uBorder = pk->GetViewportBorder();
        if (pkGenerator->GetShadowTechnique() &&
            pkGenerator->GetShadowTechnique()->GetName() == EnFixedString("EnPCFShadowTechnique"))
            uBorder += PCF_EXTRA_BORDER;
        ComputeAtlasViewports(pkGenerator, pkMap->GetTexture()->GetWidth(), pkMap->GetTexture()->GetHeight(), uBorder);
        pk->SetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED, false);
    }
    const EnTransform kWorld = pkScene ? pkScene->GetWorldTransform() : EnTransform();
    const EnPoint3 kDirection = LightDirection(pkLight);
    const bool bVSM = pkGenerator->GetShadowTechnique() &&
                      pkGenerator->GetShadowTechnique()->GetName() == EnFixedString("EnVSMShadowTechnique");
    EnCullingProcess* pkCulling = pkManager->GetCullingProcess();
    EnShadowVisitor* pkVisitor = pkManager->GetShadowVisitor();
    // Gathered once for every slice; each slice culls them from its light camera and draws what that camera sees.
    // Receivers only count for fitting and VSM.
    const bool bReceivers = pk->GetFlag(EnPSSMConfiguration::FLAG_FIT) || bVSM;
    m_kCasterEntries.clear();
    m_kReceiverEntries.clear();
    if (pkCulling && pkVisitor) {
        GatherEntries(pkVisitor, pkGenerator, true, m_kCasterEntries);
        if (bReceivers)
            GatherEntries(pkVisitor, pkGenerator, false, m_kReceiverEntries);
    }
    // First each slice's light camera on the slice's sphere.
    m_kSliceStarts.resize(n);
    m_kSlicePlanes.resize(n);
    u32 uCameras = 0;
    auto* pkPos = pkClick->GetViews().GetHeadPos();
    for (u32 i = 0; i < n; ++i) {
        if (!pkPos) {
            pkClick->AppendView(new En3DRenderView(new EnCamera, pkCulling, true));
            pkPos = pkClick->GetViews().GetTailPos();
        }
        SliceStart& kStart = m_kSliceStarts[i];
        kStart.m_pkView = static_cast<En3DRenderView*>(pkPos->m_pkElement);
        pkPos = pkPos->m_pkNext;
        EnCamera* pkCamera = kStart.m_pkView->GetCamera();
        if (!pkCamera)
            continue;
        // The slice's eight corners in world space, their centre and radius.
        const f32 fSliceNear = pk->GetSplitDistances()[i], fSliceFar = pk->GetSplitDistances()[i + 1];
        EnPoint3 akCorners[8];
        u32 c = 0;
        for (f32 fDepth : {fSliceNear, fSliceFar})
            for (const auto& kYZ : {std::pair{kFrustum.m_fBottom, kFrustum.m_fLeft}, {kFrustum.m_fTop, kFrustum.m_fLeft},
                                    {kFrustum.m_fTop, kFrustum.m_fRight}, {kFrustum.m_fBottom, kFrustum.m_fRight}}) {
                const EnPoint3 kLocal = kFrustum.m_bOrtho ? EnPoint3(fDepth, kYZ.first, kYZ.second)
                                                          : EnPoint3(1.0f, kYZ.first, kYZ.second) * fDepth;
                const EnMatrix3& R = kWorld.m_kRotate;
                akCorners[c++] = kWorld.m_kTranslate + (R.GetColumn(0) * kLocal.m_fX + R.GetColumn(1) * kLocal.m_fY +
                                                        R.GetColumn(2) * kLocal.m_fZ) *
                                                           kWorld.m_fScale;
            }
        EnPoint3 kCentre;
        for (const EnPoint3& k : akCorners)
            kCentre += k;
        kCentre = kCentre * 0.125f;
        f32 r = 0.0f;
        for (const EnPoint3& k : akCorners)
            r = std::fmax(r, (k - kCentre).Length());
        const EnRectF& kSlice = pk->GetSliceViewports()[i];
        kStart.m_kPort.m_fLeft = kSlice.m_fLeft;
        kStart.m_kPort.m_fRight = kSlice.m_fRight;
        kStart.m_kPort.m_fTop = kSlice.m_fTop;
        kStart.m_kPort.m_fBottom = kSlice.m_fBottom;
        kStart.m_kCentre = kCentre;
        kStart.m_fRadius = r;
        ApplySlice(pkCamera, pkLight, r, 3.0f * r, kCentre - kDirection * (2.0f * r), kStart.m_kPort);
        m_kSlicePlanes[i].Set(pkCamera->GetViewFrustum(), pkCamera->GetWorldTransform());
        ++uCameras;
    }
    // Casters, and receivers when fitting or for VSM, as the culling process sees them from each slice's light camera,
    // each caster at the level of detail chosen for the main camera: culled once from a box holding every slice
    // when one does (receivers that are the casters are not culled twice), else slice by slice.
    const bool bSameEntries = m_kReceiverEntries == m_kCasterEntries;
    bool bShared = false, bReused = false;
    if (pkCulling && n > 0 && uCameras == n) {
        const bool bLod = EnLODNode::GetLODEnabled();
        EnLODNode::SetLODEnabled(false);
        const EnCamera* pkFirst = m_kSliceStarts[0].m_pkView->GetCamera();
        // A steady frame's slices see what they saw: the kept seen sets and slice lists serve again.
        const u32 uModifierChanges = EnMesh::GetModifierListChanges();
        if (SeenInputsHold(pkCulling, pkFirst, uModifierChanges != m_uSeenModifierChanges)) {
            m_uSeenModifierChanges = uModifierChanges;
            bShared = bReused = true;
            ++m_uSharedReuses;
        } else {
            bShared = CullForAllSlices(pkCulling, pkFirst, m_kCasterEntries, m_kSeenCasters) &&
                      (bSameEntries || CullForAllSlices(pkCulling, pkFirst, m_kReceiverEntries, m_kSeenReceivers));
            ++m_uSharedCullings;
            if (bShared) {
                FilterForSlices(m_kSeenCasters, m_kSliceCasters);
                if (!bSameEntries)
                    FilterForSlices(m_kSeenReceivers, m_kSliceReceivers);
                KeepSeenInputs(pkCulling, pkFirst);
            } else {
                m_bSeenKept = false;
            }
        }
        EnLODNode::SetLODEnabled(bLod);
    } else {
        m_bSeenKept = false;
    }
    for (u32 i = 0; i < n; ++i) {
        const SliceStart& kStart = m_kSliceStarts[i];
        En3DRenderView* pkView = kStart.m_pkView;
        EnCamera* pkCamera = pkView->GetCamera();
        if (!pkCamera)
            continue;
        const EnPoint3& kCentre = kStart.m_kCentre;
        const f32 r = kStart.m_fRadius;
        const EnRect& kPort = kStart.m_kPort;
        f32 fExtent = r, fFar = 3.0f * r;
        EnPoint3 kPosition = kCentre - kDirection * (2.0f * r);
        auto Apply = [&]() { ApplySlice(pkCamera, pkLight, fExtent, fFar, kPosition, kPort); };
        m_kVisibleCasters.clear();
        m_kVisibleReceivers.clear();
        // The shared culling's lists are read where they are.
        const std::vector<EnAVObject*>& kCasters =
            bShared ? m_kSliceCasters[i] : m_kVisibleCasters;
        const std::vector<EnAVObject*>& kReceivers =
            bShared ? (bSameEntries ? m_kSliceCasters[i] : m_kSliceReceivers[i]) : m_kVisibleReceivers;
        if (!bShared && pkCulling) {
            const bool bLod = EnLODNode::GetLODEnabled();
            EnLODNode::SetLODEnabled(false);
            Cull(pkCulling, pkCamera, m_kCasterEntries, m_kVisibleCasters);
            Cull(pkCulling, pkCamera, m_kReceiverEntries, m_kVisibleReceivers);
            EnLODNode::SetLODEnabled(bLod);
        }
        if (pk->GetFlag(EnPSSMConfiguration::FLAG_FIT)) {
            EnBound kCasterBound;
            if (!kCasters.empty()) {
                kCasterBound = MergedBound(kCasters);
                if (kCasterBound.m_fRadius < r) {
                    kPosition = kCasterBound.m_kCenter - kDirection * (2.0f * kCasterBound.m_fRadius);
                    fExtent = kCasterBound.m_fRadius;
                }
                fFar = std::fmin(fFar, 3.0f * fExtent);
            }
            if (!kReceivers.empty()) {
                const EnBound kReceiverBound = bShared && bSameEntries ? kCasterBound : MergedBound(kReceivers);
                fFar = std::fmin(fFar, pkCamera->GetWorldDirection().Dot(kReceiverBound.m_kCenter - kPosition) +
                                           kReceiverBound.m_fRadius);
            }
            Apply();
        }
        if (pk->GetFlag(EnPSSMConfiguration::FLAG_TRANSITIONS)) {
            EnCamera* pkTransition = pk->GetTransitionCamera();
            pkTransition->SetRotate(pkLight->GetWorldRotate());
            pkTransition->SetScale(std::fabs(pkLight->GetWorldScale()));
            pkTransition->UpdateWorldData();
            if (!m_pkNoiseMap) {
                EnNoiseTexture* pkNoise = EnNoiseTexture::Create(NOISE_SIZE, 0, 0);
                m_pkNoiseMap = new EnTexturingProperty::Map(pkNoise, 0, EnTexturingProperty::WRAP_S_WRAP_T,
                                                            EnTexturingProperty::FILTER_NEAREST);
            }
        }
        if (pk->GetFlag(EnPSSMConfiguration::FLAG_STABILIZE)) {
            // Snap the light camera so that the world origin falls on a texel corner.
            f32 x = 0.0f, y = 0.0f;
            pkCamera->WorldPtToScreenPt(EnPoint3(0, 0, 0), x, y, 0.00001f);
            const f32 fPortW = std::fabs(kPort.m_fRight - kPort.m_fLeft), fPortH = std::fabs(kPort.m_fTop - kPort.m_fBottom);
            const f32 W = fPortW * f32(pkMap->GetTexture()->GetWidth()), H = fPortH * f32(pkMap->GetTexture()->GetHeight());
            if (fPortW > 0.0f && fPortH > 0.0f && W > 0.0f && H > 0.0f) {
                f32 u = (x - kPort.m_fLeft) / fPortW, v = (y - kPort.m_fBottom) / fPortH;
                u = std::floor(u * W) / W;
                v = std::floor(v * H) / H;
                const EnFrustum& f = pkCamera->GetViewFrustum();
                EnPoint3 kOrigin, kRay;
                pkCamera->FrustumPointToRay(f.m_fLeft + (f.m_fRight - f.m_fLeft) * u,
                                            f.m_fBottom + (f.m_fTop - f.m_fBottom) * v, kOrigin, kRay);
                const EnPoint3 kAt =
                    kOrigin + kRay * pkCamera->GetWorldDirection().Dot(EnPoint3(0, 0, 0) - pkCamera->GetWorldLocation());
                kPosition = pkCamera->GetWorldLocation() - kAt;
                Apply();
            }
        }
        // Steady frames see the same objects: the view's list is rebuilt only when they differ. The list is
        // compared through the copy kept when it was built (walking it costs a cache miss a node), with its view,
        // count and ends in case another hand changed it.
        // A reused slice list that the copy was last found equal to, since the shared culling last ran, needs no
        // comparing.
        const std::vector<EnAVObject*>& kDrawn = bVSM ? kReceivers : kCasters;
        if (m_kDrawn.size() < n) {
            m_kDrawn.resize(n);
            m_kDrawnViews.resize(n, nullptr);
            m_kDrawnFrom.resize(n, DrawnFrom{});
        }
        const EnRefList<EnAVObject>& kScenes = pkView->GetScenes();
        const DrawnFrom kFrom{bShared ? &kDrawn : nullptr, m_uSharedCullings};
        const bool bKnown = bReused && m_kDrawnFrom[i].m_pkList == kFrom.m_pkList &&
                            m_kDrawnFrom[i].m_uCulling == kFrom.m_uCulling;
        const bool bSame = m_kDrawnViews[i] == pkView && pkView->GetSceneCount() == kDrawn.size() &&
                           (kDrawn.empty() || (kScenes.GetHeadPos()->m_pkElement == kDrawn.front() &&
                                               kScenes.GetTailPos()->m_pkElement == kDrawn.back())) &&
                           (bKnown || m_kDrawn[i] == kDrawn);
        if (!bSame) {
            pkView->RemoveAllScenes();
            for (EnAVObject* pkObject : kDrawn)
                pkView->AppendScene(pkObject);
            m_kDrawn[i] = kDrawn;
            m_kDrawnViews[i] = pkView;
        }
        m_kDrawnFrom[i] = kFrom;
    }
    while (pkClick->GetViews().GetCount() > n)
        pkClick->GetViews().RemovePos(pkClick->GetViews().GetTailPos());
    pkClick->SetProcessor(pkManager->GetMaterialSwapProcessor(EnShadowTechnique::LIGHT_DIRECTIONAL));
    if (bAdd) {
        pkManager->AddRenderClick(pkClick);
        if (EnShadowTechnique* pkTechnique = pkGenerator->GetShadowTechnique()) {
            pkTechnique->SetShadowMapFilter(pkMap);
            pkTechnique->AppendPostProcessClicks(pkMap, this);
        }
    }
    ComputeShaderConstants(pk, pkClick);
    pkGenerator->SetFlag(EnShadowGenerator::FLAG_SETTINGS_CHANGED, true);
    if (!pkGenerator->GetStatic())
        pkGenerator->MarkShadowMapsDirty();
    return true;
}
