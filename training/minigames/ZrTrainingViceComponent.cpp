// ZrTrainingViceComponent: the circle's chairs, the talking rounds and the vices' fall.
#include "training/minigames/ZrTrainingViceComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/ZrVice.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"
#include "world/ZrPersonEntity.h"

#include <algorithm>
#include <cfloat>

ZR_SETTING_UCS2(g_kAddictionExercisesPsychologistModelPath, "ZR_ADDICTION_EXERCISES_PSYCHOLOGIST_MODEL_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Character\\Npcs\\PsychologistCoach.xml");
ZR_SETTING_ASCII(g_kAddictionExercisesPsychologistsModelListName,
                 "ZR_ADDICTION_EXERCISES_PSYCHOLOGISTS_MODEL_LIST_NAME", ZrSettings::CATEGORY_TUNABLE,
                 "PsychologistCoaches");

namespace
{
const ZrLabel8 g_kViceSitDown("SITDOWNSTATICCHAIR");
const ZrLabel8 g_kViceSpeech("PSYCHOLOGISTSPEECH");
const ZrLabel8 g_kViceListen("PSYCHOLOGISTLISTEN");
const ZrLabel8 g_kViceTreatedByMedic("TreatedByMedic");
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingViceComponent, "ZrTrainingViceComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingViceComponent, 6, nullptr)

ZrTrainingViceComponent::ZrTrainingViceComponent()
{
    SetName(ZrString8("TrainingViceComponent"));
}

ZrTrainingViceComponent::~ZrTrainingViceComponent() = default;

void ZrTrainingViceComponent::PlayOn(ZrEntity* person, ZrLabel8 animation, bool flag) const
{
    if (ZrPersonAiComponent* ai = person ? ZrPersonAiComponent::FindIn(person) : nullptr)
        ai->RunAnimation(animation, ZrLabel8(), flag);
}

void ZrTrainingViceComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    // The model list is not read yet: the psychologist takes his description's look.
    if (CreateCoach(ZrPath(g_kAddictionExercisesPsychologistModelPath), position, 0, ZrLabel8()))
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(GetCoach())) {
            ai->StopCurrentState(0);
            ai->SetTargetToLookAt(nullptr);
        }
    const ZrTrainingExerciseDefinition::TypeDefinition* type = FindTypeDefinition();
    m_uTreatedVice = type ? type->GetViceType() : 0;
    m_kSeats.clear();
    for (ZrEntity* chair : FindLocationObjects("Seat"))
        m_kSeats.push_back(Seat{chair, nullptr, false});
    for (Seat& seat : m_kSeats)
        if (!seat.m_pPlayer && !seat.m_bPsychologist) {
            seat.m_bPsychologist = true;
            if (ZrPersonAiComponent* ai = GetCoach() ? ZrPersonAiComponent::FindIn(GetCoach()) : nullptr)
                ai->RunEntityInteractionAnimation(g_kViceSitDown, ZrLabel8(), seat.m_pChair, nullptr, false);
            break;
        }
}

ZrTrainingViceComponent::Seat* ZrTrainingViceComponent::FindSeatOf(const ZrPlayerBaseEntity* player)
{
    for (Seat& seat : m_kSeats)
        if (seat.m_pPlayer == player)
            return &seat;
    return nullptr;
}

const ZrTrainingViceComponent::Seat* ZrTrainingViceComponent::FindSeat(const ZrPlayerBaseEntity* player) const
{
    return player ? const_cast<ZrTrainingViceComponent*>(this)->FindSeatOf(player) : nullptr;
}

f32 ZrTrainingViceComponent::CurrentVice(ZrPlayerBaseEntity* player) const
{
    const ZrVicesManager* vices = ZrVicesManager::FindInLevel(FindOwnerLevel());
    return vices && m_uTreatedVice ? vices->GetViceValue(player, ZrVice(m_uTreatedVice)) : 0.0f;
}

f32* ZrTrainingViceComponent::StoredVice(const ZrPlayerBaseEntity* player)
{
    for (auto& entry : m_kViceValues)
        if (entry.first == player)
            return &entry.second;
    return nullptr;
}

bool ZrTrainingViceComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    Seat* free = nullptr;
    for (Seat& seat : m_kSeats)
        if (!seat.m_pPlayer && !seat.m_bPsychologist) {
            free = &seat;
            break;
        }
    if (!free)
        return false;
    AddParticipantAt(player, FLT_MAX);
    free->m_pPlayer = player;
    m_kViceValues.emplace_back(player, CurrentVice(player));
    // He sits down at the chair's standing node (the chair's own place without it); the sitting down's end tells
    // the circle he is seated.
    ZrVec3 at, facing;
    GetNodeTransform(free->m_pChair, "D_Bip01_Ground", at, facing);
    HoldForExercise(player, at, facing);
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
        ai->RunEntityInteractionAnimation(g_kViceSitDown, ZrLabel8(), free->m_pChair, nullptr, false);
    SetPlannerAttribute(player, g_kViceTreatedByMedic, true);
    return true;
}

void ZrTrainingViceComponent::Talk(bool psychologistSpeaks)
{
    ZrPersonEntity* psychologist = GetCoach();
    const std::vector<Participant>& players = GetParticipants();
    // With nobody left to draw a speaker from, the psychologist speaks (a draw modulo no players has no answer).
    if (!psychologistSpeaks && players.empty())
        psychologistSpeaks = true;
    if (psychologistSpeaks) {
        PlayOn(psychologist, g_kViceSpeech, true);
        for (ZrPlayerBaseEntity* seated : m_kSeated)
            PlayOn(seated, g_kViceListen, false);
        return;
    }
    const u32 speaker = GetRandom().Next() % u32(players.size());
    PlayOn(psychologist, g_kViceListen, false);
    bool spoken = false;
    for (u32 i = 0; i < players.size(); ++i) {
        ZrPlayerBaseEntity* player = players[i].first;
        const bool seated = std::find(m_kSeated.begin(), m_kSeated.end(), player) != m_kSeated.end();
        if (!seated)
            continue;
        if (i == speaker) {
            PlayOn(player, g_kViceSpeech, true);
            spoken = true;
        } else {
            PlayOn(player, g_kViceListen, false);
        }
    }
    if (!spoken)
        PlayOn(psychologist, g_kViceSpeech, true);
}

bool ZrTrainingViceComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(static_cast<ZrObject*>(entity));
    if (event == g_kViceSitDown && player && FindSeatOf(player)) {
        if (std::find(m_kSeated.begin(), m_kSeated.end(), player) == m_kSeated.end())
            m_kSeated.push_back(player);
        StartRoundTimer(player);
        if (!m_bCircleStarted) {
            m_bCircleStarted = true;
            Talk(true);
        }
        if (m_uTreatedVice)
            if (ZrVicesManager* vices = ZrVicesManager::FindInLevel(FindOwnerLevel()))
                vices->StartViceTherapy(player, ZrVice(m_uTreatedVice));
        return true;
    }
    if (event == g_kViceSpeech && (entity == GetCoach() || (player && FindSeatOf(player)))) {
        Talk(GetRandom().Next() % 2 == 1);
        return true;
    }
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}

void ZrTrainingViceComponent::Update(ZrUpdateContext&)
{
    if (!m_uTreatedVice)
        return;
    ZrLevel* level = FindOwnerLevel();
    auto* tracker = level ? static_cast<ZrStatisticsTracker*>(level->GetComponentByRtti(ZrStatisticsTracker::GetStaticRtti()))
                          : nullptr;
    // A therapy's end may take a player out: walk a copy.
    std::vector<ZrPlayerBaseEntity*> players;
    for (const Participant& participant : GetParticipants())
        players.push_back(participant.first);
    for (ZrPlayerBaseEntity* player : players) {
        if (ZrPlayerDataComponent* data = player->GetDataComponent())
            data->Refresh();
        const f32 value = CurrentVice(player);
        f32* stored = StoredVice(player);
        const f32 fall = stored ? *stored - value : 0.0f;
        if (stored)
            *stored = value;
        if (tracker && fall != 0.0f)
            tracker->EditStat(ZrString8("ZR_STAT_VICE_TREATED_POINTS"), fall);
        if (value <= 0.0f)
            FinishTherapy(player);
    }
}

bool ZrTrainingViceComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    bool started = false;
    for (const Participant& participant : GetParticipants())
        if (participant.first == player)
            started = participant.second != FLT_MAX;
    if (Seat* seat = FindSeatOf(player))
        seat->m_pPlayer = nullptr;
    m_kSeated.erase(std::remove(m_kSeated.begin(), m_kSeated.end(), player), m_kSeated.end());
    if (stop && started)
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
            ai->StopCurrentState(0);
    SetPlannerAttribute(player, g_kViceTreatedByMedic, false);
    m_kViceValues.erase(std::remove_if(m_kViceValues.begin(), m_kViceValues.end(),
                                       [player](const auto& entry) { return entry.first == player; }),
                        m_kViceValues.end());
    if (m_uTreatedVice)
        if (ZrVicesManager* vices = ZrVicesManager::FindInLevel(FindOwnerLevel()))
            vices->RemoveTimedIncrement(player, ZrVice(m_uTreatedVice));
    const bool removed = ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    Talk(true);
    if (GetParticipants().empty() && !stop) {
        if (ZrPersonAiComponent* ai = GetCoach() ? ZrPersonAiComponent::FindIn(GetCoach()) : nullptr)
            ai->StopCurrentState(0);
        m_bCircleStarted = false;
    }
    return removed;
}
