// ZrTrainingPassingComponent: the passing exercise. In least form it takes every player into the exercise and keeps
// its start position; its passing loop comes with the passing drills.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

class ZrPlayerBaseEntity;
class ZrUpdateContext;

class ZrTrainingPassingComponent : public ZrTrainingExerciseComponent
{
public:
    ZrTrainingPassingComponent();
    ~ZrTrainingPassingComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext& context) override;
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;

    const ZrVec3& GetStartPosition() const { return m_kStartPosition; }
    const ZrVec3& GetStartDirection() const { return m_kStartDirection; }

private:
    ZrVec3 m_kStartPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kStartDirection{0.0f, 0.0f, 0.0f};
};
