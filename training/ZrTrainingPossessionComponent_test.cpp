// ZrTrainingPossessionComponent tests: after a reset no target is answered and nothing written; a target at the
// origin with code 2 is written; an x at the largest float is no target whatever y and z are; a NaN x is a target.
// A defender joining is dressed in the scrimmage vest; the other roles keep what they wear.
#include "training/ZrTrainingPossessionComponent.h"

#include "app/ZrLevel.h"
#include "core/ZrString.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingActivity.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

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

namespace
{
class PossessionDressTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_kPossession = new ZrTrainingPossessionComponent();
        ASSERT_TRUE(m_kTraining->AttachComponent(m_kPossession.Get()));
    }
    void TearDown() override
    {
        m_kTraining->DetachComponent(m_kPossession.Get());
        for (ZrRefPtr<ZrPlayerEntity>& player : m_kFootballers)
            m_kTraining->DetachEntity(player.Get());
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    // A footballer in the training activity who holds a scrimmage vest already, so that nothing is loaded for it.
    ZrPlayerEntity* MakeFootballer()
    {
        m_kFootballers.push_back(ZrRefPtr<ZrPlayerEntity>(new ZrPlayerEntity()));
        ZrPlayerEntity* player = m_kFootballers.back().Get();
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(m_kTraining->AttachEntity(player));
        EXPECT_TRUE(player->RegisterVisualModeModel(ZrLabel8(ZrString8("ScrimmageVestModel")), ZrString8(),
                                                    ZrString8(), ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        return player;
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrTrainingPossessionComponent> m_kPossession;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kFootballers;
};
} // namespace

TEST_F(PossessionDressTest, ADefenderJoiningWearsTheScrimmageVestAndTheOtherRolesKeepTheirLook)
{
    const ZrLabel8 vest(ZrString8("ScrimmageVestModel"));
    const struct
    {
        const char* m_pRole;
        bool m_bVest;
    } rows[] = {{"Defend", true}, {"Attack", false}, {"Goalkeeping", false}, {"", false}};
    for (const auto& row : rows) {
        ZrPlayerEntity* player = MakeFootballer();
        ASSERT_TRUE(m_kTraining->MovePlayerToExerciseRole(player, m_kPossession.Get(), ZrLabel8(row.m_pRole)))
            << row.m_pRole;
        EXPECT_EQ(m_kPossession->GetPlayerRole(player), ZrLabel8(row.m_pRole));
        EXPECT_EQ(player->GetCurrentVisualMode() == vest, row.m_bVest) << row.m_pRole;
    }
}
