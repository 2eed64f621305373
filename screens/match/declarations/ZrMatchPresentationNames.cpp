// ZrMatchPresentationNames: one definition per name. The views are constant-initialised; each label is worked out
// from its own literal, so no initialiser reads another file's object.
#include "screens/match/declarations/ZrMatchPresentationNames.h"

namespace ZrPersonAnimationNames
{
const ZrLabel8 g_kLabelHeadrotation("HEADROTATION");
const ZrLabel8 g_kLabelUp("up");
const ZrLabel8 g_kLabelDown("down");
const ZrLabel8 g_kLabelLeft("left");
const ZrLabel8 g_kLabelRight("right");
const ZrLabel8 g_kLabelFaceexpression("FACEEXPRESSION");
const ZrLabel8 g_kLabelNeutral("neutral");
const ZrLabel8 g_kLabelSerene("serene");
const ZrLabel8 g_kLabelHappy("happy");
const ZrLabel8 g_kLabelEnthusiastic("enthusiastic");
const ZrLabel8 g_kLabelMotivated("motivated");
const ZrLabel8 g_kLabelAngry("angry");
const ZrLabel8 g_kLabelSad("sad");
const ZrLabel8 g_kLabelDepressed("depressed");
const ZrLabel8 g_kLabelUnmotivated("unmotivated");
const ZrLabel8 g_kLabelWalk("Walk");
const ZrLabel8 g_kLabelSpeed("Speed");
const ZrLabel8 g_kLabelSoundAll("sound_all");
const ZrLabel8 g_kLabelGoalkeepers("Goalkeepers");
const ZrLabel8 g_kLabelDefault("Default");
const ZrLabel8 g_kLabelPeople("People");
constinit const ZrConstString8 g_kText8Start("start");
constinit const ZrConstString8 g_kText8End("end");
constinit const ZrConstString8 g_kText8Leftstart("leftstart");
} // namespace ZrPersonAnimationNames

namespace ZrMeetTheManagerNames
{
const ZrLabel8 g_kLabelFanClub("FanClub");
const ZrLabel8 g_kLabelCasino("Casino");
constinit const ZrConstString16 g_kText16MeetTheManagerActivate(u"MeetTheManagerActivate");
constinit const ZrConstString16 g_kText16MeetTheManagerDeactivate(u"MeetTheManagerDeactivate");
} // namespace ZrMeetTheManagerNames

namespace ZrPlayerDataNames
{
const ZrLabel8 g_kLabelMoodchange("MOODCHANGE");
const ZrLabel8 g_kLabelNeutral("neutral");
const ZrLabel8 g_kLabelSereneHeavy("serene_heavy");
const ZrLabel8 g_kLabelSereneLight("serene_light");
const ZrLabel8 g_kLabelHappyHeavy("happy_heavy");
const ZrLabel8 g_kLabelHappyLight("happy_light");
const ZrLabel8 g_kLabelEnthusiasticHeavy("enthusiastic_heavy");
const ZrLabel8 g_kLabelEnthusiasticLight("enthusiastic_light");
const ZrLabel8 g_kLabelMotivatedHeavy("motivated_heavy");
const ZrLabel8 g_kLabelMotivatedLight("motivated_light");
const ZrLabel8 g_kLabelAngryHeavy("angry_heavy");
const ZrLabel8 g_kLabelAngryLight("angry_light");
const ZrLabel8 g_kLabelSadHeavy("sad_heavy");
const ZrLabel8 g_kLabelSadLight("sad_light");
const ZrLabel8 g_kLabelDepressedHeavy("depressed_heavy");
const ZrLabel8 g_kLabelDepressedLight("depressed_light");
const ZrLabel8 g_kLabelUnmotivatedHeavy("unmotivated_heavy");
const ZrLabel8 g_kLabelUnmotivatedLight("unmotivated_light");
constinit const ZrConstString16 g_kText16ExclamationMarkGreen(u"ExclamationMarkGreen");
constinit const ZrConstString16 g_kText16ExclamationMarkYellow(u"ExclamationMarkYellow");
constinit const ZrConstString16 g_kText16ExclamationMarkRed(u"ExclamationMarkRed");
constinit const ZrConstString16 g_kText16ExclamationMarkGreenIgnored(u"ExclamationMarkGreenIgnored");
constinit const ZrConstString16 g_kText16ExclamationMarkYellowIgnored(u"ExclamationMarkYellowIgnored");
constinit const ZrConstString16 g_kText16ExclamationMarkRedIgnored(u"ExclamationMarkRedIgnored");
constinit const ZrConstString16 g_kText16ExclamationMarkGreenTalkedUnsolved(u"ExclamationMarkGreenTalkedUnsolved");
constinit const ZrConstString16 g_kText16ExclamationMarkYellowTalkedUnsolved(u"ExclamationMarkYellowTalkedUnsolved");
constinit const ZrConstString16 g_kText16ExclamationMarkRedTalkedUnsolved(u"ExclamationMarkRedTalkedUnsolved");
constinit const ZrConstString16 g_kText16ExclamationMarkGreenResolved(u"ExclamationMarkGreenResolved");
constinit const ZrConstString16 g_kText16ExclamationMarkYellowResolved(u"ExclamationMarkYellowResolved");
constinit const ZrConstString16 g_kText16ExclamationMarkRedResolved(u"ExclamationMarkRedResolved");
} // namespace ZrPlayerDataNames

namespace ZrScheduledEventNames
{
const ZrLabel8 g_kLabelNone("None");
} // namespace ZrScheduledEventNames

namespace ZrMobileAiNames
{
const ZrLabel8 g_kLabelVehicle("Vehicle");
const ZrLabel8 g_kLabelWalkable("Walkable");
const ZrLabel8 g_kLabelWalkableOnly("WalkableOnly");
const ZrLabel8 g_kLabelVehicleHome("VehicleHome");
} // namespace ZrMobileAiNames

namespace ZrRunningChickenNames
{
const ZrLabel8 g_kLabelTrainingchickenrun("TRAININGCHICKENRUN");
const ZrLabel8 g_kLabelTrainingchickenjump("TRAININGCHICKENJUMP");
const ZrLabel8 g_kLabelExhausted("EXHAUSTED");
const ZrLabel8 g_kLabelUnmotivated("unmotivated");
} // namespace ZrRunningChickenNames

namespace ZrMatchCameraControllerNames
{
const ZrLabel8 g_kLabelStadiumRoof("StadiumRoof");
} // namespace ZrMatchCameraControllerNames

namespace ZrBuildingActivityNames
{
const ZrLabel8 g_kLabelActivity("Activity");
const ZrLabel8 g_kLabelBuilding("Building");
const ZrLabel8 g_kLabelBuildingActivityActivated("BuildingActivityActivated");
const ZrLabel8 g_kLabelBuildingActivityActivatedWorldEffect("BuildingActivityActivatedWorldEffect");
const ZrLabel8 g_kLabelBuildingActivityDeactivated("BuildingActivityDeactivated");
const ZrLabel8 g_kLabelGameDirector("GameDirector");
const ZrLabel8 g_kLabelActivityChange("ActivityChange");
constinit const ZrConstString16 g_kText16Activity(u"Activity");
constinit const ZrConstString16 g_kText16Building(u"Building");
constinit const ZrConstString16 g_kText16IsActive(u"IsActive");
constinit const ZrConstString16 g_kText16IsAvailable(u"IsAvailable");
constinit const ZrConstString16 g_kText16DescriptionTextSetting(u"DescriptionTextSetting");
constinit const ZrConstString16 g_kText16Name(u"Name");
constinit const ZrConstString16 g_kText16Vice(u"Vice");
constinit const ZrConstString8 g_kText8Activated("Activated");
constinit const ZrConstString8 g_kText8Deactivated("Deactivated");
} // namespace ZrBuildingActivityNames

namespace ZrAgentSetupNames
{
const ZrLabel8 g_kLabelAgentName("AgentName");
const ZrLabel8 g_kLabelAgentGender("AgentGender");
const ZrLabel8 g_kLabelPostCreation("PostCreation");
const ZrLabel8 g_kLabelPostAttachment("PostAttachment");
const ZrLabel8 g_kLabelStartup("Startup");
const ZrLabel8 g_kLabelPreDetachment("PreDetachment");
constinit const ZrConstString16 g_kText16Setup(u"Setup");
constinit const ZrConstString16 g_kText16Creation(u"Creation");
constinit const ZrConstString16 g_kText16Path(u"Path");
constinit const ZrConstString16 g_kText16Exclusive(u"Exclusive");
constinit const ZrConstString16 g_kText16GloballyExclusive(u"GloballyExclusive");
constinit const ZrConstString16 g_kText16OnEvent(u"OnEvent");
constinit const ZrConstString16 g_kText16ObjectXmlFile(u"ObjectXmlFile");
constinit const ZrConstString16 g_kText16ModelList(u"ModelList");
constinit const ZrConstString16 g_kText16Model(u"Model");
constinit const ZrConstString16 g_kText16Use(u"Use");
constinit const ZrConstString16 g_kText16Probability(u"Probability");
constinit const ZrConstString16 g_kText16CreationFunction(u"CreationFunction");
constinit const ZrConstString16 g_kText16BaseName(u"BaseName");
constinit const ZrConstString16 g_kText16Gender(u"Gender");
constinit const ZrConstString16 g_kText16Type(u"Type");
constinit const ZrConstString16 g_kText16Male(u"Male");
constinit const ZrConstString16 g_kText16Female(u"Female");
constinit const ZrConstString16 g_kText16Kid(u"Kid");
constinit const ZrConstString16 g_kText16Synchronous(u"Synchronous");
constinit const ZrConstString16 g_kText16Asynchronous(u"Asynchronous");
constinit const ZrConstString16 g_kText16LoadPriority(u"LoadPriority");
constinit const ZrConstString16 g_kText16Value(u"Value");
constinit const ZrConstString16 g_kText16Options(u"Options");
constinit const ZrConstString16 g_kText16ModelPersistency(u"ModelPersistency");
constinit const ZrConstString16 g_kText16Persistent(u"Persistent");
constinit const ZrConstString16 g_kText16Random(u"Random");
constinit const ZrConstString16 g_kText16Any(u"Any");
constinit const ZrConstString16 g_kText16Warm(u"Warm");
constinit const ZrConstString16 g_kText16Cold(u"Cold");
constinit const ZrConstString16 g_kText16Rainy(u"Rainy");
} // namespace ZrAgentSetupNames

namespace ZrModelGroupNames
{
const ZrLabel8 g_kLabelPlayers("Players");
const ZrLabel8 g_kLabelTraining("Training");
const ZrLabel8 g_kLabelSuperTraining("SuperTraining");
const ZrLabel8 g_kLabelSuperTrainingNakedFeet("SuperTrainingNakedFeet");
const ZrLabel8 g_kLabelTrainingBandaged("TrainingBandaged");
const ZrLabel8 g_kLabelScrimmageVestModel("ScrimmageVestModel");
const ZrLabel8 g_kLabelScrimmageVestBandagedModel("ScrimmageVestBandagedModel");
const ZrLabel8 g_kLabelMatchOtherRole("MatchOtherRole");
} // namespace ZrModelGroupNames

namespace ZrTacticalEditorNames
{
const ZrLabel8 g_kLabelStadiumRoof("StadiumRoof");
constinit const ZrConstString8 g_kText8EnergySkillLabel("EnergySkillLabel");
constinit const ZrConstString8 g_kText8OverallSkillLabel("OverallSkillLabel");
constinit const ZrConstString8 g_kText8TechnicalSkillLabel("TechnicalSkillLabel");
constinit const ZrConstString8 g_kText8PhysicalSkillLabel("PhysicalSkillLabel");
constinit const ZrConstString8 g_kText8TacticalSkillLabel("TacticalSkillLabel");
constinit const ZrConstString8 g_kText8MoodIcon("MoodIcon");
constinit const ZrConstString8 g_kText8NeedIcon("NeedIcon");
} // namespace ZrTacticalEditorNames

namespace ZrGaitNames
{
const ZrLabel8 g_kLabelGeneric("generic");
const ZrLabel8 g_kLabelHighHeels("high_heels");
const ZrLabel8 g_kLabelLowHeels("low_heels");
} // namespace ZrGaitNames

namespace ZrSaveSlotNames
{
constinit const ZrConstString16 g_kText16SaveGameFooter(u"SaveGameFooter");
} // namespace ZrSaveSlotNames

namespace ZrEndOfSeasonNames
{
constinit const ZrConstString16 g_kText16EndOfSeason(u"EndOfSeason");
constinit const ZrConstString16 g_kText16Nation(u"Nation");
constinit const ZrConstString16 g_kText16Content(u"Content");
constinit const ZrConstString16 g_kText16Result(u"Result");
constinit const ZrConstString16 g_kText16Text(u"Text");
constinit const ZrConstString16 g_kText16Title(u"Title");
constinit const ZrConstString16 g_kText16Description(u"Description");
constinit const ZrConstString16 g_kText16Image(u"Image");
constinit const ZrConstString16 g_kText16Path(u"Path");
} // namespace ZrEndOfSeasonNames
