// ZrTrainingMachineControlledComponent: the machines, the queue, a turn on a machine and the rounds.
#include "training/ZrTrainingMachineControlledComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrSimpleAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneObject.h"
#include "training/ZrTrainingDrills.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrPersonEntity.h"

#include <algorithm>
#include <cfloat>

namespace
{
// The machine object's own sequences, which the player's animations send back as events.
const char* const MACHINE_SEQUENCES[] = {"generic_sequence", "succeed_sequence", "fail_sequence", "start_sequence",
                                         "end_sequence"};

// A bench a coach helps at holds his place.
bool MachineHasHelperPlace(const ZrEntity* machine)
{
    const ZrSceneObject* model = machine ? machine->GetSceneObject() : nullptr;
    return model && model->GetSceneGraphNode(ZrString8("D_Bip01_CoachGround"));
}

ZrPersonAiComponent* MachineAiOf(ZrEntity* person)
{
    return person ? ZrPersonAiComponent::FindIn(person) : nullptr;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingMachineControlledComponent, "ZrTrainingMachineControlledComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTrainingMachineControlledComponent, 6, nullptr)

ZrTrainingMachineControlledComponent::ZrTrainingMachineControlledComponent()
{
    SetName(ZrString8("TrainingMachineControlledComponent"));
}

ZrTrainingMachineControlledComponent::~ZrTrainingMachineControlledComponent() = default;

ZrLabel8 ZrTrainingMachineControlledComponent::VariantOfLevel(u32 level)
{
    switch (level) {
    case ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_MEDIUM:
        return ZrLabel8("medium");
    case ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_HARD:
        return ZrLabel8("hard");
    default:
        return ZrLabel8("light");
    }
}

bool ZrTrainingMachineControlledComponent::OnTargetAttach()
{
    if (!ZrTrainingExerciseComponent::OnTargetAttach())
        return false;
    m_kMachines.clear();
    for (ZrEntity* object : FindLocationObjects("Machine")) {
        Machine machine;
        machine.m_pMachine = object;
        machine.m_kCharacterAnimation = GetTagParameter(object, "CharacterAnimation");
        machine.m_kGetOnAnimation = GetTagParameter(object, "GetOnMachineAnimation");
        machine.m_kGetOffAnimation = GetTagParameter(object, "GetOffMachineAnimation");
        machine.m_kObjectAnimation = GetTagParameter(object, "ObjectAnimation");
        machine.m_kInjuryAnimation = GetTagParameter(object, "InjuryAnimation");
        m_kMachines.push_back(machine);
    }
    return true;
}

void ZrTrainingMachineControlledComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vSpot = position;
    m_vForward = ZrMatchVector::Unit(direction);
    m_vForward.Cross(ZrVec3(0.0f, 0.0f, 1.0f), m_vSide);
}

ZrVec3 ZrTrainingMachineControlledComponent::GetQueueStart() const
{
    return ZrVec3(m_vSpot.m_fX - 9.0f * m_vForward.m_fX, m_vSpot.m_fY - 9.0f * m_vForward.m_fY,
                  m_vSpot.m_fZ - 9.0f * m_vForward.m_fZ);
}

ZrTrainingMachineControlledComponent::Machine*
ZrTrainingMachineControlledComponent::FindMachineOf(const ZrPlayerBaseEntity* player)
{
    for (Machine& machine : m_kMachines)
        if (player && machine.m_pPlayer == player)
            return &machine;
    return nullptr;
}

const ZrTrainingMachineControlledComponent::Machine*
ZrTrainingMachineControlledComponent::FindMachine(const ZrPlayerBaseEntity* player) const
{
    return const_cast<ZrTrainingMachineControlledComponent*>(this)->FindMachineOf(player);
}

void ZrTrainingMachineControlledComponent::LineUpQueue()
{
    const ZrVec3 step(-m_vSide.m_fX, -m_vSide.m_fY, -m_vSide.m_fZ);
    PlaceQueue(m_aQueue, GetQueueStart(), step, m_vForward, false, false);
}

void ZrTrainingMachineControlledComponent::SendToMachine(Machine& machine, ZrPlayerBaseEntity* player)
{
    machine.m_pPlayer = player;
    ZrVec3 at, facing;
    if (!GetNodeTransform(machine.m_pMachine, "D_Bip01_Ground", at, facing))
        GetNodeTransform(machine.m_pMachine, "D_Bip01_GymGround", at, facing);
    SendPlayerTo(at, player, facing, false);
}

bool ZrTrainingMachineControlledComponent::GiveToNext(Machine& machine)
{
    if (m_aQueue.empty()) {
        machine.m_pPlayer = nullptr;
        return false;
    }
    ZrPlayerBaseEntity* next = m_aQueue.front();
    m_aQueue.erase(m_aQueue.begin());
    LineUpQueue();
    SendToMachine(machine, next);
    return true;
}

void ZrTrainingMachineControlledComponent::PlaySequence(ZrEntity* machine, ZrLabel8 sequence)
{
    ZrComponent* found = machine ? machine->GetComponentByRtti(ZrSimpleAnimationComponent::GetStaticRtti()) : nullptr;
    auto* animation = static_cast<ZrSimpleAnimationComponent*>(found);
    if (!animation || !animation->GetSequences().count(sequence.m_uValue))
        return;
    animation->StopSequence();
    animation->StartSequence(sequence);
}

void ZrTrainingMachineControlledComponent::StartOnMachine(Machine& machine, ZrPlayerBaseEntity* player)
{
    if (ZrPersonAiComponent* ai = MachineAiOf(player))
        ai->RunEntityInteractionAnimation(machine.m_kCharacterAnimation, VariantOfLevel(GetExerciseLevel()),
                                          machine.m_pMachine, nullptr, false);
    if (machine.m_kObjectAnimation == ZrLabel8("RunWhenReady"))
        PlaySequence(machine.m_pMachine, ZrLabel8("generic_sequence"));
    CallCoachTo(machine, player);
}

bool ZrTrainingMachineControlledComponent::IsCoachRequired() const
{
    return std::any_of(m_kMachines.begin(), m_kMachines.end(),
                       [](const Machine& machine) { return MachineHasHelperPlace(machine.m_pMachine); });
}

bool ZrTrainingMachineControlledComponent::SetCoach(ZrPersonEntity* coach)
{
    ZrPersonEntity* old = GetCoach();
    if (coach && (old || !IsCoachRequired()))
        return false;
    if (coach) {
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent()))
            ai->SetExerciseComponent(this);
        HoldCoach(coach);
        // He joins a player already pressing.
        for (Machine& machine : m_kMachines)
            if (machine.m_pPlayer)
                CallCoachTo(machine, machine.m_pPlayer);
        return true;
    }
    if (old)
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(old->GetAiComponent());
            ai && ai->GetBenchPartner())
            ai->StopCurrentState(0);
    HoldCoach(nullptr);
    return true;
}

void ZrTrainingMachineControlledComponent::CallCoachTo(Machine& machine, ZrPlayerBaseEntity* player)
{
    ZrPersonEntity* coach = GetCoach();
    auto* ai = coach ? ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent()) : nullptr;
    auto* partner = ZrRttiKindCast<ZrPlayerEntity>(player);
    if (!ai || !partner || ai->GetBenchPartner() || !MachineHasHelperPlace(machine.m_pMachine))
        return;
    ai->HelpAtTheBench(partner, machine.m_pMachine, VariantOfLevel(GetExerciseLevel()), false);
}

void ZrTrainingMachineControlledComponent::ReleaseCoachFrom(const ZrPlayerBaseEntity* player)
{
    ZrPersonEntity* coach = GetCoach();
    auto* ai = coach ? ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent()) : nullptr;
    if (ai && player && ai->GetBenchPartner() == player)
        ai->StopCurrentState(0);
}

bool ZrTrainingMachineControlledComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    AddParticipantAt(player, FLT_MAX);
    RollInjuryRisk(player);
    auto free = std::find_if(m_kMachines.begin(), m_kMachines.end(), [](const Machine& m) { return !m.m_pPlayer; });
    if (free != m_kMachines.end()) {
        SendToMachine(*free, player);
    } else {
        m_aQueue.push_back(player);
        LineUpQueue();
    }
    return true;
}

bool ZrTrainingMachineControlledComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(static_cast<ZrObject*>(entity));
    Machine* machine = FindMachineOf(player);
    if (!machine)
        return false;
    if (event == ZrTrainingDrills::READY) {
        for (const Participant& participant : GetParticipants())
            if (participant.first == player && participant.second == FLT_MAX)
                StartRoundTimer(player);
        HoldForExercise(player, player->GetTranslation(), player->GetForward());
        ZrPersonAiComponent* ai = MachineAiOf(player);
        if (!machine->m_kGetOnAnimation.IsEmpty() && ai)
            ai->RunEntityInteractionAnimation(machine->m_kGetOnAnimation, VariantOfLevel(GetExerciseLevel()),
                                              machine->m_pMachine, nullptr, false);
        else
            StartOnMachine(*machine, player);
        return true;
    }
    if (!machine->m_kGetOnAnimation.IsEmpty() && event == machine->m_kGetOnAnimation) {
        StartOnMachine(*machine, player);
        return true;
    }
    for (const char* sequence : MACHINE_SEQUENCES)
        if (event == ZrLabel8(sequence)) {
            PlaySequence(machine->m_pMachine, event);
            return true;
        }
    if (!machine->m_kCharacterAnimation.IsEmpty() && event == machine->m_kCharacterAnimation) {
        // The work is done: with somebody waiting he takes the machine and the player joins the queue's end.
        if (!m_aQueue.empty()) {
            m_aQueue.push_back(player);
            GiveToNext(*machine);
        } else {
            SendToMachine(*machine, player);
        }
        return true;
    }
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}

void ZrTrainingMachineControlledComponent::Update(ZrUpdateContext&)
{
    if (GetParticipants().empty())
        return;
    const f32 now = GetLevelClock();
    std::vector<ZrPlayerBaseEntity*> due;
    for (const Participant& participant : GetParticipants())
        if (participant.second != FLT_MAX && now - participant.second > g_fTrainingLoopExercisesRoundUpdate)
            due.push_back(participant.first);
    for (ZrPlayerBaseEntity* player : due) {
        const bool injured = UpdateExerciseRound(player);
        if (Machine* machine = injured ? FindMachineOf(player) : nullptr)
            machine->m_bInjuredThisRound = true;
        StartRoundTimer(player);
    }
}

bool ZrTrainingMachineControlledComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    bool started = false;
    for (const Participant& participant : GetParticipants())
        if (participant.first == player)
            started = participant.second != FLT_MAX;
    ZrPersonAiComponent* ai = MachineAiOf(player);
    if (stop && started && ai)
        ai->StopCurrentState(0);
    ReleaseCoachFrom(player);
    const auto waiting = std::find(m_aQueue.begin(), m_aQueue.end(), player);
    if (waiting != m_aQueue.end()) {
        m_aQueue.erase(waiting);
        LineUpQueue();
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    }
    Machine* machine = FindMachineOf(player);
    const bool removed = ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    if (!machine)
        return removed;
    // What he plays on leaving is the machine's as he leaves it, before the next player takes it.
    const Machine left = *machine;
    machine->m_bInjuredThisRound = false;
    GiveToNext(*machine);
    if (!ai)
        return removed;
    if (left.m_bInjuredThisRound && !left.m_kInjuryAnimation.IsEmpty()) {
        const ZrLevel* level = FindOwnerLevel();
        const auto* injuries =
            level ? static_cast<const ZrInjuryManager*>(level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()))
                  : nullptr;
        const bool hurt = injuries && injuries->IsPlayerInjured(player);
        ai->RunEntityInteractionAnimation(left.m_kInjuryAnimation, ZrLabel8(hurt ? "hard" : "light"),
                                          left.m_pMachine, nullptr, false);
    } else if (!left.m_kGetOffAnimation.IsEmpty() &&
               (ai->GetLastAnimation() == left.m_kCharacterAnimation ||
                (!left.m_kGetOnAnimation.IsEmpty() && ai->GetLastAnimation() == left.m_kGetOnAnimation))) {
        ai->RunEntityInteractionAnimation(left.m_kGetOffAnimation, ZrLabel8(), left.m_pMachine, nullptr, false);
        PlaySequence(left.m_pMachine, ZrLabel8("end_sequence"));
    }
    return removed;
}
