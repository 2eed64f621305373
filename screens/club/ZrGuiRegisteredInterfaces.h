// The interface classes the type registry knows by name and base only (scripts and streams can name them): the end
// of season, the game pause and the match options, which add nothing of their own, and the exercise definitions with
// the training screens' bar scales.
#pragma once

#include "app/ZrObject.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGui3dInterface.h"
#include "platform/ZrTypes.h"
#include "screens/training/ZrGuiTrainingScreens.h"

class ZrGuiStatusIndicator;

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

// The training screens' exercise bars: an intensity or skill level as the fraction a status indicator shows.
class ZrGuiExerciseDefinitions : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A level's fraction of a full bar: light (0) 0.3, medium (1) 0.6, hard and super (2, 3) 1.0, anything else 0.
    static f32 LevelFraction(u32 level);
    // The exercise level's fraction while the exercise has an intensity (it trains something), else an empty bar.
    static f32 IntensityFraction(u32 exerciseLevel, u8 intensity);
    // A skill record's level is its bar whatever the intensity: a skill an exercise trains shows at its own level.
    static f32 SkillFraction(u32 skillLevel, u8 intensity);
    // Set the bar (null: nothing) to those fractions.
    static void SetIntensityBar(ZrGuiStatusIndicator* bar, u32 exerciseLevel, u8 intensity);
    static void SetSkillBar(ZrGuiStatusIndicator* bar, u32 skillLevel, u8 intensity);
};
