// ZrClubIds: labels, constant texts, trigger names and task-state texts of club life.
// Built once during static initialisation; readers compare labels, never texts.
#pragma once

#include "app/ZrInputTrigger.h"
#include "career/settings/ZrCareerIds.h"
#include "core/ZrLabel.h"
#include "core/ZrString.h"

//-----------------------------------------------------------------------------
// Input trigger names
//-----------------------------------------------------------------------------
extern ZrInputTriggerName g_kTriggerEnvironmentUpgradeManagerTriggerLevelUp;
extern ZrInputTriggerName g_kTriggerEnvironmentUpgradeManagerTriggerUpgradeLevelUp;
//-----------------------------------------------------------------------------
// Tutorial tips XML names
//-----------------------------------------------------------------------------
extern const ZrConstString16 g_kText16TutorialTip;
extern const ZrConstString16 g_kText16WorldIconId;
extern const ZrConstString16 g_kText16Text;
extern const ZrConstString16 g_kText16TexturePath;
extern const ZrConstString16 g_kText16VideoPath;
extern const ZrConstString16 g_kText16VideoLooped;
extern const ZrConstString16 g_kText16Event;
extern const ZrConstString16 g_kText16Day;
extern const ZrConstString16 g_kText16MatchDay;
extern const ZrConstString16 g_kText16EntityToGoToOnCloseLabel;
extern const ZrConstString16 g_kText16InterfaceToOpenOnClose;
extern const ZrConstString16 g_kText16ObjectToGoToOnClose;
extern const ZrConstString16 g_kText16Hour;
extern const ZrConstString16 g_kText16Minute;
extern const ZrConstString16 g_kText16Topic;
extern const ZrConstString16 g_kText16Description;
extern const ZrConstString16 g_kText16Page;
extern const ZrConstString16 g_kText16Sound;
extern const ZrConstString16 g_kText16Label;
//-----------------------------------------------------------------------------
// Scheduled and generated events XML names
//-----------------------------------------------------------------------------
extern const ZrConstString16 g_kText16Entity;
extern const ZrConstString16 g_kText16Director;
extern const ZrConstString16 g_kText16Component;
extern const ZrConstString16 g_kText16Manager;
extern const ZrConstString16 g_kText16ScheduledEventList;
extern const ZrConstString16 g_kText16ScheduledEventListName;
extern const ZrConstString16 g_kText16Startup;
extern const ZrConstString16 g_kText16DailyCheck;
extern const ZrConstString16 g_kText16GeneratedEvents;
extern const ZrConstString16 g_kText16ScheduledEvent;
extern const ZrConstString16 g_kText16GeneratedEvent;
extern const ZrConstString16 g_kText16ScheduledEventName;
extern const ZrConstString16 g_kText16CalendarVisible;
extern const ZrConstString16 g_kText16ScheduledEventType;
extern const ZrConstString16 g_kText16ScheduledEventUserFriendlyName;
extern const ZrConstString16 g_kText16EventGroup;
extern const ZrConstString16 g_kText16SingleEvent;
extern const ZrConstString16 g_kText16TargetType;
extern const ZrConstString16 g_kText16TargetName;
extern const ZrConstString16 g_kText16TargetGroup;
extern const ZrConstString16 g_kText16ScriptName;
extern const ZrConstString16 g_kText16ScriptFunction;
extern const ZrConstString16 g_kText16TriggerDate;
extern const ZrConstString16 g_kText16TriggerDateDifference;
extern const ZrConstString16 g_kText16Year;
extern const ZrConstString16 g_kText16Month;
extern const ZrConstString16 g_kText16CalenderDate;
extern const ZrConstString16 g_kText16Second;
extern const ZrConstString16 g_kText16Asterisk;
extern const ZrConstString16 g_kText16TriggerLifeTime;
extern const ZrConstString16 g_kText16AdditionalAllowedTime;
extern const ZrConstString16 g_kText16RetryTimeDelay;
extern const ZrConstString16 g_kText16ModifierOnActivate;
extern const ZrConstString16 g_kText16Category;
extern const ZrConstString16 g_kText16MoodCategory;
extern const ZrConstString16 g_kText16ViceCategory;
extern const ZrConstString16 g_kText16MinSecondsToActivityEnd;
extern const ZrConstString16 g_kText16Activity;
extern const ZrConstString16 g_kText16Type;
extern const ZrConstString16 g_kText16EventTendencyMin;
extern const ZrConstString16 g_kText16EventTendencyMax;
extern const ZrConstString16 g_kText16Priority;
extern const ZrConstString16 g_kText16EventGoodness;
extern const ZrConstString16 g_kText16TriggerProbabilityThreshold;
extern const ZrConstString16 g_kText16Good;
extern const ZrConstString16 g_kText16Bad;
extern const ZrConstString16 g_kText16EventModifiers;
extern const ZrConstString16 g_kText16CategoryModifiers;
extern const ZrConstString16 g_kText16TriggerCategory;
extern const ZrConstString16 g_kText16ViceMin;
extern const ZrConstString16 g_kText16ViceMax;
extern const ZrConstString16 g_kText16Vice;
//-----------------------------------------------------------------------------
// Toasts XML names
//-----------------------------------------------------------------------------
extern const ZrConstString16 g_kText16Id;
extern const ZrConstString16 g_kText16Name;
extern const ZrConstString16 g_kText16Icon;
extern const ZrConstString16 g_kText16BlockFastForward;
extern const ZrConstString16 g_kText16Value;
extern const ZrConstString16 g_kText16Function;
//-----------------------------------------------------------------------------
// User squad
//-----------------------------------------------------------------------------
extern const ZrConstString16 g_kText16PlayerJustBought;
//-----------------------------------------------------------------------------
// Ball physics XML names
//-----------------------------------------------------------------------------
extern const ZrConstString16 g_kText16AirDensity;
extern const ZrConstString16 g_kText16AirFriction;
extern const ZrConstString16 g_kText16Coefficient;
extern const ZrConstString16 g_kText16Enabled;
extern const ZrConstString16 g_kText16DragCoefficient;
extern const ZrConstString16 g_kText16RollFriction;
//-----------------------------------------------------------------------------
// Camera and world labels
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelFar;
extern ZrLabel8 g_kLabelCameraBigPitchBounds;
extern ZrLabel8 g_kLabelPostDataAttachment;
// "Collidable": g_kLabelCollidable of career/settings/ZrCareerIds.h
// "GroundHeight": g_kLabelGroundHeight of career/settings/ZrCareerIds.h
extern ZrLabel8 g_kLabelPersonConext;
//-----------------------------------------------------------------------------
// Physiotherapist: task states and labels
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelDiagnost;
extern ZrLabel8 g_kLabelDiagnostill;
extern ZrLabel8 g_kLabelPhysioexercise;
extern ZrLabel8 g_kLabelPhysioexerciselegprepare;
extern ZrLabel8 g_kLabelPhysiomassage;
extern ZrLabel8 g_kLabelPhysiomassagewithplayerlying;
extern ZrLabel8 g_kLabelSitonphysiobed;
extern ZrLabel8 g_kLabelIll;
extern ZrLabel8 g_kLabelArm;
extern ZrLabel8 g_kLabelLeg;
extern ZrLabel8 g_kLabelHead;
extern ZrLabel8 g_kLabelBack;
extern ZrLabel8 g_kLabelLeg1;
extern ZrLabel8 g_kLabelLeg2;
extern ZrLabel8 g_kLabelBack1;
extern ZrLabel8 g_kLabelBack2;
//-----------------------------------------------------------------------------
// Vehicles
//-----------------------------------------------------------------------------
extern const ZrConstString8 g_kText8Engine;
//-----------------------------------------------------------------------------
// Referee: labels
//-----------------------------------------------------------------------------
extern ZrLabel8 g_kLabelCallplayer;
extern ZrLabel8 g_kLabelCalmdownplayer;
extern ZrLabel8 g_kLabelStopplayer;
extern ZrLabel8 g_kLabelDivideplayer;
extern ZrLabel8 g_kLabelPositiveanswer;
extern ZrLabel8 g_kLabelNegativeanswer;

//-----------------------------------------------------------------------------
// Task-state texts: the states (text and method) are built with their components, from these texts.
//-----------------------------------------------------------------------------
inline constexpr const char* const TASK_STATES_PHYSIO_DOC_AI[] = {
    "diagnosting a ill", "diagnosting arm injury", "diagnosting leg injury", "diagnosting head injury",
    "diagnosting back injury", "helping in physio leg exercise", "helping in physio arm exercise",
    "helping in physio leg exercise", "helping in physio arm exercise", "massaging arm", "massaging leg1",
    "massaging leg2", "massaging back1", "massaging back2",
};
inline constexpr const char* const TASK_STATES_FORTH_OFF_TASK[] = {
    "default task", "sub required", "show board", "drop board", "show minutes",
};
