// ZrPlayerTrainingTasksComponent: the machine of a footballer's training tasks. Least form: made, reset and attached
// with the player, with its "no training" state; the training exercises grow it.
#pragma once

#include "platform/ZrTypes.h"
#include "scene/ZrFsmComponent.h"

class ZrPlayerTrainingTasksComponent : public ZrFsmComponent
{
public:
    ZrPlayerTrainingTasksComponent();
    ~ZrPlayerTrainingTasksComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerTrainingTasksComponent* FindIn(const ZrComponentsTarget* entity);

    static const ZrFsmStateBase& NoTrainingState();

    void SetNoTraining();
    // The machine back to "no training" at time 0.
    void Reset() override;

private:
    bool RunsNothing() { return true; }
};
