// ZrBakingSequence: the descriptor.
#include "render/ZrBakingSequence.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBakingSequence, "ZrBakingSequence", ZrRefObjectShutdown, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrBakingSequence, 6, nullptr)
