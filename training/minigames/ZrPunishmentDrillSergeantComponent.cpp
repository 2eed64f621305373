// ZrPunishmentDrillSergeantComponent: the spots, the sergeant's legs, shouts and push-ups.
#include "training/minigames/ZrPunishmentDrillSergeantComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "world/ZrPersonEntity.h"

#include <cfloat>

ZR_SETTING_UCS2(g_kPunishmentDrillSergeantModelPath, "ZR_PUNISHMENT_DRILL_SERGEANT_SERGEANT_MODEL_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Character\\Npcs\\SergeantCoach.xml");
ZR_SETTING_FLOAT(g_fPunishmentDrillSergeantEndPathDistance, "ZR_PUNISHMENT_DRILL_SERGEANT_SERGEANT_END_PATH_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_UINT(g_uPunishmentDrillSergeantMinWalkRound, "ZR_PUNISHMENT_DRILL_SERGEANT_MIN_WALK_ROUND",
                ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uPunishmentDrillSergeantMaxWalkRound, "ZR_PUNISHMENT_DRILL_SERGEANT_MAX_WALK_ROUND",
                ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uPunishmentDrillSergeantMinShoutRound, "ZR_PUNISHMENT_DRILL_SERGEANT_MIN_SHOUT_ROUND",
                ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uPunishmentDrillSergeantMaxShoutRound, "ZR_PUNISHMENT_DRILL_SERGEANT_MAX_SHOUT_ROUND",
                ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_FLOAT(g_fPunishmentDrillSergeantShoutDistance, "ZR_PUNISHMENT_DRILL_SERGEANT_SHOUT_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 0.6f);
// Declared for the tuning files; the spots are what limit the players.
ZR_SETTING_UINT(g_uPunishmentDrillSergeantMaxPlayers, "ZR_PUNISHMENT_DRILL_SERGEANT_MAX_PLAYERS",
                ZrSettings::CATEGORY_TUNABLE, 4u);

namespace
{
const ZrLabel8 g_kSergeantReady("EventPlayerReady");
const ZrLabel8 g_kSergeantStyle("sergeant");
const ZrLabel8 g_kSergeantSoldierStyle("soldier");
const ZrLabel8 g_kSergeantNormalStyle("normal");
const ZrLabel8 g_kSergeantTurnLeft("TURN180LEFT");
const ZrLabel8 g_kSergeantTurnRight("TURN180RIGHT");
const ZrLabel8 g_kSergeantShout("TRAININGSOLDIERACTION");
const ZrLabel8 g_kSergeantPushUp("TRAININGSOLDIERPUSHUP");
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPunishmentDrillSergeantComponent, "ZrPunishmentDrillSergeantComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPunishmentDrillSergeantComponent, 6, nullptr)

ZrPunishmentDrillSergeantComponent::ZrPunishmentDrillSergeantComponent()
{
    SetName(ZrString8("PunishmentDrillSergeantComponent"));
}

ZrPunishmentDrillSergeantComponent::~ZrPunishmentDrillSergeantComponent() = default;

u32 ZrPunishmentDrillSergeantComponent::DrawCount(u32 min, u32 max)
{
    const u32 value = GetRandom().Next();
    return max > min ? min + value % (max - min) : min;
}

void ZrPunishmentDrillSergeantComponent::PlayOn(ZrEntity* person, ZrLabel8 animation) const
{
    if (ZrPersonAiComponent* ai = person ? ZrPersonAiComponent::FindIn(person) : nullptr)
        ai->RunAnimation(animation, ZrLabel8());
}

void ZrPunishmentDrillSergeantComponent::SergeantWalkTo(const ZrVec3& point, const ZrVec3& facing)
{
    if (ZrPersonAiComponent* ai = GetCoach() ? ZrPersonAiComponent::FindIn(GetCoach()) : nullptr)
        ai->MoveToPoint(point, facing, true, true, ai->GetUrgency(point), 0);
}

ZrPunishmentDrillSergeantComponent::Spot* ZrPunishmentDrillSergeantComponent::FindSpotOf(
    const ZrPlayerBaseEntity* player)
{
    for (Spot& spot : m_kSpots)
        if (player && spot.m_pPlayer == player)
            return &spot;
    return nullptr;
}

void ZrPunishmentDrillSergeantComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vDirection = ZrMatchVector::Unit(direction);
    const ZrVec3 s(m_vDirection.m_fY, -m_vDirection.m_fX, 0.0f);
    m_vNearEnd = ZrMatchVector::AddScaled(position, s, -g_fPunishmentDrillSergeantEndPathDistance);
    m_vFarEnd = ZrMatchVector::AddScaled(position, s, g_fPunishmentDrillSergeantEndPathDistance);
    if (CreateCoach(ZrPath(g_kPunishmentDrillSergeantModelPath), m_vNearEnd, 0, ZrLabel8())) {
        GetCoach()->SetWalkStyle(g_kSergeantStyle);
        SendSergeantToNearEnd();
    }
    m_kSpots.clear();
    for (ZrEntity* object : FindLocationObjects("PlayerPosition"))
        m_kSpots.push_back(Spot{object, nullptr});
}

void ZrPunishmentDrillSergeantComponent::SendSergeantToNearEnd()
{
    m_uState = SERGEANT_IDLE;
    m_uCount = 0;
    SergeantWalkTo(m_vNearEnd, ZrVec3(-m_vDirection.m_fX, -m_vDirection.m_fY, -m_vDirection.m_fZ));
    if (ZrPersonAiComponent* ai = GetCoach() ? ZrPersonAiComponent::FindIn(GetCoach()) : nullptr)
        ai->SetTargetToLookAt(nullptr);
}

void ZrPunishmentDrillSergeantComponent::StartWalk()
{
    m_pShouted = nullptr;
    const ZrVec3 s(m_vDirection.m_fY, -m_vDirection.m_fX, 0.0f);
    SergeantWalkTo(m_vFarEnd, s);
    m_uCount = DrawCount(g_uPunishmentDrillSergeantMinWalkRound, g_uPunishmentDrillSergeantMaxWalkRound);
    m_uState = SERGEANT_TO_FAR_END;
}

void ZrPunishmentDrillSergeantComponent::SendPlayersToSpots()
{
    for (const Spot& spot : m_kSpots)
        if (spot.m_pPlayer) {
            ZrVec3 at, facing;
            GetNodeTransform(spot.m_pObject, "", at, facing);
            SendPlayerTo(at, spot.m_pPlayer, facing, false);
        }
}

bool ZrPunishmentDrillSergeantComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    Spot* free = nullptr;
    for (Spot& spot : m_kSpots)
        if (!spot.m_pPlayer) {
            free = &spot;
            break;
        }
    if (!free)
        return false;
    AddParticipantAt(player, FLT_MAX);
    free->m_pPlayer = player;
    ZrVec3 at, facing;
    GetNodeTransform(free->m_pObject, "", at, facing);
    SendPlayerTo(at, player, facing, false);
    RollInjuryRisk(player);
    return true;
}

bool ZrPunishmentDrillSergeantComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPersonEntity* sergeant = GetCoach();
    const bool fromSergeant = sergeant && entity == sergeant;
    ZrPlayerBaseEntity* player = fromSergeant ? nullptr : ZrPlayerBaseEntity::DynamicCast(entity);
    const bool players = !GetParticipants().empty();
    const ZrVec3 s(m_vDirection.m_fY, -m_vDirection.m_fX, 0.0f);
    if (event == g_kSergeantReady && fromSergeant) {
        if (m_uState == SERGEANT_TO_FAR_END || m_uState == SERGEANT_TO_NEAR_END) {
            PlayOn(sergeant, g_kSergeantTurnLeft);
        } else if (m_uState == SERGEANT_SHOUTING) {
            m_uCount = DrawCount(g_uPunishmentDrillSergeantMinShoutRound, g_uPunishmentDrillSergeantMaxShoutRound);
            PlayOn(sergeant, g_kSergeantShout);
        } else {
            m_uState = SERGEANT_IDLE;
            if (players)
                SendPlayersToSpots();
            else if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(sergeant))
                ai->GoWait(true);
        }
        return true;
    }
    if (event == g_kSergeantReady && player && FindSpotOf(player)) {
        player->SetWalkStyle(g_kSergeantSoldierStyle);
        Spot* spot = FindSpotOf(player);
        ZrVec3 at, facing;
        GetNodeTransform(spot->m_pObject, "", at, facing);
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
            ai->StopCurrentState(0);
        HoldForExercise(player, at, facing);
        if (m_uState != SERGEANT_IDLE) {
            StartRoundTimer(player);
        } else {
            for (const Participant& participant : GetParticipants())
                StartRoundTimer(participant.first);
            m_uCount = 0;
            StartWalk();
        }
        return true;
    }
    if (event == g_kSergeantTurnLeft || event == g_kSergeantTurnRight) {
        if (m_uCount > 0) {
            --m_uCount;
            if (m_uState == SERGEANT_TO_FAR_END) {
                SergeantWalkTo(m_vNearEnd, ZrVec3(-s.m_fX, -s.m_fY, 0.0f));
                m_uState = SERGEANT_TO_NEAR_END;
            } else if (m_uState == SERGEANT_TO_NEAR_END) {
                SergeantWalkTo(m_vFarEnd, s);
                m_uState = SERGEANT_TO_FAR_END;
            } else {
                m_uState = SERGEANT_IDLE;
                if (players)
                    StartWalk();
                else
                    SendSergeantToNearEnd();
            }
            return true;
        }
        if (!players) {
            SendSergeantToNearEnd();
            return true;
        }
        const u32 r = GetRandom().Next() % u32(GetParticipants().size());
        for (size_t i = r; i < m_kSpots.size(); ++i) {
            ZrPlayerBaseEntity* soldier = m_kSpots[i].m_pPlayer;
            if (!soldier || soldier->GetWalkStyle() != g_kSergeantSoldierStyle)
                continue;
            ZrVec3 at, facing;
            GetNodeTransform(m_kSpots[i].m_pObject, "", at, facing);
            SergeantWalkTo(ZrMatchVector::AddScaled(at, m_vDirection, -g_fPunishmentDrillSergeantShoutDistance),
                           m_vDirection);
            m_pShouted = soldier;
            m_uState = SERGEANT_SHOUTING;
            return true;
        }
        SendPlayersToSpots();
        return true;
    }
    if (event == g_kSergeantShout && fromSergeant) {
        if (!players)
            SendSergeantToNearEnd();
        else if (m_pShouted)
            PlayOn(m_pShouted, g_kSergeantShout);
        else
            StartWalk();
        return true;
    }
    if (event == g_kSergeantShout && player) {
        if (m_uCount > 0 && m_pShouted) {
            --m_uCount;
            PlayOn(sergeant, g_kSergeantShout);
        } else if (m_pShouted) {
            PlayOn(sergeant, g_kSergeantPushUp);
            PlayOn(m_pShouted, g_kSergeantPushUp);
            m_uState = SERGEANT_PUSH_UPS;
        } else {
            StartWalk();
        }
        return true;
    }
    if (event == g_kSergeantPushUp) {
        if (fromSergeant) {
            if (!players)
                SendSergeantToNearEnd();
            else
                StartWalk();
        }
        return true;
    }
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}

bool ZrPunishmentDrillSergeantComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!player || !IsParticipant(player))
        return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    if (Spot* spot = FindSpotOf(player))
        spot->m_pPlayer = nullptr;
    if (player->GetWalkStyle() == g_kSergeantSoldierStyle)
        player->SetWalkStyle(g_kSergeantNormalStyle);
    const bool shouted = player == m_pShouted;
    // No pointer to a player who left stays behind, whatever happens to the sergeant next.
    if (shouted)
        m_pShouted = nullptr;
    const bool removed = ZrTrainingExerciseComponent::RemovePlayer(player, stop);
    const bool players = !GetParticipants().empty();
    if (players || stop) {
        if (shouted) {
            if (ZrPersonAiComponent* ai = GetCoach() ? ZrPersonAiComponent::FindIn(GetCoach()) : nullptr)
                ai->StopCurrentState(0);
            StartWalk();
        }
    } else {
        SendSergeantToNearEnd();
    }
    return removed;
}

void ZrPunishmentDrillSergeantComponent::Update(ZrUpdateContext&)
{
    if (!GetParticipants().empty())
        UpdateRounds();
    else if (m_uState != SERGEANT_IDLE)
        SendSergeantToNearEnd();
}
