// ZrUserPersonData tests: the shared numeric rules (scores, mood classes, best fit), satisfaction, the personality
// bias and the notifying setters of the state.
#include "data/ZrUserPersonData.h"

#include "core/ZrSettings.h"
#include "data/ZrPersonData.h"
#include "data/ZrSquadData.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestSimulationConfig.h"

#include <algorithm>
#include <cmath>

namespace
{
using UserPersonDataTest = ZrTestDataWorld;

// Sets the mood mode for one scope and puts the default back.
class MoodModeScope
{
public:
    explicit MoodModeScope(bool mono)
    {
        ZrSettings::SetBool("ZR_SIMULATION_MONODIMENSIONAL_MOOD", ZrSettings::RIGHTS_CONFIG, mono);
    }
    ~MoodModeScope() { ZrSettings::SetBool("ZR_SIMULATION_MONODIMENSIONAL_MOOD", ZrSettings::RIGHTS_CONFIG, true); }
};

void CountUserPersonCall(void* counter, void*, void*)
{
    ++*static_cast<u32*>(counter);
}
} // namespace

TEST(ZrUserPersonData, ScoresAndGoalDifferences)
{
    for (auto [d, score] : {std::pair{0, 0.5f}, {1, 0.73f}, {3, 0.89f}, {-2, 0.19f}, {5, 1.0f}, {9, 1.0f}, {-9, 0.0f}})
        EXPECT_NEAR(ZrUserPersonData::GoalDifferenceToScore(d), score, 1e-6f) << d;
    for (i32 d = -4; d <= 4; ++d)
        EXPECT_NEAR(ZrUserPersonData::ScoreToGoalDifference(ZrUserPersonData::GoalDifferenceToScore(d)), f32(d), 1e-4f)
            << d;
    EXPECT_FLOAT_EQ(ZrUserPersonData::ScoreToGoalDifference(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(ZrUserPersonData::CombineScore(0.7f, 0.0f, 0.1f), 0.8f);
    EXPECT_FLOAT_EQ(ZrUserPersonData::CombineScore(0.9f, 0.0f, 0.5f), 1.0f);
    // b stretches a score above 0.5 and shrinks one below.
    EXPECT_FLOAT_EQ(ZrUserPersonData::CombineScore(0.7f, 1.0f, 0.0f), 0.8f);
    EXPECT_FLOAT_EQ(ZrUserPersonData::CombineScore(0.3f, 1.0f, 0.0f), 0.4f);
}

TEST(ZrUserPersonData, MoodClassesInOneDimension)
{
    const struct
    {
        f32 m_fX;
        i32 m_iClass;
        f32 m_fIntensity;
    } cases[] = {
        {-0.05f, ZrUserPersonData::MOOD_NEUTRAL, 0.75f},     {0.05f, ZrUserPersonData::MOOD_NEUTRAL, 0.75f},
        {0.2f, ZrUserPersonData::MOOD_SERENE, 0.0f},         {1.0f, ZrUserPersonData::MOOD_ENTHUSIASTIC, 1.0f},
        {0.15f, ZrUserPersonData::MOOD_SERENE, -0.0625f},    {-0.8f, ZrUserPersonData::MOOD_DEPRESSED, 0.75f},
        {-0.35f, ZrUserPersonData::MOOD_UNMOTIVATED, 0.1875f}, {0.7f, ZrUserPersonData::MOOD_ENTHUSIASTIC, 0.625f},
    };
    for (const auto& c : cases) {
        i32 moodClass = -1;
        EXPECT_NEAR(ZrUserPersonData::ClassifyMood(ZrVec2(c.m_fX, 0.9f), &moodClass), c.m_fIntensity, 1e-6f) << c.m_fX;
        EXPECT_EQ(moodClass, c.m_iClass) << c.m_fX;
    }
    i32 changeClass = -1;
    EXPECT_EQ(ZrUserPersonData::ClassifyMoodChange(ZrVec2(0.0f, 0.0f), &changeClass), 0.0f);
    EXPECT_EQ(changeClass, 3);
    EXPECT_FLOAT_EQ(ZrUserPersonData::ClassifyMoodChange(ZrVec2(-0.3f, 0.0f), &changeClass), -0.3f);
    EXPECT_EQ(changeClass, 1);
}

TEST(ZrUserPersonData, MoodClassesInTwoDimensions)
{
    MoodModeScope mode(false);
    const struct
    {
        f32 m_fX, m_fY;
        i32 m_iClass;
        f32 m_fIntensity;
    } cases[] = {
        {0.5f, 0.5f, 6, 0.375f}, {0.0f, 0.0f, 3, 1.0f},  {-0.3f, 0.0f, 1, 0.125f},
        {0.0f, -0.6f, 2, 0.5f},  {-0.5f, 0.5f, 8, 0.375f}, {0.6f, 0.0f, 5, 0.5f},
    };
    for (const auto& c : cases) {
        i32 moodClass = -1;
        EXPECT_NEAR(ZrUserPersonData::ClassifyMood(ZrVec2(c.m_fX, c.m_fY), &moodClass), c.m_fIntensity, 1e-6f)
            << c.m_fX << "," << c.m_fY;
        EXPECT_EQ(moodClass, c.m_iClass) << c.m_fX << "," << c.m_fY;
    }
    const struct
    {
        f32 m_fX, m_fY;
        i32 m_iClass;
    } changes[] = {{0.0f, 0.0f, 3}, {0.0f, 0.1f, 7}, {0.0f, -0.1f, 2}, {0.1f, 0.0f, 5}, {-0.1f, 0.0f, 1},
                   {0.1f, 0.1f, 6}, {-0.1f, 0.1f, 8}, {-0.1f, -0.1f, 0}, {0.1f, -0.1f, 4}};
    for (const auto& c : changes) {
        i32 changeClass = -1;
        ZrUserPersonData::ClassifyMoodChange(ZrVec2(c.m_fX, c.m_fY), &changeClass);
        EXPECT_EQ(changeClass, c.m_iClass) << c.m_fX << "," << c.m_fY;
    }
}

TEST(ZrUserPersonData, SelectBestMatchTakesTheFirstOfEquals)
{
    const std::vector<ZrVec2> points = {ZrVec2(0.0f, 0.0f), ZrVec2(0.3f, 0.0f)};
    EXPECT_EQ(ZrUserPersonData::SelectBestMatch(points, ZrUserPersonData::MOOD_HAPPY), 1u);
    EXPECT_EQ(ZrUserPersonData::SelectBestMatch(points, ZrUserPersonData::MOOD_NEUTRAL), 0u);
    EXPECT_EQ(ZrUserPersonData::SelectBestMatch(points, ZrUserPersonData::MOOD_SAD), 0u);
    EXPECT_EQ(ZrUserPersonData::SelectBestMatch(points, 42), 0u);
    EXPECT_EQ(ZrUserPersonData::SelectBestMatch({}, ZrUserPersonData::MOOD_HAPPY), 0u);
    MoodModeScope mode(false);
    EXPECT_EQ(ZrUserPersonData::SelectBestMatch({ZrVec2(0.1f, 0.5f), ZrVec2(0.3f, 0.0f)}, 7), 0u);
    EXPECT_EQ(ZrUserPersonData::SelectBestMatch({ZrVec2(0.1f, 0.5f), ZrVec2(0.3f, 0.0f)}, 4), 1u);
}

TEST_F(UserPersonDataTest, SatisfactionMainFactorAndPersonalityBias)
{
    ZrPersonData person(m_pData->GetPersonsTable()->CreateRow().m_uRecord);
    ZrUserPersonData user = person.GetUserPersonData();
    ZrUserPersonState* state = user.GetState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_fSatisfaction, 0.5f);
    EXPECT_EQ(state->m_eVisibleMood, 3);

    user.SetSatisfactionFactor(0, 0.9f);
    user.SetSatisfactionFactor(1, 0.2f);
    user.SetSatisfactionFactor(2, 0.7f); // writes nothing
    EXPECT_FLOAT_EQ(user.GetSatisfactionFactor(0), 0.9f);
    EXPECT_EQ(user.GetSatisfactionFactor(2), 0.0f);
    EXPECT_EQ(user.GetSatisfactionFactor(7), 0.0f);

    state->m_afFactorWeights[0] = 0.5f;
    state->m_afFactorWeights[1] = 0.5f;
    user.UpdateSatisfaction();
    EXPECT_FLOAT_EQ(state->m_fSatisfaction, 0.55f);
    EXPECT_EQ(user.GetMainSatisfactionFactor(), 0u);
    // Exactly 0.5 is dissatisfied: the factor that pulls down wins.
    state->m_fSatisfaction = 0.5f;
    EXPECT_EQ(user.GetMainSatisfactionFactor(), 1u);

    const struct
    {
        i8 m_iExtroversion, m_iConscientiousness;
        f32 m_fBias;
    } biases[] = {{0, 0, 0.0f}, {100, 0, -0.2460938f}, {0, 100, 0.2460938f}};
    for (const auto& b : biases) {
        ZrPersonsDataTable::SetExtroversion(person.GetRecord(), b.m_iExtroversion);
        ZrPersonsDataTable::SetConscientiousness(person.GetRecord(), b.m_iConscientiousness);
        user.UpdatePersonalityBias();
        EXPECT_NEAR(state->m_fPersonalityBias, b.m_fBias, 1e-6f) << int(b.m_iExtroversion);
    }
}

TEST_F(UserPersonDataTest, NotifyingSettersCallListenersOnlyOnChange)
{
    ZrPersonData person(m_pData->GetPersonsTable()->CreateRow().m_uRecord);
    ZrUserPersonState* state = person.GetUserPersonData().GetState();
    ASSERT_NE(state, nullptr);
    u32 calls = 0;
    state->m_kChangeListeners.Add(ZrDelegate(&calls, &CountUserPersonCall));
    state->SetVisibleMood(ZrUserPersonData::MOOD_HAPPY);
    EXPECT_EQ(calls, 1u);
    EXPECT_EQ(state->m_ePreviousVisibleMood, ZrUserPersonData::MOOD_NEUTRAL);
    state->SetVisibleMood(ZrUserPersonData::MOOD_HAPPY);
    EXPECT_EQ(calls, 1u);
    EXPECT_EQ(state->m_ePreviousVisibleMood, ZrUserPersonData::MOOD_HAPPY);
    state->SetMoodChangeSize(0.0f);
    state->SetMoodChangeSize(0.25f);
    EXPECT_EQ(calls, 2u);
}

TEST_F(UserPersonDataTest, CriterionComesFromTheNonplayerType)
{
    ZrPersonData person(m_pData->GetPersonsTable()->CreateRow().m_uRecord);
    ZrUserPersonData user = person.GetUserPersonData();
    EXPECT_EQ(user.GetCriterion(), 0u);
    EXPECT_FALSE(user.IsNonplayer());
    ZrDbRowRef nonplayer = m_pData->GetNonplayersTable()->CreateRow();
    ZrNonplayersDataTable::SetUserPerson(nonplayer.m_uRecord, user.GetRow());
    for (auto [type, criterion] : {std::pair{i8(2), 2u}, {i8(0), 0u}, {i8(3), 3u}, {i8(5), 0u}}) {
        ZrNonplayersDataTable::SetType(nonplayer.m_uRecord, type);
        EXPECT_EQ(user.GetCriterion(), criterion) << int(type);
    }
    EXPECT_TRUE(user.IsNonplayer());
}

TEST_F(UserPersonDataTest, TeamValueAddsTheConfidentExpectationToTheSquadRating)
{
    ASSERT_TRUE(ZrTestLoadSimulationConfig());
    const u32 squad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
    ZrSquadsDataTable::SetDataValidated(squad, 1);
    ZrPersonData person(m_pData->GetPersonsTable()->CreateRow().m_uRecord);
    ZrPersonsDataTable::SetSquad(person.GetRecord(), ZrDbRowRef::FromRecord(squad));
    ZrPersonsDataTable::SetAgreeableness(person.GetRecord(), 100);
    ZrPersonsDataTable::SetOpenness(person.GetRecord(), -100);
    ZrUserPersonData user = person.GetUserPersonData();
    const f32 rating = ZrSquadData(squad).ComputeRating(0, true, true);
    for (auto [bias, expected] : {std::pair{0.0f, rating}, {0.2f, std::min(1.0f, rating + 0.18f)},
                                  {-2.0f, 0.0f}}) {
        user.GetState()->m_fExpectationBias = bias;
        user.UpdateTeamValue();
        EXPECT_NEAR(ZrUserPersonsDataTable::GetTeamAbsoluteValue(user.GetRecord()), expected, 1e-6f) << bias;
    }
}
