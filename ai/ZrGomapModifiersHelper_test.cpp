// ZrGomapModifiersHelper tests: descriptions placed on goals and on the current action, continuing one after the
// other, removal orders by target, library descriptions run from scripts, and goal groups applied after the goal.
#include "ai/ZrGomapModifiersHelper.h"

#include "ai/ZrGomap.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct TestRuntime : ZrGomapRuntime
{
    f32 GetPlannerTime() const override { return m_fTime; }
    ZrTimedModifiersCollection* GetCurrentActionModifiers() override { return m_bHasAction ? &m_kAction : nullptr; }
    f32 m_fTime = 0.0f;
    bool m_bHasAction = true;
    ZrTimedModifiersCollection m_kAction;
};

class ModifiersHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTimedModifiersLibrary::Instance().Clear();
        m_kGomap->SetRuntime(&m_kRuntime);
    }
    void TearDown() override { ZrTimedModifiersLibrary::Instance().Clear(); }

    static ZrTimedModifierDescription MulAdd(const char* name, const char* target, f32 mul, f32 add, f32 duration,
                                             u32 startMode = ZrTimedModifierDescription::START_RELATIVE)
    {
        ZrTimedModifierDescription description;
        description.m_kName = ZrLabel8(name);
        description.m_kTarget = ZrLabel8(target);
        description.m_eFunction = ZrTimedModifierDescription::FUNCTION_MULADD;
        description.m_eStartTimeMode = startMode;
        description.m_afParameters[0] = mul;
        description.m_afParameters[1] = add;
        description.m_fMinDuration = description.m_fMaxDuration = duration;
        return description;
    }
    static ZrTimedModifierRemoval Removal(const char* name, const char* group, const char* target)
    {
        ZrTimedModifierRemoval removal;
        removal.m_kName = ZrLabel8(name);
        removal.m_kGroup = ZrLabel8(group);
        removal.m_kTarget = ZrLabel8(target);
        return removal;
    }

    TestRuntime m_kRuntime;
    ZrRefPtr<ZrGomap> m_kGomap{new ZrGomap("Director")};
};
} // namespace

TEST_F(ModifiersHelperTest, DescriptionsLandOnTheirTargetAndContinueOneAnother)
{
    ZrGomapGoalModifiers& goals = m_kGomap->GetGoalModifiers();
    const f32 first = ZrGomapModifiersHelper::ExecuteDescription(MulAdd("Work", "Office", 2.0f, 0.0f, 10.0f),
                                                                 m_kGomap.Get(), 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(first, 110.0f);
    const f32 second = ZrGomapModifiersHelper::ExecuteDescription(
        MulAdd("Rest", "Office", 1.0f, 1.0f, 5.0f, ZrTimedModifierDescription::START_CONTINUE), m_kGomap.Get(), 100.0f,
        first);
    EXPECT_FLOAT_EQ(second, 115.0f);
    EXPECT_FLOAT_EQ(goals.ApplyToGoal(ZrLabel8("Office"), 3.0f, 105.0f), 6.0f);
    EXPECT_FLOAT_EQ(goals.ApplyToGoal(ZrLabel8("Office"), 3.0f, 112.0f), 4.0f);
    // A second run of a name replaces the first.
    ZrGomapModifiersHelper::ExecuteDescription(MulAdd("Work", "Office", 3.0f, 0.0f, 10.0f), m_kGomap.Get(), 100.0f,
                                               100.0f);
    EXPECT_EQ(goals.FindGoal(ZrLabel8("Office"))->GetCount(), 2u);

    ZrGomapModifiersHelper::ExecuteDescription(MulAdd("Hurry", "CurrentAction", 2.0f, 0.0f, 10.0f), m_kGomap.Get(),
                                               100.0f, 100.0f);
    EXPECT_EQ(m_kRuntime.m_kAction.GetCount(), 1u);
    // Without a current action nothing is placed and the continue time stays.
    m_kRuntime.m_bHasAction = false;
    EXPECT_FLOAT_EQ(ZrGomapModifiersHelper::ExecuteDescription(MulAdd("Hurry", "CurrentAction", 2.0f, 0.0f, 10.0f),
                                                               m_kGomap.Get(), 100.0f, 42.0f),
                    42.0f);
    ZrTimedModifierDescription none = MulAdd("None", "Office", 1.0f, 0.0f, 1.0f);
    none.m_eFunction = ZrTimedModifierDescription::FUNCTION_NONE;
    EXPECT_FLOAT_EQ(ZrGomapModifiersHelper::ExecuteDescription(none, m_kGomap.Get(), 100.0f, 42.0f), 42.0f);
    EXPECT_EQ(goals.FindGoal(ZrLabel8("Office"))->GetCount(), 2u);
}

TEST_F(ModifiersHelperTest, RemovalsFollowTheirTargetByNameOrGroup)
{
    ZrGomapGoalModifiers& goals = m_kGomap->GetGoalModifiers();
    for (const char* goal : {"Office", "Canteen"}) {
        ZrTimedModifierDescription description = MulAdd("Mood", goal, 2.0f, 0.0f, 10.0f);
        description.AddGroup(ZrLabel8("Weather"));
        ZrGomapModifiersHelper::ExecuteDescription(description, m_kGomap.Get(), 0.0f, 0.0f);
        ZrGomapModifiersHelper::ExecuteDescription(MulAdd("Tired", goal, 2.0f, 0.0f, 10.0f), m_kGomap.Get(), 0.0f,
                                                   0.0f);
    }
    ZrGomapModifiersHelper::ExecuteDescription(MulAdd("Hurry", "CurrentAction", 2.0f, 0.0f, 10.0f), m_kGomap.Get(),
                                               0.0f, 0.0f);

    ZrGomapModifiersHelper::ExecuteRemoval(Removal("Tired", "", "Office"), m_kGomap.Get());
    EXPECT_EQ(goals.FindGoal(ZrLabel8("Office"))->GetCount(), 1u);
    ZrGomapModifiersHelper::ExecuteRemoval(Removal("", "Weather", "AllGoals"), m_kGomap.Get());
    EXPECT_EQ(goals.FindGoal(ZrLabel8("Office"))->GetCount(), 0u);
    EXPECT_EQ(goals.FindGoal(ZrLabel8("Canteen"))->GetCount(), 1u);
    ZrGomapModifiersHelper::ExecuteRemoval(Removal("Tired", "", "AllGoals"), m_kGomap.Get());
    EXPECT_EQ(goals.FindGoal(ZrLabel8("Canteen"))->GetCount(), 0u);
    ZrGomapModifiersHelper::ExecuteRemoval(Removal("Hurry", "", "CurrentAction"), m_kGomap.Get());
    EXPECT_EQ(m_kRuntime.m_kAction.GetCount(), 0u);
    m_kRuntime.m_bHasAction = false;
    ZrGomapModifiersHelper::ExecuteRemoval(Removal("Hurry", "", "CurrentAction"), m_kGomap.Get());
}

TEST_F(ModifiersHelperTest, ScriptsRunLibraryDescriptionsAndGroupsApplyAfterTheGoal)
{
    ASSERT_TRUE(ZrTimedModifiersLibrary::Instance().Insert(MulAdd("Lunch", "Workers", 1.0f, 1.0f, 60.0f)));
    EXPECT_FLOAT_EQ(ZrGomapModifiersHelper::ExecuteModifierFromLibrary(m_kGomap.Get(), ZrLabel8("Absent"), 0.0f, 7.0f),
                    7.0f);
    EXPECT_FLOAT_EQ(ZrGomapModifiersHelper::ExecuteModifierFromLibrary(m_kGomap.Get(), ZrLabel8("Lunch"), 10.0f, 7.0f),
                    70.0f);
    ZrGomapModifiersHelper::ExecuteDescription(MulAdd("Busy", "Office", 2.0f, 0.0f, 60.0f), m_kGomap.Get(), 10.0f,
                                               10.0f);
    const ZrGomapGoalModifiers& goals = m_kGomap->GetGoalModifiers();
    // Own list first (x2), then the group (+1); the own label among the groups is skipped.
    EXPECT_FLOAT_EQ(goals.ApplyForGoal(ZrLabel8("Office"), {ZrLabel8("Office"), ZrLabel8("Workers")}, 3.0f, 20.0f),
                    7.0f);
    EXPECT_FLOAT_EQ(goals.ApplyForGoal(ZrLabel8("Canteen"), {}, 3.0f, 20.0f), 3.0f);

    ZrGomapModifiersHelper helper;
    EXPECT_FALSE(helper.SetFunctionCount(ZrGomapModifiersHelper::MAX_FUNCTIONS + 1));
    ASSERT_TRUE(helper.SetFunctionCount(3));
    EXPECT_FALSE(helper.AddDescription(3, MulAdd("Busy", "Office", 2.0f, 0.0f, 60.0f)));
    EXPECT_TRUE(helper.AddDescription(1, MulAdd("Busy", "Office", 2.0f, 0.0f, 60.0f)));
    EXPECT_TRUE(helper.AddRemoval(2, Removal("Busy", "", "Office")));
    ASSERT_NE(helper.FindDescription(1, ZrLabel8("Busy")), nullptr);
    EXPECT_EQ(helper.FindDescription(0, ZrLabel8("Busy")), nullptr);
    ZrGomapModifiersHelper copy;
    copy = helper;
    EXPECT_EQ(copy.GetFunction(2)->m_kRemovals.size(), 1u);
    EXPECT_EQ(copy.GetFunction(3), nullptr);
}
