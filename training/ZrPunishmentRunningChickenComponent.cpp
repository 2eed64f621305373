// ZrPunishmentRunningChickenComponent: the chickens' homes and circuits, who chases which, the chases and the free
// chickens' idling.
#include "training/ZrPunishmentRunningChickenComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "match/ZrPitchUtility.h"
#include "match/helpers/ZrMatchVector.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "screens/match/declarations/ZrOtherSubsystemSettings.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingExerciseSettings.h"
#include "world/ZrChickenEntity.h"

#include <algorithm>
#include <cmath>

namespace
{
using ZrMatchVector::AddScaled;

constexpr f32 PI = 3.14159265358979f;
// 2^-23: an idle decision falls due once its wait is over by at least this.
constexpr f32 DUE_MARGIN = 1.1920929e-07f;
// The chickens' speed codes.
constexpr u32 CHICKEN_WALK = 0;
constexpr u32 CHICKEN_SLOW_RUN = 1;
constexpr u32 CHICKEN_RUN = 2;
constexpr u32 CHICKEN_STAND = 13;

const ZrLabel8 RUN_ANIMATION("TRAININGCHICKENRUN");
const ZrLabel8 JUMP_ANIMATION("TRAININGCHICKENJUMP");
const ZrLabel8 EXHAUSTED_ANIMATION("EXHAUSTED");

// The person AI runs the animation as its request.
bool IsPlaying(const ZrPersonAiComponent* ai, ZrLabel8 animation)
{
    return ai && ai->IsInFsmState(ZrPersonAiComponent::XmlLoadedState()) &&
           ai->GetStateData().m_kAnimation == animation;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPunishmentRunningChickenComponent, "ZrPunishmentRunningChickenComponent",
                             ZrTrainingExerciseComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPunishmentRunningChickenComponent, 6, nullptr)

ZrPunishmentRunningChickenComponent::ZrPunishmentRunningChickenComponent()
{
    SetName(ZrString8("PunishmentRunningChickenComponent"));
}

ZrPunishmentRunningChickenComponent::~ZrPunishmentRunningChickenComponent() = default;

//-----------------------------------------------------------------------------
// Layout
//-----------------------------------------------------------------------------
ZrPunishmentRunningChickenComponent::Layout ZrPunishmentRunningChickenComponent::ComputeLayout(
    const ZrVec3& position, const ZrVec3& direction, f32 front, f32 side, u32 max)
{
    Layout layout;
    const u32 h = max / 2;
    if (h == 0)
        return layout;
    const ZrVec3 f = ZrMatchVector::Unit(direction);
    const ZrVec3 s(f.m_fY, -f.m_fX, 0.0f);
    layout.m_fCell = std::min(front / f32(h) * 0.5f, side * 0.25f);
    layout.m_fRadius = 0.8f * layout.m_fCell;
    const f32 c = layout.m_fCell;
    for (u32 i = 0; i < max; ++i) {
        ZrVec3 home = AddScaled(AddScaled(position, f, -f32(h - 1) * c), f, 2.0f * c * f32(i / 2));
        home = AddScaled(home, s, (i % 2 == 0 ? 1.0f : -1.0f) * side * 0.25f);
        layout.m_kHomes.push_back(home);
    }
    return layout;
}

void ZrPunishmentRunningChickenComponent::BuildCircuits(const ZrVec3& home, f32 radius, Path (&circuits)[3])
{
    const auto q = [&](u32 k) {
        const f32 angle = f32(k) * PI / 4.0f;
        return ZrPathNode::Point(
            ZrVec3(home.m_fX + radius * std::cos(angle), home.m_fY + radius * std::sin(angle), home.m_fZ));
    };
    const std::vector<u32> orders[3] = {{0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 7, 6, 5}, {1, 2, 3, 5, 6, 7}};
    for (u32 c = 0; c < 3; ++c) {
        circuits[c].clear();
        for (u32 k : orders[c])
            circuits[c].push_back(q(k));
    }
}

ZrPunishmentRunningChickenComponent::ELeapOutcome ZrPunishmentRunningChickenComponent::LeapOutcome(u32 draw)
{
    const u32 r = draw % 10;
    if (r < 2)
        return LEAP_EXHAUSTED;
    return r == 7 ? LEAP_EXHAUSTED_UNMOTIVATED : LEAP_RUN_ON;
}

u32 ZrPunishmentRunningChickenComponent::FleeSpeed(f32 squaredDistance)
{
    if (squaredDistance < g_fPunishmentChickenPlayerMinSqrDistance)
        return CHICKEN_RUN;
    return squaredDistance < g_fPunishmentChickenPlayerSqrDistanceLimitToStartMoving ? CHICKEN_SLOW_RUN : CHICKEN_WALK;
}

bool ZrPunishmentRunningChickenComponent::IsOnPitch(const ZrVec3& point, f32 margin) const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    return pitches && pitches->IsInitialized() && pitches->IsInsidePitch(m_kPitch, point, margin);
}

//-----------------------------------------------------------------------------
// Set-up and detach
//-----------------------------------------------------------------------------
void ZrPunishmentRunningChickenComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_vStart = position;
    m_vDirection = ZrMatchVector::Unit(direction);
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const bool loaded = pitches && pitches->IsInitialized();
    f32 front = g_fExerciseSmallPitchBoxFrontLength;
    f32 side = g_fExerciseSmallPitchBoxSideLength;
    if (loaded && pitches->IsInsidePitch(ZrLabel8("BigPitch"), position, 0.0f)) {
        m_kPitch = ZrLabel8("BigPitch");
        front = g_fExerciseBoxFrontLength;
        side = g_fExerciseBoxSideLength;
    } else if (loaded && pitches->IsInsidePitch(ZrLabel8("SmallPitch"), position, 0.0f)) {
        m_kPitch = ZrLabel8("SmallPitch");
    } else {
        m_kPitch = ZrLabel8("GoaliePitch");
    }
    DropChickens();
    const Layout layout = ComputeLayout(m_vStart, m_vDirection, front, side, g_uPunishmentChickenMaxPlayers);
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(GetOwner());
    for (const ZrVec3& home : layout.m_kHomes) {
        auto chicken = std::make_unique<Chicken>();
        chicken->m_vHome = home;
        BuildCircuits(home, layout.m_fRadius, chicken->m_akCircuits);
        chicken->m_kIdlePath = chicken->m_akCircuits[GetRandom().Next() % 3];
        chicken->m_kEntity = CreateChicken();
        if (!chicken->m_kEntity) {
            // One line for the whole set-up; the punishment then takes nobody.
            if (!m_bWarned)
                ZR_LOG_WARNING("%s", "ZrPunishmentRunningChickenComponent: the chickens cannot be made\n");
            m_bWarned = true;
            break;
        }
        if (!activity || !activity->AttachEntity(chicken->m_kEntity.Get(), g_uPriorityCharacter))
            continue;
        chicken->m_kEntity->SetTranslation(home);
        chicken->m_fTime = 0.0f;
        m_aFreeChickens.push_back(chicken.get());
        m_kChickens.push_back(std::move(chicken));
    }
}

void ZrPunishmentRunningChickenComponent::DropChickens()
{
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(GetOwner());
    for (const std::unique_ptr<Chicken>& chicken : m_kChickens)
        if (activity && chicken->m_kEntity && chicken->m_kEntity->GetActivity() == activity)
            activity->DetachEntity(chicken->m_kEntity.Get());
    m_kChickens.clear();
    m_aFreeChickens.clear();
}

bool ZrPunishmentRunningChickenComponent::OnTargetDetach(bool bulk)
{
    const std::vector<std::pair<ZrPlayerBaseEntity*, Chicken*>> chasers = m_aChasedChickens;
    m_aChasedChickens.clear();
    for (const auto& chaser : chasers)
        ZrTrainingExerciseComponent::RemovePlayer(chaser.first, false);
    DropChickens();
    return ZrTrainingExerciseComponent::OnTargetDetach(bulk);
}

//-----------------------------------------------------------------------------
// Players and their chickens
//-----------------------------------------------------------------------------
ZrPunishmentRunningChickenComponent::Chicken*
ZrPunishmentRunningChickenComponent::FindChasedChicken(const ZrPlayerBaseEntity* player) const
{
    for (const auto& chased : m_aChasedChickens)
        if (chased.first == player)
            return chased.second;
    return nullptr;
}

bool ZrPunishmentRunningChickenComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    if (!player || IsParticipant(player) || m_aFreeChickens.empty() || !AddParticipant(player))
        return false;
    GiveChicken(player);
    RollInjuryRisk(player);
    return true;
}

void ZrPunishmentRunningChickenComponent::GiveChicken(ZrPlayerBaseEntity* player)
{
    const u32 index = GetRandom().Next() % u32(m_aFreeChickens.size());
    Chicken* chicken = m_aFreeChickens[index];
    chicken->m_fTime = 0.0f;
    m_aChasedChickens.push_back({player, chicken});
    m_aFreeChickens.erase(m_aFreeChickens.begin() + index);
    Flee(*chicken, player);
    chicken->m_bChasing = IsOnPitch(player->GetTranslation(), 0.5f);
    if (!chicken->m_bChasing)
        SendPlayerTo(chicken->m_akCircuits[0].front().m_vPosition, player, m_vDirection, false);
}

void ZrPunishmentRunningChickenComponent::Flee(Chicken& chicken, const ZrPlayerBaseEntity* chaser)
{
    const Path& circuit = chicken.m_akCircuits[GetRandom().Next() % 3];
    ZrPersonAiComponent* ai = chicken.m_kEntity ? chicken.m_kEntity->GetAiComponent() : nullptr;
    if (!ai)
        return;
    const f32 d2 = ZrMatchVector::Sub(chicken.m_kEntity->GetTranslation(), chaser->GetTranslation()).SquaredLength();
    const u32 speed = FleeSpeed(d2);
    ai->FollowGivenPath(circuit, ZrVec3::Unset(), speed);
    if (auto* gaits = ZrRttiKindCast<ZrChickenAiComponent>(ai))
        gaits->SetGait(speed);
}

void ZrPunishmentRunningChickenComponent::ReleaseChicken(ZrPlayerBaseEntity* player)
{
    const auto at = std::find_if(m_aChasedChickens.begin(), m_aChasedChickens.end(),
                                 [player](const auto& chased) { return chased.first == player; });
    if (at == m_aChasedChickens.end())
        return;
    Chicken* chicken = at->second;
    m_aChasedChickens.erase(at);
    m_aFreeChickens.push_back(chicken);
    if (ZrPersonAiComponent* ai = chicken->m_kEntity ? chicken->m_kEntity->GetAiComponent() : nullptr)
        ai->GoWait(true);
    chicken->m_fTime = GetLevelClock();
    chicken->m_bChasing = false;
}

bool ZrPunishmentRunningChickenComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (!IsParticipant(player))
        return true;
    ReleaseChicken(player);
    return ZrTrainingExerciseComponent::RemovePlayer(player, stop);
}

bool ZrPunishmentRunningChickenComponent::OnExerciseEvent(ZrEntity* entity, ZrLabel8 event)
{
    for (const std::unique_ptr<Chicken>& chicken : m_kChickens) {
        if (chicken->m_kEntity.Get() != entity)
            continue;
        const auto chaser = std::find_if(m_aChasedChickens.begin(), m_aChasedChickens.end(),
                                         [&chicken](const auto& chased) { return chased.second == chicken.get(); });
        if (chaser != m_aChasedChickens.end()) {
            Flee(*chicken, chaser->first);
        } else if (ZrPersonAiComponent* ai = chicken->m_kEntity->GetAiComponent()) {
            ai->FollowGivenPath(chicken->m_kIdlePath, ZrVec3::Unset(), ai->GetStateData().m_uSpeedIndex);
        }
        return true;
    }
    if (event != ZrLabel8("EventPlayerReady"))
        return ZrTrainingExerciseComponent::OnExerciseEvent(entity, event);
    ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entity);
    Chicken* chicken = FindChasedChicken(player);
    if (!chicken) {
        ZR_LOG_ERROR("%s", "ZrPunishmentRunningChickenComponent: player ready event rised by player not in the "
                           "exercise.\n");
        return false;
    }
    if (ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(player))
        tasks->SetNoTraining();
    chicken->m_bChasing = true;
    return true;
}

ZrPunishmentRunningChickenComponent::ELeapOutcome ZrPunishmentRunningChickenComponent::EndLeap(ZrPlayerBaseEntity* player)
{
    const ELeapOutcome outcome = LeapOutcome(GetRandom().Next());
    ZrPersonAiComponent* ai = player ? player->GetAiComponent() : nullptr;
    if (!ai)
        return outcome;
    if (outcome == LEAP_EXHAUSTED)
        ai->RunAnimation(EXHAUSTED_ANIMATION, ZrLabel8());
    else if (outcome == LEAP_EXHAUSTED_UNMOTIVATED)
        ai->RunAnimation(EXHAUSTED_ANIMATION, ZrLabel8("unmotivated"));
    else
        ai->RunAnimation(RUN_ANIMATION, ZrLabel8());
    return outcome;
}

void ZrPunishmentRunningChickenComponent::ChaseStep(ZrPlayerBaseEntity* player, Chicken& chicken)
{
    ZrPersonAiComponent* ai = player->GetAiComponent();
    if (!ai || !chicken.m_kEntity || IsPlaying(ai, JUMP_ANIMATION) || IsPlaying(ai, EXHAUSTED_ANIMATION))
        return;
    const f32 d2 = ZrMatchVector::Sub(chicken.m_kEntity->GetTranslation(), player->GetTranslation()).SquaredLength();
    if (auto* gaits = ZrRttiKindCast<ZrChickenAiComponent>(chicken.m_kEntity->GetAiComponent()))
        gaits->SetGait(FleeSpeed(d2));
    if (IsPlaying(ai, RUN_ANIMATION)) {
        if (d2 < g_fPunishmentChickenPlayerMinSqrDistance)
            ai->RunAnimation(JUMP_ANIMATION, ZrLabel8());
        ai->SetTargetToDir(chicken.m_kEntity.Get(), 0.1f);
        return;
    }
    if (ai->GetQueuedStateData().m_kAnimation == RUN_ANIMATION)
        return;
    const ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
    if (animation && animation->GetCurrentAnimation() == JUMP_ANIMATION) {
        // A leap just ended.
        EndLeap(player);
        return;
    }
    ai->RunAnimation(RUN_ANIMATION, ZrLabel8());
}

void ZrPunishmentRunningChickenComponent::Update(ZrUpdateContext&)
{
    const f32 now = GetLevelClock();
    for (Chicken* chicken : m_aFreeChickens) {
        const u32 r1 = GetRandom().Next();
        if (now - chicken->m_fTime - (f32(r1 % 20) * 10.0f + g_fPunishmentChickenTimeBetweenIdle) < DUE_MARGIN)
            continue;
        const u32 r2 = GetRandom().Next();
        const u32 speed = r2 % 2 == 1 ? CHICKEN_STAND : CHICKEN_WALK;
        ZrPersonAiComponent* ai = chicken->m_kEntity ? chicken->m_kEntity->GetAiComponent() : nullptr;
        if (ai && !ai->IsFollowingPath())
            ai->FollowGivenPath(chicken->m_kIdlePath, ZrVec3::Unset(), speed == CHICKEN_STAND ? CHICKEN_WALK : speed);
        if (auto* gaits = ZrRttiKindCast<ZrChickenAiComponent>(ai))
            gaits->SetGait(speed);
        chicken->m_fTime = now;
    }
    if (GetParticipants().empty())
        return;
    // Copied: a chase may hand out events.
    const std::vector<std::pair<ZrPlayerBaseEntity*, Chicken*>> chases = m_aChasedChickens;
    for (const auto& chase : chases)
        if (chase.second->m_bChasing)
            ChaseStep(chase.first, *chase.second);
    UpdateRounds();
}
