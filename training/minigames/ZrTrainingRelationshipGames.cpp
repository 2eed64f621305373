// ZrTrainingRelationshipGames: the friendship gains and the king's scenes at the coops.
#include "training/minigames/ZrTrainingRelationshipGames.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrUserSquadData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"
#include "world/ZrPersonEntity.h"

#include <algorithm>
#include <cfloat>

ZR_SETTING_FLOAT(g_fImproveRelationshipRecoveryPerHour, "ZR_IMPROVE_RELATIONSHIP_RECOVERY_PER_HOUR",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);

namespace
{
const ZrLabel8 g_kKingSucceed("IAMKINGPUNISHMENTSUCCEED");
const ZrLabel8 g_kKingFail("IAMKINGPUNISHMENTFAIL");

ZrUserPlayerData UserDataOf(ZrPlayerBaseEntity* player)
{
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    return data ? data->GetUserPlayerData() : ZrUserPlayerData();
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingImproveRelationshipComponent, "ZrTrainingImproveRelationshipComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTrainingImproveRelationshipComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingKingComponent, "ZrTrainingKingComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingKingComponent, 6, nullptr)

//--- relationship

ZrTrainingImproveRelationshipComponent::ZrTrainingImproveRelationshipComponent()
{
    SetName(ZrString8("TrainingImproveRelationshipComponent"));
}

bool ZrTrainingImproveRelationshipComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (player)
        AddParticipant(player);
    return player != nullptr;
}

void ZrTrainingImproveRelationshipComponent::Update(ZrUpdateContext&)
{
    const f32 now = GetLevelClock();
    if (m_fLastUpdate != 0.0f) {
        const f32 amount = (now - m_fLastUpdate) / 3600.0f * g_fImproveRelationshipRecoveryPerHour;
        const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
        const std::vector<Participant>& players = GetParticipants();
        for (size_t i = 0; amount != 0.0f && !squad.IsNull() && i < players.size(); ++i)
            for (size_t j = i + 1; j < players.size(); ++j)
                squad.UpdateFriendship(UserDataOf(players[i].first), UserDataOf(players[j].first), false, amount);
    }
    m_fLastUpdate = now;
    if (!GetParticipants().empty())
        UpdateRounds();
}

//--- king

ZrTrainingKingComponent::ZrTrainingKingComponent()
{
    SetName(ZrString8("TrainingKingComponent"));
}

ZrTrainingKingComponent::~ZrTrainingKingComponent() = default;

bool ZrTrainingKingComponent::OnTargetAttach()
{
    if (!ZrTrainingExerciseComponent::OnTargetAttach())
        return false;
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    for (ZrEntity* object : FindLocationObjects("Coup")) {
        Coop coop;
        coop.m_kChicken = CreateChicken();
        if (!coop.m_kChicken || !activity || !activity->AttachEntity(coop.m_kChicken.Get(), 0))
            continue;
        PlaceInExercise(coop.m_kChicken.Get());
        ZrVec3 at, facing;
        GetNodeTransform(object, "D_Bip02_Ground", at, facing);
        coop.m_kChicken->SetTranslation(at);
        coop.m_kWinAnimation = GetTagParameter(object, "CharacterWinAnimation");
        coop.m_kFailAnimation = GetTagParameter(object, "CharacterFailAnimation");
        if (GetNodeTransform(object, "D_Bip01_Ground", at, facing)) {
            coop.m_vSpot = at;
            coop.m_vFacing = facing;
        }
        m_kCoops.push_back(coop);
    }
    return true;
}

bool ZrTrainingKingComponent::OnTargetDetach(bool bulk)
{
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    for (Coop& coop : m_kCoops)
        if (activity)
            activity->DetachEntity(coop.m_kChicken.Get());
    m_kCoops.clear();
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

void ZrTrainingKingComponent::Update(ZrUpdateContext&)
{
    if (!GetParticipants().empty())
        UpdateRounds();
}

const ZrTrainingKingComponent::Coop* ZrTrainingKingComponent::FindCoop(const ZrPlayerBaseEntity* player) const
{
    for (const Coop& coop : m_kCoops)
        if (player && coop.m_pPlayer == player)
            return &coop;
    return nullptr;
}

bool ZrTrainingKingComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    auto free = std::find_if(m_kCoops.begin(), m_kCoops.end(), [](const Coop& c) { return !c.m_pPlayer; });
    if (free == m_kCoops.end())
        return false;
    AddParticipantAt(player, FLT_MAX);
    free->m_pPlayer = player;
    SendPlayerTo(free->m_vSpot, player, free->m_vFacing, false);
    return true;
}

bool ZrTrainingKingComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (player && IsParticipant(player)) {
        bool started = false;
        for (const Participant& participant : GetParticipants())
            if (participant.first == player)
                started = participant.second != FLT_MAX;
        for (Coop& coop : m_kCoops)
            if (coop.m_pPlayer == player)
                coop.m_pPlayer = nullptr;
        if (stop && started)
            if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
                ai->StopCurrentState(0);
    }
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

bool ZrTrainingKingComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(static_cast<ZrObject*>(entity));
    const bool scene = event == ZrTrainingDrills::READY || event == g_kKingSucceed || event == g_kKingFail;
    if (!player || !scene)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    HoldForExercise(player, player->GetTranslation(), player->GetForward());
    for (const Participant& participant : GetParticipants())
        if (participant.first == player && participant.second == FLT_MAX)
            StartRoundTimer(player);
    const Coop* coop = FindCoop(player);
    if (!coop)
        return true;
    const ZrLabel8 label = GetRandom().Next() % 2 == 1 ? coop->m_kWinAnimation : coop->m_kFailAnimation;
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
        ai->RunCharacterInteractionAnimation(label, ZrLabel8(), false);
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(coop->m_kChicken.Get()))
        ai->RunCharacterInteractionAnimation(label, ZrLabel8(), false);
    return true;
}
