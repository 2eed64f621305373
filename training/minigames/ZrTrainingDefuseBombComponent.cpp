// ZrTrainingDefuseBombComponent: the bombs' table, a round's chase of the spark and its ends.
#include "training/minigames/ZrTrainingDefuseBombComponent.h"
#include "training/minigames/ZrMiniGameReport.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrSimpleAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "match/helpers/ZrMatchVector.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "media/audio/ZrSoundComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <cfloat>
#include <cmath>

ZR_SETTING_FLOAT(g_fTrainingDefuseBombAboutToExplodeTime, "ZR_TRAINING_DEFUSE_BOMB_ABOUT_TO_EXPLODE_BOMB_ANIMATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 9.0f);
ZR_SETTING_FLOAT(g_fTrainingDefuseBombGoCoweringTime, "ZR_TRAINING_DEFUSE_BOMB_GO_COWERING_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 9.0f);
ZR_SETTING_FLOAT(g_fTrainingDefuseBombCowerTime, "ZR_TRAINING_DEFUSE_BOMB_COWER_TIME", ZrSettings::CATEGORY_TUNABLE,
                 9.0f);
ZR_SETTING_FLOAT(g_fTrainingDefuseBombExplodingTime, "ZR_TRAINING_DEFUSE_BOMB_EXPLODING_BOMB_ANIMATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 9.5f);
ZR_SETTING_FLOAT(g_fTrainingDefuseBombStopJumpTime, "ZR_TRAINING_DEFUSE_BOMB_STOP_JUMP_ANIMATION_TIME",
                 ZrSettings::CATEGORY_TUNABLE, 7.5f);
ZR_SETTING_FLOAT(g_fTrainingDefuseBombMaxRadiusToJump, "ZR_TRAINING_DEFUSE_BOMB_MAX_RADIUS_TO_JUMP",
                 ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fTrainingDefuseBombMaxRadiusDefused, "ZR_TRAINING_DEFUSE_BOMB_MAX_RADIUS_TO_CONSIDER_BOMB_DEFUSED",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fTrainingDefuseBombMaxRadiusWalking, "ZR_TRAINING_DEFUSE_BOMB_MAX_RADIUS_TO_DEFUSE_WHILE_WALKING",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fTrainingDefuseBombMinSparkCosine, "ZR_TRAINING_DEFUSE_BOMB_MAX_PLAYER_DIRECTION_SPARK_DIFFERENCE",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fTrainingDefuseBombRotationSpeed, "ZR_TRAINING_DEFUSE_BOMB_WALKING_ROTATION_SPEED",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);

namespace
{
const ZrLabel8 g_kDefuseReady("EventPlayerReady");
const ZrLabel8 g_kDefuseRun("TRAININGCHICKENRUN");
const ZrLabel8 g_kDefuseJump("DEFUSEBOMBJUMP");
const ZrLabel8 g_kDefuseLanded("ground_hit");
const ZrLabel8 g_kDefuseSucceed("DEFUSEBOMBSUCCEED");
const ZrLabel8 g_kDefuseDodge("TRAININGSAVESHOTSDODGE");
const ZrLabel8 g_kDefuseBlown("DEFUSEBOMBEXPLODE");
const ZrLabel8 g_kDefuseExhausted("EXHAUSTED");
const ZrLabel8 g_kDefuseFuse("generic_sequence");
const ZrLabel8 g_kDefuseSound("sound_explosion");
const f32 g_fDefusePi = 3.14159265f;

f32 DefuseDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 x = a.m_fX - b.m_fX;
    const f32 y = a.m_fY - b.m_fY;
    return std::sqrt(x * x + y * y);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingDefuseBombComponent, "ZrTrainingDefuseBombComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingDefuseBombComponent,
                             6, nullptr)

const f32 ZrTrainingDefuseBombComponent::CHASE_STEP_SECONDS = 0.04f;

ZrTrainingDefuseBombComponent::ZrTrainingDefuseBombComponent()
{
    SetName(ZrString8("TrainingDefuseBombComponent"));
}

ZrTrainingDefuseBombComponent::~ZrTrainingDefuseBombComponent() = default;

bool ZrTrainingDefuseBombComponent::OnTargetAttach()
{
    if (!ZrTrainingExerciseComponent::OnTargetAttach())
        return false;
    m_kBombs.clear();
    for (ZrEntity* object : FindLocationObjects("BombDiffuse")) {
        Bomb bomb;
        bomb.m_pObject = object;
        bomb.m_pFuse = static_cast<ZrSimpleAnimationComponent*>(
            object->GetComponentByRtti(ZrSimpleAnimationComponent::GetStaticRtti()));
        m_kBombs.push_back(bomb);
    }
    return true;
}

ZrTrainingDefuseBombComponent::Bomb* ZrTrainingDefuseBombComponent::FindBomb(const ZrPlayerBaseEntity* player)
{
    for (Bomb& bomb : m_kBombs)
        if (player && bomb.m_pPlayer == player)
            return &bomb;
    return nullptr;
}

const ZrTrainingDefuseBombComponent::Bomb* ZrTrainingDefuseBombComponent::FindBombOf(
    const ZrPlayerBaseEntity* player) const
{
    return const_cast<ZrTrainingDefuseBombComponent*>(this)->FindBomb(player);
}

bool ZrTrainingDefuseBombComponent::IsBurning(const Bomb& bomb) const
{
    // A fuse that has its sequence burns while it plays; without one the round's lit flag is the fuse.
    if (bomb.m_pFuse && bomb.m_pFuse->GetSequences().count(g_kDefuseFuse.m_uValue))
        return bomb.m_bLit && bomb.m_pFuse->IsPlaying();
    return bomb.m_bLit;
}

ZrVec3 ZrTrainingDefuseBombComponent::GetSparkPosition(const Bomb& bomb)
{
    ZrVec3 position(0.0f, 0.0f, 0.0f);
    ZrVec3 direction(1.0f, 0.0f, 0.0f);
    if (bomb.m_pObject)
        GetNodeTransform(bomb.m_pObject, "Spark", position, direction);
    return position;
}

f32 ZrTrainingDefuseBombComponent::TurnTowards(ZrPlayerBaseEntity* player, const ZrVec3& point, f32 maxAngle)
{
    const ZrVec3 at = player->GetTranslation();
    const f32 x = point.m_fX - at.m_fX;
    const f32 y = point.m_fY - at.m_fY;
    if (x * x + y * y <= FLT_EPSILON)
        return 0.0f;
    const ZrVec3 forward = player->GetForward();
    const f32 heading = std::atan2(forward.m_fY, forward.m_fX);
    f32 turn = std::atan2(y, x) - heading;
    while (turn > g_fDefusePi)
        turn -= 2.0f * g_fDefusePi;
    while (turn < -g_fDefusePi)
        turn += 2.0f * g_fDefusePi;
    const f32 limit = maxAngle > 0.0f ? maxAngle : 0.0f;
    turn = turn > limit ? limit : (turn < -limit ? -limit : turn);
    // The entity's forward turns against the rotation angle about the vertical.
    player->SetRotationAngle(-(heading + turn), 0.0f, 0.0f, 1.0f);
    return turn;
}

void ZrTrainingDefuseBombComponent::TurnBy(ZrPlayerBaseEntity* player, f32 angle)
{
    const ZrVec3 forward = player->GetForward();
    const f32 heading = std::atan2(forward.m_fY, forward.m_fX);
    player->SetRotationAngle(-(heading + angle), 0.0f, 0.0f, 1.0f);
}

bool ZrTrainingDefuseBombComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player))
        return false;
    Bomb* free = nullptr;
    for (Bomb& bomb : m_kBombs)
        if (!bomb.m_pPlayer) {
            free = &bomb;
            break;
        }
    if (!free)
        return false;
    free->m_pPlayer = player;
    AddParticipantAt(player, FLT_MAX);
    ZrVec3 at(0.0f, 0.0f, 0.0f);
    ZrVec3 facing(1.0f, 0.0f, 0.0f);
    GetNodeTransform(free->m_pObject, "D_Bip01_Ground", at, facing);
    SendPlayerTo(at, player, facing, false);
    RollInjuryRisk(player);
    return true;
}

bool ZrTrainingDefuseBombComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (Bomb* bomb = FindBomb(player)) {
        bool started = false;
        for (const Participant& participant : GetParticipants())
            if (participant.first == player)
                started = participant.second != FLT_MAX;
        if (bomb->m_pFuse)
            bomb->m_pFuse->StopSequence();
        ZrEntity* object = bomb->m_pObject;
        *bomb = Bomb();
        bomb->m_pObject = object;
        bomb->m_pFuse = static_cast<ZrSimpleAnimationComponent*>(
            object->GetComponentByRtti(ZrSimpleAnimationComponent::GetStaticRtti()));
        if (stop && started)
            if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
                ai->StopCurrentState(0);
    }
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

void ZrTrainingDefuseBombComponent::Play(Bomb& bomb, ZrLabel8 animation)
{
    bomb.m_kPlaying = animation;
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(bomb.m_pPlayer))
        ai->RunAnimation(animation, ZrLabel8());
}

void ZrTrainingDefuseBombComponent::RestartFuse(Bomb& bomb, f32 now)
{
    if (bomb.m_pFuse && bomb.m_pFuse->GetSequences().count(g_kDefuseFuse.m_uValue)) {
        bomb.m_pFuse->StopSequence();
        bomb.m_pFuse->StartSequence(g_kDefuseFuse);
    }
    bomb.m_bLit = true;
    bomb.m_fRoundStart = now;
}

void ZrTrainingDefuseBombComponent::StopFuse(Bomb& bomb)
{
    bomb.m_bLit = false;
    if (bomb.m_pFuse)
        bomb.m_pFuse->StopSequence();
}

void ZrTrainingDefuseBombComponent::Defuse(Bomb& bomb)
{
    StopFuse(bomb);
    ++bomb.m_uDefused;
    ReportRoundEnd(bomb, "defuses his bomb");
}

void ZrTrainingDefuseBombComponent::ReportRoundEnd(const Bomb& bomb, const char* end) const
{
    if (!ZrMiniGameReport::IsEnabled())
        return;
    // The score is the bomb's: a bomb keeps its rounds across the players who take it.
    ZrMiniGameReport::Say(GetLevelClock(), "exercise %08x bomb %u: player %u%s %s, round %u: %u defused, %u exploded",
                          unsigned(GetExerciseLabel().m_uValue), unsigned(&bomb - m_kBombs.data()),
                          ZrMiniGameReport::PlayerId(bomb.m_pPlayer), bomb.m_bHeld ? " (held)" : "", end,
                          bomb.m_uDefused + bomb.m_uExplosions, bomb.m_uDefused, bomb.m_uExplosions);
}

void ZrTrainingDefuseBombComponent::Explode(Bomb& bomb)
{
    // A bomb without a ready sound goes off silently.
    auto* sound = static_cast<ZrSoundComponent*>(bomb.m_pObject->GetComponentByRtti(ZrSoundComponent::GetStaticRtti()));
    if (sound && sound->IsReady())
        if (ZrDesignerEventSimplePlayer* player = sound->GetPlayerByName(g_kDefuseSound))
            player->Play();
    bomb.m_bExploded = true;
    ++bomb.m_uExplosions;
    ReportRoundEnd(bomb, "lets his bomb explode");
}

void ZrTrainingDefuseBombComponent::UpdateBomb(Bomb& bomb, f32 now)
{
    ZrPlayerBaseEntity* player = bomb.m_pPlayer;
    const f32 t = now - bomb.m_fRoundStart;
    const bool burning = IsBurning(bomb);
    if (!bomb.m_bExploded && burning && t > g_fTrainingDefuseBombExplodingTime) {
        Explode(bomb);
        return;
    }
    const ZrLabel8 playing = bomb.m_kPlaying;
    if (playing == g_kDefuseExhausted || playing == g_kDefuseJump || playing == g_kDefuseDodge ||
        playing == g_kDefuseSucceed || playing == g_kDefuseBlown)
        return;
    if (burning && bomb.m_bBlast && t > g_fTrainingDefuseBombExplodingTime) {
        Play(bomb, g_kDefuseBlown);
        return;
    }
    if (burning && !bomb.m_bBlast && t > g_fTrainingDefuseBombCowerTime) {
        Play(bomb, g_kDefuseDodge);
        return;
    }
    const ZrVec3 at = player->GetTranslation();
    if (t > (bomb.m_bBlast ? g_fTrainingDefuseBombGoCoweringTime : g_fTrainingDefuseBombAboutToExplodeTime)) {
        // Running away: he turns towards the point as far beyond himself as the bomb is behind him.
        ZrVec3 bombAt(0.0f, 0.0f, 0.0f);
        ZrVec3 facing(1.0f, 0.0f, 0.0f);
        GetNodeTransform(bomb.m_pObject, "", bombAt, facing);
        TurnTowards(player, ZrMatchVector::AddScaled(at, ZrMatchVector::Sub(at, bombAt), 1.0f), 0.1f);
        if (playing != g_kDefuseRun)
            Play(bomb, g_kDefuseRun);
        return;
    }
    if (playing == g_kDefuseRun) {
        ChaseSpark(bomb, t);
        return;
    }
    Play(bomb, g_kDefuseRun);
}

void ZrTrainingDefuseBombComponent::ChaseSpark(Bomb& bomb, f32 t)
{
    ZrPlayerBaseEntity* player = bomb.m_pPlayer;
    const ZrVec3 at = player->GetTranslation();
    const ZrVec3 spark = GetSparkPosition(bomb);
    const f32 distance = DefuseDistance(spark, at);
    const bool askedJump = bomb.m_bHandJump;
    if (distance < g_fTrainingDefuseBombMaxRadiusWalking) {
        Defuse(bomb);
        Play(bomb, g_kDefuseSucceed);
    } else if (t < g_fTrainingDefuseBombStopJumpTime && distance < g_fTrainingDefuseBombMaxRadiusToJump &&
               (!bomb.m_bHeld || askedJump)) {
        const ZrVec3 forward = player->GetForward();
        const f32 cosine = ((spark.m_fX - at.m_fX) * forward.m_fX + (spark.m_fY - at.m_fY) * forward.m_fY) /
                           (distance * std::sqrt(forward.m_fX * forward.m_fX + forward.m_fY * forward.m_fY) + FLT_MIN);
        if (cosine > g_fTrainingDefuseBombMinSparkCosine) {
            Play(bomb, g_kDefuseJump);
            // He leaps at the spark he took off at, as far as the jump carries him and never past it.
            if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
                ai->SetTravelTowards(spark);
        }
    }
    if (!bomb.m_bHeld) {
        TurnTowards(player, spark, g_fTrainingDefuseBombRotationSpeed);
    } else if (bomb.m_bHandAimed) {
        TurnTowards(player, bomb.m_vHandAim, g_fTrainingDefuseBombRotationSpeed);
    } else {
        const f32 turn = bomb.m_fHandTurn > 1.0f ? 1.0f : (bomb.m_fHandTurn < -1.0f ? -1.0f : bomb.m_fHandTurn);
        const f32 limit = g_fTrainingDefuseBombRotationSpeed > 0.0f ? g_fTrainingDefuseBombRotationSpeed : 0.0f;
        // Right turns clockwise seen from above.
        TurnBy(player, -turn * limit);
    }
}

bool ZrTrainingDefuseBombComponent::SetHeld(const ZrPlayerBaseEntity* player, bool held)
{
    Bomb* bomb = FindBomb(player);
    if (!bomb)
        return false;
    bomb->m_bHeld = held;
    bomb->m_fHandTurn = 0.0f;
    bomb->m_bHandAimed = false;
    bomb->m_bHandJump = false;
    return true;
}

bool ZrTrainingDefuseBombComponent::IsHeld(const ZrPlayerBaseEntity* player) const
{
    const Bomb* bomb = FindBombOf(player);
    return bomb && bomb->m_bHeld;
}

bool ZrTrainingDefuseBombComponent::SetHandTurn(const ZrPlayerBaseEntity* player, f32 turn)
{
    Bomb* bomb = FindBomb(player);
    if (!bomb || !bomb->m_bHeld)
        return false;
    // A value that is no number turns nowhere.
    bomb->m_fHandTurn = std::isfinite(turn) ? turn : 0.0f;
    bomb->m_bHandAimed = false;
    return true;
}

bool ZrTrainingDefuseBombComponent::SetHandAim(const ZrPlayerBaseEntity* player, const ZrVec3& point)
{
    Bomb* bomb = FindBomb(player);
    if (!bomb || !bomb->m_bHeld || !std::isfinite(point.m_fX) || !std::isfinite(point.m_fY))
        return false;
    bomb->m_vHandAim = point;
    bomb->m_bHandAimed = true;
    return true;
}

bool ZrTrainingDefuseBombComponent::AskHandJump(const ZrPlayerBaseEntity* player)
{
    Bomb* bomb = FindBomb(player);
    if (!bomb || !bomb->m_bHeld)
        return false;
    bomb->m_bHandJump = true;
    return true;
}

bool ZrTrainingDefuseBombComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    Bomb* bomb = FindBomb(player);
    if (!bomb)
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    const f32 now = GetMotionClock();
    if (event == g_kDefuseReady) {
        for (const Participant& participant : GetParticipants())
            if (participant.first == player && participant.second == FLT_MAX)
                StartRoundTimer(player);
        HoldForExercise(player, player->GetTranslation(), player->GetForward());
        bomb->m_bActive = true;
        RestartFuse(*bomb, now);
        return true;
    }
    if (event == g_kDefuseLanded) {
        // The jump's travel up to its landing first.
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player))
            ai->CarryByDroppedTravel();
        if (IsBurning(*bomb) &&
            DefuseDistance(GetSparkPosition(*bomb), player->GetTranslation()) < g_fTrainingDefuseBombMaxRadiusDefused)
            Defuse(*bomb);
        return true;
    }
    // The ends of what he played.
    if (event == bomb->m_kPlaying)
        bomb->m_kPlaying = ZrLabel8();
    if (event == g_kDefuseDodge || event == g_kDefuseBlown) {
        Play(*bomb, g_kDefuseExhausted);
        return true;
    }
    if (event == g_kDefuseJump && !IsBurning(*bomb)) {
        Play(*bomb, g_kDefuseSucceed);
        return true;
    }
    if (event == g_kDefuseExhausted || event == g_kDefuseSucceed) {
        RestartFuse(*bomb, now);
        bomb->m_bBlast = GetRandom().Next() % 2 == 0;
        bomb->m_bExploded = false;
        return true;
    }
    if (event == g_kDefuseJump || event == g_kDefuseRun)
        return true;
    return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
}

void ZrTrainingDefuseBombComponent::Update(ZrUpdateContext&)
{
    AdvanceMotionClock();
    if (GetParticipants().empty())
        return;
    const f32 now = GetMotionClock();
    // The steps fall on whole multiples of the step; a quarter step early still counts, as the clock's float steps
    // wander a little around them.
    const f32 reached = now + 0.25f * CHASE_STEP_SECONDS;
    if (reached >= m_fNextChaseStep) {
        m_fNextChaseStep = (std::floor(reached / CHASE_STEP_SECONDS) + 1.0f) * CHASE_STEP_SECONDS;
        for (Bomb& bomb : m_kBombs) {
            if (bomb.m_bActive && bomb.m_pPlayer)
                UpdateBomb(bomb, now);
            // A jump asked while none could start is not kept for later.
            bomb.m_bHandJump = false;
        }
    }
    UpdateRounds();
}
