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
