// The interface classes the type registry knows by name and base only (scripts and streams can name them): the end
// of season, the game pause, the match options and the exercise definitions. They add no member, method or behaviour of their own.
#pragma once

#include "app/ZrObject.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGui3dInterface.h"
#include "screens/training/ZrGuiTrainingScreens.h"

class ZrGuiInterfaceEndSeason : public ZrGui3dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrGuiInterfaceGamePause : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrGuiInterfaceMatchOptions : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrGuiExerciseDefinitions : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
