// ZrStaffAiComponents: the staff AI classes' reflection.
#include "ai/ZrStaffAiComponents.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "world/ZrPersonEntity.h"

namespace
{
void BuildCoachAi(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrCoachAiComponent, &ZrCoachAiComponent::OnTouchBallTag>(type, "OnTouchBallTag");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCoachAiComponent, "ZrCoachAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCoachAiComponent, 6, BuildCoachAi)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysioDocAiComponent, "ZrPhysioDocAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPhysioDocAiComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDjAiComponent, "ZrDjAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDjAiComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSupporterAiComponent, "ZrSupporterAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSupporterAiComponent, 6, nullptr)

void ZrCoachAiComponent::OnTouchBallTag()
{
    // The goalkeeper exercise is known by its class name: a coach serves it without this folder knowing it.
    const ZrRttiGenericClass* goalie = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrTrainingGoalieComponent"));
    if (!m_pExercise || !goalie || !ZrRttiClass::IsKindOf(m_pExercise->GetRtti(), goalie))
        return;
    m_pExercise->OnExerciseEvent(ZrPersonEntity::DynamicCast(static_cast<ZrObject*>(GetOwner())),
                                 ZrLabel8("GoalkeeperTrainingEventCoachShotDone"));
}

void ZrCoachAiComponent::OnStateFinished(bool suppressFollowUp)
{
    const ZrFsmStateBase* ended = GetCurrentFsmState();
    const ZrLabel8 animation = GetStateData().m_kAnimation;
    ZrPersonAiComponent::OnStateFinished(suppressFollowUp);
    if (m_pExercise)
        OnCoachTrainingCallback(ended, animation);
}

void ZrCoachAiComponent::OnPathFinished(bool keepState)
{
    const bool walked = !keepState && IsFollowingPath();
    ZrPersonAiComponent::OnPathFinished(keepState);
    // After the walk's own end, so that a movement the exercise asks of him now is kept.
    if (walked && m_pExercise)
        OnCoachTrainingCallback(&FollowPathState(), ZrLabel8());
}

void ZrCoachAiComponent::OnCoachTrainingCallback(const ZrFsmStateBase* ended, ZrLabel8 animation)
{
    if (!m_pExercise)
        return;
    namespace States = ZrMatchPlayerStates;
    ZrLabel8 event = animation;
    if (ended == &FollowPathState())
        event = ZrLabel8("EventPlayerReady");
    else if (ended == &States::Ai(States::AI_HOOKING_THE_BALL))
        event = ZrLabel8("ShotEventCoachBallReceived");
    else if (ended == &States::Ai(States::AI_HITTING_THE_BALL))
        event = ZrLabel8("ShotEventCoachPassDone");
    m_pExercise->OnExerciseEvent(ZrPersonEntity::DynamicCast(static_cast<ZrObject*>(GetOwner())), event);
}

void ZrCoachAiComponent::StopCurrentState(u32 value)
{
    // A stopped bench help does not resume.
    m_pBenchPartner = nullptr;
    ZrPersonAiComponent::StopCurrentState(value);
}

bool ZrDjAiComponent::OnTargetAttach()
{
    if (!ZrPersonAiComponent::OnTargetAttach())
        return false;
    SitAtPost();
    return true;
}

void ZrDjAiComponent::Reset()
{
    ZrPersonAiComponent::Reset();
    SitAtPost();
}

void ZrDjAiComponent::SitAtPost()
{
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
        animation->StoreCharacterState(ZrLabel8("sit_wheel_chair"));
    RunAnimation(ZrLabel8("STAYSIT"), ZrLabel8());
}
