// ZrSoccerActivity: the common parent of the activities in which players use a ball on a pitch (the 3D match and the
// training activity), so that code can ask whether an activity is a football one. It adds nothing to ZrActivity.
#pragma once

#include "scene/ZrActivity.h"

class ZrSoccerActivity : public ZrActivity
{
public:
    ZrSoccerActivity() = default;
    ~ZrSoccerActivity() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
