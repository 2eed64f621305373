// ZrBallSettings: the declarations, in table order.
#include "match/ZrBallSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_UCS2(g_kBallEntityPhysicsPath, "ZR_BALL_ENTITY_PHYSICS_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"./Object/Pitch/Common/Ball/XML/BallEntityPhysics.xml");
ZR_SETTING_UCS2(g_kBallEntityNoPhysicsPath, "ZR_BALL_ENTITY_NO_PHYSICS_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"./Object/Pitch/Common/Ball/XML/BallEntityNoPhysics.xml");
ZR_SETTING_UCS2(g_kBallEntityTrajSimTagParamFormat, "ZR_BALL_ENTITY_TRAJ_SIM_TAG_PARAM_FORMAT",
                ZrSettings::CATEGORY_TUNABLE, u"AddTo%1TrajSim");
ZR_SETTING_ASCII(g_kBallEntityTrajSimTagParam, "ZR_BALL_ENTITY_TRAJ_SIM_TAG_PARAM", ZrSettings::CATEGORY_TUNABLE,
                 "TrajSimTag");
ZR_SETTING_ASCII(g_kBallEntityPitchTypeParam, "ZR_BALL_ENTITY_PITCH_TYPE_PARAM", ZrSettings::CATEGORY_TUNABLE,
                 "PitchType");
ZR_SETTING_ASCII(g_kBallEntityCompetitionTypeParam, "ZR_BALL_ENTITY_COMPETITION_TYPE_PARAM",
                 ZrSettings::CATEGORY_TUNABLE, "Competition");
ZR_SETTING_ASCII(g_kBallEntityWeatherTypeParam, "ZR_BALL_ENTITY_WEATHER_TYPE_PARAM", ZrSettings::CATEGORY_TUNABLE,
                 "Weather");
ZR_SETTING_FLOAT(g_fBallEntityInterpSpeed, "ZR_BALL_ENTITY_INTERP_SPEED", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fBallEntityBounceSoundMinZVelocity, "ZR_BALL_ENTITY_BOUNCE_SOUND_MIN_Z_VELOCITY",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fBallEntityBounceSoundMaxZVelocity, "ZR_BALL_ENTITY_BOUNCE_SOUND_MAX_Z_VELOCITY",
                 ZrSettings::CATEGORY_TUNABLE, 18.0f);
ZR_SETTING_FLOAT(g_fBallEntityShotSoundMaxVelocity, "ZR_BALL_ENTITY_SHOT_SOUND_MAX_VELOCITY",
                 ZrSettings::CATEGORY_TUNABLE, 1500.0f);
ZR_SETTING_FLOAT(g_fBallEntityPassSoundThresholdSqrVelocity, "ZR_BALL_ENTITY_PASS_SOUND_THRESHOLD_SQR_VELOCITY",
                 ZrSettings::CATEGORY_TUNABLE, 1000.0f);
ZR_SETTING_UCS2(g_kBallEntityBallTargetEsf, "ZR_BALL_ENTITY_BALL_TARGET_ESF", ZrSettings::CATEGORY_TUNABLE,
                u"Object\\GUI\\Arrows\\Model\\Ball_Target.esf");
ZR_SETTING_FLOAT(g_fBallEntityMinMaxHeightToShowBallTarget, "ZR_BALL_ENTITY_MIN_MAX_HEIGHT_TO_SHOW_BALL_TARGET",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fBallEntityMinTargetHeightToShowBallTarget, "ZR_BALL_ENTITY_MIN_TARGET_HEIGHT_TO_SHOW_BALL_TARGET",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fBallEntityBallTargetHeight, "ZR_BALL_ENTITY_BALL_TARGET_HEIGHT", ZrSettings::CATEGORY_TUNABLE,
                 0.01f);
ZR_SETTING_FLOAT(g_fBallEntityBallTargetMinMovement, "ZR_BALL_ENTITY_BALL_TARGET_MIN_MOVEMENT",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fBallMaxSpeedToApply, "ZR_BALL_MAX_SPEED_TO_APPLY", ZrSettings::CATEGORY_TUNABLE, 40.0f);
ZR_SETTING_FLOAT(g_fBallMinVelToApply, "ZR_BALL_MIN_VEL_TO_APPLY", ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fBallHighPassBendLimit, "ZR_BALL_HIGH_PASS_BEND_LIMIT", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fBallAngularRotationLimitRatio, "ZR_BALL_ANGULAR_ROTATION_LIMIT_RATIO",
                 ZrSettings::CATEGORY_TUNABLE, 0.35f);
ZR_SETTING_FLOAT(g_fBallHighAngularRotation, "ZR_BALL_HIGH_ANGULAR_ROTATION", ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fBallNormalAngularRotation, "ZR_BALL_NORMAL_ANGULAR_ROTATION", ZrSettings::CATEGORY_TUNABLE,
                 2.0f);
ZR_SETTING_UCS2(g_kGoldenBallModel, "ZR_GOLDEN_BALL_MODEL", ZrSettings::CATEGORY_TUNABLE,
                u"Object/Pitch/Common/Ball/XML/BallModel_Gold.xml");
