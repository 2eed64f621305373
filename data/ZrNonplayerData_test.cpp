// ZrNonplayerData tests: the type and its script methods, the state shared by every wrap of a row, and the
// helper that scripts re-type as non-player data.
#include "data/ZrNonplayerData.h"

#include "core/ZrSettings.h"
#include "data/ZrPlayerDataHelper.h"
#include "rtti/ZrRttiClass.h"
#include "data/ZrDivisionData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPersonDivisionData.h"
#include "tests/ZrTestCompetitions.h"
#include "tests/ZrTestDataWorld.h"

#include <cmath>
#include <cstring>

namespace
{
using NonplayerDataTest = ZrTestDataWorld;

const ZrRttiFunction* NonplayerScriptMethod(const ZrRttiClass* type, const char* name)
{
    const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, name);
    return index >= 0 ? &type->m_pMethods[index] : nullptr;
}
} // namespace

TEST_F(NonplayerDataTest, TypeAndSupporterQueriesAnswerDirectlyAndToScripts)
{
    const u32 record = m_pData->GetNonplayersTable()->CreateRow().m_uRecord;
    const ZrRttiClass* type = ZrNonplayerData::GetStaticRtti();
    const char* const names[] = {"GetType", "IsSupporter", "IsSupporterHardcore", "IsSupporterFamily",
                                 "IsSupporterTribune"};
    for (const char* name : names)
        ASSERT_NE(NonplayerScriptMethod(type, name), nullptr) << name;
    const struct
    {
        i8 m_iType;
        bool m_abAnswers[4]; // supporter, hardcore, family, tribune
    } rows[] = {
        {0, {false, false, false, false}}, {1, {true, true, false, false}},   {2, {true, false, true, false}},
        {3, {true, false, false, true}},   {4, {false, false, false, false}}, {6, {false, false, false, false}},
    };
    for (const auto& row : rows) {
        ZrNonplayersDataTable::SetType(record, row.m_iType);
        ZrNonplayerData data(record);
        EXPECT_EQ(data.GetType(), ZrNonplayerData::Type(row.m_iType));
        const bool direct[4] = {data.IsSupporter(), data.IsSupporterHardcore(), data.IsSupporterFamily(),
                                data.IsSupporterTribune()};
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_EQ(direct[i], row.m_abAnswers[i]) << int(row.m_iType) << " " << names[i + 1];
            ZrRttiArg result;
            NonplayerScriptMethod(type, names[i + 1])->m_pThunk(&result, &data, nullptr);
            EXPECT_EQ(*static_cast<const bool*>(ZrRttiArg::GetData(&result)), row.m_abAnswers[i])
                << int(row.m_iType) << " " << names[i + 1];
        }
        ZrRttiArg result;
        NonplayerScriptMethod(type, "GetType")->m_pThunk(&result, &data, nullptr);
        EXPECT_EQ(*static_cast<const i32*>(ZrRttiArg::GetData(&result)), row.m_iType);
    }
    // The family supporters as scripts name them.
    ZrNonplayersDataTable::SetType(record, ZrNonplayerData::NONPLAYER_SUPPORTER_FAMILY);
    EXPECT_EQ(ZrNonplayerData(record).GetType(), ZrNonplayerData::NONPLAYER_SUPPORTER_FAMILY);
}

TEST_F(NonplayerDataTest, EveryWrapOfARowSharesOneFreshState)
{
    const u32 first = m_pData->GetNonplayersTable()->CreateRow().m_uRecord;
    const u32 second = m_pData->GetNonplayersTable()->CreateRow().m_uRecord;
    ZrNonplayerData data(first);
    ZrNonplayerState* state = data.GetState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(ZrNonplayerData(first).GetState(), state);
    EXPECT_NE(ZrNonplayerData(second).GetState(), state);
    EXPECT_EQ(ZrNonplayerData().GetState(), nullptr);
    EXPECT_EQ(ZrNonplayerData().GetExtraBias(), 0.0f);

    EXPECT_EQ(state->m_fOwnBias, 0.0f);
    EXPECT_EQ(state->m_vOwnComponent.m_fX, 0.0f);
    for (u32 i = 0; i < ZrNonplayerState::COMPONENT_COUNT; ++i) {
        EXPECT_EQ(state->m_avComponents[i].m_fY, 0.0f);
        EXPECT_EQ(state->m_avPreviousComponents[i].m_fX, 0.0f);
    }
    EXPECT_EQ(state->m_iMoodSourceChoice, 0);
    EXPECT_EQ(state->m_iChangeSourceChoice, 0);
    EXPECT_EQ(data.GetExtraBias(), 0.0f);
    state->m_fExtraBias = 0.25f;
    EXPECT_EQ(ZrNonplayerData(first).GetExtraBias(), 0.25f);
}

TEST_F(NonplayerDataTest, TheHelperHandsOnItsOwnBytesAsNonplayerData)
{
    const u32 record = m_pData->GetNonplayersTable()->CreateRow().m_uRecord;
    ZrNonplayersDataTable::SetType(record, ZrNonplayerData::NONPLAYER_PRESS_NEUTRAL);
    const ZrNonplayerData original(record);
    // A helper whose words are another row's, so a lookup by record instead of a copy would show.
    ZrNonplayerState foreign;
    const ZrPlayerDataHelper helpers[] = {{record, original.GetState()}, {record, &foreign}, {0, nullptr}};
    const ZrRttiFunction* method = NonplayerScriptMethod(ZrPlayerDataHelper::GetStaticRtti(), "GetNonplayerData");
    ASSERT_NE(method, nullptr);
    for (const ZrPlayerDataHelper& helper : helpers) {
        const ZrNonplayerData direct = helper.GetNonplayerData();
        EXPECT_EQ(direct.GetRecord(), helper.m_pkRecord);
        EXPECT_EQ(direct.GetState(), helper.m_pState);

        ZrPlayerDataHelper script = helper;
        ZrRttiArg result;
        method->m_pThunk(&result, &script, nullptr);
        const auto* typed = static_cast<const ZrNonplayerData*>(ZrRttiArg::GetData(&result));
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->GetRecord(), helper.m_pkRecord);
        EXPECT_EQ(typed->GetState(), helper.m_pState);
    }
    EXPECT_EQ(helpers[0].GetNonplayerData().GetType(), ZrNonplayerData::NONPLAYER_PRESS_NEUTRAL);
}

namespace
{
// A non-player row whose user person row exists, wrapped.
ZrNonplayerData MakeNonplayerWithUserPerson(ZrDataDatabase* data)
{
    const ZrDbRowRef person = data->GetUserPersonsTable()->CreateRow();
    const u32 record = data->GetNonplayersTable()->CreateRow().m_uRecord;
    ZrNonplayersDataTable::SetUserPerson(record, person);
    return ZrNonplayerData(record);
}
} // namespace

TEST_F(NonplayerDataTest, TheMoodPointIsTheClampedMoodVectorAndKeepsItsPredecessor)
{
    const ZrNonplayerData data = MakeNonplayerWithUserPerson(m_pData);
    ZrUserPersonState* person = data.GetUserPerson().GetState();
    ASSERT_NE(person, nullptr);
    ZrNonplayerState* state = data.GetState();
    person->m_fResultMood = 0.4f; // the own share stays zero whatever the result mood
    person->m_afMoodVector[0] = 0.3f;
    person->m_afMoodVector[1] = 1.5f;
    data.UpdateMoodPoint();
    EXPECT_FLOAT_EQ(person->m_afMoodPoint[0], 0.3f);
    EXPECT_FLOAT_EQ(person->m_afMoodPoint[1], 1.0f);
    EXPECT_EQ(state->m_vOwnComponent.m_fX, 0.0f);
    EXPECT_EQ(state->m_vOwnComponent.m_fY, 0.0f);
    EXPECT_FLOAT_EQ(state->m_avComponents[1].m_fY, 1.5f);
    EXPECT_EQ(state->m_avPreviousComponents[1].m_fY, 0.0f);

    data.UpdateMoodPoint();
    EXPECT_EQ(person->m_afPreviousMoodPoint[0], person->m_afMoodPoint[0]);
    EXPECT_EQ(person->m_afPreviousMoodPoint[1], person->m_afMoodPoint[1]);
    EXPECT_FLOAT_EQ(state->m_avPreviousComponents[1].m_fY, 1.5f);

    person->m_afMoodVector[0] = -3.0f;
    data.UpdateMoodPoint();
    EXPECT_EQ(person->m_afMoodPoint[0], -1.0f);

    // Without a user person row nothing is touched and nothing crashes.
    const ZrNonplayerData lone(m_pData->GetNonplayersTable()->CreateRow().m_uRecord);
    lone.UpdateMoodPoint();
    lone.UpdateVisibleMood();
    ZrNonplayerData().UpdateMoodPoint();
}

TEST_F(NonplayerDataTest, TheVisibleMoodNamesTheComponentThatExplainsIt)
{
    ASSERT_TRUE(ZrUserPersonData::IsMonodimensionalMood());
    const struct
    {
        f32 m_fMoodX;
        i32 m_eMood;
        i32 m_iSource;
    } rows[] = {
        {0.3f, ZrUserPersonData::MOOD_SERENE, 1},
        {0.01f, ZrUserPersonData::MOOD_NEUTRAL, 0},
    };
    for (const auto& row : rows) {
        const ZrNonplayerData data = MakeNonplayerWithUserPerson(m_pData);
        ZrUserPersonState* person = data.GetUserPerson().GetState();
        person->m_afMoodVector[0] = row.m_fMoodX;
        person->m_afMoodVector[1] = 1.5f;
        data.UpdateMoodPoint();
        data.UpdateVisibleMood();
        EXPECT_EQ(person->m_eVisibleMood, row.m_eMood) << row.m_fMoodX;
        EXPECT_EQ(person->m_iMoodSource, row.m_iSource) << row.m_fMoodX;
        EXPECT_EQ(data.GetState()->m_iMoodSourceChoice, row.m_iSource) << row.m_fMoodX;
        // The move from the neutral start reads as a rise of its size.
        EXPECT_EQ(person->m_eMoodChangeClass, 5) << row.m_fMoodX;
        EXPECT_FLOAT_EQ(person->m_fMoodChangeSize, row.m_fMoodX);
        // The same vector again: no change.
        data.UpdateMoodPoint();
        data.UpdateVisibleMood();
        EXPECT_EQ(person->m_eMoodChangeClass, 3);
        EXPECT_EQ(person->m_fMoodChangeSize, 0.0f);
        person->m_afMoodVector[0] = -0.2f;
        data.UpdateMoodPoint();
        data.UpdateVisibleMood();
        EXPECT_EQ(person->m_eMoodChangeClass, 1) << row.m_fMoodX;
        EXPECT_FLOAT_EQ(person->m_fMoodChangeSize, -0.2f - row.m_fMoodX);
    }
    const ZrNonplayerData data = MakeNonplayerWithUserPerson(m_pData);
    EXPECT_EQ(data.GetMoodSourceCode(0), 0);
    EXPECT_EQ(data.GetMoodSourceCode(1), 1);
}

TEST_F(NonplayerDataTest, EveryPressTypeSharesOneLabelAndThePresidentHasNone)
{
    const char* const keys[] = {"ZR_NONPLAYER_SUPPORTER_HARDCORE", "ZR_NONPLAYER_SUPPORTER_FAMILY",
                                "ZR_NONPLAYER_SUPPORTER_TRIBUNE", "ZR_NONPLAYER_PRESS"};
    const char16_t* const texts[] = {u"Ultras", u"Families", u"Stands", u"Press"};
    for (u32 i = 0; i < 4; ++i)
        ASSERT_TRUE(ZrSettings::SetString16Value(keys[i], ZrSettings::RIGHTS_LANGUAGE, ZrString16(texts[i])));
    const u32 record = m_pData->GetNonplayersTable()->CreateRow().m_uRecord;
    const struct
    {
        i8 m_iType;
        const char16_t* m_pLabel;
    } rows[] = {{0, u""},        {1, u"Ultras"}, {2, u"Families"}, {3, u"Stands"},
                {4, u"Press"},   {5, u"Press"},  {6, u"Press"},    {7, u""}};
    for (const auto& row : rows) {
        ZrNonplayersDataTable::SetType(record, row.m_iType);
        EXPECT_TRUE(ZrNonplayerData(record).GetTypeLabel() == row.m_pLabel) << int(row.m_iType);
    }
    for (const char* key : keys)
        ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrString16());
}

namespace
{
class NonplayerCompetitionsTest : public ZrTestCompetitions
{
protected:
    // A non-player of the type whose person belongs to the squad.
    ZrNonplayerData AddClubNonplayer(u32 squad, i8 type)
    {
        const ZrDbRowRef person = m_pData->GetPersonsTable()->CreateRow();
        ZrPersonsDataTable::SetSquad(person.m_uRecord, ZrDbRowRef::FromRecord(squad));
        const ZrDbRowRef user = m_pData->GetUserPersonsTable()->CreateRow();
        ZrUserPersonsDataTable::SetPerson(user.m_uRecord, person);
        const ZrDbRowRef row = m_pData->GetNonplayersTable()->CreateRow();
        ZrNonplayersDataTable::SetUserPerson(row.m_uRecord, user);
        ZrNonplayersDataTable::SetType(row.m_uRecord, type);
        return ZrNonplayerData(row.m_uRecord);
    }
};
} // namespace

TEST_F(NonplayerCompetitionsTest, TheMoodSourceNamesTheCompetitionWhoseResultsExplainTheMood)
{
    const u32 squad = AddSquad();
    const ZrDivisionData divisions[3] = {ZrDivisionData(AddDivision(ZrDivisionData::TYPE_LEAGUE)),
                                         ZrDivisionData(AddDivision(ZrDivisionData::TYPE_NATIONAL_CUP)),
                                         ZrDivisionData(AddDivision(ZrDivisionData::TYPE_EUROPEAN_CUP))};
    for (const ZrDivisionData& division : divisions)
        Enter(division.GetRecord(), squad);
    const ZrNonplayerData data = AddClubNonplayer(squad, ZrNonplayerData::NONPLAYER_SUPPORTER_HARDCORE);
    const ZrUserPersonData user = data.GetUserPerson();
    ZrUserPersonState* person = user.GetState();
    const struct
    {
        f32 m_afReactions[4]; // general, league, national cup, European cup
        f32 m_fResultMood;
        i32 m_iSource;
    } rows[] = {
        {{0.4f, 0.1f, 0.2f, 0.3f}, 0.3f, 1},
        {{0.0f, 0.5f, 0.2f, 0.3f}, 0.3f, 2},
        {{0.0f, 0.1f, 0.6f, 0.3f}, 0.3f, 3},
        {{0.0f, 0.1f, 0.2f, 0.3f}, 0.3f, 4},
        // A bad mood is explained by the most negative reaction.
        {{0.0f, -0.4f, 0.2f, 0.3f}, -0.3f, 2},
    };
    for (const auto& row : rows) {
        user.GetDivisionData(nullptr).GetState()->m_fResultReaction = row.m_afReactions[0];
        for (u32 i = 0; i < 3; ++i)
            user.GetDivisionData(&divisions[i]).GetState()->m_fResultReaction = row.m_afReactions[i + 1];
        person->m_fResultMood = row.m_fResultMood;
        person->m_afMoodVector[0] = 0.3f;
        data.UpdateMoodPoint();
        data.UpdateVisibleMood();
        EXPECT_EQ(person->m_eVisibleMood, ZrUserPersonData::MOOD_SERENE);
        EXPECT_EQ(person->m_iMoodSource, row.m_iSource) << row.m_iSource;
        EXPECT_EQ(data.GetMoodSourceCode(1), row.m_iSource);
        EXPECT_EQ(data.GetMoodSourceCode(0), 0);
    }
}

TEST_F(NonplayerCompetitionsTest, MatchUpdatesAndRefreshesWalkTheUserPersonsJudgements)
{
    const u32 squad = AddSquad();
    const u32 other = AddSquad(u"Oskarby");
    const ZrDivisionData league(AddDivision(ZrDivisionData::TYPE_LEAGUE));
    Enter(league.GetRecord(), squad);
    Enter(league.GetRecord(), other);
    AddMatch(AddCalendar(league.GetRecord(), 2024), ZrDate(2024, 8, 10), 1, squad, other, 2, 1);
    ZrStatusData::SetCurrentDate(ZrDate(2024, 8, 11));
    const ZrNonplayerData data = AddClubNonplayer(squad, ZrNonplayerData::NONPLAYER_PRESIDENT);
    const ZrUserPersonData user = data.GetUserPerson();
    ZrUserPersonState* person = user.GetState();
    const ZrUserPersonDivisionData general = user.GetDivisionData(nullptr);
    const ZrUserPersonDivisionData inLeague = user.GetDivisionData(&league);

    // Before a match only the expectation views move (no weight on the rank: the relative value, 0 here).
    data.UpdateForMatch(true, false);
    EXPECT_EQ(general.GetState()->m_fExpectationView, 0.0f);
    EXPECT_EQ(inLeague.GetState()->m_fExpectationView, 0.0f);
    EXPECT_EQ(general.GetState()->m_fResultView, 0.5f);
    // After it the result view and the deviations of the division record.
    inLeague.SetTeamAvailableValue(0.6f);
    data.UpdateForMatch(false, true);
    EXPECT_EQ(general.GetState()->m_fResultView, 1.0f);
    EXPECT_NEAR(inLeague.GetState()->m_fValueDeviation, 0.62f, 1e-6f);
    EXPECT_EQ(inLeague.GetState()->m_fResultView, 0.5f);

    // Satisfaction: the overall-results factor is the mean happiness, weighted into the satisfaction.
    general.GetState()->m_fResultReaction = 0.5f;
    inLeague.GetState()->m_fResultReaction = -0.5f;
    inLeague.GetState()->m_fLineUpBehaviorDeviation = 0.0f;
    person->m_afFactorWeights[0] = 1.0f;
    data.UpdateSatisfaction();
    EXPECT_FLOAT_EQ(user.GetSatisfactionFactor(0), 0.5f);
    EXPECT_FLOAT_EQ(person->m_fSatisfaction, 0.5f);

    // A first refresh takes the team values too; nothing left undefined.
    ZrUserPersonsDataTable::SetTeamAbsoluteValue(user.GetRecord(), -1.0f);
    data.Refresh(true);
    EXPECT_GE(ZrUserPersonsDataTable::GetTeamAbsoluteValue(user.GetRecord()), 0.0f);
    const f32 values[] = {person->m_afMoodPoint[0], person->m_afMoodPoint[1], person->m_fResultMood,
                          person->m_fSatisfaction, person->m_fVisibleMoodIntensity};
    for (f32 v : values)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(m_pData->GetUserPersonsDivisionsTable()->GetLiveRowCount(), 2u);
}
