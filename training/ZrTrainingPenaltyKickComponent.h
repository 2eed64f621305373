// ZrTrainingPenaltyKickComponent: the penalty-kick exercise: the free-kick exercise in its penalty mode (its queue
// distances, the run-up and shot of a penalty, the keeper facing straight out).
#pragma once

#include "training/ZrTrainingFreeKicksComponent.h"

class ZrTrainingPenaltyKickComponent : public ZrTrainingFreeKicksComponent
{
public:
    ZrTrainingPenaltyKickComponent();
    ~ZrTrainingPenaltyKickComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
