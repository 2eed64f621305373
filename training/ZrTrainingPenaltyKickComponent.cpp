// ZrTrainingPenaltyKickComponent: the free kicks with the penalty mode on.
#include "training/ZrTrainingPenaltyKickComponent.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingPenaltyKickComponent, "ZrTrainingPenaltyKickComponent",
                             ZrTrainingFreeKicksComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingPenaltyKickComponent,
                             6, nullptr)

ZrTrainingPenaltyKickComponent::ZrTrainingPenaltyKickComponent()
{
    SetName(ZrString8("TrainingPenaltyKickComponent"));
    SetPenaltyMode(true);
}

ZrTrainingPenaltyKickComponent::~ZrTrainingPenaltyKickComponent() = default;
