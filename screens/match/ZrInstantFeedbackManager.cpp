// ZrInstantFeedbackManager: its class descriptor, without members.
#include "screens/match/ZrInstantFeedbackManager.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInstantFeedbackManager, "ZrInstantFeedbackManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrInstantFeedbackManager, 6, nullptr)

ZrInstantFeedbackManager::ZrInstantFeedbackManager()
{
    SetName(ZrString8("InstantFeedbackManager"));
    SetHasUpdateWork(false);
}
