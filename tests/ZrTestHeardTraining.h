// ZrTestHeardTraining: the training tests' fixture of one entity (a coach, a player) in the career club's training
// activity beside ZrTestHeardExercise, an exercise that keeps every event it hears. The exercise's class is defined once, in the
// training tests.
#pragma once

#include "platform/ZrTypes.h"
#include "ai/ZrStaffAiComponents.h"
#include "app/ZrLevel.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

class ZrTestHeardExercise : public ZrTrainingExerciseComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    void Update(ZrUpdateContext&) override {}
    void SetStartPosition(const ZrVec3&, const ZrVec3&) override {}
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8) override { return AddParticipant(player); }
    // Takes one coach, as the drills that take a staff coach do, and lets him go.
    bool SetCoach(ZrPersonEntity* coach) override
    {
        if (coach && GetCoach())
            return false;
        if (auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(coach ? coach->GetAiComponent() : nullptr))
            ai->SetExerciseComponent(this);
        HoldCoach(coach);
        return true;
    }
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override
    {
        m_kHeard.push_back({entity, event});
        return true;
    }
    std::vector<std::pair<ZrEntity*, ZrLabel8>> m_kHeard;
};

// The entity made and attached to the activity first, then the exercise; released in that order's reverse.
template <class TEntity> class ZrTestHeardTraining : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kEntity = new TEntity();
        ASSERT_TRUE(m_kEntity->PostCreate());
        ASSERT_TRUE(m_kTraining->AttachEntity(m_kEntity.Get()));
        m_kExercise = new ZrTestHeardExercise();
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kExercise.Get()));
    }
    void TearDown() override
    {
        m_kTraining->DetachEntity(m_kEntity.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<TEntity> m_kEntity;
    ZrRefPtr<ZrTestHeardExercise> m_kExercise;
};
