// ZrUserSquadData tests: the non-players made once per type, the script methods, the matches of the season and the
// league victories, the ground rules with their change dates, the friends and rules a player reads of his club, the
// starting values of persons and the supporters' reaction and team levels.
#include "data/ZrUserSquadData.h"

#include "data/ZrBehaviorData.h"
#include "data/ZrPersonData.h"
#include "data/ZrRelationData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPersonDivisionData.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptObject.h"
#include "tests/ZrTestProviders.h"
#include "tests/ZrTestUserClub.h"

#include <cmath>
#include <cstring>

namespace
{
using UserSquadDataTest = ZrTestUserClub;

const ZrRttiFunction* UserSquadMethod(const char* name)
{
    const ZrRttiClass* type = ZrUserSquadData::GetStaticRtti();
    const i32 index = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, name);
    return index >= 0 ? &type->m_pMethods[index] : nullptr;
}

const ZrRttiFunction* UserSquadStatic(const char* name)
{
    const ZrRttiClass* type = ZrUserSquadData::GetStaticRtti();
    for (u32 i = 0; i < type->m_uStaticFunctionCount; ++i)
        if (std::strcmp(type->m_pStaticFunctions[i].m_pName, name) == 0)
            return &type->m_pStaticFunctions[i];
    return nullptr;
}
} // namespace

TEST_F(UserSquadDataTest, NonplayersAreMadeOncePerTypeAndOtherTypesAreRefused)
{
    u32 squad = 0;
    const ZrUserSquadData user = MakeClub(3, &squad);
    const u32 persons = Rows(m_pData->GetPersonsTable());
    std::vector<ZrNonplayerData> all;
    user.GetAllNonplayers(all);
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(Rows(m_pData->GetPersonsTable()), persons + 7);
    EXPECT_EQ(Rows(m_pData->GetUserPersonsTable()), 7u);
    EXPECT_EQ(Rows(m_pData->GetNonplayersTable()), 7u);
    for (i32 t = 0; t < 7; ++t) {
        EXPECT_EQ(all[size_t(t)].GetType(), t);
        const ZrPersonData person = all[size_t(t)].GetUserPerson().GetPerson();
        EXPECT_EQ(ZrPersonsDataTable::GetSquad(person.GetRecord()).m_uRecord, squad) << t;
        EXPECT_EQ(user.GetNonplayer(t).GetRecord(), all[size_t(t)].GetRecord()) << t;
        EXPECT_EQ(ZrUserSquadData::GetCachedNonplayer(t).GetRecord(), all[size_t(t)].GetRecord()) << t;
        // And back from the person and the user person.
        EXPECT_EQ(person.GetNonplayerData().GetRecord(), all[size_t(t)].GetRecord()) << t;
        EXPECT_EQ(all[size_t(t)].GetUserPerson().GetNonplayerData().GetRecord(), all[size_t(t)].GetRecord()) << t;
    }
    // A player's person is no non-player.
    ZrUserPlayerDataList players;
    user.GetUserPlayers(players);
    EXPECT_TRUE(players[0].GetUserPerson().GetNonplayerData().IsNull());
    EXPECT_EQ(Rows(m_pData->GetNonplayersTable()), 7u);

    // Two rows of one type: the last selected one answers.
    const ZrDbRowRef second = m_pData->GetNonplayersTable()->CreateRow();
    ZrNonplayersDataTable::SetType(second.m_uRecord, 4);
    EXPECT_EQ(user.GetNonplayer(4).GetRecord(), second.m_uRecord);

    for (i32 type : {-1, 7, 100}) {
        EXPECT_TRUE(user.GetNonplayer(type).IsNull()) << type;
        EXPECT_TRUE(ZrUserSquadData::GetCachedNonplayer(type).IsNull()) << type;
    }
    EXPECT_EQ(Errors("no non-player type"), 6u);
    EXPECT_EQ(Rows(m_pData->GetNonplayersTable()), 8u);

    // The same through the registered script methods.
    const ZrRttiFunction* cached = UserSquadStatic("GetCachedNonplayer");
    const ZrRttiFunction* count = UserSquadMethod("GetNumUserPlayers");
    const ZrRttiFunction* nonplayer = UserSquadMethod("GetNonplayer");
    ASSERT_TRUE(cached && count && nonplayer);
    ZrRttiArg args[1], result;
    args[0].Set(ZrRttiType<i32>::Get(), 7);
    cached->m_pThunk(&result, nullptr, args);
    EXPECT_TRUE(static_cast<const ZrNonplayerData*>(ZrRttiArg::GetData(&result))->IsNull());
    args[0].Set(ZrRttiType<i32>::Get(), 2);
    ZrUserSquadData script = user;
    nonplayer->m_pThunk(&result, &script, args);
    EXPECT_EQ(static_cast<const ZrNonplayerData*>(ZrRttiArg::GetData(&result))->GetRecord(), all[2].GetRecord());
    count->m_pThunk(&result, &script, nullptr);
    EXPECT_EQ(*static_cast<const u32*>(ZrRttiArg::GetData(&result)), 3u);
    for (const char* name : {"UpdateFriendship", "GetFriendship", "IsGroupLeaderForPlayer", "UpdateTeamDynamics",
                             "UpdateUnaddressedMarks", "GetLastLeagueConsecutiveVictories"})
        EXPECT_NE(UserSquadMethod(name), nullptr) << name;
    for (const char* name : {"GetSupportersReactionToTeam", "GetAdditionalSupporterTeamLoveDebug"})
        EXPECT_NE(UserSquadStatic(name), nullptr) << name;
}

TEST_F(UserSquadDataTest, ScriptsCountTheUserPlayersAndGetNoNonplayerOfAnUnknownType)
{
    ZrUserSquadData user = MakeClub(3, nullptr);
    // A script reaches the club through a pointer; an unknown type's non-player is the null row, which the script
    // gets as a value of its own.
    static const char script[] = R"(
function Count(user) return user:GetNumUserPlayers() end
function CachedIsARow(type) return ZrUserSquadData!GetCachedNonplayer(type) ~= nil end
)";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("club"));
    ASSERT_TRUE(object->LoadFromMemory(script, u32(sizeof(script) - 1), "club.lua"));

    ZrRttiArg arg, result;
    ZrUserSquadData* pointer = &user;
    arg.Set(ZrRttiType<ZrUserSquadData*>::Get(), pointer);
    ASSERT_TRUE(object->CallFunction("Count", &arg, 1, ZrRttiType<u32>::Get(), &result));
    EXPECT_EQ(*static_cast<const u32*>(ZrRttiArg::GetData(&result)), 3u);

    const size_t before = Errors("no non-player type");
    arg.Set(ZrRttiType<i32>::Get(), 7);
    ASSERT_TRUE(object->CallFunction("CachedIsARow", &arg, 1, ZrRttiType<bool>::Get(), &result));
    EXPECT_TRUE(*static_cast<const bool*>(ZrRttiArg::GetData(&result)));
    EXPECT_EQ(Errors("no non-player type"), before + 1);
}

TEST_F(UserSquadDataTest, SeasonMatchesComeByDateAndTheNextOneNamesItsDivision)
{
    ZrTestProviderScope providers;
    ZrStatusData::SetCurrentDate(ZrDate(2031, 10, 1, 12, 0));
    u32 club = 0;
    const ZrUserSquadData user = MakeClub(2, &club);
    const u32 league = AddDivision(ZrDivisionData::TYPE_LEAGUE);
    const u32 group = AddGroup(AddRound(league, 38, 1.0f, true));
    Enter(league, club);
    const u32 a = AddSquad(u"A"), b = AddSquad(u"B");
    const u32 calendar = AddCalendar(league, 2031);
    // Victories are counted from the most recent back to the first draw or defeat.
    const u32 m1 = AddMatch(calendar, ZrDate(2031, 8, 1, 15, 0), 1, club, a, 2, 0);
    AddMatch(calendar, ZrDate(2031, 8, 8, 15, 0), 2, b, club, 1, 1);
    AddMatch(calendar, ZrDate(2031, 8, 22, 15, 0), 4, a, club, 0, 1);
    const u32 m4 = AddMatch(calendar, ZrDate(2031, 8, 15, 15, 0), 3, club, b, 3, 1);
    AddMatch(calendar, ZrDate(2031, 8, 10, 15, 0), 2, a, b, 5, 0); // not the club's
    const u32 next = AddMatch(calendar, ZrDate(2031, 8, 29, 15, 0), 5, b, club);
    ZrCalendarMatchesDataTable::SetGroup(next, ZrDbRowRef::FromRecord(group));
    const u32 later = AddMatch(calendar, ZrDate(2031, 9, 5, 15, 0), 6, club, a);

    ZrDbRowVector matches;
    user.GetSeasonMatches(2031, &matches);
    ASSERT_EQ(matches.size(), 6u);
    for (size_t i = 1; i < matches.size(); ++i)
        EXPECT_LE(ZrCalendarMatchesDataTable::GetDate(matches[i - 1].m_uRecord).m_uDate,
                  ZrCalendarMatchesDataTable::GetDate(matches[i].m_uRecord).m_uDate);
    EXPECT_EQ(matches[0].m_uRecord, m1);
    EXPECT_EQ(matches[2].m_uRecord, m4);
    user.GetMatchesFromDate(2031, &matches, ZrDate(2031, 8, 22, 15, 0));
    EXPECT_EQ(matches.size(), 3u);
    user.GetSeasonMatches(2030, &matches);
    EXPECT_TRUE(matches.empty());

    for (auto [count, victories] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 2u}, {10u, 2u}})
        EXPECT_EQ(user.GetLastLeagueConsecutiveVictories(count), victories) << count;
    const ZrRttiFunction* script = UserSquadMethod("GetLastLeagueConsecutiveVictories");
    ZrRttiArg args[1], result;
    args[0].Set(ZrRttiType<u32>::Get(), 10u);
    ZrUserSquadData value = user;
    script->m_pThunk(&result, &value, args);
    EXPECT_EQ(*static_cast<const u32*>(ZrRttiArg::GetData(&result)), 2u);

    u8 day = 0;
    bool home = true;
    ZrDivisionData division;
    ZrDate date;
    ZrDbRowRef match;
    ASSERT_TRUE(user.GetNextMatch(2031, &day, &home, &division, &date, &match));
    EXPECT_EQ(match.m_uRecord, next);
    EXPECT_EQ(day, 5);
    EXPECT_FALSE(home);
    EXPECT_EQ(division.GetRecord(), league);
    // A match without a group names no division rather than reading through a null row.
    ZrCalendarMatchesDataTable::SetHomeScore(next, 0);
    ZrCalendarMatchesDataTable::SetAwayScore(next, 0);
    ASSERT_TRUE(user.GetNextMatch(2031, &day, &home, &division, &date, &match));
    EXPECT_EQ(match.m_uRecord, later);
    EXPECT_TRUE(home);
    EXPECT_TRUE(division.IsNull());
    // Nothing left: false, outputs unchanged.
    ZrCalendarMatchesDataTable::SetHomeScore(later, 1);
    ZrCalendarMatchesDataTable::SetAwayScore(later, 0);
    day = 77;
    EXPECT_FALSE(user.GetNextMatch(2031, &day, &home, &division, &date, &match));
    EXPECT_EQ(day, 77);
    // The last match is a draw now (the goalless next match): no run of victories.
    EXPECT_EQ(user.GetLastLeagueConsecutiveVictories(10), 1u);
    ZrCalendarMatchesDataTable::SetHomeScore(later, 0);
    EXPECT_EQ(user.GetLastLeagueConsecutiveVictories(10), 0u);

    // A club without a league has no victories to count.
    const ZrDbRowRef other = m_pData->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(other.m_uRecord, ZrDbRowRef::FromRecord(a));
    EXPECT_EQ(ZrUserSquadData(other.m_uRecord).GetLastLeagueConsecutiveVictories(10), 0u);
    EXPECT_FALSE(ZrUserSquadData::HasSingleUserSquad());
}

TEST_F(UserSquadDataTest, GroundRulesGiveSeverityAndCoherenceWithTheirChangeDates)
{
    ZrStatusData::SetCurrentDate(ZrDate(2031, 9, 1, 10, 0));
    u32 club = 0;
    const ZrUserSquadData user = MakeClub(2, &club);
    EXPECT_TRUE(ZrUserSquadData::HasSingleUserSquad());
    ZrUserPlayerDataList players;
    user.GetUserPlayers(players);
    user.SetDefaultGroundRules();
    user.UpdateGroundRulesEvaluation();
    const ZrUserSquadDataVolatile& rules = *user.GetVolatile();
    EXPECT_FLOAT_EQ(rules.m_fRulesSeverity, 0.5f);
    EXPECT_FLOAT_EQ(rules.m_fRulesConsistency, 1.0f);
    // Severity did not move from its first 0.5; coherence did.
    EXPECT_EQ(rules.m_kRulesSeverityDate, ZrDate());
    EXPECT_EQ(rules.m_kRulesConsistencyDate, ZrDate(2031, 9, 1, 10, 0));

    ZrStatusData::SetCurrentDate(ZrDate(2031, 9, 2, 10, 0));
    user.UpdateGroundRulesEvaluation();
    EXPECT_EQ(rules.m_kRulesSeverityDate, ZrDate());
    EXPECT_EQ(rules.m_kRulesConsistencyDate, ZrDate(2031, 9, 1, 10, 0));

    ZrBehaviorData().SetTrainingRule(17, ZrBehaviorData::BADBEHA_TYPE_VIOLENCE);
    user.UpdateGroundRulesEvaluation();
    EXPECT_FLOAT_EQ(players[0].GetRulesSeverity(), 0.25f);
    EXPECT_FLOAT_EQ(players[1].GetRulesCoherence(), 0.5f);
    EXPECT_EQ(rules.m_kRulesSeverityDate, ZrDate(2031, 9, 2, 10, 0));

    // A player of another club reads the neutral values and makes no user squad for his club.
    const u32 stranger = AddClubPlayer(AddSquad(u"Elsewhere"), 900);
    const ZrUserPlayerData strangerData = ZrPlayerData(stranger).GetUserPlayerData();
    const u32 userSquads = Rows(m_pData->GetUserSquadsTable());
    EXPECT_EQ(strangerData.GetRulesSeverity(), 0.5f);
    EXPECT_EQ(strangerData.GetRulesCoherence(), 0.5f);
    EXPECT_EQ(Rows(m_pData->GetUserSquadsTable()), userSquads);

    // Bad behaviours are cleared for every player.
    players[0].SetBadBehavior(1, 2, 0.4f);
    user.ClearBadBehaviours();
    EXPECT_EQ(players[0].GetBadBehavior().m_eType, 0);
    EXPECT_EQ(players[0].GetBadBehavior().m_fAmount, 0.0f);
    EXPECT_EQ(players[0].GetBadBehavior().m_eActivity, 1);
}

TEST_F(UserSquadDataTest, FriendsAreReadInTheClubOnlyAndNeedMoreThanAFifth)
{
    const ZrUserSquadData user = MakeClub(4);
    ZrUserPlayerDataList p;
    user.GetUserPlayers(p);
    auto befriend = [&](u32 a, u32 b, f32 f) { ZrRelationData::FindOrCreate(p[a].GetRecord(), p[b].GetRecord()).SetFriendship(f); };
    befriend(0, 1, 0.2f);
    befriend(0, 2, 0.6f);
    befriend(0, 3, -0.4f);
    EXPECT_EQ(p[0].GetNumBigFriends(), 1u);
    EXPECT_EQ(p[0].GetBestFriend().GetRecord(), p[2].GetRecord());
    EXPECT_EQ(p[0].GetWorstEnemy().GetRecord(), p[3].GetRecord());
    // Friendships of exactly 1 and -1 qualify for nothing: the first of the list answers.
    befriend(1, 0, 1.0f);
    befriend(1, 2, 1.0f);
    befriend(1, 3, 1.0f);
    EXPECT_EQ(p[1].GetWorstEnemy().GetRecord(), p[0].GetRecord());
    EXPECT_EQ(p[1].GetNumBigFriends(), 3u);

    // Alone in his club, a player is his own best friend.
    u32 lonely = 0;
    const u32 squad = AddSquad(u"Solo");
    lonely = AddClubPlayer(squad, 500);
    const ZrDbRowRef row = m_pData->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squad));
    const ZrUserPlayerData alone = ZrPlayerData(lonely).GetUserPlayerData();
    EXPECT_EQ(alone.GetBestFriend().GetRecord(), alone.GetRecord());

    // Outside the user's clubs: nothing, and no rows made.
    const ZrUserPlayerData stranger = ZrPlayerData(AddClubPlayer(AddSquad(u"Away"), 600)).GetUserPlayerData();
    const u32 relations = Rows(m_pData->GetRelationsTable());
    const u32 userSquads = Rows(m_pData->GetUserSquadsTable());
    EXPECT_EQ(stranger.GetNumBigFriends(), 0u);
    EXPECT_TRUE(stranger.GetBestFriend().IsNull());
    EXPECT_TRUE(stranger.GetWorstEnemy().IsNull());
    EXPECT_EQ(Rows(m_pData->GetRelationsTable()), relations);
    EXPECT_EQ(Rows(m_pData->GetUserSquadsTable()), userSquads);
}

TEST_F(UserSquadDataTest, StartingValuesOfPersonsAndNonplayers)
{
    const ZrUserSquadData user = MakeClub(2);
    user.SeedNonplayerPersonalities();
    const struct
    {
        i32 m_iType;
        i8 m_aiTraits[5]; // extroversion, agreeableness, conscientiousness, neuroticism, openness
    } traits[] = {{0, {100, 0, 0, 0, -100}}, {2, {0, 0, 0, 0, 0}}, {3, {-100, 0, 0, 0, 100}}, {6, {100, 0, 0, 0, 100}}};
    for (const auto& t : traits) {
        const u32 person = user.GetNonplayer(t.m_iType).GetUserPerson().GetPerson().GetRecord();
        const i8 stored[5] = {ZrPersonsDataTable::GetExtroversion(person), ZrPersonsDataTable::GetAgreeableness(person),
                              ZrPersonsDataTable::GetConscientiousness(person), ZrPersonsDataTable::GetNeuroticism(person),
                              ZrPersonsDataTable::GetOpenness(person)};
        for (u32 i = 0; i < 5; ++i)
            EXPECT_EQ(stored[i], t.m_aiTraits[i]) << t.m_iType << " " << i;
    }

    ZrUserPlayerDataList players;
    user.GetUserPlayers(players);
    // A second run overwrites: the same values, nothing added.
    for (int run = 0; run < 2; ++run) {
        user.SeedPersonStates();
        const struct
        {
            ZrUserPersonState* m_pState;
            f32 m_afValues[3]; // expectation bias, behaviour bias, evaluation weight
            f32 m_afFactors[7];
        } states[] = {
            {players[1].GetUserPerson().GetState(), {0.1f, 0.1f, 0.0f}, {0.34f, 0.33f, 0, 0, 0, 0.33f, 0}},
            {user.GetNonplayer(0).GetUserPerson().GetState(), {0.1f, -0.1f, 0.2f}, {0.5f, 0, 0, 0, 0.2f, 0, 0.3f}},
            {user.GetNonplayer(2).GetUserPerson().GetState(), {0.2f, 0.1f, 0.2f}, {1, 0, 0, 0, 0, 0, 0}},
            {user.GetNonplayer(5).GetUserPerson().GetState(), {0.1f, 0.2f, 0.2f}, {1, 0, 0, 0, 0, 0, 0}},
        };
        for (const auto& s : states) {
            ASSERT_NE(s.m_pState, nullptr);
            EXPECT_EQ(s.m_pState->m_fExpectationBias, s.m_afValues[0]);
            EXPECT_EQ(s.m_pState->m_fBehaviourBias, s.m_afValues[1]);
            EXPECT_EQ(s.m_pState->m_fEvaluationWeight, s.m_afValues[2]);
            for (u32 i = 0; i < 7; ++i)
                EXPECT_EQ(s.m_pState->m_afFactorWeights[i], s.m_afFactors[i]) << i;
        }
    }
}

TEST_F(UserSquadDataTest, SupportersReactionAndTeamLevels)
{
    ZrStatusData::SetCurrentDate(ZrDate(2031, 9, 1, 10, 0));
    u32 club = 0;
    const ZrUserSquadData user = MakeClub(3, &club);
    ZrUserPlayerDataList players;
    user.GetUserPlayers(players);
    // Long service, an unskilled squad and full love: each player's love is 1.
    for (const ZrUserPlayerData& player : players) {
        ZrPlayerData(player.GetPlayerRecord()).SetSquadJoinYear(2000);
        player.SetLoveTribuneSupporters(1.0f);
        player.SetLoveFamilySupporters(1.0f);
        player.SetLoveHardcoreSupporters(1.0f);
    }
    const ZrNonplayerData hardcore = user.GetNonplayer(ZrNonplayerData::NONPLAYER_SUPPORTER_HARDCORE);
    hardcore.GetState()->m_fExtraBias = 0.3f;
    EXPECT_FLOAT_EQ(ZrPlayerData(players[0].GetPlayerRecord()).ComputeSupportersLove(1, ZrDate(2031, 9, 1)), 1.0f);
    EXPECT_EQ(ZrUserSquadData::GetSupportersReactionToTeam(hardcore, 1), 1.0f);
    hardcore.GetState()->m_fExtraBias = -0.5f;
    EXPECT_FLOAT_EQ(ZrUserSquadData::GetSupportersReactionToTeam(hardcore, 1), 0.5f);
    EXPECT_FLOAT_EQ(ZrUserSquadData::GetAdditionalSupporterTeamLoveDebug(1), -0.5f);
    for (i32 criterion : {0, 4, -1})
        EXPECT_EQ(ZrUserSquadData::GetAdditionalSupporterTeamLoveDebug(criterion), 0.0f) << criterion;

    // Without players only the extra bias counts, clamped, never NaN.
    for (const ZrUserPlayerData& player : players)
        ZrPlayersDataTable::SetSquad(player.GetPlayerRecord(), ZrDbRowRef());
    for (auto [bias, reaction] : {std::pair{0.4f, 0.4f}, {-0.2f, 0.0f}, {1.3f, 1.0f}}) {
        hardcore.GetState()->m_fExtraBias = bias;
        EXPECT_EQ(ZrUserSquadData::GetSupportersReactionToTeam(hardcore, 1), reaction) << bias;
    }

    for (auto [value, level] : {std::pair{0.9f, 7u}, {0.8999f, 6u}, {0.01f, 1u}, {0.0f, 0u}, {1.0f, 7u}, {0.45f, 3u}})
        EXPECT_EQ(ZrUserSquadData::LevelOfTeamValue(value), level) << value;
    EXPECT_EQ(user.GetSeasonObjective(), ZrUserSquadData::NO_SEASON_OBJECTIVE);
    const u32 league = AddDivision(ZrDivisionData::TYPE_LEAGUE);
    Enter(league, club);
    const ZrDivisionData division(league);
    user.GetNonplayer(0).GetUserPerson().GetDivisionData(&division).SetTeamRelativeValue(0.9f);
    EXPECT_EQ(user.GetTeamRelativeLevel(division), 7u);
    EXPECT_EQ(user.GetLeagueTeamRelativeLevel(), 7u);
    // The season objective follows the league's level: from a title race down to avoiding relegation.
    for (auto [value, objective] : {std::pair{0.9f, 7u}, {0.86f, 6u}, {0.3f, 2u}, {0.0f, 0u}}) {
        user.GetNonplayer(0).GetUserPerson().GetDivisionData(&division).SetTeamRelativeValue(value);
        EXPECT_EQ(user.GetSeasonObjective(), objective) << value;
    }
    user.GetNonplayer(0).GetUserPerson().GetDivisionData(&division).SetTeamRelativeValue(0.9f);
    EXPECT_FALSE(user.IsLeagueObjectiveImportanceFull());
    ZrDivisionsDataTable::SetObjectiveImportance(league, 1.0f);
    EXPECT_TRUE(user.IsLeagueObjectiveImportanceFull());
}
