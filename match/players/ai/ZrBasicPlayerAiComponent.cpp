// ZrBasicPlayerAiComponent: the modes of the owner and the inherited steps.
#include "match/players/ai/ZrBasicPlayerAiComponent.h"

#include "ai/ZrClubWorldAiSettings.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "career/settings/ZrCareerIds.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrPlayerTrainingTasksComponent.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBasicPlayerAiComponent, "ZrBasicPlayerAiComponent", ZrPersonAiComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBasicPlayerAiComponent, 6, nullptr)

ZrBasicPlayerAiComponent::ZrBasicPlayerAiComponent() = default;

ZrBasicPlayerAiComponent::~ZrBasicPlayerAiComponent() = default;

ZrPlayerEntity* ZrBasicPlayerAiComponent::GetPlayerEntity() const
{
    return GetOwner() ? ZrRttiKindCast<ZrPlayerEntity>(GetOwner()) : nullptr;
}

bool ZrBasicPlayerAiComponent::IsInMatch() const
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    return player && player->GetMode() == ZrPlayerEntity::MODE_MATCH;
}

bool ZrBasicPlayerAiComponent::IsInTraining() const
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    return !player || player->GetMode() == ZrPlayerEntity::MODE_TRAINING;
}

bool ZrBasicPlayerAiComponent::UsesXmlAnimation(ZrLabel8 animation) const
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    return player && player->GetMode() == ZrPlayerEntity::MODE_TRAINING &&
           ZrPersonAiComponent::UsesXmlAnimation(animation);
}

bool ZrBasicPlayerAiComponent::IsFree() const
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    return !player || player->GetMode() == ZrPlayerEntity::MODE_NONE;
}

void ZrBasicPlayerAiComponent::Update(ZrUpdateContext& context)
{
    ZrPersonAiComponent::Update(context);
    const f32 now = GetLevelClock();
    const ZrPlayerEntity* player = GetPlayerEntity();
    if (player && player->IsInIllAnimationCondition())
        m_fSneezeCountdown -= now - m_fLastTime;
    m_fLastTime = now;
}

namespace
{
constexpr f32 SNEEZE_EPSILON = 1.1920929e-7f;
} // namespace

bool ZrBasicPlayerAiComponent::IsSneezingIll() const
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    return player && player->IsInIllAnimationCondition() && player->GetMode() != ZrPlayerEntity::MODE_MATCH;
}

void ZrBasicPlayerAiComponent::Sneeze()
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (!player || !animation)
        return;
    const bool hard = player->GetInjuryAnimationLabel() == g_kLabelInjuryHardIll;
    animation->PlayAnimation(g_kLabelSneeze, hard ? ZrLabel8("powerful") : ZrLabel8());
}

void ZrBasicPlayerAiComponent::ResetSneezeCountdown()
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    const ZrLabel8 illness = player ? player->GetInjuryAnimationLabel() : ZrLabel8();
    if (illness == g_kLabelInjuryLightIll)
        m_fSneezeCountdown = g_fLightIllSneezeTime;
    else if (illness == g_kLabelInjuryHardIll)
        m_fSneezeCountdown = g_fHardIllSneezeTime;
}

bool ZrBasicPlayerAiComponent::MoveAlongPath(bool playAnimation)
{
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (animation && animation->GetCurrentAnimation() == g_kLabelSneeze)
        return false;
    const bool reached = ZrPersonAiComponent::MoveAlongPath(playAnimation);
    if (IsSneezingIll() && m_fSneezeCountdown <= -SNEEZE_EPSILON) {
        Sneeze();
        ResetSneezeCountdown();
    }
    return reached;
}

bool ZrBasicPlayerAiComponent::UpdateWait()
{
    if (IsSneezingIll()) {
        const ZrPersonAnimationComponent* animation = GetAnimationComponent();
        if (animation && animation->GetCurrentAnimation() == g_kLabelSneeze)
            return true;
        if (m_fSneezeCountdown <= -SNEEZE_EPSILON) {
            Sneeze();
            ResetSneezeCountdown();
        }
    }
    return true;
}

ZrLabel8 ZrBasicPlayerAiComponent::GetMoodStanceLabel() const
{
    constexpr u32 NEUTRAL_MOOD = 3;
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    const u32 mood = GetPlayerEntity() && animation ? animation->GetMood() : NEUTRAL_MOOD;
    return ZrPersonAnimationComponent::GetMoodLabel(mood);
}

bool ZrBasicPlayerAiComponent::UpdateDialogue()
{
    static const ZrLabel8 s_kMoodStance("MOODSTANCE");
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (!animation)
        return ZrPersonAiComponent::UpdateDialogue();
    const ZrLabel8 mood = GetMoodStanceLabel();
    if (animation->IsInMoodStance()) {
        if (HasTargetToDir())
            TurnTowardTargetToDir(ZrLabel8("standing"));
        // The label asked with the stance: the database may play it by its generic form.
        if (animation->GetPlayedFirst() == s_kMoodStance && animation->GetPlayedSecond() == mood)
            return true;
    } else if (IsSit()) {
        return ZrPersonAiComponent::UpdateDialogue();
    }
    animation->PlayAnimation(s_kMoodStance, mood);
    return true;
}

bool ZrBasicPlayerAiComponent::OnTargetAttach()
{
    return ZrPersonAiComponent::OnTargetAttach();
}

void ZrBasicPlayerAiComponent::Reset()
{
    ClearNextFsmState();
    EnterStateNow(WaitState(), PersonStateData());
    ClearPreviousFsmState();
}

bool ZrBasicPlayerAiComponent::GoThroughPath(const std::vector<ZrPathNode::Point>& path, const ZrVec3& finalDirection,
                                             bool immediate, u32 speed, bool usePathFinder, i32 pathMode)
{
    const bool accepted = ZrPersonAiComponent::GoThroughPath(path, finalDirection, immediate, speed, usePathFinder,
                                                             pathMode);
    if (accepted)
        ++m_uMovements;
    return accepted;
}

void ZrBasicPlayerAiComponent::OnPathFinished(bool keepState)
{
    const ZrPlayerEntity* player = GetPlayerEntity();
    ZrPlayerTrainingTasksComponent* tasks = player ? player->GetTrainingTasksComponent() : nullptr;
    // A drill's animation that ends is heard by his tasks as its end event, as a path's end is.
    const bool animation = IsInFsmState(XmlLoadedState());
    if (!keepState && tasks && player->GetMode() == ZrPlayerEntity::MODE_TRAINING && (IsFollowingPath() || animation)) {
        const u32 before = m_uMovements;
        const ZrFsmStateBase* queued = GetNextFsmState();
        const u32 animations = GetAnimationCount();
        tasks->OnTrainingTaskCallback();
        // A movement the callback asked for (a path, or a state such as a sprint's run, which the exercise may ask
        // of this player when his arrival completes its line) is kept: the path's end must not send him waiting.
        // After an animation a state the callback entered at once is kept; one it queued follows as after any end.
        const bool asked = m_uMovements != before || GetAnimationCount() != animations ||
                           !IsInFsmState(XmlLoadedState());
        const bool kept = animation ? GetNextFsmState() == queued && asked
                                    : m_uMovements != before || GetNextFsmState() != queued || !IsFollowingPath();
        if (kept) {
            ZrPersonAiComponent::OnPathFinished(true);
            return;
        }
    }
    ZrPersonAiComponent::OnPathFinished(keepState);
}
