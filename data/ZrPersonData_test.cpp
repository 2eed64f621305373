// ZrPersonData tests: emotionality and fieriness from the personality traits, their limits and the debug override.
#include "data/ZrPersonData.h"

#include "data/ZrPlayerData.h"
#include "data/ZrUserPersonData.h"

#include "core/ZrSettings.h"
#include "tests/ZrTestDataWorld.h"

namespace
{
using PersonDataTest = ZrTestDataWorld;
} // namespace

TEST_F(PersonDataTest, MeasuresOfTheTraits)
{
    const struct
    {
        i8 m_iExtroversion, m_iNeuroticism, m_iConscientiousness;
        f32 m_fEmotionality, m_fFieriness;
    } cases[] = {
        {100, 100, 0, 0.9f, 0.5f},      {-100, -100, 0, -0.9f, -0.5f}, {50, -10, 0, 0.2f, 0.25f},
        {0, 0, 100, 0.0f, -0.5f},       {100, 0, -100, 0.5f, 0.9f},    {-100, 0, 100, -0.5f, -0.9f},
    };
    for (const auto& c : cases) {
        u32 person = m_pData->GetPersonsTable()->CreateRow().m_uRecord;
        ZrPersonsDataTable::SetExtroversion(person, c.m_iExtroversion);
        ZrPersonsDataTable::SetNeuroticism(person, c.m_iNeuroticism);
        ZrPersonsDataTable::SetConscientiousness(person, c.m_iConscientiousness);
        ZrPersonData data(person);
        EXPECT_FLOAT_EQ(data.GetEmotionality(), c.m_fEmotionality) << int(c.m_iExtroversion);
        EXPECT_FLOAT_EQ(data.GetFieriness(), c.m_fFieriness) << int(c.m_iExtroversion);
    }
    EXPECT_EQ(ZrPersonData().GetEmotionality(), 0.0f);
}

TEST_F(PersonDataTest, LimitsAndTheDebugTraitsAreReadOnEveryCall)
{
    u32 person = m_pData->GetPersonsTable()->CreateRow().m_uRecord;
    ZrPersonsDataTable::SetExtroversion(person, 100);
    ZrPersonsDataTable::SetNeuroticism(person, 100);
    ZrPersonData data(person);
    const u32 rights = ZrSettings::RIGHTS_CONFIG;
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_EMOTIONALITY_LIMIT", rights, 0.3f));
    EXPECT_FLOAT_EQ(data.GetEmotionality(), 0.3f);
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_EMOTIONALITY_LIMIT", rights, 0.9f));

    ASSERT_TRUE(ZrSettings::SetBool("ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_MANUAL_MODIFICATION_DEBUG", rights, true));
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_EXTROVERSION", rights, 0.4f));
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_NEUROTICISM", rights, -0.2f));
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_CONSCIENTIOUSNESS", rights, 3.0f));
    EXPECT_FLOAT_EQ(data.GetEmotionality(), 0.1f);
    EXPECT_FLOAT_EQ(data.GetFieriness(), -0.9f);
    ASSERT_TRUE(ZrSettings::SetBool("ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_MANUAL_MODIFICATION_DEBUG", rights, false));
    EXPECT_FLOAT_EQ(data.GetEmotionality(), 0.9f);
}

TEST_F(PersonDataTest, TeamConfidenceAndTraitSetters)
{
    const struct
    {
        i8 m_iAgreeableness, m_iOpenness;
        f32 m_fConfidence;
    } cases[] = {{100, -100, 0.9f}, {-100, 100, -0.9f}, {40, -20, 0.3f}, {0, 0, 0.0f}};
    for (const auto& c : cases) {
        ZrPersonData data(m_pData->GetPersonsTable()->CreateRow().m_uRecord);
        ZrPersonsDataTable::SetAgreeableness(data.GetRecord(), c.m_iAgreeableness);
        ZrPersonsDataTable::SetOpenness(data.GetRecord(), c.m_iOpenness);
        EXPECT_FLOAT_EQ(data.GetTeamConfidence(), c.m_fConfidence) << int(c.m_iAgreeableness);
    }
    ZrPersonData data(m_pData->GetPersonsTable()->CreateRow().m_uRecord);
    // Truncated toward zero, not rounded.
    data.SetOpenness(0.999f);
    data.SetNeuroticism(-0.555f);
    EXPECT_EQ(ZrPersonsDataTable::GetOpenness(data.GetRecord()), 99);
    EXPECT_EQ(ZrPersonsDataTable::GetNeuroticism(data.GetRecord()), -55);
}

TEST_F(PersonDataTest, RowsOfAPersonAreMadeOnceOnDemand)
{
    ZrPersonData person(m_pData->GetPersonsTable()->CreateRow().m_uRecord);
    EXPECT_FALSE(person.IsUserPlayer());
    EXPECT_FALSE(person.IsUserNonplayer());

    const u32 userPersons = m_pData->GetUserPersonsTable()->GetLiveRowCount();
    ZrUserPersonData first = person.GetUserPersonData();
    ZrUserPersonData second = person.GetUserPersonData();
    EXPECT_NE(first.GetRecord(), 0u);
    EXPECT_EQ(first.GetRecord(), second.GetRecord());
    EXPECT_EQ(first.GetState(), second.GetState());
    EXPECT_EQ(m_pData->GetUserPersonsTable()->GetLiveRowCount(), userPersons + 1);

    u32 player = person.GetOrCreatePlayer();
    EXPECT_EQ(person.GetOrCreatePlayer(), player);
    EXPECT_EQ(ZrPlayersDataTable::GetPerson(player).m_uRecord, person.GetRecord());
    person.GetUserPlayerData();
    EXPECT_TRUE(person.IsUserPlayer());

    ZrDbRowRef nonplayer = m_pData->GetNonplayersTable()->CreateRow();
    ZrNonplayersDataTable::SetUserPerson(nonplayer.m_uRecord, first.GetRow());
    EXPECT_TRUE(person.IsUserNonplayer());
}

TEST_F(PersonDataTest, TheFourAttributesFollowTheDebugTraitsAndTheirLimits)
{
    u32 person = m_pData->GetPersonsTable()->CreateRow().m_uRecord;
    ZrPersonsDataTable::SetExtroversion(person, 90);
    ZrPersonsDataTable::SetNeuroticism(person, -80);
    ZrPersonsDataTable::SetOpenness(person, 40);
    ZrPersonsDataTable::SetConscientiousness(person, -100);
    ZrPersonData data(person);
    // Fieriness (0.9 + 1.0) / 2 = 0.95 stays at the limit 0.9; self-confidence is -(0.4 - 0.8) / 2 = 0.2.
    EXPECT_FLOAT_EQ(data.GetFieriness(), 0.9f);
    EXPECT_FLOAT_EQ(data.GetSelfConfidence(), 0.2f);

    const u32 rights = ZrSettings::RIGHTS_CONFIG;
    const char* const sets[] = {"ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_NEUROTICISM",
                                "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_OPENNESS",
                                "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_AGREEABLENESS",
                                "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_EXTROVERSION",
                                "ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_SET_CONSCIENTIOUSNESS"};
    for (const char* key : sets)
        ASSERT_TRUE(ZrSettings::SetFloat(key, rights, 0.0f)) << key;
    ASSERT_TRUE(ZrSettings::SetBool("ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_MANUAL_MODIFICATION_DEBUG", rights, true));
    EXPECT_EQ(data.GetSelfConfidence(), 0.0f);
    EXPECT_EQ(data.GetTeamConfidence(), 0.0f);
    EXPECT_EQ(data.GetEmotionality(), 0.0f);
    EXPECT_EQ(data.GetFieriness(), 0.0f);
    ASSERT_TRUE(ZrSettings::SetBool("ZR_SIMULATION_PSYCHOLOGICAL_ATTRIBUTES_MANUAL_MODIFICATION_DEBUG", rights, false));
}
