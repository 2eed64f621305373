// The registrations of the interface classes known by name and base only.
#include "screens/club/ZrGuiRegisteredInterfaces.h"

#include "app/ZrGameClassIndex.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

// Never made by the registry: nothing creates them by name yet.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceEndSeason, "ZrGuiInterfaceEndSeason", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceEndSeason, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceGamePause, "ZrGuiInterfaceGamePause", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceGamePause, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceMatchOptions, "ZrGuiInterfaceMatchOptions", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceMatchOptions, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiExerciseDefinitions, "ZrGuiExerciseDefinitions", ZrObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiExerciseDefinitions, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

f32 ZrGuiExerciseDefinitions::LevelFraction(u32 level)
{
    switch (level) {
    case 0: return 0.3f;
    case 1: return 0.6f;
    case 2:
    case 3: return 1.0f;
    default: return 0.0f;
    }
}

f32 ZrGuiExerciseDefinitions::IntensityFraction(u32 exerciseLevel, u8 intensity)
{
    return intensity != 0 ? LevelFraction(exerciseLevel) : 0.0f;
}

f32 ZrGuiExerciseDefinitions::SkillFraction(u32 skillLevel, u8) { return LevelFraction(skillLevel); }

void ZrGuiExerciseDefinitions::SetIntensityBar(ZrGuiStatusIndicator* bar, u32 exerciseLevel, u8 intensity)
{
    if (bar)
        bar->SetValueFraction(IntensityFraction(exerciseLevel, intensity));
}

void ZrGuiExerciseDefinitions::SetSkillBar(ZrGuiStatusIndicator* bar, u32 skillLevel, u8 intensity)
{
    if (bar)
        bar->SetValueFraction(SkillFraction(skillLevel, intensity));
}
