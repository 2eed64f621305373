// ZrIdsSettings: the declarations, in table order.
#include "animation/ZrIdsSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_UCS2(g_kIdsAnimationsPath, "ZR_IDS_ANIMATIONS_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Animations\\AnimationsInfo.xml");
ZR_SETTING_UCS2(g_kIdsActionStateInfoPath, "ZR_IDS_ACTION_STATE_INFO_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Animations\\ActionStateInfo.xml");
ZR_SETTING_UCS2(g_kIdsObjectsPath, "ZR_IDS_OBJECTS_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Animations\\ObjectsInfo.xml");
ZR_SETTING_UCS2(g_kIdsBallInteractionDataPath, "ZR_IDS_BALL_INTERACTION_DATA_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Animations\\BallInteractionAnimationsData.xml");
ZR_SETTING_BOOL(g_bAnimsUseCounter, "ZR_ANIMS_USE_COUNTER", ZrSettings::CATEGORY_TUNABLE, true);

const ZrLabel8 g_akIdsLocomotionActions[IDS_LOCOMOTION_COUNT] = {
    ZrLabel8("STANCE"),          ZrLabel8("WALK"),         ZrLabel8("SLOWRUN"),          ZrLabel8("RUN"),
    ZrLabel8("SPRINT"),          ZrLabel8("WALKSIDELEFT"), ZrLabel8("WALKSIDERIGHT"),    ZrLabel8("SLOWRUNSIDELEFT"),
    ZrLabel8("SLOWRUNSIDERIGHT"), ZrLabel8("RUNSIDELEFT"), ZrLabel8("RUNSIDERIGHT"),     ZrLabel8("WALKBACKWARD"),
    ZrLabel8("SLOWRUNBACKWARD"), ZrLabel8("RUNBACKWARD")};
