// Generated-world psychology test: with the data model started and the small world loaded, one squad's players become
// user players and live through a playground day hour by hour and then a match with its events; every clamped value
// stays in the mood range, each category point is the mean over its fixed members, goals move only the players the
// default formation places, and shutdown stops every object and empties both holders.
#include "data/ZrDataModelModule.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerReactionSet.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrUserPlayerData.h"
#include "tests/ZrTestGeneratedWorld.h"
#include "tests/ZrTestProviders.h"

#include <map>
#include <vector>

namespace
{
using WorldPsychologyTest = ZrTestGeneratedWorld;

void ExpectMoodColumnsInRange(const ZrUserPlayerData& user)
{
    const f32 values[] = {user.GetFact(0),       user.GetFact(1),       user.GetPunishment(0),
                          user.GetPunishment(1), user.GetTactics(0),    user.GetTactics(1),
                          user.GetTrainerTrainCondition(), user.GetTrainerTrainIntensity()};
    for (f32 v : values) {
        EXPECT_GE(v, -1.0f) << user.GetRecord();
        EXPECT_LE(v, 1.0f) << user.GetRecord();
    }
}

// Training, free time and match: members 9 and 10, 3 and 5, 1, 8 and the result state, whose external point is
// (0, 0) here and still counts.
void ExpectCategoryMeans(const ZrUserPlayerData& user)
{
    const ZrUserPlayerState* s = user.GetState();
    const std::vector<u32> members[3] = {{9, 10}, {3, 5}, {1, 8}};
    const f32 counts[3] = {2.0f, 2.0f, 3.0f};
    for (u32 c = 0; c < 3; ++c) {
        f32 x = 0.0f;
        f32 y = 0.0f;
        for (u32 k : members[c]) {
            x += s->m_avMoodStateVectors[k].m_fX;
            y += s->m_avMoodStateVectors[k].m_fY;
        }
        EXPECT_FLOAT_EQ(s->m_avMacroStatePoints[c].m_fX, x * (1.0f / counts[c])) << c << " " << user.GetRecord();
        EXPECT_FLOAT_EQ(s->m_avMacroStatePoints[c].m_fY, y * (1.0f / counts[c])) << c << " " << user.GetRecord();
    }
}

// The players of the first squad that has both players its current formation places and players it leaves out.
u32 ChooseSquad(std::vector<u32>* placed, std::vector<u32>* unplaced)
{
    ZrDataTable* players = ZrPlayersDataTable::GetBound();
    std::map<u32, std::vector<u32>> bySquad;
    for (u32 i = 0; players && i < players->GetRowCount(); ++i) {
        const ZrDbRowRef row = players->GetRowAt(i);
        if (!row.IsEmpty() && ZrPlayersDataTable::GetSquad(row.m_uRecord).m_uRecord)
            bySquad[ZrPlayersDataTable::GetSquad(row.m_uRecord).m_uRecord].push_back(row.m_uRecord);
    }
    for (const auto& [squad, members] : bySquad) {
        const ZrFormationData formation = ZrSquadData(squad).GetCurrentFormation();
        placed->clear();
        unplaced->clear();
        for (u32 p : members)
            (!formation.IsNull() && formation.GetPositionOfPlayer(p) < ZrFormationData::NO_POSITION ? placed : unplaced)
                ->push_back(p);
        if (!placed->empty() && !unplaced->empty())
            return squad;
    }
    return 0;
}
} // namespace

TEST_F(WorldPsychologyTest, ASquadsUserPlayersLiveThroughAPlaygroundDayAndAMatch)
{
    ZrWorldDescription description;
    LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<u32> placed;
    std::vector<u32> unplaced;
    const u32 squad = ChooseSquad(&placed, &unplaced);
    ASSERT_NE(squad, 0u);

    ZrTestProviderScope providers;
    ZrPlayerReactionSet* set = ZrPlayerReactionSet::Instance();
    ASSERT_NE(set, nullptr);
    std::vector<ZrUserPlayerData> users;
    std::vector<bool> isPlaced;
    for (const std::vector<u32>* group : {&placed, &unplaced}) {
        for (u32 p : *group) {
            users.push_back(ZrPlayerData(p).GetUserPlayerData());
            ASSERT_NE(users.back().GetState(), nullptr) << p;
            isPlaced.push_back(group == &placed);
        }
    }
    for (size_t i = 0; i < users.size(); ++i) {
        users[i].SetEnergy(f32((i * 17) % 101));
        users[i].GetState()->m_kDate = ZrDate(2013, 8, 1, 6, 0);
        providers.m_pPlayers->m_vTeammates.push_back(&users[i]);
    }
    // Every reaction gets input: a guilty and an innocent punished player, a strong vice, trainer inputs.
    users[1].SetBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_FREE, ZrBehaviorData::BADBEHA_TYPE_LATENESS, 1.0f);
    providers.m_pPlayers->m_kPunished = {users[0].GetRecord(), users[1].GetRecord()};
    providers.m_pPlayers->m_iStrongest = 150;
    providers.m_pPlayers->m_fStrongestTrend = 1.0f;
    users[2].AddTrainerInput(0, 3, 2);
    users[3].AddTrainerInput(1, 20, 0);
    // Angles the user-player set-up would write, so that every mood point has both coordinates.
    for (ZrUserPlayerData& user : users)
        for (u32 k = 0; k < ZrUserPlayerState::MOOD_STATE_COUNT; ++k)
            user.SetPersonalityAngle(k, 0.1f * f32((k + user.GetRecord()) % 9) - 0.4f);

    providers.m_pGame->m_bPlaygroundDay = true;
    providers.m_pGame->m_iSeasonYear = 2013;
    for (u32 hour = 7; hour < 24; ++hour) {
        providers.m_pGame->m_kDate = ZrDate(2013, 8, 1, hour, 0);
        providers.m_pGame->m_uWeather = hour % 6;
        providers.m_pGame->m_fTemperature = f32(hour * 2);
        for (ZrUserPlayerData& user : users) {
            set->UpdatePlayer(user);
            ExpectMoodColumnsInRange(user);
            ExpectCategoryMeans(user);
        }
    }
    set->OnInjured(users[2], false, true);
    set->OnTeammateInjured(users[3], users[2], true);
    set->OnPunishmentAvoided(users[1]);

    providers.m_pGame->m_bPlaygroundDay = false;
    providers.m_pGame->m_bMatchDay = true;
    providers.m_pGame->m_bMatchInProgress = true;
    providers.m_pGame->m_kDate = ZrDate(2013, 8, 2, 15, 0);
    // A hard match the squad was expected to win and now trails: the hourly fact and tactics values are not 0.
    ZrSquadDataVolatile* squadData = ZrSquadData(squad).GetVolatileData();
    ASSERT_NE(squadData, nullptr);
    squadData->m_eResultClass = 3;
    squadData->m_eExpectationClass = 0;
    squadData->m_eMatchClass = 2;
    for (f32 clock = 0.0f; clock <= 5400.0f; clock += 600.0f) {
        providers.m_pGame->m_fMatchClock = clock;
        for (size_t i = 0; i < users.size(); ++i) {
            ZrUserPlayerData& user = users[i];
            // A goal reaches the players the default formation places and no one else.
            user.GetState()->SetReactionLog(ZrPlayerReaction::KIND_FACT, 0, 0, 0.0f);
            const f32 before = user.GetFact(ZrUserPlayerData::TERM_SHORT);
            set->OnGoalScored(user, i == 0, i == 1);
            if (isPlaced[i]) {
                EXPECT_NE(user.GetState()->GetReactionLog(ZrPlayerReaction::KIND_FACT, 0, 0), 0.0f) << i;
            } else {
                EXPECT_EQ(user.GetState()->GetReactionLog(ZrPlayerReaction::KIND_FACT, 0, 0), 0.0f) << i;
                EXPECT_EQ(user.GetFact(ZrUserPlayerData::TERM_SHORT), before) << i;
            }
            set->OnShot(user, true, i % 2 == 0);
            set->OnYellowCard(user);
            set->UpdatePlayer(user);
            ExpectMoodColumnsInRange(user);
            ExpectCategoryMeans(user);
        }
    }

    // The match reactions reached the squad: tactics moved someone, and only placed players have a fact value.
    bool tacticsMoved = false;
    for (size_t i = 0; i < users.size(); ++i) {
        tacticsMoved = tacticsMoved || users[i].GetTactics(ZrUserPlayerData::TERM_SHORT) != 0.0f;
        if (!isPlaced[i]) {
            EXPECT_EQ(users[i].GetFact(ZrUserPlayerData::TERM_SHORT), 0.0f) << i;
        }
    }
    EXPECT_TRUE(tacticsMoved);

    // Shutdown with the doubles still installed: every object stops and the holders go.
    users.clear();
    ZrDataModelModule* module = ZrDataModelModule::Instance();
    module->ShutDown();
    for (u32 object = 0; object < ZrDataModelModule::OBJECT_COUNT; ++object)
        EXPECT_EQ(ZrDataModelModule::GetObjectState(ZrDataModelModule::EObject(object)), 4u) << object;
    EXPECT_EQ(ZrDataServiceHolder::GetGameStateHolder(), nullptr);
    EXPECT_EQ(ZrDataServiceHolder::GetPlayerStateHolder(), nullptr);
    module->StartUp();
}
