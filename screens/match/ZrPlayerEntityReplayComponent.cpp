// ZrPlayerEntityReplayComponent: the player check, what a replay does to him, the state-machine interface.
#include "screens/match/ZrPlayerEntityReplayComponent.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineInterfaceFSM, "ZrReplayTimeLineInterfaceFSM", ZrReplayTimeLineInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrReplayTimeLineInterfaceFSM, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineEventFSM, "ZrReplayTimeLineEventFSM", ZrReplayTimeLineEvent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrReplayTimeLineEventFSM, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerEntityReplayComponent, "ZrPlayerEntityReplayComponent",
                             ZrReplayTimeLineComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerEntityReplayComponent, 6,
                             nullptr)

namespace
{
ZrPlayerEntity* AsPlayer(ZrEntity* entity)
{
    return ZrRttiKindCast<ZrPlayerEntity>(entity);
}
} // namespace

bool ZrPlayerEntityReplayComponent::OnTargetAttach()
{
    if (!AsPlayer(GetOwnerEntity())) {
        ZR_LOG_ERROR("%s", "ZrPlayerEntityReplayComponent can be attached only to ZrPlayerEntity\n");
        return false;
    }
    return ZrReplayTimeLineComponent::OnTargetAttach();
}

void ZrPlayerEntityReplayComponent::OnReplayBegin()
{
    ZrPlayerEntity* player = AsPlayer(GetOwnerEntity());
    if (!player || m_bInReplay)
        return;
    m_bInReplay = true;
    m_bSavedPhysicsState = player->IsCollisionBodyActive();
    player->SetCollisionBodyActive(false);
    // A player hidden in live play (sent off, or off the pitch) is seen in the replay.
    if (!player->IsVisible())
        player->SetVisible(true);
}

void ZrPlayerEntityReplayComponent::OnReplayEnd()
{
    ZrPlayerEntity* player = AsPlayer(GetOwnerEntity());
    if (!player || !m_bInReplay)
        return;
    m_bInReplay = false;
    player->SetCollisionBodyActive(m_bSavedPhysicsState);
}

bool ZrPlayerEntityReplayComponent::CreateInterface(ZrReplayTimeLineManagerComponent* manager, const ZrString8& name)
{
    if (GetTimeLineType() != ZrReplayTimeLineTypes::TYPE_STATE_MACHINE)
        return ZrReplayTimeLineComponent::CreateInterface(manager, name);
    DestroyInterface();
    ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return false;
    m_kInterface = new ZrReplayTimeLineInterfaceFSM(manager, owner);
    m_kInterface->RegisterTimeLine(ZrReplayTimeLineTypes::TYPE_STATE_MACHINE, name);
    SetInterfaceCreated();
    return true;
}

u32 ZrPlayerEntityReplayComponent::AttachToMatchPlayers(ZrMatchActivity* activity)
{
    if (!activity)
        return 0;
    u32 given = 0;
    for (u32 side = 0; side < 2; ++side) {
        for (const ZrRefPtr<ZrPlayerEntity>& player : activity->GetTeam(side).m_kPlayers) {
            if (!player || player->GetComponentByRtti(ZrPlayerEntityReplayComponent::GetStaticRtti()))
                continue;
            bool attached = true;
            for (const i32 type : {TIME_LINE_ANIMATION, TIME_LINE_TRANSFORM}) {
                ZrRefPtr<ZrPlayerEntityReplayComponent> line(new ZrPlayerEntityReplayComponent());
                line->SetTimeLineType(type);
                attached = player->AttachComponent(line.Get()) && attached;
                // A player already in the activity starts at once; one who joins later starts on activation.
                if (attached && !line->GetInterface())
                    line->StartTimeLine();
            }
            given += attached;
        }
    }
    return given;
}

u32 ZrPlayerEntityReplayComponent::AttachToMatchOfficials(ZrMatchActivity* activity)
{
    if (!activity)
        return 0;
    struct Official
    {
        ZrEntity* m_pEntity;
        f32 m_fOrientation;
    };
    const Official officials[] = {{activity->GetReferee(), 0.0f},
                                  {activity->GetAssistant(0), 5.0f},
                                  {activity->GetAssistant(1), 5.0f},
                                  {activity->GetFourthOfficial(), 5.0f}};
    u32 given = 0;
    for (const Official& official : officials) {
        if (!official.m_pEntity ||
            official.m_pEntity->GetComponentByRtti(ZrReplayTimeLineComponent::GetStaticRtti()))
            continue;
        given += ZrReplayTimeLineComponent::AttachOfficialLines(official.m_pEntity, official.m_fOrientation);
    }
    return given;
}
