// ZrTrainingExerciseComponent: what every exercise shares.
#include "training/ZrTrainingExerciseComponent.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"

// Abstract: only its exercises are made.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingExerciseComponent, "ZrTrainingExerciseComponent", ZrActivityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingExerciseComponent, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZrTrainingExerciseComponent::ZrTrainingExerciseComponent() = default;

ZrTrainingExerciseComponent::~ZrTrainingExerciseComponent() = default;
