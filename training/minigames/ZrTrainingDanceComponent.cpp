// ZrTrainingDanceComponent: the platform's slots, the chicken's lead, the drawn figures and the gramophone.
#include "training/minigames/ZrTrainingDanceComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "media/audio/ZrSoundComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "world/ZrPersonEntity.h"

#include <cfloat>
#include <cstring>

ZR_SETTING_UINT(g_uTrainingDancingMaxPlayers, "ZR_TRAINING_DANCING_MAX_PLAYERS", ZrSettings::CATEGORY_TUNABLE, 4u);
ZR_SETTING_UINT(g_uTrainingDancingFlyingDanceProbability, "ZR_TRAINING_DANCING_FLYING_DANCE_PROBABILITY",
                ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uTrainingDancingFailProbability, "ZR_TRAINING_DANCING_FAIL_PROBABILITY",
                ZrSettings::CATEGORY_TUNABLE, 3u);

namespace
{
const ZrLabel8 g_kDanceReady("EventPlayerReady");
const ZrLabel8 g_kDanceFigure("TRAININGDANCE");
const ZrLabel8 g_kDanceFail("TRAININGDANCEFAIL");
const ZrLabel8 g_kDanceFlying("flying");
const char* const g_apDanceNodes[] = {"D_Bip01_Ground_01", "D_Bip01_Ground_02", "D_Bip01_Ground_03",
                                      "D_Bip01_Ground_04"};
const char* const g_apDanceFailRoles[] = {"player_right", "player_left", "player_behind", "player_behind"};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingDanceComponent, "ZrTrainingDanceComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingDanceComponent, 6, nullptr)

ZrTrainingDanceComponent::ZrTrainingDanceComponent()
{
    SetName(ZrString8("TrainingDanceComponent"));
}

ZrTrainingDanceComponent::~ZrTrainingDanceComponent() = default;

bool ZrTrainingDanceComponent::OnTargetAttach()
{
    if (!ZrTrainingExerciseComponent::OnTargetAttach())
        return false;
    m_kSlots.clear();
    m_pGramophone = nullptr;
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    for (ZrEntity* object : FindLocationObjects("")) {
        const char* name = object->GetName().CStr();
        if (std::strstr(name, "DancePlatform")) {
            ZrRefPtr<ZrPersonEntity> chicken = CreateChicken();
            if (chicken && activity && activity->AttachEntity(chicken.Get(), 0)) {
                m_kChicken = chicken;
                PlaceInExercise(chicken.Get());
                ZrVec3 at, facing;
                if (GetNodeTransform(object, "D_Bip01_Ground_Chicken", at, facing))
                    chicken->SetTranslation(at);
            }
            // Four node names: a larger setting finds no further node.
            const u32 wanted = g_uTrainingDancingMaxPlayers;
            for (u32 i = 0; i < wanted && i < 4; ++i) {
                Slot slot;
                if (GetNodeTransform(object, g_apDanceNodes[i], slot.m_vPosition, slot.m_vDirection))
                    m_kSlots.push_back(slot);
            }
        } else if (std::strstr(name, "DanceGramophone")) {
            m_pGramophone = object;
        }
    }
    return true;
}

bool ZrTrainingDanceComponent::OnTargetDetach(bool bulk)
{
    if (m_kChicken) {
        if (ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner())))
            activity->DetachEntity(m_kChicken.Get());
        m_kChicken = nullptr;
    }
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

ZrDesignerEventSimplePlayer* ZrTrainingDanceComponent::Music() const
{
    // Without a gramophone or its sound the dance goes on silently.
    auto* sound = m_pGramophone ? static_cast<ZrSoundComponent*>(
                                      m_pGramophone->GetComponentByRtti(ZrSoundComponent::GetStaticRtti()))
                                : nullptr;
    return sound && sound->IsReady() ? sound->GetPlayerByName(ZrLabel8("music_chicken_dance")) : nullptr;
}

ZrTrainingDanceComponent::Slot* ZrTrainingDanceComponent::FindSlotOf(const ZrPlayerBaseEntity* player)
{
    for (Slot& slot : m_kSlots)
        if (player && slot.m_pPlayer == player)
            return &slot;
    return nullptr;
}

bool ZrTrainingDanceComponent::AllSlotsReady() const
{
    for (const Slot& slot : m_kSlots)
        if (!slot.m_pPlayer || !slot.m_bReady)
            return false;
    return true;
}

bool ZrTrainingDanceComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    Slot* free = nullptr;
    for (Slot& slot : m_kSlots)
        if (!slot.m_pPlayer) {
            free = &slot;
            break;
        }
    if (!free)
        return false;
    free->m_pPlayer = player;
    free->m_bReady = false;
    AddParticipantAt(player, FLT_MAX);
    SendPlayerTo(free->m_vPosition, player, free->m_vDirection, false);
    RollInjuryRisk(player);
    return true;
}

bool ZrTrainingDanceComponent::NextFigure()
{
    if (GetParticipants().size() != g_uTrainingDancingMaxPlayers) {
        StopDance();
        return false;
    }
    if (!m_bDancing)
        if (ZrDesignerEventSimplePlayer* music = Music())
            music->Play();
    ZrPersonAiComponent* chicken = m_kChicken ? ZrPersonAiComponent::FindIn(m_kChicken.Get()) : nullptr;
    if (GetRandom().Next() % 10 < g_uTrainingDancingFailProbability) {
        for (size_t i = 0; i < m_kSlots.size(); ++i)
            if (ZrPersonAiComponent* ai = m_kSlots[i].m_pPlayer ? ZrPersonAiComponent::FindIn(m_kSlots[i].m_pPlayer)
                                                                : nullptr) {
                ai->StopCurrentState(0);
                ai->RunCharacterInteractionAnimation(g_kDanceFail, ZrLabel8(g_apDanceFailRoles[i < 4 ? i : 3]),
                                                     false);
            }
        m_bChickenLeading = chicken && chicken->RunCharacterInteractionAnimation(g_kDanceFail, ZrLabel8(), true);
        m_bChickenFigureSeen = m_bChickenLeading && !chicken->IsWaiting();
        ++m_uFigures;
        return true;
    }
    const ZrLabel8 variant = GetRandom().Next() % 10 < g_uTrainingDancingFlyingDanceProbability ? g_kDanceFlying
                                                                                                 : ZrLabel8();
    for (const Slot& slot : m_kSlots)
        if (ZrPersonAiComponent* ai = slot.m_pPlayer && slot.m_bReady ? ZrPersonAiComponent::FindIn(slot.m_pPlayer)
                                                                       : nullptr) {
            ai->StopCurrentState(0);
            ai->RunCharacterInteractionAnimation(g_kDanceFigure, variant, false);
        }
    m_bChickenLeading = chicken && chicken->RunCharacterInteractionAnimation(g_kDanceFigure, variant, true);
    m_bChickenFigureSeen = m_bChickenLeading && !chicken->IsWaiting();
    ++m_uFigures;
    return true;
}

void ZrTrainingDanceComponent::StopDance()
{
    m_bDancing = false;
    m_bChickenLeading = false;
    m_bChickenFigureSeen = false;
    if (ZrPersonAiComponent* chicken = m_kChicken ? ZrPersonAiComponent::FindIn(m_kChicken.Get()) : nullptr)
        chicken->GoWait(true);
    for (const Slot& slot : m_kSlots)
        if (ZrPersonAiComponent* ai = slot.m_pPlayer && slot.m_bReady ? ZrPersonAiComponent::FindIn(slot.m_pPlayer)
                                                                       : nullptr) {
            ai->StopCurrentState(0);
            ai->GoWait(true);
        }
    if (ZrDesignerEventSimplePlayer* music = Music())
        music->Stop();
}

bool ZrTrainingDanceComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    if (m_kChicken && entity == m_kChicken.Get()) {
        if (event == g_kDanceFigure || event == g_kDanceFail) {
            NextFigure();
            return true;
        }
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    }
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    Slot* slot = FindSlotOf(player);
    if (!slot)
        return player ? false : ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    if (event != g_kDanceReady)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    HoldForExercise(player, slot->m_vPosition, slot->m_vDirection);
    for (const Participant& participant : GetParticipants())
        if (participant.first == player && participant.second == FLT_MAX)
            StartRoundTimer(player);
    slot->m_bReady = true;
    ZrPersonAiComponent* chicken = m_kChicken ? ZrPersonAiComponent::FindIn(m_kChicken.Get()) : nullptr;
    if (!m_bDancing && AllSlotsReady() && chicken && chicken->IsWaiting()) {
        // A troupe short of dancers stops at once and never counts as dancing.
        if (NextFigure())
            m_bDancing = true;
    } else if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player)) {
        ai->GoWait(true);
    }
    return true;
}

bool ZrTrainingDanceComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    bool started = false;
    for (const Participant& participant : GetParticipants())
        if (participant.first == player)
            started = participant.second != FLT_MAX;
    if (Slot* slot = FindSlotOf(player)) {
        slot->m_pPlayer = nullptr;
        slot->m_bReady = false;
    }
    if (stop && started)
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
            ai->StopCurrentState(0);
    const bool removed = ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    if (m_bDancing)
        StopDance();
    return removed;
}

void ZrTrainingDanceComponent::Update(ZrUpdateContext&)
{
    if (GetParticipants().empty())
        return;
    if (m_bDancing && AllSlotsReady())
        if (ZrDesignerEventSimplePlayer* music = Music())
            if (!music->IsPlaying())
                music->Play();
    // The chicken's figure is over once his AI waits again: the troupe follows with the next.
    const ZrPersonAiComponent* chicken = m_kChicken ? ZrPersonAiComponent::FindIn(m_kChicken.Get()) : nullptr;
    if (m_bDancing && m_bChickenLeading && chicken) {
        // Only a figure seen under way can end: one that has not begun yet leaves him waiting too.
        if (!chicken->IsWaiting()) {
            m_bChickenFigureSeen = true;
        } else if (m_bChickenFigureSeen) {
            m_bChickenLeading = false;
            NextFigure();
        }
    }
    UpdateRounds();
}
