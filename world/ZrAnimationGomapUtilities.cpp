// ZrAnimationGomapUtilities: the animation action templates' script functions over the person AI.
#include "world/ZrAnimationGomapUtilities.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapBehaviour.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrObject.h"
#include "rtti/ZrRttiClass.h"
#include "world/ZrPersonEntity.h"

namespace
{
const ZrLabel8 ATTRIBUTE_ANIMATION_NAME("AnimationName");
const ZrLabel8 ATTRIBUTE_SPECIAL_STATE("SpecialState");
const ZrLabel8 ATTRIBUTE_FORCE_STATE("ForceState");

void BuildUtilities(ZrRttiGenericClass* type)
{
    using U = ZrAnimationGomapUtilities;
    ZrRttiRegisterStaticFunction<&U::PlayAnimation_Activate>(type, "PlayAnimation_Activate");
    ZrRttiRegisterStaticFunction<&U::PlayAnimation_Interrupted>(type, "PlayAnimation_Interrupted");
    ZrRttiRegisterStaticFunction<&U::UpdateSingleAction_Process>(type, "UpdateSingleAction_Process");
    ZrRttiRegisterStaticFunction<&U::UpdateTimedLoopAction_Process>(type, "UpdateTimedLoopAction_Process");
    ZrRttiRegisterStaticFunction<&U::UpdateLoopAction_Process>(type, "UpdateLoopAction_Process");
    ZrRttiRegisterStaticFunction<&U::IdleLoopActionTemplate_Terminate>(type, "IdleLoopActionTemplate_Terminate");
    ZrRttiRegisterStaticFunction<&U::AbortAnimationIfNotRun>(type, "AbortAnimationIfNotRun");
    ZrRttiRegisterStaticFunction<&U::IdleActionTemplate_MainGomapRequiresUpdate_Handler>(
        type, "IdleActionTemplate_MainGomapRequiresUpdate_Handler");
}

// Back to idle when the action's animation is the one playing; whether it was.
bool StopIfPlaying(ZrPersonAiComponent* ai, ZrLabel8 animation)
{
    if (!ai || animation.IsEmpty() || ZrAnimationGomapUtilities::GetCurrentAnimation(ai) != animation)
        return false;
    ZrAnimationGomapUtilities::ReturnToIdle(ai);
    return true;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrAnimationGomapUtilities, "ZrAnimationGomapUtilities", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrAnimationGomapUtilities, ZR_RTTI_FLAGS_NEVER_CREATED, BuildUtilities)

ZrPersonAiComponent* ZrAnimationGomapUtilities::FindPersonAi(ZrObject* object)
{
    ZrPersonEntity* person = object ? ZrRttiKindCast<ZrPersonEntity>(object) : nullptr;
    return person ? person->GetAiComponent() : nullptr;
}

bool ZrAnimationGomapUtilities::IsAnimating(const ZrPersonAiComponent* ai)
{
    const ZrFsmStateBase* xml = &ZrPersonAiComponent::XmlLoadedState();
    return ai && (ai->GetCurrentFsmState() == xml || ai->GetNextFsmState() == xml);
}

ZrLabel8 ZrAnimationGomapUtilities::GetCurrentAnimation(const ZrPersonAiComponent* ai)
{
    if (!ai)
        return ZrLabel8();
    const ZrFsmStateBase* xml = &ZrPersonAiComponent::XmlLoadedState();
    if (ai->GetCurrentFsmState() == xml)
        return ai->GetStateData().m_kAnimation;
    if (ai->GetNextFsmState() == xml)
        return ai->GetQueuedStateData().m_kAnimation;
    return ZrLabel8();
}

void ZrAnimationGomapUtilities::ReturnToIdle(ZrPersonAiComponent* ai)
{
    if (!ai)
        return;
    ai->DropQueuedState();
    ai->EnterStateNow(ZrMobileAiComponent::WaitState(), ZrPersonAiComponent::PersonStateData());
}

ZrLabel8 ZrAnimationGomapUtilities::GetAnimationName(const ZrGomapAction* action)
{
    const ZrGomapAttributesMap* attributes = action ? action->GetAttributes() : nullptr;
    return attributes ? attributes->GetAttributeLabel(ATTRIBUTE_ANIMATION_NAME) : ZrLabel8();
}

bool ZrAnimationGomapUtilities::PlayAnimation_Activate(ZrObject* agent, ZrGomap*, ZrGomapAction* action)
{
    ZrPersonAiComponent* ai = FindPersonAi(agent);
    const ZrGomapAttributesMap* attributes = action ? action->GetAttributes() : nullptr;
    const ZrLabel8 animation = attributes ? attributes->GetAttributeLabel(ATTRIBUTE_ANIMATION_NAME) : ZrLabel8();
    // An action naming no animation has nothing to play.
    if (!ai || animation.IsEmpty())
        return false;
    return ai->RunAnimation(animation,
                            attributes->GetAttributeLabel(ATTRIBUTE_SPECIAL_STATE),
                            attributes->GetAttributeBool(ATTRIBUTE_FORCE_STATE));
}

bool ZrAnimationGomapUtilities::PlayAnimation_Interrupted(ZrObject* agent, ZrGomap*, ZrGomapAction* action)
{
    StopIfPlaying(FindPersonAi(agent), GetAnimationName(action));
    return true;
}

u32 ZrAnimationGomapUtilities::UpdateSingleAction_Process(ZrObject* agent, ZrGomap*, ZrGomapAction*)
{
    const ZrPersonAiComponent* ai = FindPersonAi(agent);
    return ai && (IsAnimating(ai) || ai->IsBusy()) ? RESULT_ONGOING : RESULT_SUCCESS;
}

u32 ZrAnimationGomapUtilities::UpdateTimedLoopAction_Process(ZrObject* agent, ZrGomap*, ZrGomapAction*)
{
    return IsAnimating(FindPersonAi(agent)) ? RESULT_ONGOING : RESULT_TIMED_LOOP_DONE;
}

u32 ZrAnimationGomapUtilities::UpdateLoopAction_Process(ZrObject* agent, ZrGomap*, ZrGomapAction*)
{
    return IsAnimating(FindPersonAi(agent)) ? RESULT_ONGOING : RESULT_CHECK_DESIRES;
}

bool ZrAnimationGomapUtilities::IdleLoopActionTemplate_Terminate(ZrObject* agent, ZrGomap*, ZrGomapAction* action)
{
    ZrPersonAiComponent* ai = FindPersonAi(agent);
    if (ai && !StopIfPlaying(ai, GetAnimationName(action)))
        ai->StopCurrentState(0);
    return true;
}

bool ZrAnimationGomapUtilities::AbortAnimationIfNotRun(ZrObject* person, ZrGomapAction* action)
{
    return StopIfPlaying(FindPersonAi(person), GetAnimationName(action));
}

bool ZrAnimationGomapUtilities::IdleActionTemplate_MainGomapRequiresUpdate_Handler(ZrObject* agent, ZrObject*,
                                                                                   ZrGomapAttributesMap*, f32,
                                                                                   ZrGomapBehaviour*)
{
    ZrAiAgentEntity* entity = agent ? ZrRttiKindCast<ZrAiAgentEntity>(agent) : nullptr;
    if (!entity)
        return true;
    ZrGomap* idle = entity->GetIdleGomap();
    if (idle)
        StopIfPlaying(FindPersonAi(agent), GetAnimationName(idle->GetCurrentAction()));
    if (idle)
        idle->Poke();
    if (ZrGomap* main = entity->GetGomap())
        main->Poke();
    return true;
}
