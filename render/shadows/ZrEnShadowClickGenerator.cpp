// ZrEnShadowClickGenerator: shadow maps sized by the quality's shift, the bias constant per slice, and the
// stabilised split-shadow handler: a held light orientation, slices sized by their bounding spheres, the near side
// pulled towards casters between slice and light, snapping to whole texels, transitions from the settings.
#include "render/shadows/ZrEnShadowClickGenerator.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnNoiseTexture.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnSwitchNode.h"
#include "engine/mesh/EnMesh.h"
#include "render/shadows/ZrEnPSSMRenderListProcessor.h"
#include "render/shadows/ZrEnPSSMSliceRenderView.h"
#include "scene/ZrSceneGraphNode.h"

#include <cfloat>
#include <cmath>

ZR_SETTING_BOOL(g_bShadowClickGeneratorEnabled, "ZR_SHADOW_CLICK_GENERATOR_ENABLED", ZrSettings::CATEGORY_TUNABLE,
                true);
ZR_SETTING_FLOAT(g_fShadowClickAngleThreshold, "ZR_SHADOW_CLICK_ANGLE_THRESHOLD", ZrSettings::CATEGORY_TUNABLE,
                 0.0001f);
ZR_SETTING_BOOL(g_bShadowClickGeneratorFavorStability, "ZR_SHADOW_CLICK_GENERATOR_FAVOR_STABILITY",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fPssmSliceTransitionNoiseScale, "ZR_PSSM_SLICE_TRANSITION_NOISE_SCALE",
                 ZrSettings::CATEGORY_TUNABLE, -1.0f);
ZR_SETTING_FLOAT(g_fPssmSliceTransitionSizeConst, "ZR_PSSM_SLICE_TRANSITION_SIZE_CONST", ZrSettings::CATEGORY_TUNABLE,
                 -1.0f);
ZR_SETTING_FLOAT(g_fPssmSliceTransitionSizeMult, "ZR_PSSM_SLICE_TRANSITION_SIZE_MULT", ZrSettings::CATEGORY_TUNABLE,
                 -1.0f);

namespace
{
bool HasTechnique(const EnShadowGenerator* generator, const char* name)
{
    return generator->GetShadowTechnique() && generator->GetShadowTechnique()->GetName() == EnFixedString(name);
}

ZrEnPSSMConfiguration* AsGameConfiguration(EnPSSMConfiguration* configuration)
{
    return configuration && configuration->GetRTTI()->IsKindOf(&ZrEnPSSMConfiguration::ms_RTTI)
               ? static_cast<ZrEnPSSMConfiguration*>(configuration)
               : nullptr;
}

// Keeps the engine's global level-of-detail choice off while shadow casters are culled, so every caster draws the
// level chosen for the main camera.
class LodChoiceOff
{
public:
    LodChoiceOff() : m_bWas(EnLODNode::GetLODEnabled()) { EnLODNode::SetLODEnabled(false); }
    ~LodChoiceOff() { EnLODNode::SetLODEnabled(m_bWas); }
    LodChoiceOff(const LodChoiceOff&) = delete;
    LodChoiceOff& operator=(const LodChoiceOff&) = delete;

private:
    bool m_bWas;
};

// The engine flags of a node hidden in any context of the shadows: the caster culler tests flags, while the
// visibility mask holds one bit per context.
u16 ShadowHiddenFlags()
{
    return ZrSceneGraphNode::FlagsWithVisibility(0, u8(~ZrNodeVisibility::GetShadowMask()));
}
} // namespace

ZrEnShadowClickGenerator::ZrEnShadowClickGenerator(ZrEnPSSMConfiguration* configuration)
    : EnPSSMShadowClickGenerator(configuration ? configuration : new ZrEnPSSMConfiguration(), CLICK_GENERATOR_NAME),
      m_spCasterCulling(new ZrShadowCasterCuller(ShadowHiddenFlags()))
{
}

ZrEnShadowClickGenerator::ZrEnShadowClickGenerator(ZrEnPSSMConfiguration* configuration, const char* name)
    : EnPSSMShadowClickGenerator(configuration ? configuration : new ZrEnPSSMConfiguration(), name),
      m_spCasterCulling(new ZrShadowCasterCuller(ShadowHiddenFlags()))
{
}

ZrEnShadowClickGenerator::~ZrEnShadowClickGenerator()
{
    delete m_pTransitionNoiseMap;
    m_pTransitionNoiseMap = nullptr;
    for (Slice& slice : m_aSlices)
        slice.m_spCamera = nullptr;
}

EnShadowMap* ZrEnShadowClickGenerator::ObtainShadowMap(EnShadowGenerator* generator, void*, u8 face)
{
    return AcquireShadowMap(generator, face, nullptr);
}

EnShadowCubeMap* ZrEnShadowClickGenerator::ObtainShadowCubeMap(EnShadowGenerator* generator, void*, u8 face)
{
    return AcquireShadowCubeMap(generator, face, nullptr);
}

EnShadowMap* ZrEnShadowClickGenerator::AcquireShadowMap(EnShadowGenerator* generator, u8 face, EnShadowMap*)
{
    if (!generator)
        return nullptr;
    if (EnShadowMap* owned = generator->GetOwnedShadowMap(nullptr, face))
        return owned;
    EnShadowManager* manager = EnShadowManager::GetShadowManager();
    EnShadowTechnique* technique = generator->GetShadowTechnique();
    if (!manager || !technique)
        return nullptr;
    const u32 size = u32(generator->GetSizeHint()) >> m_uSizeShift;
    const EnTexture::FormatPreferences prefs = technique->GetShadowMapFormatPreferences();
    EnShadowMap* map = nullptr;
    void* position = manager->FindAvailableShadowMap(size, size, prefs, map, true);
    if (!map) {
        map = manager->CreateShadowMap(size, size, prefs, technique->GetDepthFormat(),
                                       EnTexturingProperty::CLAMP_S_CLAMP_T,
                                       EnTexturingProperty::FILTER_NEAREST_MIPNEAREST);
        position = nullptr;
        // The closest pooled size serves whatever the generator's exact-size preference.
        if (!map)
            position = manager->FindAvailableShadowMap(size, size, prefs, map, false);
        if (!map)
            return nullptr;
    }
    generator->AssignShadowMap(map, nullptr, position, face);
    return map;
}

EnShadowCubeMap* ZrEnShadowClickGenerator::AcquireShadowCubeMap(EnShadowGenerator* generator, u8 face, EnShadowMap*)
{
    if (!generator)
        return nullptr;
    EnShadowMap* owned = generator->GetOwnedShadowMap(nullptr, face);
    if (owned && owned->IsCubeMap())
        return static_cast<EnShadowCubeMap*>(owned);
    EnShadowManager* manager = EnShadowManager::GetShadowManager();
    EnShadowTechnique* technique = generator->GetShadowTechnique();
    if (!manager || !technique)
        return nullptr;
    const u32 size = u32(generator->GetSizeHint()) >> m_uSizeShift;
    const EnTexture::FormatPreferences prefs = technique->GetShadowMapFormatPreferences();
    EnShadowCubeMap* map = nullptr;
    void* position = manager->FindAvailableShadowCubeMap(size, prefs, map, true);
    if (!map) {
        map = manager->CreateShadowCubeMap(size, prefs, technique->GetDepthFormat(),
                                           EnTexturingProperty::CLAMP_S_CLAMP_T,
                                           EnTexturingProperty::FILTER_NEAREST_MIPNEAREST);
        position = nullptr;
        if (!map)
            position = manager->FindAvailableShadowCubeMap(size, prefs, map, false);
        if (!map)
            return nullptr;
    }
    generator->AssignShadowMap(map, nullptr, position, face);
    return map;
}

bool ZrEnShadowClickGenerator::GetPSSMShaderConstant(void* out, u32 size, EnShadowGenerator* generator,
                                                     u32 constantId, const EnPropertyState* state)
{
    if (!EnPSSMShadowClickGenerator::GetPSSMShaderConstant(out, size, generator, constantId, state))
        return false;
    if ((constantId == CONSTANT_TRANSITION_SIZE_CONSTANT || constantId == CONSTANT_TRANSITION_SIZE_MULTIPLIER) &&
        size >= sizeof(f32) && m_pBandConfiguration && GetConfiguration(generator) == m_pBandConfiguration) {
        static_cast<f32*>(out)[0] *= m_fBandScale;
        return true;
    }
    if (constantId != EnShadowGenerator::CONSTANT_SHADOW_BIAS || g_uRenderingPssmSlice >= ZrEnPSSMSliceRenderView::NO_SLICE ||
        size < sizeof(f32))
        return true;
    if (ZrEnPSSMConfiguration* configuration = AsGameConfiguration(GetConfiguration(generator)))
        static_cast<f32*>(out)[0] *= configuration->GetSliceBiasMultiplier(g_uRenderingPssmSlice);
    return true;
}

EnTexturingProperty::Map* ZrEnShadowClickGenerator::GetShadowMapForSlot(u32 slot)
{
    return slot == NOISE_TEXTURE_SLOT ? m_pTransitionNoiseMap : nullptr;
}

EnPSSMConfiguration* ZrEnShadowClickGenerator::CreateDefaultConfiguration()
{
    if (ZrEnPSSMConfiguration* configuration = AsGameConfiguration(GetDefaultConfiguration()))
        return new ZrEnPSSMConfiguration(*configuration);
    ZR_LOG_ERROR("ZrEnShadowClickGenerator::CreateDefaultConfiguration - the default configuratoion is not a valid "
                 "ZrEnPSSMConfiguration instance\n");
    return EnPSSMShadowClickGenerator::CreateDefaultConfiguration();
}

void ZrEnShadowClickGenerator::ComputeTransitionBand(EnPSSMConfiguration* configuration, u32 count)
{
    m_pBandConfiguration = configuration;
    m_fBandScale = 1.0f;
    const std::vector<f32>& splits = configuration->GetSplitDistances();
    const bool transitions = configuration->GetSliceTransitionEnabled() && splits.size() > count && count > 1;
    const f32 constant = std::fmax(configuration->GetTransitionSizeConstant(), 0.0f);
    const f32 multiplier = std::fmax(configuration->GetTransitionSizeMultiplier(), 0.0f);
    // A receiver just short of split j moves past split j + 1 when the band there is wider than slice j.
    if (transitions)
        for (u32 j = 1; j + 1 < count; ++j) {
            const f32 band = constant + multiplier * splits[j];
            const f32 width = splits[j + 1] - splits[j];
            if (band > 0.0f && width >= 0.0f && width < band * m_fBandScale)
                m_fBandScale = width / band;
        }
    for (u32 i = 0; i < count && i < MAX_SLICES; ++i) {
        const f32 split = splits.size() > i + 1 ? splits[i] : 0.0f;
        // A receiver at depth d may choose slice i once d + band(d) passes split i.
        const f32 reach = transitions && i > 0
                              ? (split - m_fBandScale * constant) / (1.0f + m_fBandScale * multiplier)
                              : split;
        m_afSliceReach[i] = std::fmax(reach, splits.empty() ? 0.0f : splits[0]);
    }
}

namespace
{
// Lines and points cover no area: in a shadow map they only draw thin rims of shadow on the ground just below them
// (a painted line's middle over a pitch's sand, say), so they cast none.
bool CastsShadowOfArea(const EnAVObject* object)
{
    if (!object->GetRTTI()->IsKindOf(&EnMesh::ms_RTTI))
        return true;
    const u32 primitive = static_cast<const EnMesh*>(object)->GetPrimitiveType();
    return primitive != EnMesh::PRIMITIVE_LINES && primitive != EnMesh::PRIMITIVE_LINESTRIPS &&
           primitive != EnMesh::PRIMITIVE_POINTS;
}
} // namespace

void ZrEnShadowClickGenerator::CollectGeometry(EnPtrList<EnAVObject>& nodes, EnCamera* camera,
                                               EnCullingProcess* culling, std::vector<EnAVObject*>& out)
{
    out.clear();
    if (!culling || !camera)
        return;
    LodChoiceOff lod;
    if (culling == m_spCasterCulling.Get()) {
        m_aCullBuffer.RemoveAll();
        m_spCasterCulling->ProcessList(camera, nodes, m_aCullBuffer);
        for (u32 i = 0; i < m_aCullBuffer.GetSize(); ++i)
            if (EnAVObject* seen = m_aCullBuffer.GetAt(i); seen && CastsShadowOfArea(seen))
                out.push_back(seen);
        return;
    }
    for (auto* position = nodes.GetHeadPos(); position; position = position->m_pkNext) {
        m_aCullBuffer.RemoveAll();
        culling->Process(camera, position->m_pkElement, &m_aCullBuffer);
        for (u32 i = 0; i < m_aCullBuffer.GetSize(); ++i)
            if (EnAVObject* seen = m_aCullBuffer.GetAt(i))
                out.push_back(seen);
    }
}

bool ZrEnShadowClickGenerator::HandlePSSMDirectionalLight(EnShadowGenerator* generator, EnDynamicEffect* light,
                                                          bool regenerate, bool add,
                                                          EnPSSMConfiguration* engineConfiguration)
{
    ZrEnPSSMConfiguration* configuration = AsGameConfiguration(engineConfiguration);
    if (!configuration) {
        ZR_LOG_WARNING("ZrEnShadowClickGenerator::HandlePSSMDirectionalLight - the configuration is not of type "
                       "ZrEnPSSMConfiguration, using EnPSSMShadowClickGenerator\n");
        return EnPSSMShadowClickGenerator::HandlePSSMDirectionalLight(generator, light, regenerate, add,
                                                                      engineConfiguration);
    }
    if (!g_bShadowClickGeneratorEnabled)
        return EnPSSMShadowClickGenerator::HandlePSSMDirectionalLight(generator, light, regenerate, add,
                                                                      engineConfiguration);
    EnShadowMap* map = AcquireShadowMap(generator, 0, nullptr);
    EnShadowRenderClick* click = map ? map->GetRenderClick() : nullptr;
    EnShadowManager* manager = EnShadowManager::GetShadowManager();
    if (!click || !manager || !light)
        return false;

    // 3. The view frustum: the configuration's own or the scene camera's, with the custom far plane.
    EnCamera* sceneCamera = manager->GetSceneCamera();
    EnFrustum frustum = configuration->GetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FRUSTUM) || !sceneCamera
                            ? configuration->GetCustomFrustum()
                            : sceneCamera->GetViewFrustum();
    if (configuration->GetFlag(EnPSSMConfiguration::FLAG_CUSTOM_FAR))
        frustum.m_fFar = configuration->GetCustomFrustum().m_fFar;

    // 4. Splits and atlas when the configuration asks for a rebuild.
    const bool pcf = HasTechnique(generator, "EnPCFShadowTechnique");
    const bool vsm = HasTechnique(generator, "EnVSMShadowTechnique");
    if (configuration->GetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED)) {
        ComputeSplitDistances(generator, frustum.m_fNear, frustum.m_fFar);
        ComputeAtlasViewports(generator, map->GetTexture()->GetWidth(), map->GetTexture()->GetHeight(),
                              configuration->GetViewportBorder() + (pcf ? PCF_EXTRA_BORDER : 0));
        configuration->SetFlag(EnPSSMConfiguration::FLAG_SLICES_CHANGED, false);
    }

    // The transition band with the settings' overrides (7.10 applies them again, unchanged).
    if (configuration->GetSliceTransitionEnabled()) {
        if (g_fPssmSliceTransitionSizeConst >= 0.0f)
            configuration->SetTransitionSizeConstant(g_fPssmSliceTransitionSizeConst);
        if (g_fPssmSliceTransitionSizeMult >= 0.0f)
            configuration->SetTransitionSizeMultiplier(g_fPssmSliceTransitionSizeMult);
    }
    ComputeTransitionBand(configuration, configuration->GetSliceCount() < MAX_SLICES ? configuration->GetSliceCount()
                                                                                   : MAX_SLICES);

    // 5. The casters: the light's affected subtrees whole when no exclusion lies inside them (the culling walks
    // them), else every caster node; a per-frame list of each caster would cost more than culling them.
    EnShadowVisitor* visitor = manager->GetShadowVisitor();
    m_kCasterNodes.RemoveAll();
    if (visitor && !visitor->GatherCasterSubtrees(generator, m_kCasterNodes))
        visitor->GatherCasters(generator, m_kCasterNodes);

    // 6. The light's orientation, held while it turns by less than the threshold.
    EnTransform lightCopy = light->GetWorldTransform();
    const EnPoint3 direction = light->GetWorldRotate().GetColumn(0);
    EnQuaternion rotation;
    rotation.FromRotation(lightCopy.m_kRotate);
    const f32 dot = m_kLastLightRotation.m_fW * rotation.m_fW + m_kLastLightRotation.m_fX * rotation.m_fX +
                    m_kLastLightRotation.m_fY * rotation.m_fY + m_kLastLightRotation.m_fZ * rotation.m_fZ;
    if (1.0f - dot < g_fShadowClickAngleThreshold)
        lightCopy.m_kRotate = m_kLastLightRotation.ToRotation();
    else
        m_kLastLightRotation = rotation;
    const EnTransform toLight = lightCopy.Invert();
    const f32 inverseScale = lightCopy.m_fScale != 0.0f ? 1.0f / std::fabs(lightCopy.m_fScale) : 1.0f;

    // 7. One slice view and camera per slice.
    const u32 count = configuration->GetSliceCount() < MAX_SLICES ? configuration->GetSliceCount() : MAX_SLICES;
    m_uSliceCount = count;
    const EnTransform sceneWorld = sceneCamera ? sceneCamera->GetWorldTransform() : EnTransform();
    EnCullingProcess* culling = manager->GetCullingProcess();
    EnRefList<EnRenderView>& views = click->GetViews();
    auto* position = views.GetHeadPos();
    bool boundsMade = false;
    for (u32 i = 0; i < count; ++i) {
        // 7.1 The next slice view; other views met on the way go.
        while (position && !position->m_pkElement->GetRTTI()->IsKindOf(&ZrEnPSSMSliceRenderView::ms_RTTI)) {
            auto* other = position;
            position = position->m_pkNext;
            views.RemovePos(other);
        }
        ZrEnPSSMSliceRenderView* view = nullptr;
        if (position) {
            view = static_cast<ZrEnPSSMSliceRenderView*>(position->m_pkElement);
            position = position->m_pkNext;
        } else {
            view = new ZrEnPSSMSliceRenderView(new EnCamera);
            click->AppendView(view);
        }
        EnCamera* camera = view->GetCamera();
        m_aSlices[i].m_spCamera = camera;
        view->SetSliceIndex(u8(i));

        // 7.2 The slice's biases; the view draws the list it is given.
        const f32 multiplier = configuration->GetSliceBiasMultiplier(u8(i));
        view->SetDepthBias(multiplier * generator->GetDepthBias());
        view->SetSlopeBias(multiplier * generator->GetSlopeBias());
        view->SetCullingProcess(nullptr);

        // 7.3 The slice's corners in world space and their centre; the near side reaches back over the
        // transition band, so receivers the noise moves into this slice are in its map.
        const std::vector<f32>& splits = configuration->GetSplitDistances();
        const f32 sliceNear = splits.size() > i + 1 ? m_afSliceReach[i] : frustum.m_fNear;
        const f32 sliceFar = splits.size() > i + 1 ? splits[i + 1] : frustum.m_fFar;
        EnPoint3 corners[8];
        u32 c = 0;
        for (f32 depth : {sliceNear, sliceFar})
            for (const auto& yz : {std::pair{frustum.m_fBottom, frustum.m_fLeft}, {frustum.m_fTop, frustum.m_fLeft},
                                   {frustum.m_fTop, frustum.m_fRight}, {frustum.m_fBottom, frustum.m_fRight}}) {
                const EnPoint3 local = frustum.m_bOrtho ? EnPoint3(depth, yz.first, yz.second)
                                                        : EnPoint3(1.0f, yz.first, yz.second) * depth;
                corners[c++] = sceneWorld.TransformPoint(local);
            }
        EnPoint3 centre;
        for (const EnPoint3& corner : corners)
            centre += corner * 0.125f;

        // 7.4 The casters visible to the slice camera (still at last frame's place).
        if (sceneCamera)
            m_spCasterCulling->BuildCasterVolume(direction, *sceneCamera, frustum, centre);
        CollectGeometry(m_kCasterNodes, camera, m_spCasterCulling, m_kVisibleCasters);

        // 7.5 and 7.6 The tight box of the corners in light space, and the fitting box.
        EnPoint3 lightCorners[8];
        EnPoint3 tightMin(FLT_MAX, FLT_MAX, FLT_MAX), tightMax(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        EnPoint3 lightCentre;
        for (u32 k = 0; k < 8; ++k) {
            lightCorners[k] = toLight.TransformPoint(corners[k]);
            const EnPoint3& p = lightCorners[k];
            tightMin = EnPoint3(std::fmin(tightMin.m_fX, p.m_fX), std::fmin(tightMin.m_fY, p.m_fY),
                                std::fmin(tightMin.m_fZ, p.m_fZ));
            tightMax = EnPoint3(std::fmax(tightMax.m_fX, p.m_fX), std::fmax(tightMax.m_fY, p.m_fY),
                                std::fmax(tightMax.m_fZ, p.m_fZ));
            lightCentre += p * 0.125f;
        }
        EnPoint3 fitMin = tightMin, fitMax = tightMax;
        if (g_bShadowClickGeneratorFavorStability) {
            f32 radius = 0.0f;
            for (const EnPoint3& p : lightCorners)
                radius = std::fmax(radius, (p - lightCentre).Length());
            fitMin = lightCentre - EnPoint3(radius, radius, radius);
            fitMax = lightCentre + EnPoint3(radius, radius, radius);
        }

        // 7.7 Casters between the slice and the light pull the near side towards the light (smaller x).
        if (!boundsMade || m_kBoundCasters != m_kVisibleCasters) {
            m_kBoundCasters = m_kVisibleCasters;
            m_kLightBounds.resize(m_kVisibleCasters.size());
            for (size_t k = 0; k < m_kVisibleCasters.size(); ++k) {
                const EnBound& bound = m_kVisibleCasters[k]->GetWorldBound();
                m_kLightBounds[k] = EnBound(toLight.TransformPoint(bound.m_kCenter), bound.m_fRadius * inverseScale);
            }
            boundsMade = true;
        }
        for (const EnBound& lightBound : m_kLightBounds) {
            const EnPoint3& at = lightBound.m_kCenter;
            const f32 radius = lightBound.m_fRadius;
            const bool overlapsY = !(at.m_fY + radius < fitMin.m_fY || at.m_fY - radius > fitMax.m_fY);
            const bool overlapsZ = !(at.m_fZ + radius < fitMin.m_fZ || at.m_fZ - radius > fitMax.m_fZ);
            if (at.m_fX - radius < fitMin.m_fX && overlapsY && overlapsZ) {
                fitMin.m_fX = at.m_fX - radius;
                tightMin.m_fX = at.m_fX - radius;
            }
        }

        // 7.8 and 7.11 The slice camera, its centre snapped to whole texels when the configuration asks for it.
        const EnPoint3 half = (fitMax - fitMin) * 0.5f;
        EnPoint3 middle = (fitMax + fitMin) * 0.5f;
        const EnRectF& port = configuration->GetSliceViewports()[i];
        if (configuration->GetFlag(EnPSSMConfiguration::FLAG_STABILIZE)) {
            const f32 texelsY = std::fabs(port.m_fTop - port.m_fBottom) * f32(map->GetTexture()->GetHeight());
            const f32 texelsZ = std::fabs(port.m_fRight - port.m_fLeft) * f32(map->GetTexture()->GetWidth());
            if (texelsY > 0.0f && half.m_fY > 0.0f)
                middle.m_fY = std::floor(middle.m_fY / (2.0f * half.m_fY / texelsY)) * (2.0f * half.m_fY / texelsY);
            if (texelsZ > 0.0f && half.m_fZ > 0.0f)
                middle.m_fZ = std::floor(middle.m_fZ / (2.0f * half.m_fZ / texelsZ)) * (2.0f * half.m_fZ / texelsZ);
        }
        const EnPoint3 cameraLight(middle.m_fX - half.m_fX - 0.1f, middle.m_fY, middle.m_fZ);
        camera->SetTranslate(lightCopy.TransformPoint(cameraLight));
        camera->SetRotate(lightCopy.m_kRotate);
        camera->SetScale(std::fabs(lightCopy.m_fScale));
        camera->SetViewFrustum(EnFrustum(-half.m_fZ, half.m_fZ, half.m_fY, -half.m_fY, 0.1f, 2.0f * half.m_fX + 0.1f,
                                         true));
        m_aSlices[i].m_kTight =
            EnFrustum(tightMin.m_fZ - cameraLight.m_fZ, tightMax.m_fZ - cameraLight.m_fZ, tightMax.m_fY - cameraLight.m_fY,
                      tightMin.m_fY - cameraLight.m_fY, tightMin.m_fX - cameraLight.m_fX,
                      tightMax.m_fX - cameraLight.m_fX, true);
        EnRect viewport;
        viewport.m_fLeft = port.m_fLeft;
        viewport.m_fRight = port.m_fRight;
        viewport.m_fTop = port.m_fTop;
        viewport.m_fBottom = port.m_fBottom;
        camera->SetViewPort(viewport);
        camera->UpdateWorldData();

        // 7.9 The receivers, for the variance technique.
        if (vsm) {
            m_kReceiverNodes.RemoveAll();
            if (visitor)
                visitor->GatherReceivers(generator, m_kReceiverNodes);
            CollectGeometry(m_kReceiverNodes, camera, culling ? culling : m_spCasterCulling.Get(),
                            m_kVisibleReceivers);
        }

        // 7.10 Transitions: the settings at zero or more override the configuration.
        if (configuration->GetSliceTransitionEnabled()) {
            if (g_fPssmSliceTransitionNoiseScale >= 0.0f)
                configuration->SetTransitionNoiseScale(g_fPssmSliceTransitionNoiseScale);
            if (g_fPssmSliceTransitionSizeConst >= 0.0f)
                configuration->SetTransitionSizeConstant(g_fPssmSliceTransitionSizeConst);
            if (g_fPssmSliceTransitionSizeMult >= 0.0f)
                configuration->SetTransitionSizeMultiplier(g_fPssmSliceTransitionSizeMult);
            EnCamera* transition = configuration->GetTransitionCamera();
            transition->SetRotate(lightCopy.m_kRotate);
            transition->SetScale(std::fabs(lightCopy.m_fScale));
            transition->UpdateWorldData();
            if (!m_pTransitionNoiseMap)
                m_pTransitionNoiseMap =
                    new EnTexturingProperty::Map(EnNoiseTexture::Create(NOISE_SIZE, 0, 0), 0,
                                                 EnTexturingProperty::WRAP_S_WRAP_T,
                                                 EnTexturingProperty::FILTER_NEAREST_MIPNEAREST);
        }

        // 7.12 What the view draws; a steady frame keeps the same list.
        const std::vector<EnAVObject*>& drawn = vsm ? m_kVisibleReceivers : m_kVisibleCasters;
        bool same = view->GetSceneCount() == drawn.size();
        size_t k = 0;
        for (auto* scene = view->GetScenes().GetHeadPos(); same && scene; scene = scene->m_pkNext, ++k)
            same = scene->m_pkElement == drawn[k];
        if (!same) {
            view->RemoveAllScenes();
            for (EnAVObject* object : drawn)
                view->AppendScene(object);
        }
    }
    // 8. The views past the slices go.
    while (position) {
        auto* other = position;
        position = position->m_pkNext;
        views.RemovePos(other);
    }

    // 9. The processor that marks the slice being drawn, over the shadow-write swap.
    EnRenderListProcessor* processor = click->GetProcessor();
    if (!processor || !processor->GetRTTI()->IsKindOf(&ZrEnPSSMRenderListProcessor::ms_RTTI))
        click->SetProcessor(
            new ZrEnPSSMRenderListProcessor(manager->GetMaterialSwapProcessor(EnShadowTechnique::LIGHT_DIRECTIONAL)));

    // 10. Into this frame's clicks.
    if (add) {
        manager->AddRenderClick(click);
        if (EnShadowTechnique* technique = generator->GetShadowTechnique()) {
            technique->SetShadowMapFilter(map);
            technique->AppendPostProcessClicks(map, this);
        }
    }

    // 11. The shaders' split values; the transition matrix keeps only its projection onto the light's plane.
    ComputeShaderConstants(configuration, click);
    std::vector<f32>& matrix = configuration->GetTransitionMatrix();
    if (matrix.size() >= 16) {
        for (u32 index : {2u, 3u, 6u, 7u, 11u, 14u})
            matrix[index] = 0.0f;
        matrix[10] = 1.0f;
        matrix[15] = 1.0f;
    }

    // 12.
    generator->SetFlag(EnShadowGenerator::FLAG_DIRTY, true);
    if (!generator->GetStatic())
        generator->MarkShadowMapsDirty();
    return true;
}
