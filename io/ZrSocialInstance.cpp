// ZrSocialInstance: descriptor of the abstract back end.
#include "io/ZrSocialInstance.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocialInstance, "ZrSocialInstance", ZrSocialObject, RTTI_MODULE_ONLINE,
                             SOCIAL_CLASS_INSTANCE, ZR_SOCIAL_FLAGS_NEVER_CREATED, nullptr)
