// ZrDjAnimationComponent: the DJ's animation: a person's animation that starts seated in his wheel chair.
#pragma once

#include "animation/ZrPersonAnimationComponent.h"

class ZrDjAnimationComponent : public ZrPersonAnimationComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Seated ("sit_wheel_chair") before the person's activation plays his state.
    bool OnActivate() override;
};
