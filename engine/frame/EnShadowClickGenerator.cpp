// EnShadowClickGenerator: the pooled post-processing clicks; EnDefaultShadowClickGenerator: ranking the generators,
// finding their maps and placing the light cameras of spot, point and directional lights.
#include "engine/frame/EnShadowClickGenerator.h"

#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnRenderObject.h"

#include <cmath>

//-----------------------------------------------------------------------------
// base
//-----------------------------------------------------------------------------

EnShadowClickGenerator::EnShadowClickGenerator(const EnFixedString& kName) : m_kName(kName) {}

EnShadowClickGenerator::~EnShadowClickGenerator() = default;

EnViewRenderClick* EnShadowClickGenerator::GetPooledPostProcessClick(EnTexture* pkSource, EnRenderTargetGroup* pkTarget,
                                                                     EnMaterial* pkMaterial)
{
    EnViewRenderClick* pkClick = nullptr;
    if (m_uPoolUsed < m_kPool.size()) {
        pkClick = m_kPool[m_uPoolUsed];
    } else {
        EnScreenFillingRenderView* pkView = EnScreenFillingRenderView::Create();
        if (!pkView)
            return nullptr;
        auto* pkTexturing = new EnTexturingProperty;
        pkTexturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(nullptr, 0));
        pkView->AttachProperty(pkTexturing);
        pkClick = new EnViewRenderClick;
        pkClick->AppendView(pkView);
        pkClick->SetClearMode(EnRenderer::CLEAR_ALL);
        m_kPool.emplace_back(pkClick);
        m_kPoolTargets.emplace_back();
    }
    auto* pkView = static_cast<EnScreenFillingRenderView*>(pkClick->GetViews().GetHeadPos()->m_pkElement);
    const EnRenderer::MaterialServices& k = EnRenderer::GetMaterialServices();
    if (k.m_pfnApplyAndActivateMaterial && pkView->GetScreenFillingQuad())
        k.m_pfnApplyAndActivateMaterial(pkView->GetScreenFillingQuad(), pkMaterial,
                                        EnRenderer::DEFAULT_MATERIAL_EXTRA_DATA);
    if (auto* pkTexturing = static_cast<EnTexturingProperty*>(pkView->GetProperty(EnProperty::TEXTURING)))
        if (EnTexturingProperty::Map* pkBase = pkTexturing->GetMap(EnTexturingProperty::BASE_INDEX))
            pkBase->SetTexture(pkSource);
    m_kPoolTargets[m_uPoolUsed] = pkTarget;
    pkClick->SetRenderTargetGroup(pkTarget);
    ++m_uPoolUsed;
    return pkClick;
}

void EnShadowClickGenerator::ReleasePooledClicks()
{
    for (size_t i = 0; i < m_kPool.size(); ++i) {
        m_kPool[i]->SetRenderTargetGroup(nullptr);
        m_kPoolTargets[i] = nullptr;
    }
    m_uPoolUsed = 0;
}

//-----------------------------------------------------------------------------
// default callbacks: one map in the owner data
//-----------------------------------------------------------------------------

namespace
{
EnShadowMap* OwnedMap(EnShadowGenerator* pk, void*, u8 uFace)
{
    return uFace == 0 || uFace == EnShadowGenerator::ANY_FACE ? static_cast<EnShadowMap*>(pk->GetOwnerData())
                                                              : nullptr;
}

bool AssignMap(EnShadowGenerator* pk, void*, EnShadowMap* pkMap, u8 uFace)
{
    if (uFace != 0)
        return false;
    pk->SetOwnerData(pkMap);
    return true;
}

EnShadowMap* MapByIndex(EnShadowGenerator* pk, u32 uIndex)
{
    return uIndex == 0 ? static_cast<EnShadowMap*>(pk->GetOwnerData()) : nullptr;
}

u32 MapCount(EnShadowGenerator* pk)
{
    return pk->GetOwnerData() ? 1u : 0u;
}

void ReleaseAll(EnShadowGenerator* pk)
{
    pk->SetOwnerData(nullptr);
}

EnPoint3 LightDirection(const EnDynamicEffect* pkLight)
{
    if (pkLight->GetRTTI()->IsKindOf(&EnSpotLight::ms_RTTI))
        return static_cast<const EnSpotLight*>(pkLight)->GetWorldDirection();
    if (pkLight->GetRTTI()->IsKindOf(&EnDirectionalLight::ms_RTTI))
        return static_cast<const EnDirectionalLight*>(pkLight)->GetWorldDirection();
    return pkLight->GetWorldRotate().GetColumn(0);
}

// Whether the camera's world data already hold this placement: updating again would recompute the same matrix.
bool IsPlaced(const EnCamera* pkCamera, const EnPoint3& kPosition, const EnMatrix3& kRotate, f32 fScale)
{
    return !pkCamera->GetParent() && pkCamera->GetTranslate() == kPosition && pkCamera->GetRotate() == kRotate &&
           pkCamera->GetScale() == fScale && pkCamera->GetWorldTranslate() == kPosition &&
           pkCamera->GetWorldRotate() == kRotate && pkCamera->GetWorldScale() == fScale;
}

// Steady frames skip a placement the camera already has; a changed frustum (regenerating) always updates.
void PlaceCamera(EnCamera* pkCamera, const EnPoint3& kPosition, const EnMatrix3& kRotate, f32 fScale, bool bForce)
{
    if (!bForce && IsPlaced(pkCamera, kPosition, kRotate, std::fabs(fScale)))
        return;
    pkCamera->SetTranslate(kPosition);
    pkCamera->SetRotate(kRotate);
    pkCamera->SetScale(std::fabs(fScale));
    pkCamera->UpdateWorldData();
}

u32 KindOf(const EnDynamicEffect* pkLight)
{
    return EnShadowGenerator::GetLightIndex(pkLight->GetEffectType());
}

// Face axis and up vector of each cube face.
const EnPoint3 FACE_AXIS[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}};
const EnPoint3 FACE_UP[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, 1, 0}};
// How closely a face camera's axes must follow its face to count as placed (rounding of the look-at only).
constexpr f32 FACE_TOLERANCE = 0.99999f;
} // namespace

//-----------------------------------------------------------------------------
// default generator
//-----------------------------------------------------------------------------

EnDefaultShadowClickGenerator::EnDefaultShadowClickGenerator()
    : EnDefaultShadowClickGenerator(EnFixedString(ms_RTTI.GetName()))
{
}

EnDefaultShadowClickGenerator::EnDefaultShadowClickGenerator(const EnFixedString& kName) : EnShadowClickGenerator(kName)
{
}

EnDefaultShadowClickGenerator::~EnDefaultShadowClickGenerator() = default;

void EnDefaultShadowClickGenerator::InstallDefaultCallbacks(EnShadowGenerator* pkGenerator)
{
    if (!pkGenerator)
        return;
    EnShadowGenerator::Callbacks& k = pkGenerator->GetCallbacks();
    k.m_pfnGetOwnedMap = &OwnedMap;
    k.m_pfnAssignMap = &AssignMap;
    k.m_pfnGetMapByIndex = &MapByIndex;
    k.m_pfnGetMapCount = &MapCount;
    k.m_pvSpare = nullptr;
    k.m_pfnGetShaderConstant = &EnShadowGenerator::DefaultGetShaderConstant;
    k.m_pfnReleaseAll = &ReleaseAll;
}

bool EnDefaultShadowClickGenerator::PrepareSpotShadowGenerator(EnShadowGenerator* pkGenerator)
{
    InstallDefaultCallbacks(pkGenerator);
    return true;
}

bool EnDefaultShadowClickGenerator::PreparePointShadowGenerator(EnShadowGenerator* pkGenerator)
{
    InstallDefaultCallbacks(pkGenerator);
    return true;
}

bool EnDefaultShadowClickGenerator::PrepareDirectionalShadowGenerator(EnShadowGenerator* pkGenerator)
{
    InstallDefaultCallbacks(pkGenerator);
    return true;
}

bool EnDefaultShadowClickGenerator::GenerateRenderClicks(GeneratorList& kActive)
{
    m_uPoolUsed = 0;
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    if (!pkManager)
        return false;
    pkManager->ReorganizeActiveShadowGenerators();
    for (auto* pkPos = kActive.GetHeadPos(); pkPos;) {
        // The handlers may deactivate the generator, which takes it out of this list.
        EnShadowGenerator* pkGenerator = pkPos->m_pkElement;
        pkPos = pkPos->m_pkNext;
        EnDynamicEffect* pkLight = pkGenerator ? pkGenerator->GetAssignedLight() : nullptr;
        if (!pkGenerator || !pkGenerator->GetActive() || !pkLight || !pkLight->GetSwitch())
            continue;
        const bool bRegenerate = pkGenerator->GetFlag(EnShadowGenerator::FLAG_SETTINGS_CHANGED);
        if (pkGenerator->GetStatic() && !bRegenerate && !pkGenerator->NeedsShadowMapRender())
            continue;
        bool bHandled = false;
        switch (KindOf(pkLight)) {
        case EnShadowTechnique::LIGHT_POINT:
            bHandled = HandlePointLight(pkGenerator, pkLight, bRegenerate, true);
            break;
        case EnShadowTechnique::LIGHT_DIRECTIONAL:
            bHandled = HandleDirectionalLight(pkGenerator, pkLight, bRegenerate, true);
            break;
        case EnShadowTechnique::LIGHT_SPOT:
            bHandled = HandleSpotLight(pkGenerator, pkLight, bRegenerate, true);
            break;
        default:
            break;
        }
        if (!bHandled)
            pkGenerator->SetActive(false, true, false);
    }
    return true;
}

void EnDefaultShadowClickGenerator::ReorganizeActiveShadowGenerators(GeneratorList& kActive, GeneratorList& kAll)
{
    if (kActive.GetCount() == kAll.GetCount())
        return;
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    if (!pkManager)
        return;
    const u32 uMax = pkManager->GetMaxActiveShadowGenerators();
    if (kAll.GetCount() <= uMax) {
        for (auto* pkPos = kAll.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
            pkPos->m_pkElement->SetActive(true, false, false);
        return;
    }
    EnCamera* pkCamera = pkManager->GetSceneCamera();
    if (!pkCamera)
        return;
    m_kSorted.clear();
    m_kDistances.clear();
    for (auto* pkPos = kAll.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
        EnShadowGenerator* pk = pkPos->m_pkElement;
        EnDynamicEffect* pkLight = pk->GetAssignedLight();
        f32 fDistance = 0.0f;
        if (pkLight && KindOf(pkLight) != EnShadowTechnique::LIGHT_DIRECTIONAL)
            fDistance = (pkLight->GetWorldTranslate() - pkCamera->GetWorldLocation()).SqrLength();
        m_kSorted.push_back(pk);
        m_kDistances.push_back(fDistance);
    }
    auto On = [](EnShadowGenerator* pk) { return pk->GetAssignedLight() && pk->GetAssignedLight()->GetSwitch(); };
    const size_t n = m_kSorted.size();
    for (size_t uPass = 0; uPass + 1 < n; ++uPass)
        for (size_t i = 0; i + 1 < n; ++i) {
            const bool bFirstOn = On(m_kSorted[i]), bSecondOn = On(m_kSorted[i + 1]);
            if ((bSecondOn && !bFirstOn) || (bFirstOn == bSecondOn && m_kDistances[i] > m_kDistances[i + 1])) {
                std::swap(m_kSorted[i], m_kSorted[i + 1]);
                std::swap(m_kDistances[i], m_kDistances[i + 1]);
            }
        }
    // Deactivate the far ones first so that the near ones find room.
    for (size_t i = uMax; i < n; ++i)
        m_kSorted[i]->SetActive(false, true, false);
    for (size_t i = 0; i < uMax && i < n; ++i)
        m_kSorted[i]->SetActive(true, true, false);
}

EnShadowMap* EnDefaultShadowClickGenerator::ObtainShadowMap(EnShadowGenerator* pkGenerator, void* pvContext, u8 uFace)
{
    if (EnShadowMap* pk = pkGenerator->GetOwnedShadowMap(pvContext, uFace))
        return pk;
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    EnShadowTechnique* pkTechnique = pkGenerator->GetShadowTechnique();
    if (!pkManager || !pkTechnique)
        return nullptr;
    const u32 uSize = pkGenerator->GetSizeHint();
    const EnTexture::FormatPreferences kPrefs = pkTechnique->GetShadowMapFormatPreferences();
    const bool bStrict = pkGenerator->GetFlag(EnShadowGenerator::FLAG_STRICT_SIZE);
    EnShadowMap* pkMap = nullptr;
    void* pvPosition = pkManager->FindAvailableShadowMap(uSize, uSize, kPrefs, pkMap, true);
    if (!pkMap) {
        pkMap = pkManager->CreateShadowMap(uSize, uSize, kPrefs, pkTechnique->GetDepthFormat(),
                                           EnTexturingProperty::CLAMP_S_CLAMP_T,
                                           EnTexturingProperty::FILTER_NEAREST_MIPNEAREST);
        pvPosition = nullptr;
        if (!pkMap) {
            if (bStrict)
                return nullptr;
            pvPosition = pkManager->FindAvailableShadowMap(uSize, uSize, kPrefs, pkMap, bStrict);
            if (!pkMap)
                return nullptr;
        }
    }
    pkGenerator->AssignShadowMap(pkMap, pvContext, pvPosition, uFace);
    return pkMap;
}

EnShadowCubeMap* EnDefaultShadowClickGenerator::ObtainShadowCubeMap(EnShadowGenerator* pkGenerator, void* pvContext,
                                                                    u8 uFace)
{
    EnShadowMap* pkOwned = pkGenerator->GetOwnedShadowMap(pvContext, uFace);
    if (pkOwned && pkOwned->IsCubeMap())
        return static_cast<EnShadowCubeMap*>(pkOwned);
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    EnShadowTechnique* pkTechnique = pkGenerator->GetShadowTechnique();
    if (!pkManager || !pkTechnique)
        return nullptr;
    const u32 uSize = pkGenerator->GetSizeHint();
    const EnTexture::FormatPreferences kPrefs = pkTechnique->GetShadowMapFormatPreferences();
    const bool bStrict = pkGenerator->GetFlag(EnShadowGenerator::FLAG_STRICT_SIZE);
    EnShadowCubeMap* pkMap = nullptr;
    void* pvPosition = pkManager->FindAvailableShadowCubeMap(uSize, kPrefs, pkMap, true);
    if (!pkMap) {
        pkMap = pkManager->CreateShadowCubeMap(uSize, kPrefs, pkTechnique->GetDepthFormat(),
                                               EnTexturingProperty::CLAMP_S_CLAMP_T,
                                               EnTexturingProperty::FILTER_NEAREST_MIPNEAREST);
        pvPosition = nullptr;
        if (!pkMap) {
            if (bStrict)
                return nullptr;
            pvPosition = pkManager->FindAvailableShadowCubeMap(uSize, kPrefs, pkMap, bStrict);
            if (!pkMap)
                return nullptr;
        }
    }
    pkGenerator->AssignShadowMap(pkMap, pvContext, pvPosition, uFace);
    return pkMap;
}

void EnDefaultShadowClickGenerator::GatherIntoView(EnShadowGenerator* pkGenerator, En3DRenderView* pkView)
{
    pkView->RemoveAllScenes();
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    if (EnShadowVisitor* pkVisitor = pkManager ? pkManager->GetShadowVisitor() : nullptr)
        pkVisitor->GatherCasters(pkGenerator, m_kCasters);
    else
        m_kCasters.RemoveAll();
}

bool EnDefaultShadowClickGenerator::HandleSpotLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight,
                                                    bool bRegenerate, bool bAdd)
{
    EnShadowMap* pkMap = ObtainShadowMap(pkGenerator, nullptr, 0);
    EnShadowRenderClick* pkClick = pkMap ? pkMap->GetRenderClick() : nullptr;
    En3DRenderView* pkView = pkClick ? pkClick->GetShadowView() : nullptr;
    if (!pkView)
        return false;
    EnCamera* pkCamera = pkView->GetCamera();
    if (bRegenerate) {
        GatherIntoView(pkGenerator, pkView);
        f32 fNear = pkGenerator->GetNearDistance(), fFar = pkGenerator->GetFarDistance();
        const bool bAutoNear = pkGenerator->GetFlag(EnShadowGenerator::FLAG_AUTO_NEAR);
        const bool bAutoFar = pkGenerator->GetFlag(EnShadowGenerator::FLAG_AUTO_FAR);
        if (!bAutoNear && !bAutoFar) {
            for (auto* pkPos = m_kCasters.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
                pkView->AppendScene(pkPos->m_pkElement);
        } else {
            fNear = 0.0f;
            fFar = 0.0f;
            bool bFirst = true;
            for (auto* pkPos = m_kCasters.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
                EnAVObject* pk = pkPos->m_pkElement;
                pkView->AppendScene(pk);
                const f32 d = (pk->GetWorldBound().m_kCenter - pkLight->GetWorldTranslate()).Length();
                const f32 r = pk->GetWorldBound().m_fRadius;
                fNear = bFirst ? d - r : std::fmin(fNear, d - r);
                fFar = bFirst ? d + r : std::fmax(fFar, d + r);
                bFirst = false;
            }
            if (!bFirst && fNear < 1.0f)
                fNear = 1.0f;
            if (bAutoNear)
                pkGenerator->SetNearDistance(fNear * 0.85f);
            if (bAutoFar)
                pkGenerator->SetFarDistance(fFar * 1.1f);
        }
        const f32 fAngle = pkLight->GetRTTI()->IsKindOf(&EnSpotLight::ms_RTTI)
                               ? static_cast<EnSpotLight*>(pkLight)->GetSpotAngle()
                               : 45.0f;
        const f32 t = std::tan(fAngle * 3.1415927f / 180.0f);
        pkCamera->SetViewFrustum(
            EnFrustum(-t, t, t, -t, pkGenerator->GetNearDistance(), pkGenerator->GetFarDistance(), false));
    }
    PlaceCamera(pkCamera, pkLight->GetWorldTranslate(), pkLight->GetWorldRotate(), pkLight->GetWorldScale(),
                bRegenerate);
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    pkClick->SetProcessor(pkManager->GetMaterialSwapProcessor(EnShadowTechnique::LIGHT_SPOT));
    if (bAdd) {
        pkManager->AddRenderClick(pkClick);
        if (EnShadowTechnique* pkTechnique = pkGenerator->GetShadowTechnique()) {
            pkTechnique->SetShadowMapFilter(pkMap);
            pkTechnique->AppendPostProcessClicks(pkMap, this);
        }
    }
    pkGenerator->SetFlag(EnShadowGenerator::FLAG_SETTINGS_CHANGED, false);
    return true;
}

bool EnDefaultShadowClickGenerator::HandlePointLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight,
                                                     bool bRegenerate, bool bAdd)
{
    EnShadowCubeMap* pkMap = ObtainShadowCubeMap(pkGenerator, nullptr, 0);
    if (!pkMap)
        return false;
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    f32 fNear = pkGenerator->GetNearDistance(), fFar = pkGenerator->GetFarDistance();
    const bool bAutoNear = pkGenerator->GetFlag(EnShadowGenerator::FLAG_AUTO_NEAR);
    const bool bAutoFar = pkGenerator->GetFlag(EnShadowGenerator::FLAG_AUTO_FAR);
    for (u32 uFace = 0; uFace < EnShadowCubeMap::FACE_COUNT; ++uFace) {
        EnShadowRenderClick* pkClick = pkMap->GetFaceClick(uFace);
        En3DRenderView* pkView = pkClick ? pkClick->GetShadowView() : nullptr;
        if (!pkView)
            return false;
        if (bRegenerate) {
            pkClick->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.0f, 0.0f));
            GatherIntoView(pkGenerator, pkView);
            f32 m = 0.0f;
            for (auto* pkPos = m_kCasters.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
                EnAVObject* pk = pkPos->m_pkElement;
                pkView->AppendScene(pk);
                const f32 d = (pk->GetWorldBound().m_kCenter - pkLight->GetWorldTranslate()).Length();
                m = std::fmax(m, d + pk->GetWorldBound().m_fRadius);
            }
            if (uFace == 0) {
                if (bAutoNear)
                    fNear = 1.0f;
                if (bAutoFar)
                    fFar = m * 1.1f;
            } else if (bAutoFar && m * 1.1f > fFar) {
                fFar = m * 1.1f;
            }
        }
        EnCamera* pkCamera = pkView->GetCamera();
        // A face camera that stands at the light looking along its face keeps its placement on steady frames.
        const f32 fScale = std::fabs(pkLight->GetWorldScale());
        const bool bPlaced = !bRegenerate &&
                             IsPlaced(pkCamera, pkLight->GetWorldTranslate(), pkCamera->GetRotate(), fScale) &&
                             pkCamera->GetWorldDirection().Dot(FACE_AXIS[uFace]) >= FACE_TOLERANCE &&
                             pkCamera->GetWorldUpVector().Dot(FACE_UP[uFace]) >= FACE_TOLERANCE;
        if (!bPlaced) {
            pkCamera->SetTranslate(pkLight->GetWorldTranslate());
            pkCamera->UpdateWorldData();
            pkCamera->LookAtWorldPoint(pkLight->GetWorldTranslate() + FACE_AXIS[uFace], FACE_UP[uFace]);
            pkCamera->SetRotate(pkCamera->GetWorldRotate());
            pkCamera->SetScale(fScale);
            pkCamera->UpdateWorldData();
        }
        pkClick->SetProcessor(pkManager->GetMaterialSwapProcessor(EnShadowTechnique::LIGHT_POINT));
        if (bAdd)
            pkManager->AddRenderClick(pkClick);
    }
    if (bRegenerate) {
        if (bAutoNear)
            pkGenerator->SetNearDistance(fNear);
        if (bAutoFar)
            pkGenerator->SetFarDistance(fFar);
        for (u32 uFace = 0; uFace < EnShadowCubeMap::FACE_COUNT; ++uFace)
            pkMap->GetFaceClick(uFace)->GetShadowView()->GetCamera()->SetViewFrustum(
                EnFrustum(-1.0f, 1.0f, 1.0f, -1.0f, pkGenerator->GetNearDistance(), pkGenerator->GetFarDistance(),
                          false));
    }
    if (bAdd)
        if (EnShadowTechnique* pkTechnique = pkGenerator->GetShadowTechnique()) {
            pkTechnique->SetShadowMapFilter(pkMap);
            pkTechnique->AppendPostProcessClicks(pkMap, this);
        }
    pkGenerator->SetFlag(EnShadowGenerator::FLAG_SETTINGS_CHANGED, false);
    return true;
}

void EnDefaultShadowClickGenerator::FitDirectionalShadowCamera(const EnBound& kSphere, EnShadowGenerator* pkGenerator,
                                                               EnDynamicEffect* pkLight, f32& fNear, f32& fFar,
                                                               f32& fExtent, EnPoint3& kPosition)
{
    const f32 R = kSphere.m_fRadius;
    if (pkGenerator->GetFlag(EnShadowGenerator::FLAG_AUTO_NEAR)) {
        fNear = R;
        pkGenerator->SetNearDistance(fNear);
    }
    if (pkGenerator->GetFlag(EnShadowGenerator::FLAG_AUTO_FAR)) {
        fFar = 3.0f * R;
        pkGenerator->SetFarDistance(fFar);
    }
    if (pkGenerator->GetFlag(EnShadowGenerator::FLAG_AUTO_EXTENT)) {
        fExtent = R;
        pkGenerator->SetDirectionalExtent(fExtent);
    }
    kPosition = pkGenerator->GetFlag(EnShadowGenerator::FLAG_AUTO_POSITION)
                    ? kSphere.m_kCenter - LightDirection(pkLight) * (2.0f * R)
                    : pkLight->GetWorldTranslate();
}

bool EnDefaultShadowClickGenerator::HandleDirectionalLight(EnShadowGenerator* pkGenerator, EnDynamicEffect* pkLight,
                                                           bool bRegenerate, bool bAdd)
{
    EnShadowMap* pkMap = ObtainShadowMap(pkGenerator, nullptr, 0);
    EnShadowRenderClick* pkClick = pkMap ? pkMap->GetRenderClick() : nullptr;
    En3DRenderView* pkView = pkClick ? pkClick->GetShadowView() : nullptr;
    if (!pkView)
        return false;
    EnCamera* pkCamera = pkView->GetCamera();
    f32 fNear = pkGenerator->GetNearDistance(), fFar = pkGenerator->GetFarDistance();
    f32 fExtent = pkGenerator->GetDirectionalExtent();
    const bool bAutomatic = (pkGenerator->GetFlags() & EnShadowGenerator::FLAGS_AUTOMATIC) != 0;
    EnPoint3 kPosition = pkLight->GetWorldTranslate();
    auto Apply = [&]() {
        pkCamera->SetViewFrustum(EnFrustum(-fExtent, fExtent, fExtent, -fExtent, fNear, fFar, true));
        pkCamera->SetTranslate(kPosition);
    };
    const EnPoint3 kDirection = LightDirection(pkLight);
    const f32 fKey = 3.0f * kDirection.m_fX + 2.0f * kDirection.m_fY + 0.5f * kDirection.m_fZ;
    if (bRegenerate) {
        GatherIntoView(pkGenerator, pkView);
        if (bAutomatic) {
            EnBound kSphere;
            bool bFirst = true;
            for (auto* pkPos = m_kCasters.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext) {
                EnAVObject* pk = pkPos->m_pkElement;
                if (bFirst)
                    kSphere = pk->GetWorldBound();
                else
                    kSphere.Merge(pk->GetWorldBound());
                bFirst = false;
                pkView->AppendScene(pk);
            }
            FitDirectionalShadowCamera(kSphere, pkGenerator, pkLight, fNear, fFar, fExtent, kPosition);
            m_kDirectionKeys[pkLight] = fKey;
        } else {
            for (auto* pkPos = m_kCasters.GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
                pkView->AppendScene(pkPos->m_pkElement);
        }
        Apply();
    } else if (bAutomatic) {
        auto it = m_kDirectionKeys.find(pkLight);
        if (it == m_kDirectionKeys.end() || std::fabs(it->second - fKey) > DIRECTION_KEY_TOLERANCE) {
            m_kDirectionKeys[pkLight] = fKey;
            EnBound kSphere;
            bool bFirst = true;
            for (EnRenderObject* pk : pkView->GetPVGeometry(0xFFFFFFFFu)) {
                if (bFirst)
                    kSphere = pk->GetWorldBound();
                else
                    kSphere.Merge(pk->GetWorldBound());
                bFirst = false;
            }
            FitDirectionalShadowCamera(kSphere, pkGenerator, pkLight, fNear, fFar, fExtent, kPosition);
            Apply();
        }
    } else {
        pkCamera->SetTranslate(pkLight->GetWorldTranslate());
    }
    pkCamera->SetRotate(pkLight->GetWorldRotate());
    pkCamera->SetScale(std::fabs(pkLight->GetWorldScale()));
    pkCamera->UpdateWorldData();
    EnShadowManager* pkManager = EnShadowManager::GetShadowManager();
    pkClick->SetProcessor(pkManager->GetMaterialSwapProcessor(EnShadowTechnique::LIGHT_DIRECTIONAL));
    if (bAdd) {
        pkManager->AddRenderClick(pkClick);
        if (EnShadowTechnique* pkTechnique = pkGenerator->GetShadowTechnique()) {
            pkTechnique->SetShadowMapFilter(pkMap);
            pkTechnique->AppendPostProcessClicks(pkMap, this);
        }
    }
    pkGenerator->SetFlag(EnShadowGenerator::FLAG_SETTINGS_CHANGED, false);
    return true;
}
