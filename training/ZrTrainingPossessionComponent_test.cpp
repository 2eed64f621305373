// ZrTrainingPossessionComponent tests: after a reset no target is answered and nothing written; a target at the
// origin with code 2 is written; an x at the largest float is no target whatever y and z are; a NaN x is a target.
#include "training/ZrTrainingPossessionComponent.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

TEST(ZrTrainingPossessionComponent, TheTargetIsAnsweredOnlyWhenItsXIsNotTheLargestFloat)
{
    ZrRefPtr<ZrTrainingPossessionComponent> component(new ZrTrainingPossessionComponent());
    component->SetTarget(ZrVec3(4, 5, 6), 1);
    component->Reset();
    ZrVec3 position(7, 8, 9);
    u32 code = 77;
    EXPECT_FALSE(component->HasTarget());
    EXPECT_FALSE(component->GetTarget(position, code));
    EXPECT_TRUE(position.IsEqual(ZrVec3(7, 8, 9))) << "nothing written";
    EXPECT_EQ(code, 77u);

    const struct
    {
        ZrVec3 m_vTarget;
        bool m_bTarget;
    } rows[] = {
        {ZrVec3(0, 0, 0), true},
        {ZrVec3(FLT_MAX, 1, 2), false},
        {ZrVec3(-FLT_MAX, 1, 2), true},
        {ZrVec3(std::nanf(""), 0, 0), true},
    };
    for (const auto& row : rows) {
        component->SetTarget(row.m_vTarget, 2);
        position = ZrVec3(7, 8, 9);
        code = 77;
        EXPECT_EQ(component->HasTarget(), row.m_bTarget) << row.m_vTarget.m_fX;
        EXPECT_EQ(component->GetTarget(position, code), row.m_bTarget) << row.m_vTarget.m_fX;
        EXPECT_EQ(code, row.m_bTarget ? 2u : 77u);
        if (row.m_bTarget && !std::isnan(row.m_vTarget.m_fX)) {
            EXPECT_TRUE(position.IsEqual(row.m_vTarget));
        }
    }
}
