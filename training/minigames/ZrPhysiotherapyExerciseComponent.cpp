// ZrPhysiotherapyExerciseComponent: beds, chairs, the physiotherapist's visits and the therapy rounds.
#include "training/minigames/ZrPhysiotherapyExerciseComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/ZrPersonEntity.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

ZR_SETTING_UCS2(g_kPshysiotherapistModelPath, "ZR_PSHYSIOTHERAPIST_MODEL_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Character\\Npcs\\PhysiotherapistCoach.xml");
ZR_SETTING_ASCII(g_kPshysiotherapistsModelListName, "ZR_PSHYSIOTHERAPISTS_MODEL_LIST_NAME",
                 ZrSettings::CATEGORY_TUNABLE, "PhysiotherapistCoaches");

namespace
{
const ZrLabel8 g_kPhysioSitDown("SITDOWNSTATICCHAIR");

template <class T>
T* PhysioManager(const ZrLevel* level)
{
    return level ? static_cast<T*>(level->GetComponentByRtti(T::GetStaticRtti())) : nullptr;
}

ZrPersonAiComponent* PhysioAiOf(ZrEntity* person)
{
    return person ? ZrPersonAiComponent::FindIn(person) : nullptr;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysiotherapyExerciseComponent, "ZrPhysiotherapyExerciseComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPhysiotherapyExerciseComponent, 6, nullptr)

ZrPhysiotherapyExerciseComponent::ZrPhysiotherapyExerciseComponent()
{
    SetName(ZrString8("PhysiotherapyExerciseComponent"));
}

ZrPhysiotherapyExerciseComponent::~ZrPhysiotherapyExerciseComponent() = default;

ZrLabel8 ZrPhysiotherapyExerciseComponent::TreatmentBodyPart(u32 category)
{
    switch (category) {
    case 1:
    case 2:
        return ZrLabel8("back");
    case 4:
    case 128:
        return ZrLabel8("leg");
    case 8:
    case 64:
        return ZrLabel8("arm");
    case 16:
    case 32:
        return ZrLabel8("head");
    default:
        return ZrLabel8();
    }
}

ZrLabel8 ZrPhysiotherapyExerciseComponent::MassageBodyPart(u32 draw)
{
    static const char* const parts[] = {"arm", "back_1", "back_2", "leg_1", "leg_2"};
    const u32 part = draw % 6;
    return part < 5 ? ZrLabel8(parts[part]) : ZrLabel8();
}

void ZrPhysiotherapyExerciseComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    // The model list is not read yet: the physiotherapist takes his description's look.
    CreateCoach(ZrPath(g_kPshysiotherapistModelPath), position, 0, ZrLabel8());
    const u32 type = GetExerciseType();
    m_uMode = type == ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PHYSIO_MASSAGE     ? MODE_MASSAGE
              : type == ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PHYSIO_TREATMENT ? MODE_TREATMENT
                                                                                     : MODE_NONE;
    m_kBeds.clear();
    m_kChairs.clear();
    for (ZrEntity* object : FindLocationObjects("")) {
        if (std::strstr(object->GetName().CStr(), "Bed")) {
            Bed bed;
            bed.m_pBed = object;
            bed.m_kCharacterAnimation = GetTagParameter(object, "CharacterAnimation");
            bed.m_kGetOnAnimation = GetTagParameter(object, "GetOnMachineAnimation");
            bed.m_kGetOffAnimation = GetTagParameter(object, "GetOffMachineAnimation");
            bed.m_kLayAnimation = GetTagParameter(object, "LayOnMachineAnimation");
            bed.m_kDoctorAnimation = GetTagParameter(object, "DoctorAnimation");
            m_kBeds.push_back(bed);
        } else if (std::strstr(object->GetName().CStr(), "Seat")) {
            m_kChairs.push_back(Chair{object, nullptr});
        }
    }
    SendPhysioBack();
}

void ZrPhysiotherapyExerciseComponent::SendPhysioBack()
{
    ZrPersonAiComponent* ai = PhysioAiOf(GetCoach());
    m_uPhysioState = PHYSIO_IDLE;
    if (!ai)
        return;
    ai->StopCurrentState(0);
    ai->MoveToPoint(m_vStart, ZrVec3(-m_vDirection.m_fX, -m_vDirection.m_fY, -m_vDirection.m_fZ), true, false,
                    ZrPersonAiComponent::WALK, 0);
    ai->SetTargetToLookAt(nullptr);
}

ZrPhysiotherapyExerciseComponent::Bed* ZrPhysiotherapyExerciseComponent::FindBedOf(const ZrPlayerBaseEntity* player)
{
    for (Bed& bed : m_kBeds)
        if (player && bed.m_pPlayer == player)
            return &bed;
    return nullptr;
}

const ZrPhysiotherapyExerciseComponent::Bed* ZrPhysiotherapyExerciseComponent::FindBed(
    const ZrPlayerBaseEntity* player) const
{
    return const_cast<ZrPhysiotherapyExerciseComponent*>(this)->FindBedOf(player);
}

void ZrPhysiotherapyExerciseComponent::SendToBed(Bed& bed, ZrPlayerBaseEntity* player)
{
    bed.m_pPlayer = player;
    ZrVec3 at, facing;
    GetNodeTransform(bed.m_pBed, "D_PlayerGround", at, facing);
    SendPlayerTo(at, player, facing, false);
}

bool ZrPhysiotherapyExerciseComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    auto bed = std::find_if(m_kBeds.begin(), m_kBeds.end(), [](const Bed& b) { return !b.m_pPlayer; });
    if (bed != m_kBeds.end()) {
        SendToBed(*bed, player);
    } else {
        auto chair = std::find_if(m_kChairs.begin(), m_kChairs.end(), [](const Chair& c) { return !c.m_pPlayer; });
        if (chair == m_kChairs.end())
            return false;
        chair->m_pPlayer = player;
        ZrVec3 at, facing;
        GetNodeTransform(chair->m_pChair, "D_Bip01_Ground", at, facing);
        SendPlayerTo(at, player, facing, false);
        if (ZrPersonAiComponent* ai = PhysioAiOf(player))
            ai->RunEntityInteractionAnimation(g_kPhysioSitDown, ZrLabel8(), chair->m_pChair, nullptr, false);
    }
    AddParticipantAt(player, FLT_MAX);
    return true;
}

void ZrPhysiotherapyExerciseComponent::VisitBed()
{
    // Without a bed there is nobody to visit: a draw modulo no beds has no answer.
    const u32 players = u32(GetParticipants().size());
    const u32 n = std::min(players, u32(m_kBeds.size()));
    if (n == 0)
        return;
    m_uPhysioState = PHYSIO_WALKING;
    const u32 from = GetRandom().Next() % n;
    for (u32 i = from; i < m_kBeds.size(); ++i) {
        Bed& bed = m_kBeds[i];
        if (!bed.m_pPlayer)
            continue;
        ZrVec3 at, facing;
        GetNodeTransform(bed.m_pBed, "D_PhysioGround", at, facing);
        if (ZrPersonAiComponent* ai = PhysioAiOf(GetCoach()))
            ai->MoveToPoint(at, facing, true, false, ZrPersonAiComponent::WALK, 0);
        m_kPatient = bed.m_pPlayer;
        return;
    }
}

bool ZrPhysiotherapyExerciseComponent::IsPlaying(ZrEntity* person, ZrLabel8 animation) const
{
    const ZrPersonAiComponent* ai = PhysioAiOf(person);
    return ai && ai->GetLastAnimation() == animation;
}

void ZrPhysiotherapyExerciseComponent::Treat(ZrPlayerBaseEntity* patient)
{
    Bed* bed = FindBedOf(patient);
    if (!bed)
        return;
    m_uPhysioState = PHYSIO_TREATING;
    ZrLabel8 part;
    if (m_uMode == MODE_TREATMENT) {
        const ZrInjuryManager* injuries = PhysioManager<ZrInjuryManager>(FindOwnerLevel());
        const std::vector<ZrInjuryManager::InjuryInfo> infos =
            injuries ? injuries->GetPlayerInjuryInfos(patient) : std::vector<ZrInjuryManager::InjuryInfo>();
        part = TreatmentBodyPart(infos.empty() ? 0 : infos.front().m_uCategory);
    } else {
        part = MassageBodyPart(GetRandom().Next());
    }
    if (ZrPersonAiComponent* ai = PhysioAiOf(GetCoach()))
        ai->RunEntityInteractionAnimation(bed->m_kDoctorAnimation, part, bed->m_pBed, nullptr, false);
    if (ZrPersonAiComponent* ai = PhysioAiOf(patient))
        ai->RunEntityInteractionAnimation(bed->m_kCharacterAnimation, part, bed->m_pBed, nullptr, false);
}

bool ZrPhysiotherapyExerciseComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    const bool hasPlayers = !GetParticipants().empty();
    if (entity && entity == GetCoach()) {
        if (event != ZrTrainingDrills::READY) {
            // A treatment ended.
            if (hasPlayers)
                VisitBed();
            else
                SendPhysioBack();
            return true;
        }
        ZrPlayerBaseEntity* patient = m_kPatient.Get();
        if (hasPlayers && m_uPhysioState != PHYSIO_IDLE) {
            m_uPhysioState = PHYSIO_ARRIVED;
            const Bed* bed = FindBedOf(patient);
            if (bed && IsPlaying(patient, bed->m_kLayAnimation))
                Treat(patient);
        } else if (ZrPersonAiComponent* ai = PhysioAiOf(GetCoach())) {
            ai->StopCurrentState(0);
        }
        return true;
    }
    ZrPlayerBaseEntity* player = ZrRttiKindCast<ZrPlayerBaseEntity>(static_cast<ZrObject*>(entity));
    Bed* bed = FindBedOf(player);
    if (!bed)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    if (event == ZrTrainingDrills::READY) {
        HoldForExercise(player, player->GetTranslation(), player->GetForward());
        if (ZrPersonAiComponent* ai = PhysioAiOf(player))
            ai->RunEntityInteractionAnimation(bed->m_kGetOnAnimation, ZrLabel8(), bed->m_pBed, nullptr, false);
        return true;
    }
    if (event == bed->m_kLayAnimation) {
        for (const Participant& participant : GetParticipants())
            if (participant.first == player && participant.second == FLT_MAX)
                StartRoundTimer(player);
        if (m_uPhysioState == PHYSIO_IDLE)
            VisitBed();
        else if (m_uPhysioState == PHYSIO_ARRIVED && m_kPatient.Get() == player)
            Treat(player);
    }
    return true;
}

void ZrPhysiotherapyExerciseComponent::Update(ZrUpdateContext&)
{
    if (GetParticipants().empty()) {
        if (m_uPhysioState == PHYSIO_WALKING || m_uPhysioState == PHYSIO_ARRIVED)
            SendPhysioBack();
        return;
    }
    ZrLevel* level = FindOwnerLevel();
    const f32 now = GetLevelClock();
    // A finished therapy may take a player out: walk the due players of a copy.
    std::vector<Participant> due;
    for (const Participant& participant : GetParticipants())
        if (now - participant.second > g_fTrainingLoopExercisesRoundUpdate)
            due.push_back(participant);
    for (const Participant& participant : due) {
        ZrPlayerBaseEntity* player = participant.first;
        if (!IsParticipant(player))
            continue;
        UpdateExerciseRound(player);
        if (m_uMode == MODE_MASSAGE) {
            // The level clock already runs in game seconds: scaling them by the time factor again would count
            // each massaged second twenty times on a club day.
            if (ZrEnergyManager* energy = PhysioManager<ZrEnergyManager>(level))
                energy->OnPhysioSessionUpdate(player, now - participant.second);
            if (ZrEnergyManager::GetEnergy(player) >= 100.0f)
                FinishTherapy(player);
        } else if (m_uMode == MODE_TREATMENT) {
            ZrInjuryManager* injuries = PhysioManager<ZrInjuryManager>(level);
            if (injuries)
                injuries->OnPhysioSessionUpdateUnitsToInjuryEnd(player);
            if (injuries && !injuries->IsPlayerInjured(player)) {
                player->SetVisualMode(ZrLabel8("Training"), false);
                FinishTherapy(player);
            }
        }
        StartRoundTimer(player);
    }
}

bool ZrPhysiotherapyExerciseComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    bool started = false;
    for (const Participant& participant : GetParticipants())
        if (participant.first == player)
            started = participant.second != FLT_MAX;
    Bed* bed = FindBedOf(player);
    ZrEntity* bedObject = bed ? bed->m_pBed : nullptr;
    const ZrLabel8 getOff = bed ? bed->m_kGetOffAnimation : ZrLabel8();
    if (bed) {
        auto waiting = std::find_if(m_kChairs.begin(), m_kChairs.end(), [](const Chair& c) { return c.m_pPlayer; });
        bed->m_pPlayer = nullptr;
        if (waiting != m_kChairs.end()) {
            ZrPlayerBaseEntity* next = waiting->m_pPlayer;
            waiting->m_pPlayer = nullptr;
            SendToBed(*bed, next);
        }
    } else {
        for (Chair& chair : m_kChairs)
            if (chair.m_pPlayer == player)
                chair.m_pPlayer = nullptr;
    }
    if (stop && started)
        if (ZrPersonAiComponent* ai = PhysioAiOf(player))
            ai->StopCurrentState(0);
    const bool wasPatient = m_kPatient.Get() == player;
    const bool removed = ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    if (removed && wasPatient) {
        m_kPatient = nullptr;
        const ZrGomap* gomap = player->GetGomap();
        const bool finished = gomap && gomap->GetAttributes()->GetAttributeBool(ZrLabel8("TherapyFinished"));
        if (!stop && !finished)
            if (ZrPersonAiComponent* ai = PhysioAiOf(player))
                ai->StopCurrentState(0);
        if (ZrPersonAiComponent* ai = PhysioAiOf(GetCoach()))
            ai->StopCurrentState(0);
        if (!GetParticipants().empty())
            VisitBed();
        else
            SendPhysioBack();
    }
    if (!stop && bedObject)
        if (ZrPersonAiComponent* ai = PhysioAiOf(player))
            ai->RunEntityInteractionAnimation(getOff, ZrLabel8(), bedObject, nullptr, false);
    return removed;
}
