// ZrPlayerIconEntity: the icon's class, its fade and display clocks and its person's projection.
#include "screens/match/ZrPlayerIconEntity.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameClassIndex.h"
#include "club/settings/ZrNeighbourFeatureSettings.h"
#include "core/ZrLabel.h"
#include "engine/main/EnCamera.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerIconEntity, "ZrPlayerIconEntity", ZrBaseInterfaceEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerIconEntity, 6, nullptr)

namespace
{
const ZrLabel8 g_kIconOutOfPlayground("OutOfPlayground");
} // namespace

f32 ZrPlayerIconEntity::GetMinDistance()
{
    return g_fPlayerIconMinDist;
}

f32 ZrPlayerIconEntity::GetMaxDistance()
{
    return g_fPlayerIconMaxDist;
}

f32 ZrPlayerIconEntity::GetMinSize() const
{
    return g_fPlayerIconMinSize * m_fSizeFactor;
}

f32 ZrPlayerIconEntity::GetMaxSize() const
{
    return g_fPlayerIconMaxSize * m_fSizeFactor;
}

bool ZrPlayerIconEntity::SetSceneObject(ZrSceneObject* object)
{
    if (!ZrBaseInterfaceEntity::SetSceneObject(object))
        return false;
    m_fModelHeight = 0.0f;
    ZrSceneGraph* graph = object ? object->GetSceneGraph() : nullptr;
    ZrCollisionObject* collision = graph ? graph->GetCollisionObject(true) : nullptr;
    if (collision && collision->GetElementCount() != 0) {
        const ZrCollisionObject::VolumeList& volumes = ZrCollisionObject::GetVolumes(collision->GetElement(0), false);
        ZrBoxBoundingVolume* box = volumes.empty() ? nullptr : CastToBoxBoundingVolume(volumes.front().Get());
        if (box && box->GetBox())
            m_fModelHeight = 2.0f * box->GetBox()->m_afExtent[2];
    }
    return true;
}

bool ZrPlayerIconEntity::ShouldShow() const
{
    if (m_eState == STATE_HIDDEN)
        return false;
    // A person the camera does not draw (his node outside its visibility mask) shows no icon either.
    if (ZrSceneGraphNode* node = m_pTarget ? m_pTarget->GetSceneGraphRoot() : nullptr)
        if (!ZrNodeVisibility::IsVisibleToCamera(node))
            return false;
    const auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(m_pTarget);
    if (!agent)
        return true;
    // Asked only where a director places people: the agent's own query warns without one, and icons ask every frame.
    if (const ZrGameDirector* director = agent->GetGameDirector())
        if (director->GetEntityPlace(agent) == g_kIconOutOfPlayground)
            return false;
    const auto* ai = ZrRttiKindCast<ZrPersonAiComponent>(agent->GetAgentAiComponent());
    return !ai || !ai->GetAttachedVehicle();
}

bool ZrPlayerIconEntity::RefreshShown()
{
    const bool show = ShouldShow();
    if (show != m_bShownSwitch) {
        m_bShownSwitch = show;
        SetVisible(show);
    }
    return show;
}

ZrPlayerIconEntity* ZrPlayerIconEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrPlayerIconEntity*>(object);
}

void ZrPlayerIconEntity::SetAlpha(f32 alpha)
{
    if (alpha == m_fAlpha)
        return;
    m_fAlpha = alpha;
    if (m_pListener)
        m_pListener->OnIconAlphaChanged(this, alpha);
    // Faded out, the icon leaves the picture; fading in, it comes back unless its person may not show it.
    if (alpha <= 0.0f && m_bShownSwitch) {
        m_bShownSwitch = false;
        SetVisible(false);
    } else if (alpha > 0.0f && !m_bShownSwitch && ShouldShow()) {
        m_bShownSwitch = true;
        SetVisible(true);
    }
}

void ZrPlayerIconEntity::Advance(f32 dt)
{
    switch (m_eState) {
    case STATE_FADING_IN: {
        const f32 alpha = std::min(1.0f, m_fAlpha + m_fFadeInSpeed * dt);
        SetAlpha(alpha);
        if (alpha >= 1.0f)
            m_eState = STATE_SHOWN;
        break;
    }
    case STATE_SHOWN:
        if (!m_bPersistent) {
            m_fDisplayTime -= dt;
            if (m_fDisplayTime <= 0.0f) {
                m_fDisplayTime = 0.0f;
                // The owner fades it out; the call may change this icon's state.
                if (m_pListener)
                    m_pListener->OnIconExpired(this);
            }
        }
        break;
    case STATE_FADING_OUT: {
        const f32 alpha = std::max(0.0f, m_fAlpha - m_fFadeOutSpeed * dt);
        if (m_bRising)
            m_fRise += m_fVerticalSpeed * dt;
        SetAlpha(alpha);
        if (alpha <= 0.0f)
            m_eState = STATE_HIDDEN;
        break;
    }
    default: break;
    }
}

void ZrPlayerIconEntity::ReportProjection(f32 x, f32 y)
{
    m_bOutOfScreen = x < -0.5f || x > 0.5f || y < -0.5f || y > 0.5f;
    if (m_pOutOfScreen)
        m_pOutOfScreen(m_pHandlerOwner, m_pOwnerData, m_bOutOfScreen, x, y);
}

bool ZrPlayerIconEntity::ProjectToScreen(const EnCamera& camera, const ZrVec3& at, f32& x, f32& y)
{
    const EnPoint3 eye = camera.GetWorldLocation();
    const EnPoint3 view = camera.GetWorldDirection();
    EnPoint3 point(at.m_fX, at.m_fY, at.m_fZ);
    const f32 depth =
        view.m_fX * (point.m_fX - eye.m_fX) + view.m_fY * (point.m_fY - eye.m_fY) + view.m_fZ * (point.m_fZ - eye.m_fZ);
    const f32 nearDistance = camera.GetViewFrustum().m_fNear;
    if (depth < nearDistance)
        point = point + EnPoint3(view.m_fX * (nearDistance - depth), view.m_fY * (nearDistance - depth),
                                 view.m_fZ * (nearDistance - depth));
    f32 sx = 0.0f, sy = 0.0f;
    camera.WorldPtToScreenPt(point, sx, sy, 1e-5f);
    x = sx - 0.5f;
    y = sy - 0.5f;
    return sx != FLT_MAX;
}

ZrVec3 ZrPlayerIconEntity::GetFloatPosition() const
{
    const ZrVec3 at = ZrPersonAiComponent::HeadOrTranslation(m_pTarget);
    return ZrVec3(at.m_fX, at.m_fY, at.m_fZ + m_fHeightOffset + m_fRise);
}

void ZrPlayerIconEntity::Follow(const ZrMat3& rotation)
{
    Follow(rotation, ZrPersonAiComponent::HeadOrTranslation(m_pTarget));
}

void ZrPlayerIconEntity::Follow(const ZrMat3& rotation, const ZrVec3& targetAt)
{
    const ZrVec3 at(targetAt.m_fX, targetAt.m_fY, targetAt.m_fZ + m_fHeightOffset + m_fRise);
    const bool moved = !m_bPlaced || at.m_fX != m_vPlaced.m_fX || at.m_fY != m_vPlaced.m_fY || at.m_fZ != m_vPlaced.m_fZ;
    const bool turned = !m_bPlaced || std::memcmp(&rotation, &m_mPlaced, sizeof(ZrMat3)) != 0;
    const bool scaled = !m_bPlaced || m_fScale != m_fPlacedScale;
    if (moved)
        SetTranslation(at);
    if (turned)
        SetRotation(rotation);
    if (scaled)
        ZrBaseInterfaceEntity::SetScale(m_fScale);
    m_bPlaced = true;
    m_vPlaced = at;
    m_mPlaced = rotation;
    m_fPlacedScale = m_fScale;
}
