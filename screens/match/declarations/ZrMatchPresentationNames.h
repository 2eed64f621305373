// ZrMatchPresentationNames: the label constants and constant texts of the match presentation's own components and of
// the components built alongside it whose files do not declare them yet, one namespace per reader (a name two
// readers share is declared by each). Labels are hashes of their texts made before the entry function from their
// literals alone.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"

// Read by the person animation component.
namespace ZrPersonAnimationNames
{
extern const ZrLabel8 g_kLabelHeadrotation;
extern const ZrLabel8 g_kLabelUp;
extern const ZrLabel8 g_kLabelDown;
extern const ZrLabel8 g_kLabelLeft;
extern const ZrLabel8 g_kLabelRight;
extern const ZrLabel8 g_kLabelFaceexpression;
extern const ZrLabel8 g_kLabelNeutral;
extern const ZrLabel8 g_kLabelSerene;
extern const ZrLabel8 g_kLabelHappy;
extern const ZrLabel8 g_kLabelEnthusiastic;
extern const ZrLabel8 g_kLabelMotivated;
extern const ZrLabel8 g_kLabelAngry;
extern const ZrLabel8 g_kLabelSad;
extern const ZrLabel8 g_kLabelDepressed;
extern const ZrLabel8 g_kLabelUnmotivated;
extern const ZrLabel8 g_kLabelWalk;
extern const ZrLabel8 g_kLabelSpeed;
extern const ZrLabel8 g_kLabelSoundAll;
extern const ZrLabel8 g_kLabelGoalkeepers;
extern const ZrLabel8 g_kLabelDefault;
extern const ZrLabel8 g_kLabelPeople;
extern const ZrConstString8 g_kText8Start;
extern const ZrConstString8 g_kText8End;
extern const ZrConstString8 g_kText8Leftstart;
} // namespace ZrPersonAnimationNames

// Read by the meet-the-manager event and the dialogue text balloons.
namespace ZrMeetTheManagerNames
{
extern const ZrLabel8 g_kLabelFanClub;
extern const ZrLabel8 g_kLabelCasino;
extern const ZrConstString16 g_kText16MeetTheManagerActivate;
extern const ZrConstString16 g_kText16MeetTheManagerDeactivate;
} // namespace ZrMeetTheManagerNames

// Read by the player data component.
namespace ZrPlayerDataNames
{
extern const ZrLabel8 g_kLabelMoodchange;
extern const ZrLabel8 g_kLabelNeutral;
extern const ZrLabel8 g_kLabelSereneHeavy;
extern const ZrLabel8 g_kLabelSereneLight;
extern const ZrLabel8 g_kLabelHappyHeavy;
extern const ZrLabel8 g_kLabelHappyLight;
extern const ZrLabel8 g_kLabelEnthusiasticHeavy;
extern const ZrLabel8 g_kLabelEnthusiasticLight;
extern const ZrLabel8 g_kLabelMotivatedHeavy;
extern const ZrLabel8 g_kLabelMotivatedLight;
extern const ZrLabel8 g_kLabelAngryHeavy;
extern const ZrLabel8 g_kLabelAngryLight;
extern const ZrLabel8 g_kLabelSadHeavy;
extern const ZrLabel8 g_kLabelSadLight;
extern const ZrLabel8 g_kLabelDepressedHeavy;
extern const ZrLabel8 g_kLabelDepressedLight;
extern const ZrLabel8 g_kLabelUnmotivatedHeavy;
extern const ZrLabel8 g_kLabelUnmotivatedLight;
extern const ZrConstString16 g_kText16ExclamationMarkGreen;
extern const ZrConstString16 g_kText16ExclamationMarkYellow;
extern const ZrConstString16 g_kText16ExclamationMarkRed;
extern const ZrConstString16 g_kText16ExclamationMarkGreenIgnored;
extern const ZrConstString16 g_kText16ExclamationMarkYellowIgnored;
extern const ZrConstString16 g_kText16ExclamationMarkRedIgnored;
extern const ZrConstString16 g_kText16ExclamationMarkGreenTalkedUnsolved;
extern const ZrConstString16 g_kText16ExclamationMarkYellowTalkedUnsolved;
extern const ZrConstString16 g_kText16ExclamationMarkRedTalkedUnsolved;
extern const ZrConstString16 g_kText16ExclamationMarkGreenResolved;
extern const ZrConstString16 g_kText16ExclamationMarkYellowResolved;
extern const ZrConstString16 g_kText16ExclamationMarkRedResolved;
} // namespace ZrPlayerDataNames

// Read by the scripted entity of a scheduled event.
namespace ZrScheduledEventNames
{
extern const ZrLabel8 g_kLabelNone;
} // namespace ZrScheduledEventNames

// Read by the mobile AI.
namespace ZrMobileAiNames
{
extern const ZrLabel8 g_kLabelVehicle;
extern const ZrLabel8 g_kLabelWalkable;
extern const ZrLabel8 g_kLabelWalkableOnly;
extern const ZrLabel8 g_kLabelVehicleHome;
} // namespace ZrMobileAiNames

// Read by the running-chicken punishment.
namespace ZrRunningChickenNames
{
extern const ZrLabel8 g_kLabelTrainingchickenrun;
extern const ZrLabel8 g_kLabelTrainingchickenjump;
extern const ZrLabel8 g_kLabelExhausted;
extern const ZrLabel8 g_kLabelUnmotivated;
} // namespace ZrRunningChickenNames

// Read by the match camera controller.
namespace ZrMatchCameraControllerNames
{
extern const ZrLabel8 g_kLabelStadiumRoof;
} // namespace ZrMatchCameraControllerNames

// Read by the building activity manager and its definitions file.
namespace ZrBuildingActivityNames
{
extern const ZrLabel8 g_kLabelActivity;
extern const ZrLabel8 g_kLabelBuilding;
extern const ZrLabel8 g_kLabelBuildingActivityActivated;
extern const ZrLabel8 g_kLabelBuildingActivityActivatedWorldEffect;
extern const ZrLabel8 g_kLabelBuildingActivityDeactivated;
extern const ZrLabel8 g_kLabelGameDirector;
extern const ZrLabel8 g_kLabelActivityChange;
extern const ZrConstString16 g_kText16Activity;
extern const ZrConstString16 g_kText16Building;
extern const ZrConstString16 g_kText16IsActive;
extern const ZrConstString16 g_kText16IsAvailable;
extern const ZrConstString16 g_kText16DescriptionTextSetting;
extern const ZrConstString16 g_kText16Name;
extern const ZrConstString16 g_kText16Vice;
extern const ZrConstString8 g_kText8Activated;
extern const ZrConstString8 g_kText8Deactivated;
} // namespace ZrBuildingActivityNames

// Read by the agent set-up manager and its set-up files ("AgentName" also read by the match manager).
namespace ZrAgentSetupNames
{
extern const ZrLabel8 g_kLabelAgentName;
extern const ZrLabel8 g_kLabelAgentGender;
extern const ZrLabel8 g_kLabelPostCreation;
extern const ZrLabel8 g_kLabelPostAttachment;
extern const ZrLabel8 g_kLabelStartup;
extern const ZrLabel8 g_kLabelPreDetachment;
extern const ZrConstString16 g_kText16Setup;
extern const ZrConstString16 g_kText16Creation;
extern const ZrConstString16 g_kText16Path;
extern const ZrConstString16 g_kText16Exclusive;
extern const ZrConstString16 g_kText16GloballyExclusive;
extern const ZrConstString16 g_kText16OnEvent;
extern const ZrConstString16 g_kText16ObjectXmlFile;
extern const ZrConstString16 g_kText16ModelList;
extern const ZrConstString16 g_kText16Model;
extern const ZrConstString16 g_kText16Use;
extern const ZrConstString16 g_kText16Probability;
extern const ZrConstString16 g_kText16CreationFunction;
extern const ZrConstString16 g_kText16BaseName;
extern const ZrConstString16 g_kText16Gender;
extern const ZrConstString16 g_kText16Type;
extern const ZrConstString16 g_kText16Male;
extern const ZrConstString16 g_kText16Female;
extern const ZrConstString16 g_kText16Kid;
extern const ZrConstString16 g_kText16Synchronous;
extern const ZrConstString16 g_kText16Asynchronous;
extern const ZrConstString16 g_kText16LoadPriority;
extern const ZrConstString16 g_kText16Value;
extern const ZrConstString16 g_kText16Options;
extern const ZrConstString16 g_kText16ModelPersistency;
extern const ZrConstString16 g_kText16Persistent;
extern const ZrConstString16 g_kText16Random;
extern const ZrConstString16 g_kText16Any;
extern const ZrConstString16 g_kText16Warm;
extern const ZrConstString16 g_kText16Cold;
extern const ZrConstString16 g_kText16Rainy;
} // namespace ZrAgentSetupNames

// Read by the players' and training dresses and the match kit.
namespace ZrModelGroupNames
{
extern const ZrLabel8 g_kLabelPlayers;
extern const ZrLabel8 g_kLabelTraining;
extern const ZrLabel8 g_kLabelSuperTraining;
extern const ZrLabel8 g_kLabelSuperTrainingNakedFeet;
extern const ZrLabel8 g_kLabelTrainingBandaged;
extern const ZrLabel8 g_kLabelScrimmageVestModel;
extern const ZrLabel8 g_kLabelScrimmageVestBandagedModel;
extern const ZrLabel8 g_kLabelMatchOtherRole;
} // namespace ZrModelGroupNames

// Read by the tactical editor and its panels.
namespace ZrTacticalEditorNames
{
extern const ZrLabel8 g_kLabelStadiumRoof;
extern const ZrConstString8 g_kText8EnergySkillLabel;
extern const ZrConstString8 g_kText8OverallSkillLabel;
extern const ZrConstString8 g_kText8TechnicalSkillLabel;
extern const ZrConstString8 g_kText8PhysicalSkillLabel;
extern const ZrConstString8 g_kText8TacticalSkillLabel;
extern const ZrConstString8 g_kText8MoodIcon;
extern const ZrConstString8 g_kText8NeedIcon;
} // namespace ZrTacticalEditorNames

// Read by the person and player AI, the training tasks, person animation and the animation ids.
namespace ZrGaitNames
{
extern const ZrLabel8 g_kLabelGeneric;
extern const ZrLabel8 g_kLabelHighHeels;
extern const ZrLabel8 g_kLabelLowHeels;
} // namespace ZrGaitNames

// Read by the save slot.
namespace ZrSaveSlotNames
{
extern const ZrConstString16 g_kText16SaveGameFooter;
} // namespace ZrSaveSlotNames

// Read by the end-of-season content file.
namespace ZrEndOfSeasonNames
{
extern const ZrConstString16 g_kText16EndOfSeason;
extern const ZrConstString16 g_kText16Nation;
extern const ZrConstString16 g_kText16Content;
extern const ZrConstString16 g_kText16Result;
extern const ZrConstString16 g_kText16Text;
extern const ZrConstString16 g_kText16Title;
extern const ZrConstString16 g_kText16Description;
extern const ZrConstString16 g_kText16Image;
extern const ZrConstString16 g_kText16Path;
} // namespace ZrEndOfSeasonNames
