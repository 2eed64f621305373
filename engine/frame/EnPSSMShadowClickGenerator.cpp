// EnPSSMShadowClickGenerator: configurations per generator, the split distances and atlas layout, the slice
// cameras with fitting and stabilising, and the shader values of the splits.
#include "engine/frame/EnPSSMShadowClickGenerator.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnSwitchNode.h"

#include <cmath>
#include <cstring>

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

bool CopyBounded(void* pvOut, u32 uSize, const void* pvData, size_t uBytes)
{
    if (!pvOut || !pvData)
        return false;
    std::memcpy(pvOut, pvData, uSize < uBytes ? uSize : uBytes);
    return true;
}

bool SameScenes(const En3DRenderView* pkView, const std::vector<EnAVObject*>& k)
{
    if (pkView->GetSceneCount() != k.size())
        return false;
    size_t i = 0;
    for (auto* pkPos = pkView->GetScenes().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext, ++i)
        if (pkPos->m_pkElement != k[i])
            return false;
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
    auto* pkPos = pkClick->GetViews().GetHeadPos();
    for (u32 i = 0; i < n; ++i) {
        if (!pkPos) {
            pkClick->AppendView(new En3DRenderView(new EnCamera, pkCulling, true));
            pkPos = pkClick->GetViews().GetTailPos();
        }
        auto* pkView = static_cast<En3DRenderView*>(pkPos->m_pkElement);
        pkPos = pkPos->m_pkNext;
        EnCamera* pkCamera = pkView->GetCamera();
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
        EnRect kPort;
        kPort.m_fLeft = kSlice.m_fLeft;
        kPort.m_fRight = kSlice.m_fRight;
        kPort.m_fTop = kSlice.m_fTop;
        kPort.m_fBottom = kSlice.m_fBottom;
        f32 fExtent = r, fFar = 3.0f * r;
        EnPoint3 kPosition = kCentre - kDirection * (2.0f * r);
        auto Apply = [&]() {
            pkCamera->SetViewFrustum(EnFrustum(-fExtent, fExtent, fExtent, -fExtent, 0.1f, fFar, true));
            pkCamera->SetTranslate(kPosition);
            pkCamera->SetRotate(pkLight->GetWorldRotate());
            pkCamera->SetScale(std::fabs(pkLight->GetWorldScale()));
            pkCamera->SetViewPort(kPort);
            pkCamera->UpdateWorldData();
        };
        Apply();
        // Casters, and receivers when fitting or for VSM, as the culling process sees them from the light, each
        // caster at the level of detail chosen for the main camera.
        m_kVisibleCasters.clear();
        m_kVisibleReceivers.clear();
        if (pkCulling) {
            const bool bLod = EnLODNode::GetLODEnabled();
            EnLODNode::SetLODEnabled(false);
            Cull(pkCulling, pkCamera, m_kCasterEntries, m_kVisibleCasters);
            Cull(pkCulling, pkCamera, m_kReceiverEntries, m_kVisibleReceivers);
            EnLODNode::SetLODEnabled(bLod);
        }
        if (pk->GetFlag(EnPSSMConfiguration::FLAG_FIT)) {
            if (!m_kVisibleCasters.empty()) {
                const EnBound kCasters = MergedBound(m_kVisibleCasters);
                if (kCasters.m_fRadius < r) {
                    kPosition = kCasters.m_kCenter - kDirection * (2.0f * kCasters.m_fRadius);
                    fExtent = kCasters.m_fRadius;
                }
                fFar = std::fmin(fFar, 3.0f * fExtent);
            }
            if (!m_kVisibleReceivers.empty()) {
                const EnBound kReceivers = MergedBound(m_kVisibleReceivers);
                fFar = std::fmin(fFar, pkCamera->GetWorldDirection().Dot(kReceivers.m_kCenter - kPosition) +
                                           kReceivers.m_fRadius);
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
        // Steady frames see the same objects: the view's list is rebuilt only when they differ.
        const std::vector<EnAVObject*>& kDrawn = bVSM ? m_kVisibleReceivers : m_kVisibleCasters;
        if (!SameScenes(pkView, kDrawn)) {
            pkView->RemoveAllScenes();
            for (EnAVObject* pkObject : kDrawn)
                pkView->AppendScene(pkObject);
        }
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
