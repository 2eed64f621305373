// ZrInstantFeedbackManager: a level component that match levels may declare by name; its class is described with no
// field, property or method, and it does nothing yet (no update work).
#pragma once

#include "scene/ZrComponent.h"

class ZrInstantFeedbackManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrInstantFeedbackManager();
};
