// The training screens the club grounds open per click: ZrGuiInterfaceTrainingBase (the building locations'),
// ZrGuiInterfaceTraining (the open-air pitches'), ZrGuiInterfaceChallenges, ZrInterfaceTrainingGroundRules and
// ZrGuiInterfaceTrainingScheduler. Least forms: they open and close and keep their location; the training screens
// grow them.
#pragma once

#include "gui/ZrGui3dInterface.h"

class ZrGuiInterfaceTrainingCommon : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrGuiInterfaceTrainingCommon(u32 location = 0) : m_uLocation(location) {}
    u32 GetLocation() const { return m_uLocation; }

private:
    u32 m_uLocation;
};

class ZrGuiInterfaceTrainingBase : public ZrGuiInterfaceTrainingCommon
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    using ZrGuiInterfaceTrainingCommon::ZrGuiInterfaceTrainingCommon;
};

class ZrGuiInterfaceTraining : public ZrGuiInterfaceTrainingCommon
{
public:
    using ZrGuiInterfaceTrainingCommon::ZrGuiInterfaceTrainingCommon;
};

class ZrGuiInterfaceChallenges : public ZrGui3dInterface
{
};

class ZrInterfaceTrainingGroundRules : public ZrGui3dInterface
{
};

class ZrGuiInterfaceTrainingScheduler : public ZrGui3dInterface
{
};
