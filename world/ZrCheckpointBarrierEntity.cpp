// ZrCheckpointBarrierEntity: the barrier's reflection, its requests and its movement.
#include "world/ZrCheckpointBarrierEntity.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrMath.h"
#include "core/ZrString.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "media/audio/ZrSoundComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>

namespace
{
void BuildBarrier(ZrRttiGenericClass* type)
{
    using B = ZrCheckpointBarrierEntity;
    // The state's number for scripts: 2 (moving down) has no enumerator.
    ZrRttiRegisterMethod<B, &B::GetState>(type, "GetBarrierState");
    ZrRttiRegisterMethod<B, &B::OpenBarrier>(type, "OpenBarrier");
    ZrRttiRegisterMethod<B, &B::CloseBarrier>(type, "CloseBarrier");
}

constexpr u32 REQUEST_DOWN = 0;
constexpr u32 REQUEST_UP = 1;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCheckpointBarrierEntity, "ZrCheckpointBarrierEntity", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCheckpointBarrierEntity,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildBarrier)

bool ZrCheckpointBarrierEntity::AttachToLevel()
{
    if (!ZrEntity::AttachToLevel())
        return false;
    ZrSceneObject* scene = GetSceneObject();
    m_pMovingNode = scene ? scene->GetSceneGraphNode(ZrString8("D_Barrier")) : nullptr;
    if (!m_pMovingNode) {
        ZR_LOG_ERROR("The barrier %s has no node D_Barrier\n", GetName().CStr());
        ZrEntity::DetachFromLevel(false);
        return false;
    }
    return true;
}

bool ZrCheckpointBarrierEntity::DetachFromLevel(bool value)
{
    m_pMovingNode = nullptr;
    return ZrEntity::DetachFromLevel(value);
}

void ZrCheckpointBarrierEntity::Reverse(u32 state, u32 request)
{
    m_uState = state;
    m_uRequest = request;
    m_fStart = m_fNow - (m_fEnd - m_fNow);
    m_fEnd = m_fStart + g_fBarrierMovLength;
}

bool ZrCheckpointBarrierEntity::OpenBarrier()
{
    if (m_uState == BARRIER_DOWN) {
        m_uRequest = REQUEST_UP;
        return true;
    }
    if (m_uState == BARRIER_MOVING_DOWN) {
        Reverse(BARRIER_MOVING_UP, REQUEST_UP);
        return true;
    }
    return false;
}

bool ZrCheckpointBarrierEntity::CloseBarrier()
{
    if (m_uState == BARRIER_UP) {
        m_uRequest = REQUEST_DOWN;
        return true;
    }
    if (m_uState == BARRIER_MOVING_UP) {
        Reverse(BARRIER_MOVING_DOWN, REQUEST_DOWN);
        return true;
    }
    return false;
}

void ZrCheckpointBarrierEntity::PlayMovingSound(bool play)
{
    auto* sound = static_cast<ZrSoundComponent*>(GetComponentByRtti(ZrSoundComponent::GetStaticRtti()));
    ZrDesignerEventSimplePlayer* player = sound ? sound->GetPlayer(g_kBarrierSoundMoving) : nullptr;
    if (!player)
        return;
    if (play)
        player->Play();
    else
        player->Stop();
}

void ZrCheckpointBarrierEntity::OnUpdate(ZrUpdateContext& context)
{
    ZrEntity::OnUpdate(context);
    Advance(context.GetUpdateTime());
}

void ZrCheckpointBarrierEntity::Advance(f32 now)
{
    m_fNow = now;
    if ((m_uState == BARRIER_DOWN && m_uRequest == REQUEST_UP) ||
        (m_uState == BARRIER_UP && m_uRequest == REQUEST_DOWN)) {
        m_uState = m_uState == BARRIER_DOWN ? BARRIER_MOVING_UP : BARRIER_MOVING_DOWN;
        m_fStart = now;
        m_fEnd = now + g_fBarrierMovLength;
        PlayMovingSound(true);
    }
    if (m_uState != BARRIER_MOVING_UP && m_uState != BARRIER_MOVING_DOWN)
        return;
    // A movement of no length is over at once.
    const f32 length = m_fEnd - m_fStart;
    const f32 share = length > 0.0f ? (now - m_fStart) / length : 1.0f;
    u32 target;
    if (m_uState == BARRIER_MOVING_UP) {
        m_fAngle = std::min(ZrMath::HALF_PI, share * ZrMath::HALF_PI);
        target = BARRIER_UP;
    } else {
        m_fAngle = std::max(0.0f, ZrMath::HALF_PI - share * ZrMath::HALF_PI);
        target = BARRIER_DOWN;
    }
    if (m_pMovingNode) {
        ZrTransform world = m_pMovingNode->GetWorldTransform();
        const ZrMat3 rotation = world.GetRotation();
        ZrMat3 turned;
        turned.FromAxisAngle(m_fAngle, ZrVec3(rotation[0], rotation[3], rotation[6]));
        world.SetRotation(turned);
        m_pMovingNode->SetLocalFromWorldTransform(world);
    }
    if (ZrMath::IsGreater(now, m_fEnd)) {
        m_uState = target;
        m_fStart = 0.0f;
        m_fEnd = 0.0f;
        PlayMovingSound(false);
    }
}
