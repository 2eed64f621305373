// ZrDesignerEventComponent: the common base of the audio entity components (the sound component derives from it).
// It has no fields or behaviour of its own.
#pragma once

#include "scene/ZrComponent.h"

class ZrDesignerEventComponent : public ZrEntityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
