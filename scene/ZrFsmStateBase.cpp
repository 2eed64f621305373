// ZrFsmStateBase: the states' reflection (never made through the descriptor: states are static objects).
#include "scene/ZrFsmStateBase.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFsmStateBase, "ZrFsmStateBase", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFsmStateBase, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
