// ZrTrainingActivity: the training ground's activity and its players' exercises.
#include "training/ZrTrainingActivity.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingExerciseManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingActivity, "ZrTrainingActivity", ZrActivity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTrainingActivity, 6, nullptr)

ZrTrainingActivity::ZrTrainingActivity()
{
    SetName(ZrString8("TrainingActivity"));
}

ZrTrainingActivity* ZrTrainingActivity::FindInLevel(ZrLevel* level)
{
    return level ? static_cast<ZrTrainingActivity*>(
                       ZrComponentsTarget::FindInComponentArray(level->GetActivities(), GetStaticRtti()))
                 : nullptr;
}

u32 ZrTrainingActivity::GetCurrentExercise(const ZrEntity* player) const
{
    ZrTrainingExerciseManager* exercises = ZrTrainingExerciseManager::FindInLevel(GetLevel());
    return exercises ? exercises->GetCurrentExercise(player) : ZrTrainingExerciseManager::NO_EXERCISE;
}
