// ZrClubWorldAiSettings: the declarations, in table order.
#include "ai/ZrClubWorldAiSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_FLOAT(g_fGamePeopleCylinderDiameterSquared, "ZR_GAME_PEOPLE_CYLINDER_DIAMETER_SQUARED",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fGameMainToIdleGomapSwitchFlexibility, "ZR_GAME_MAIN_TO_IDLE_GOMAP_SWITCH_FLEXIBILITY",
                 ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fGameIdleToMainGomapSwitchFlexibility, "ZR_GAME_IDLE_TO_MAIN_GOMAP_SWITCH_FLEXIBILITY",
                 ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_BOOL(g_bGameDisableIdleGomapOfInvisibleAgents, "ZR_GAME_DISABLE_IDLE_GOMAP_OF_INVISIBLE_AGENTS",
                ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(g_bGameObjectownershipDrawOnlyVolatile, "ZR_GAME_OBJECTOWNERSHIP_DRAW_ONLY_VOLATILE",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fLightIllSneezeTime, "ZR_LIGHT_ILL_SNEEZE_TIME", ZrSettings::CATEGORY_TUNABLE, 420.0f);
ZR_SETTING_FLOAT(g_fHardIllSneezeTime, "ZR_HARD_ILL_SNEEZE_TIME", ZrSettings::CATEGORY_TUNABLE, 240.0f);
ZR_SETTING_FLOAT(g_fPathfiderUtlityNavmeshTreshold, "ZR_PATHFIDER_UTLITY_NAVMESH_TRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 0.35f);
ZR_SETTING_FLOAT(g_fEmittanceMaxValue, "ZR_EMITTANCE_MAX_VALUE", ZrSettings::CATEGORY_TUNABLE, 3.0f);
ZR_SETTING_UINT(g_uOpaqueObjectsRenderPriorityDifference, "ZR_OPAQUE_OBJECTS_RENDER_PRIORITY_DIFFERENCE",
                ZrSettings::CATEGORY_TUNABLE, 1);

const ZrLabel8 g_kLabelCameraFocalTarget("CameraFocalTarget");
const ZrLabel8 g_kLabelInteractable("Interactable");
const ZrLabel8 g_kLabelAlwaysOpenable("AlwaysOpenable");
const ZrLabel8 g_kLabelCollision("Collision");
const ZrLabel8 g_kLabelContext("Context");
const ZrLabel8 g_kLabelIdleBehaviour("IdleBehaviour");
const ZrLabel8 g_kLabelIdle("Idle");
const ZrLabel8 g_kLabelReloadExternalData("ReloadExternalData");
const ZrLabel8 g_kLabelGroup("Group");
const ZrLabel8 g_kLabelNodesOwnable("NodesOwnable");
const ZrLabel8 g_kLabelAquiredObject("AquiredObject");
const ZrLabel8 g_kLabelSitIn("SitIn");
const ZrLabel8 g_kLabelSneeze("SNEEZE");
const ZrLabel8 g_kLabelPowerful("powerful");
const ZrLabel8 g_kLabelStepmachineexercise("STEPMACHINEEXERCISE");
const ZrLabel8 g_kLabelScheduledStartup("Startup");
const ZrLabel8 g_kLabelDailyCheck("DailyCheck");
const ZrLabel8 g_kLabelTransferCheck("TransferCheck");
const ZrLabel8 g_kLabelEntityLeftInteraction("EntityLeftInteraction");
const ZrLabel8 g_kLabelRequest("Request");
const ZrLabel8 g_kLabelJoinRequest("JoinRequest");
const ZrLabel8 g_kLabelLateJoinRequest("LateJoinRequest");
const ZrLabel8 g_kLabelLateJoin("LateJoin");
const ZrLabel8 g_kLabelInteractionStartup("Startup");
const ZrLabel8 g_kLabelTerminateRequest("TerminateRequest");
const ZrLabel8 g_kLabelEntityLeavesInteraction("EntityLeavesInteraction");
const ZrLabel8 g_kLabelFinalise("Finalise");
const ZrLabel8 g_kLabelKillInteraction("KillInteraction");
const ZrLabel8 g_kLabelSortRandomShuffle("SortRandomShuffle");
const ZrLabel8 g_kLabelSortRandomShuffleSameInteraction("SortRandomShuffle_SameInteraction");
const ZrLabel8 g_kLabelSortNearest("SortNearest");
const ZrLabel8 g_kLabelSortWorstRelationship("SortWorstRelationship");
const ZrLabel8 g_kLabelSortBestRelationship("SortBestRelationship");
const ZrLabel8 g_kLabelSortBestRelationshipSameExercise("SortBestRelationship_SameExercise");
const ZrLabel8 g_kLabelSortWorstRelationshipSameExercise("SortWorstRelationship_SameExercise");
const ZrLabel8 g_kLabelMovable("Movable");
const ZrLabel8 g_kLabelNavCollide("NavCollide");
const ZrLabel8 g_kLabelAgent("Agent");
