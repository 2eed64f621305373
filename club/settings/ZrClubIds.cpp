// ZrClubIds: labels, constant texts, trigger names and task-state texts of club life.
#include "club/settings/ZrClubIds.h"

//-----------------------------------------------------------------------------
// Input trigger names
//-----------------------------------------------------------------------------
ZrInputTriggerName g_kTriggerEnvironmentUpgradeManagerTriggerLevelUp("ENVIRONMENT_UPGRADE_MANAGER_TRIGGER_LEVEL_UP");
ZrInputTriggerName g_kTriggerEnvironmentUpgradeManagerTriggerUpgradeLevelUp(
    "ENVIRONMENT_UPGRADE_MANAGER_TRIGGER_UPGRADE_LEVEL_UP");
//-----------------------------------------------------------------------------
// Tutorial tips XML names
//-----------------------------------------------------------------------------
const ZrConstString16 g_kText16TutorialTip(u"TutorialTip");
const ZrConstString16 g_kText16WorldIconId(u"WorldIconId");
const ZrConstString16 g_kText16Text(u"Text");
const ZrConstString16 g_kText16TexturePath(u"TexturePath");
const ZrConstString16 g_kText16VideoPath(u"VideoPath");
const ZrConstString16 g_kText16VideoLooped(u"VideoLooped");
const ZrConstString16 g_kText16Event(u"Event");
const ZrConstString16 g_kText16Day(u"Day");
const ZrConstString16 g_kText16MatchDay(u"MatchDay");
const ZrConstString16 g_kText16EntityToGoToOnCloseLabel(u"EntityToGoToOnCloseLabel");
const ZrConstString16 g_kText16InterfaceToOpenOnClose(u"InterfaceToOpenOnClose");
const ZrConstString16 g_kText16ObjectToGoToOnClose(u"ObjectToGoToOnClose");
const ZrConstString16 g_kText16Hour(u"Hour");
const ZrConstString16 g_kText16Minute(u"Minute");
const ZrConstString16 g_kText16Topic(u"Topic");
const ZrConstString16 g_kText16Description(u"Description");
const ZrConstString16 g_kText16Page(u"Page");
const ZrConstString16 g_kText16Sound(u"Sound");
const ZrConstString16 g_kText16Label(u"Label");
//-----------------------------------------------------------------------------
// Scheduled and generated events XML names
//-----------------------------------------------------------------------------
const ZrConstString16 g_kText16Entity(u"Entity");
const ZrConstString16 g_kText16Director(u"Director");
const ZrConstString16 g_kText16Component(u"Component");
const ZrConstString16 g_kText16Manager(u"Manager");
const ZrConstString16 g_kText16ScheduledEventList(u"ScheduledEventList");
const ZrConstString16 g_kText16ScheduledEventListName(u"ScheduledEventListName");
const ZrConstString16 g_kText16Startup(u"Startup");
const ZrConstString16 g_kText16DailyCheck(u"DailyCheck");
const ZrConstString16 g_kText16GeneratedEvents(u"GeneratedEvents");
const ZrConstString16 g_kText16ScheduledEvent(u"ScheduledEvent");
const ZrConstString16 g_kText16GeneratedEvent(u"GeneratedEvent");
const ZrConstString16 g_kText16ScheduledEventName(u"ScheduledEventName");
const ZrConstString16 g_kText16CalendarVisible(u"CalendarVisible");
const ZrConstString16 g_kText16ScheduledEventType(u"ScheduledEventType");
const ZrConstString16 g_kText16ScheduledEventUserFriendlyName(u"ScheduledEventUserFriendlyName");
const ZrConstString16 g_kText16EventGroup(u"EventGroup");
const ZrConstString16 g_kText16SingleEvent(u"SingleEvent");
const ZrConstString16 g_kText16TargetType(u"TargetType");
const ZrConstString16 g_kText16TargetName(u"TargetName");
const ZrConstString16 g_kText16TargetGroup(u"TargetGroup");
const ZrConstString16 g_kText16ScriptName(u"ScriptName");
const ZrConstString16 g_kText16ScriptFunction(u"ScriptFunction");
const ZrConstString16 g_kText16TriggerDate(u"TriggerDate");
const ZrConstString16 g_kText16TriggerDateDifference(u"TriggerDateDifference");
const ZrConstString16 g_kText16Year(u"Year");
const ZrConstString16 g_kText16Month(u"Month");
const ZrConstString16 g_kText16CalenderDate(u"CalenderDate");
const ZrConstString16 g_kText16Second(u"Second");
const ZrConstString16 g_kText16Asterisk(u"*");
const ZrConstString16 g_kText16TriggerLifeTime(u"TriggerLifeTime");
const ZrConstString16 g_kText16AdditionalAllowedTime(u"AdditionalAllowedTime");
const ZrConstString16 g_kText16RetryTimeDelay(u"RetryTimeDelay");
const ZrConstString16 g_kText16ModifierOnActivate(u"ModifierOnActivate");
const ZrConstString16 g_kText16Category(u"Category");
const ZrConstString16 g_kText16MoodCategory(u"MoodCategory");
const ZrConstString16 g_kText16ViceCategory(u"ViceCategory");
const ZrConstString16 g_kText16MinSecondsToActivityEnd(u"MinSecondsToActivityEnd");
const ZrConstString16 g_kText16Activity(u"Activity");
const ZrConstString16 g_kText16Type(u"Type");
const ZrConstString16 g_kText16EventTendencyMin(u"EventTendencyMin");
const ZrConstString16 g_kText16EventTendencyMax(u"EventTendencyMax");
const ZrConstString16 g_kText16Priority(u"Priority");
const ZrConstString16 g_kText16EventGoodness(u"EventGoodness");
const ZrConstString16 g_kText16TriggerProbabilityThreshold(u"TriggerProbabilityThreshold");
const ZrConstString16 g_kText16Good(u"Good");
const ZrConstString16 g_kText16Bad(u"Bad");
const ZrConstString16 g_kText16EventModifiers(u"EventModifiers");
const ZrConstString16 g_kText16CategoryModifiers(u"CategoryModifiers");
const ZrConstString16 g_kText16TriggerCategory(u"TriggerCategory");
const ZrConstString16 g_kText16ViceMin(u"ViceMin");
const ZrConstString16 g_kText16ViceMax(u"ViceMax");
const ZrConstString16 g_kText16Vice(u"Vice");
//-----------------------------------------------------------------------------
// Toasts XML names
//-----------------------------------------------------------------------------
const ZrConstString16 g_kText16Id(u"Id");
const ZrConstString16 g_kText16Name(u"Name");
const ZrConstString16 g_kText16Icon(u"Icon");
const ZrConstString16 g_kText16BlockFastForward(u"BlockFastForward");
const ZrConstString16 g_kText16Value(u"value");
const ZrConstString16 g_kText16Function(u"Function");
//-----------------------------------------------------------------------------
// User squad
//-----------------------------------------------------------------------------
const ZrConstString16 g_kText16PlayerJustBought(u"PlayerJustBought");
//-----------------------------------------------------------------------------
// Ball physics XML names
//-----------------------------------------------------------------------------
const ZrConstString16 g_kText16AirDensity(u"air_density");
const ZrConstString16 g_kText16AirFriction(u"air_friction");
const ZrConstString16 g_kText16Coefficient(u"coefficient");
const ZrConstString16 g_kText16Enabled(u"enabled");
const ZrConstString16 g_kText16DragCoefficient(u"drag_coefficient");
const ZrConstString16 g_kText16RollFriction(u"roll_friction");
//-----------------------------------------------------------------------------
// Camera and world labels
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelFar("far");
ZrLabel8 g_kLabelCameraBigPitchBounds("CameraBigPitchBounds");
ZrLabel8 g_kLabelPostDataAttachment("PostDataAttachment");
ZrLabel8 g_kLabelPersonConext("PersonConext");
//-----------------------------------------------------------------------------
// Physiotherapist: task states and labels
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelDiagnost("DIAGNOST");
ZrLabel8 g_kLabelDiagnostill("DIAGNOSTILL");
ZrLabel8 g_kLabelPhysioexercise("PHYSIOEXERCISE");
ZrLabel8 g_kLabelPhysioexerciselegprepare("PHYSIOEXERCISELEGPREPARE");
ZrLabel8 g_kLabelPhysiomassage("PHYSIOMASSAGE");
ZrLabel8 g_kLabelPhysiomassagewithplayerlying("PHYSIOMASSAGEWITHPLAYERLYING");
ZrLabel8 g_kLabelSitonphysiobed("SITONPHYSIOBED");
ZrLabel8 g_kLabelIll("ill");
ZrLabel8 g_kLabelArm("arm");
ZrLabel8 g_kLabelLeg("leg");
ZrLabel8 g_kLabelHead("head");
ZrLabel8 g_kLabelBack("back");
ZrLabel8 g_kLabelLeg1("leg_1");
ZrLabel8 g_kLabelLeg2("leg_2");
ZrLabel8 g_kLabelBack1("back_1");
ZrLabel8 g_kLabelBack2("back_2");
//-----------------------------------------------------------------------------
// Vehicles
//-----------------------------------------------------------------------------
const ZrConstString8 g_kText8Engine("engine");
//-----------------------------------------------------------------------------
// Referee: labels
//-----------------------------------------------------------------------------
ZrLabel8 g_kLabelCallplayer("CALLPLAYER");
ZrLabel8 g_kLabelCalmdownplayer("CALMDOWNPLAYER");
ZrLabel8 g_kLabelStopplayer("STOPPLAYER");
ZrLabel8 g_kLabelDivideplayer("DIVIDEPLAYER");
ZrLabel8 g_kLabelPositiveanswer("POSITIVEANSWER");
ZrLabel8 g_kLabelNegativeanswer("NEGATIVEANSWER");
