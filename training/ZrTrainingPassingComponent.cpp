// ZrTrainingPassingComponent: the passing exercise, made by class name from its placement.
#include "training/ZrTrainingPassingComponent.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTrainingPassingComponent, "ZrTrainingPassingComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrTrainingPassingComponent, 6, nullptr)

ZrTrainingPassingComponent::ZrTrainingPassingComponent()
{
    SetName(ZrString8("TrainingPassingComponent"));
}

ZrTrainingPassingComponent::~ZrTrainingPassingComponent() = default;

void ZrTrainingPassingComponent::Update(ZrUpdateContext&) {}

void ZrTrainingPassingComponent::SetStartPosition(const ZrVec3& position, const ZrVec3& direction)
{
    m_kStartPosition = position;
    m_kStartDirection = direction;
}

bool ZrTrainingPassingComponent::AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8)
{
    return player != nullptr;
}
