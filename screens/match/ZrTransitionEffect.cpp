// ZrTransitionEffect: the base's class descriptor.
#include "screens/match/ZrTransitionEffect.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTransitionEffect, "ZrTransitionEffect", ZrObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTransitionEffect, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
