// ZrAnimationGomapUtilities: the script functions by which gomap action templates play an animation as an action
// and follow it: a person's one-off animation (the person AI's "xml loaded state", current or queued) is its
// animation flag, and its current animation is that state's request. The agent arguments are objects as the
// planner passes them; anything but a person is left alone (false, or the result of an idle person).
#pragma once

#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrGomap;
class ZrGomapAction;
class ZrGomapAttributesMap;
class ZrGomapBehaviour;
class ZrObject;
class ZrPersonAiComponent;

class ZrAnimationGomapUtilities : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // The planner's action results the Process functions give.
    static constexpr u32 RESULT_ONGOING = 0;
    static constexpr u32 RESULT_CHECK_DESIRES = 1;
    static constexpr u32 RESULT_SUCCESS = 2;
    // The further code the timed loop gives the planner.
    static constexpr u32 RESULT_TIMED_LOOP_DONE = 5;

    // "AnimationName" through RunAnimation with "SpecialState" (empty when absent) and "ForceState" (false when
    // absent); RunAnimation's answer, false when the action names none.
    static bool PlayAnimation_Activate(ZrObject* agent, ZrGomap* gomap, ZrGomapAction* action);
    // Back to idle when the action's animation is the current one; always true.
    static bool PlayAnimation_Interrupted(ZrObject* agent, ZrGomap* gomap, ZrGomapAction* action);
    // Ongoing while the AI is busy (animating or its movement busy), else success.
    static u32 UpdateSingleAction_Process(ZrObject* agent, ZrGomap* gomap, ZrGomapAction* action);
    // Ongoing while animating, else 5.
    static u32 UpdateTimedLoopAction_Process(ZrObject* agent, ZrGomap* gomap, ZrGomapAction* action);
    // Ongoing while animating, else check desires.
    static u32 UpdateLoopAction_Process(ZrObject* agent, ZrGomap* gomap, ZrGomapAction* action);
    // Back to idle when the action's animation is the current one, else the AI stops its current state; true.
    static bool IdleLoopActionTemplate_Terminate(ZrObject* agent, ZrGomap* gomap, ZrGomapAction* action);
    // Back to idle and true when the action's animation is the current one, else false.
    static bool AbortAnimationIfNotRun(ZrObject* person, ZrGomapAction* action);
    // The idle gomap's current action playing its animation goes back to idle; then both gomaps are poked; true.
    static bool IdleActionTemplate_MainGomapRequiresUpdate_Handler(ZrObject* agent, ZrObject* sender,
                                                                   ZrGomapAttributesMap* data, f32 time,
                                                                   ZrGomapBehaviour* behaviour);

    // The person AI of an object that is a person entity; null otherwise.
    static ZrPersonAiComponent* FindPersonAi(ZrObject* object);
    // The one-off animation running or waiting to run.
    static bool IsAnimating(const ZrPersonAiComponent* ai);
    // That animation's name; the empty label when none.
    static ZrLabel8 GetCurrentAnimation(const ZrPersonAiComponent* ai);
    // The idle ("wait") state at once, with a fresh state record.
    static void ReturnToIdle(ZrPersonAiComponent* ai);
    // The action's "AnimationName" label; empty without one.
    static ZrLabel8 GetAnimationName(const ZrGomapAction* action);
};
