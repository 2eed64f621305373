// ZrSocialDebugInstance: descriptors of the registered-only back end.
#include "io/ZrSocialDebugInstance.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialDebugInstance, "ZrSocialDebugInstance", ZrSocialInstance, RTTI_MODULE_ONLINE,
                             SOCIAL_CLASS_DEBUG_INSTANCE, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialDebugConnection, "ZrSocialDebugConnection", ZrSocialConnection,
                             RTTI_MODULE_ONLINE, SOCIAL_CLASS_DEBUG_CONNECTION, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialDebugUser, "ZrSocialDebugUser", ZrSocialUser, RTTI_MODULE_ONLINE,
                             SOCIAL_CLASS_DEBUG_USER, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialDebugStats, "ZrSocialDebugStats", ZrSocialStats, RTTI_MODULE_ONLINE,
                             SOCIAL_CLASS_DEBUG_STATS, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
