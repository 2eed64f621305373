// ZrTrainingCourseDrills: the hurdles', the slalom's and the speed ladder's lanes, animations, moves and balls.
#include "training/minigames/ZrTrainingCourseDrills.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrActivity.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingDrills.h"

#include <algorithm>

ZR_SETTING_FLOAT(g_fJumpEasyHurdlesNumber, "ZR_JUMP_EASY_HURDLES_NUMBER", ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fJumpMidHurdlesNumber, "ZR_JUMP_MID_HURDLES_NUMBER", ZrSettings::CATEGORY_TUNABLE, 8.0f);
ZR_SETTING_FLOAT(g_fJumpHardHurdlesNumber, "ZR_JUMP_HARD_HURDLES_NUMBER", ZrSettings::CATEGORY_TUNABLE, 12.0f);
ZR_SETTING_FLOAT(g_fJumpsExerciseHurdlesDist, "ZR_JUMPS_EXERCISE_HURDLES_DIST", ZrSettings::CATEGORY_TUNABLE, 1.1f);
ZR_SETTING_FLOAT(g_fJumpsExerciseOffset, "ZR_JUMPS_EXERCISE_OFFSET", ZrSettings::CATEGORY_TUNABLE, 0.85f);
ZR_SETTING_FLOAT(g_fSlalomEasyPolesNumber, "ZR_SLALOM_EASY_POLES_NUMBER", ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fSlalomMidPolesNumber, "ZR_SLALOM_MID_POLES_NUMBER", ZrSettings::CATEGORY_TUNABLE, 8.0f);
ZR_SETTING_FLOAT(g_fSlalomHardPolesNumber, "ZR_SLALOM_HARD_POLES_NUMBER", ZrSettings::CATEGORY_TUNABLE, 12.0f);
ZR_SETTING_FLOAT(g_fSlalomExercisePostsDist, "ZR_SLALOM_EXERCISE_POSTS_DIST", ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(g_fSlalomExerciseOffset, "ZR_SLALOM_EXERCISE_OFFSET", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fSlalomExerciseSideOffset, "ZR_SLALOM_EXERCISE_SIDE_OFFSET", ZrSettings::CATEGORY_TUNABLE, 0.35f);
ZR_SETTING_FLOAT(g_fLadderEasyLadderNumber, "ZR_LADDER_EASY_LADDER_NUMBER", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fLadderMidLadderNumber, "ZR_LADDER_MID_LADDER_NUMBER", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(g_fLadderHardLadderNumber, "ZR_LADDER_HARD_LADDER_NUMBER", ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_FLOAT(g_fLadderLength, "ZR_LADDER_LENGTH", ZrSettings::CATEGORY_TUNABLE, 3.324f);
ZR_SETTING_FLOAT(g_fLadderExerciseOffset, "ZR_LADDER_EXERCISE_OFFSET", ZrSettings::CATEGORY_TUNABLE, 0.5f);

namespace
{
void BuildSlalom(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrTrainingSlalomComponent, &ZrTrainingSlalomComponent::SetIsWithBall>(type, "SetIsWithBall");
    ZrRttiRegisterMethod<ZrTrainingSlalomComponent, &ZrTrainingSlalomComponent::GetIsWithBall>(type, "GetIsWithBall");
}

// His training tasks let the exercise move him: the AI runs the course.
void HandCourseToAi(ZrPlayerBaseEntity* runner, const ZrVec3& end, const ZrVec3& direction)
{
    if (ZrPlayerTrainingTasksComponent* tasks = ZrTrainingDrills::DrillTasks(runner))
        tasks->SetControlledByExercise(false, end, direction);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingJumpComponent, "ZrTrainingJumpComponent", ZrTrainingPatternExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingJumpComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingSlalomComponent, "ZrTrainingSlalomComponent",
                             ZrTrainingPatternExerciseComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingSlalomComponent,
                             6, BuildSlalom)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingSpeedLadderComponent, "ZrTrainingSpeedLadderComponent",
                             ZrTrainingPatternExerciseComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTrainingSpeedLadderComponent, 6, nullptr)

//--- hurdles

ZrTrainingJumpComponent::ZrTrainingJumpComponent()
{
    SetName(ZrString8("TrainingJumpComponent"));
}

f32 ZrTrainingJumpComponent::GetCourseLength() const
{
    // The last hurdle stands 0.85 of a gap before the end, whatever the lane offset.
    const f32 n = CountForLevel(g_fJumpEasyHurdlesNumber, g_fJumpMidHurdlesNumber, g_fJumpHardHurdlesNumber);
    return n * g_fJumpsExerciseHurdlesDist - 0.85f * g_fJumpsExerciseHurdlesDist;
}

f32 ZrTrainingJumpComponent::GetLaneOffset() const
{
    return g_fJumpsExerciseOffset;
}

void ZrTrainingJumpComponent::OnRunStart(ZrPlayerBaseEntity* runner)
{
    StartRunAnimation(runner, ZrLabel8("TRAININGJUMP"), false);
}

void ZrTrainingJumpComponent::RunToEnd(ZrPlayerBaseEntity* runner, const ZrVec3& end)
{
    HandCourseToAi(runner, end, GetDirection());
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(runner))
        ai->MoveToPoint(end, GetDirection(), true, false, ZrPersonAiComponent::RUN, 0);
}

//--- slalom

ZrTrainingSlalomComponent::ZrTrainingSlalomComponent()
{
    SetName(ZrString8("TrainingSlalomComponent"));
}

ZrTrainingSlalomComponent::~ZrTrainingSlalomComponent() = default;

f32 ZrTrainingSlalomComponent::GetCourseLength() const
{
    const f32 n = CountForLevel(g_fSlalomEasyPolesNumber, g_fSlalomMidPolesNumber, g_fSlalomHardPolesNumber);
    return (n - 1.0f) * g_fSlalomExercisePostsDist;
}

f32 ZrTrainingSlalomComponent::GetLaneOffset() const
{
    return g_fSlalomExerciseOffset;
}

f32 ZrTrainingSlalomComponent::GetLaneSideOffset() const
{
    return g_fSlalomExerciseSideOffset;
}

ZrVec3 ZrTrainingSlalomComponent::BallHome() const
{
    return ZrMatchVector::AddScaled(GetStart(), GetDirection(), -6.0f);
}

void ZrTrainingSlalomComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    ZrTrainingPatternExerciseComponent::SetStartPosition(position, direction);
    if (!m_bWithBall)
        return;
    RemoveBalls();
    for (size_t i = 0; i < GetLanes().size(); ++i)
        AddBall();
}

void ZrTrainingSlalomComponent::AddBall()
{
    ZrRefPtr<ZrBallEntity> ball = CreateBall(ZrPath(), false, BallHome());
    if (!ball)
        return;
    ball->SetVisible(false);
    m_kBalls.push_back(ball);
}

void ZrTrainingSlalomComponent::RemoveBalls()
{
    ZrActivity* activity = ZrRttiKindCast<ZrActivity>(static_cast<ZrObject*>(GetOwner()));
    for (ZrRefPtr<ZrBallEntity>& ball : m_kBalls)
        if (activity)
            activity->DetachEntity(ball.Get());
    m_kBalls.clear();
}

void ZrTrainingSlalomComponent::SetIsWithBall(bool withBall)
{
    if (withBall == m_bWithBall)
        return;
    m_bWithBall = withBall;
    RemoveBalls();
    if (withBall)
        AddBall();
}

ZrBallEntity* ZrTrainingSlalomComponent::FindRunnersBall(const ZrPlayerBaseEntity* runner) const
{
    for (const auto& entry : m_kRunnersBalls)
        if (entry.first == runner)
            return entry.second.Get();
    return nullptr;
}

void ZrTrainingSlalomComponent::GiveBall(ZrPlayerBaseEntity* runner)
{
    if (!m_bWithBall || m_kBalls.empty() || FindRunnersBall(runner))
        return;
    const ZrRefPtr<ZrBallEntity> ball = m_kBalls.front();
    m_kBalls.erase(m_kBalls.begin());
    if (ZrPlayerAiComponent* ai = ZrTrainingDrills::DrillPlayerAi(runner))
        ai->SetBall(ball.Get());
    ball->SetOwnerPlayer(runner);
    ball->SetVisible(IsVisible());
    for (ZrRefPtr<ZrBallEntity>& waiting : m_kBalls)
        waiting->SetVisible(IsVisible());
    if (ZrPersonAnimationComponent* animation = runner->GetAnimationComponent())
        animation->SetWithBall(true);
    m_kRunnersBalls.emplace_back(runner, ball);
}

void ZrTrainingSlalomComponent::TakeBallBack(ZrPlayerBaseEntity* runner)
{
    auto found = std::find_if(m_kRunnersBalls.begin(), m_kRunnersBalls.end(),
                              [runner](const auto& entry) { return entry.first == runner; });
    if (found == m_kRunnersBalls.end())
        return;
    const ZrRefPtr<ZrBallEntity> ball = found->second;
    m_kRunnersBalls.erase(found);
    m_kBalls.push_back(ball);
    if (ZrPlayerAiComponent* ai = ZrTrainingDrills::DrillPlayerAi(runner))
        ai->SetBall(nullptr);
    ball->SetOwnerPlayer(nullptr);
    for (ZrRefPtr<ZrBallEntity>& waiting : m_kBalls)
        waiting->SetVisible(false);
    ball->Teleport(GetStart());
    if (ZrPersonAnimationComponent* animation = runner->GetAnimationComponent())
        animation->SetWithBall(false);
}

void ZrTrainingSlalomComponent::OnRunStart(ZrPlayerBaseEntity* runner)
{
    StartRunAnimation(runner, ZrLabel8("TRAININGSLALOM"), true);
}

void ZrTrainingSlalomComponent::RunToEnd(ZrPlayerBaseEntity* runner, const ZrVec3& end)
{
    GiveBall(runner);
    HandCourseToAi(runner, end, GetDirection());
    // Round the poles with the ball he dribbles in his own time.
    const bool direct = !FindRunnersBall(runner);
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(runner))
        ai->GoToPoint(end, false, direct, ZrPersonAiComponent::RUN, 0);
}

void ZrTrainingSlalomComponent::OnRunEnd(ZrPlayerBaseEntity* runner)
{
    TakeBallBack(runner);
}

bool ZrTrainingSlalomComponent::RemovePlayer(ZrPlayerBaseEntity* player, bool stop)
{
    if (IsRunning(player))
        TakeBallBack(player);
    return ZrTrainingPatternExerciseComponent::RemovePlayer(player, stop);
}

void ZrTrainingSlalomComponent::SetVisible(bool visible)
{
    ZrTrainingPatternExerciseComponent::SetVisible(visible);
    for (const auto& entry : m_kRunnersBalls)
        entry.second->SetVisible(visible);
}

bool ZrTrainingSlalomComponent::OnTargetDetach(bool bulk)
{
    for (const auto& entry : std::vector<std::pair<ZrPlayerBaseEntity*, ZrRefPtr<ZrBallEntity>>>(m_kRunnersBalls))
        TakeBallBack(entry.first);
    RemoveBalls();
    return ZrTrainingPatternExerciseComponent::OnTargetDetach(bulk);
}

//--- speed ladder

ZrTrainingSpeedLadderComponent::ZrTrainingSpeedLadderComponent()
{
    SetName(ZrString8("TrainingSpeedLadderComponent"));
}

f32 ZrTrainingSpeedLadderComponent::GetCourseLength() const
{
    return CountForLevel(g_fLadderEasyLadderNumber, g_fLadderMidLadderNumber, g_fLadderHardLadderNumber) *
           g_fLadderLength;
}

f32 ZrTrainingSpeedLadderComponent::GetLaneOffset() const
{
    return g_fLadderExerciseOffset;
}

void ZrTrainingSpeedLadderComponent::OnRunStart(ZrPlayerBaseEntity* runner)
{
    StartRunAnimation(runner, ZrLabel8("TRAININGSPEEDLADDER"), true);
}

void ZrTrainingSpeedLadderComponent::RunToEnd(ZrPlayerBaseEntity* runner, const ZrVec3& end)
{
    HandCourseToAi(runner, end, GetDirection());
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(runner))
        ai->GoToPoint(end, false, true, ZrPersonAiComponent::RUN, 0);
}
