// ZrFadeComponent: the fade windows, the collected materials and the fade visibility context.
#include "screens/club/ZrFadeComponent.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"

namespace
{
u8 s_uFadeContext = 0;

void BuildFadeComponent(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrFadeComponent, &ZrFadeComponent::FadeIn>(type, "FadeIn");
    ZrRttiRegisterMethod<ZrFadeComponent, &ZrFadeComponent::FadeOut>(type, "FadeOut");
    ZrRttiRegisterMethod<ZrFadeComponent, &ZrFadeComponent::IsVisible>(type, "IsVisible");
    ZrRttiRegisterMethod<ZrFadeComponent, &ZrFadeComponent::IsFading>(type, "IsFading");
    ZrRttiRegisterMethod<ZrFadeComponent, &ZrFadeComponent::GetState>(type, "GetState");
}

ZrModel* ModelOf(ZrSceneObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrModel::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrModel*>(object);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFadeComponent, "ZrFadeComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFadeComponent, 6, BuildFadeComponent)

ZrFadeComponent::ZrFadeComponent() = default;
ZrFadeComponent::~ZrFadeComponent() = default;

void ZrFadeComponent::CreateStatic()
{
    // Contexts are few and never given back: a restarted game module keeps the one it had.
    if (s_uFadeContext != 0)
        return;
    s_uFadeContext = ZrNodeVisibility::AllocateVisibilityContext(true, true, true);
    if (s_uFadeContext == 0)
        ZR_LOG_ERROR("%s", "ZrFadeComponent::CreateStatic error - no more visibility contexts available\n");
}

u8 ZrFadeComponent::GetVisibilityContext()
{
    return s_uFadeContext;
}

void ZrFadeComponent::FadeIn(f32 duration)
{
    m_eRequest = REQUEST_FADE_IN;
    m_fDuration = duration;
}

void ZrFadeComponent::FadeOut(f32 duration)
{
    m_eRequest = REQUEST_FADE_OUT;
    m_fDuration = duration;
}

bool ZrFadeComponent::IsFading() const
{
    return m_eState == FADEIN || m_eState == FADEOUT || (m_eState == VISIBLE && m_eRequest == REQUEST_FADE_OUT) ||
           (m_eState == HIDDEN && m_eRequest == REQUEST_FADE_IN);
}

void ZrFadeComponent::Update(ZrUpdateContext& context)
{
    Step(context.GetUpdateTime());
}

void ZrFadeComponent::SetState(u32 state)
{
    OnStateChanged(state);
    m_eState = state;
}

void ZrFadeComponent::ApplyOpacity(f32 opacity)
{
    for (auto& [mesh, collected] : m_kMaterials)
        mesh->GetMaterial()->SetAlpha(opacity * collected.m_fBaseAlpha);
}

void ZrFadeComponent::Step(f32 t)
{
    switch (m_eState) {
    case VISIBLE:
        if (m_eRequest == REQUEST_FADE_OUT) {
            m_fStart = t;
            m_fEnd = t + m_fDuration;
            SetState(FADEOUT);
            for (auto& [mesh, collected] : m_kMaterials)
                if (!collected.m_bAlphaBlending)
                    mesh->GetMaterial()->SetAlphaBlendingEnabled(true);
        }
        break;
    case HIDDEN:
        if (m_eRequest == REQUEST_FADE_IN) {
            m_fStart = t;
            m_fEnd = t + m_fDuration;
            SetState(FADEIN);
            for (auto& entry : m_kMaterials)
                entry.first->SetVisibilityBits(s_uFadeContext, true);
        }
        break;
    case FADEIN:
        if (m_eRequest == REQUEST_FADE_OUT) {
            // Mirrored so that the fade goes on from the opacity reached.
            m_fStart = t - (m_fEnd - t);
            m_fEnd = m_fStart + m_fDuration;
            SetState(FADEOUT);
        } else if (t > m_fEnd) {
            ApplyOpacity(1.0f);
            for (auto& [mesh, collected] : m_kMaterials)
                if (!collected.m_bAlphaBlending)
                    mesh->GetMaterial()->SetAlphaBlendingEnabled(false);
            SetState(VISIBLE);
        } else {
            ApplyOpacity(m_fEnd > m_fStart ? (t - m_fStart) / (m_fEnd - m_fStart) : 1.0f);
        }
        break;
    case FADEOUT:
        if (m_eRequest == REQUEST_FADE_IN) {
            m_fStart = t - (m_fEnd - t);
            m_fEnd = m_fStart + m_fDuration;
            SetState(FADEIN);
        } else if (t > m_fEnd) {
            ApplyOpacity(0.0f);
            for (auto& entry : m_kMaterials)
                entry.first->SetVisibilityBits(s_uFadeContext, false);
            SetState(HIDDEN);
        } else {
            ApplyOpacity(m_fEnd > m_fStart ? 1.0f - (t - m_fStart) / (m_fEnd - m_fStart) : 0.0f);
        }
        break;
    default: break;
    }
    m_eRequest = REQUEST_NONE;
}

void ZrFadeComponent::Collect(ZrSceneObject* sceneObject)
{
    m_kMaterials.clear();
    ZrModel* model = ModelOf(sceneObject);
    if (!model)
        return;
    for (ZrMesh* mesh : model->GetMeshes()) {
        ZrMaterial* material = mesh->GetMaterial();
        Collected collected;
        collected.m_fBaseAlpha = material->GetAlpha();
        collected.m_bAlphaBlending = material->IsAlphaBlendingEnabled();
        if (collected.m_bAlphaBlending && (material->GetSrcBlendFunc() != ZrMaterial::BLEND_SRC_ALPHA ||
                                           material->GetDstBlendFunc() != ZrMaterial::BLEND_INV_SRC_ALPHA))
            ZR_LOG_WARNING("%s uses an unsupported blending mode\n", mesh->GetDebugName().CStr());
        if (material->GetTextureApplyMode() != ZrMaterial::APPLY_MODULATE)
            ZR_LOG_WARNING("%s uses an unsupported texture apply mode\n", mesh->GetDebugName().CStr());
        m_kMaterials.emplace_back(ZrRefPtr<ZrMesh>(mesh), collected);
    }
}

bool ZrFadeComponent::OnTargetAttach()
{
    if (!ZrEntityComponent::OnTargetAttach())
        return false;
    const ZrEntity* entity = ZrEntity::DynamicCast(GetOwner());
    Collect(entity ? entity->GetSceneObject() : nullptr);
    return true;
}

bool ZrFadeComponent::OnTargetDetach(bool bulk)
{
    m_kMaterials.clear();
    return ZrEntityComponent::OnTargetDetach(bulk);
}

bool ZrFadeComponent::OnSceneObjectChanged(ZrSceneObject* sceneObject)
{
    Collect(sceneObject);
    return ZrEntityComponent::OnSceneObjectChanged(sceneObject);
}
