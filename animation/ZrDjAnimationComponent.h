// ZrDjAnimationComponent: the DJ's animation. Least form: a person's animation under its own class, so that the DJ
// makes and finds it; the person animation grows it.
#pragma once

#include "animation/ZrPersonAnimationComponent.h"

class ZrDjAnimationComponent : public ZrPersonAnimationComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
