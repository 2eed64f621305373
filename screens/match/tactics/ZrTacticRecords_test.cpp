// ZrTacticRecords tests: reading and filtering the records, the current and working tactics made when missing, the
// repair of the line-up, captain and takers following swaps, the swap rules, and what confirming and closing write.
#include "screens/match/tactics/ZrTacticRecords.h"

#include "app/ZrLevel.h"
#include "core/ZrRefPtr.h"
#include "data/ZrMatchLineUpEntry.h"
#include "data/ZrMatchSetup.h"
#include "engine/main/EnSystem.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/tactics/ZrTacticalLineupRules.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTacticsTestWorld.h"
#include "tests/ZrTestUserClub.h"
#include "world/ZrOfficialEntities.h"

#include <string>

namespace
{
using R = ZrTacticRecords;

class TacticRecordsTest : public ZrTacticsTestWorld
{
protected:
    std::string Names(const ZrTacticList& list) const
    {
        std::string names;
        for (u32 i = 0; i < list.Count(); ++i)
            names += std::string(ZrNarrow(F::GetName(list.Get(i).GetRecord())).CStr()) + " ";
        return names;
    }
    u32 Rows() const { return m_pData->GetFormationsSettingsTable()->GetLiveRowCount(); }
    u32 Warnings(const char* text) const { return ZrTestCountLogAfter(ZrLogger::WARNING, m_uSequence, text); }
};
} // namespace

TEST_F(TacticRecordsTest, OpeningReplacesACurrentTacticThatIsNoUserTacticAndMakesTheWorkingCopy)
{
    const u32 rows = Rows();
    R records(Squad(), 1, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    // The stock current formation loses its bit; a user tactic (1 + 2) takes its players and becomes the squad's.
    EXPECT_EQ(m_kCurrent.GetType(), 0u);
    const ZrFormationData current = records.GetCurrentTacticRecord();
    ASSERT_FALSE(current.IsNull());
    EXPECT_EQ(current.GetType(), 3u);
    EXPECT_EQ(S::GetCurrentFormationId(m_uSquad), F::GetFormationId(current.GetRecord()));
    EXPECT_EQ(Squad().GetCurrentFormation().GetRecord(), current.GetRecord());
    const ZrFormationData working = records.GetWorkingTactic();
    ASSERT_FALSE(working.IsNull());
    EXPECT_EQ(working.GetType(), 4u);
    EXPECT_EQ(Warnings("No working tactic record"), 1u);
    EXPECT_EQ(Rows(), rows + 2);
    for (u32 slot = 0; slot < 18; ++slot) {
        EXPECT_EQ(current.GetPlayerOfPosition(slot), m_vPlayers[slot]) << slot;
        EXPECT_EQ(working.GetPlayerOfPosition(slot), m_vPlayers[slot]) << slot;
    }
    ASSERT_EQ(records.GetFieldPlayers().size(), 11u);
    EXPECT_EQ(records.GetFieldPlayers()[7].GetRecord(), m_vPlayers[7]);
    // Opening again keeps both records.
    R again(Squad(), 1, nullptr);
    ASSERT_TRUE(again.ReadTactics());
    EXPECT_EQ(again.GetCurrentTacticRecord().GetRecord(), current.GetRecord());
    EXPECT_EQ(again.GetWorkingTactic().GetRecord(), working.GetRecord());
    EXPECT_EQ(Rows(), rows + 2);
    EXPECT_EQ(Warnings("No working tactic record"), 1u);
}

TEST_F(TacticRecordsTest, OnlyElevenPlayerUserTacticsAreSavedAndTheyReadByName)
{
    struct Row
    {
        i8 m_iType;
        const char16_t* m_pName;
        u8 m_uOnField;
    };
    const Row rows[] = {{1, u"Bravo", 11}, {1, u"Alpha", 11}, {1, u"Ten", 10}, {3, u"Current user", 11},
                        {5, u"Working", 11}, {9, u"Match", 11}, {0, u"Stock", 11}, {1, u"Charlie", 11}};
    for (const Row& row : rows)
        AddTactic(row.m_iType, row.m_pName, 11, row.m_uOnField);
    R records(Squad(), 0, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    EXPECT_EQ(Names(records.GetSavedTactics()), "Alpha Bravo Charlie ");
    EXPECT_FALSE(records.GetSavedTactics().OwnsRecords());
    EXPECT_TRUE(records.GetAllRecords().OwnsRecords());
    // The type-3 row is the current tactic and the type-5 one the working copy: nothing was made.
    EXPECT_EQ(std::string(ZrNarrow(F::GetName(records.GetCurrentTacticRecord().GetRecord())).CStr()), "Current user");
    EXPECT_EQ(Warnings("No working tactic record"), 0u);

    ZrTacticList copy;
    copy.CopyFrom(records.GetAllRecords());
    EXPECT_TRUE(R(Squad(), 0, nullptr).CreateTacticRecord(&copy).IsNull());
    EXPECT_EQ(Errors("Only modules containers with destruction responsability can create new modules"), 1u);

    // Removing a saved tactic deletes its row and its place rows.
    const u32 places = m_pData->GetFormationsPlayerSettingsTable()->GetLiveRowCount();
    const u32 live = Rows();
    records.RemoveTactic(records.GetSavedTactics().Get(0));
    EXPECT_EQ(Names(records.GetSavedTactics()), "Bravo Charlie ");
    EXPECT_EQ(Rows(), live - 1);
    EXPECT_EQ(m_pData->GetFormationsPlayerSettingsTable()->GetLiveRowCount(), places - 18);
}

TEST_F(TacticRecordsTest, RepairReplacesPlayersWhoLeftOrStandTwiceByTheBestForTheRole)
{
    R records(Squad(), 1, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    const ZrFormationData working = records.GetWorkingTactic();
    const u32 other = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
    P::SetSquad(m_vPlayers[3], ZrDbRowRef::FromRecord(other));
    working.SetPlayerOfPosition(6, m_vPlayers[5]);
    ASSERT_TRUE(records.ApplyFormation(R::APPLY_REPAIR));
    EXPECT_EQ(working.GetPositionOfPlayer(m_vPlayers[3]), ZrFormationData::NO_POSITION);
    EXPECT_EQ(working.GetPlayerOfPosition(5), m_vPlayers[5]);
    for (u32 slot : {3u, 6u}) {
        const u32 player = working.GetPlayerOfPosition(slot);
        EXPECT_NE(player, 0u) << slot;
        EXPECT_EQ(ZrPlayerData(player).GetSquad().GetRecord(), m_uSquad) << slot;
    }
    for (u32 player : m_vPlayers) {
        u32 count = 0;
        for (u32 slot = 0; slot < 18; ++slot)
            count += working.GetPlayerOfPosition(slot) == player;
        EXPECT_LE(count, 1u);
    }
}

TEST_F(TacticRecordsTest, AStoredTakerOnABenchSlotIsCleared)
{
    R records(Squad(), 1, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    const ZrFormationData working = records.GetWorkingTactic();
    // A saved record may hold any slot number in its taker columns.
    F::SetPenaltyKicksTaker(working.GetRecord(), 14);
    F::SetCaptain(working.GetRecord(), 12);
    EXPECT_EQ(working.GetSetPieceTakerPosition(ZrFormationData::SET_PIECE_PENALTY_KICK), 14u);
    ASSERT_TRUE(records.ApplyFormation(R::APPLY_REPAIR));
    EXPECT_EQ(working.GetSetPieceTakerPosition(ZrFormationData::SET_PIECE_PENALTY_KICK), ZrFormationData::NO_POSITION);
    EXPECT_LT(working.GetSetPieceTakerPosition(R::ROLE_CAPTAIN), 11u);
}

TEST_F(TacticRecordsTest, TakersFollowSwappedPlayersAndALostCaptainGoesToTheBestLeader)
{
    Squad().SetCaptain(ZrPlayerData(m_vPlayers[5]));
    R records(Squad(), 1, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    const ZrFormationData working = records.GetWorkingTactic();
    ASSERT_TRUE(working.SetSetPieceTakerPosition(ZrFormationData::SET_PIECE_PENALTY_KICK, 9));
    records.ChooseCaptain();
    EXPECT_EQ(working.GetSetPieceTaker(R::ROLE_CAPTAIN), m_vPlayers[5]);

    // Two field players: the penalty taker goes with his player.
    records.SwapPlayers(m_vPlayers[9], m_vPlayers[3]);
    EXPECT_EQ(working.GetPlayerOfPosition(3), m_vPlayers[9]);
    EXPECT_EQ(working.GetPlayerOfPosition(9), m_vPlayers[3]);
    EXPECT_EQ(working.GetSetPieceTaker(ZrFormationData::SET_PIECE_PENALTY_KICK), m_vPlayers[9]);
    EXPECT_EQ(working.GetSetPieceTaker(R::ROLE_CAPTAIN), m_vPlayers[5]);

    // The captain leaves the pitch for a player outside the eighteen: the best leader on the pitch (19) leads.
    records.SwapPlayers(m_vPlayers[5], m_vPlayers[19]);
    EXPECT_EQ(working.GetPlayerOfPosition(5), m_vPlayers[19]);
    EXPECT_EQ(working.GetPositionOfPlayer(m_vPlayers[5]), ZrFormationData::NO_POSITION);
    EXPECT_EQ(working.GetSetPieceTaker(R::ROLE_CAPTAIN), m_vPlayers[19]);
}

TEST_F(TacticRecordsTest, SwapRulesFollowTheSituation)
{
    P::SetInjuryDuration(m_vPlayers[18], 4);
    struct Case
    {
        i32 m_iSituation;
        u32 m_uA, m_uB;
        bool m_bExpected;
    };
    const Case cases[] = {
        {0, 2, 18, true},  // away from a match anything goes
        {1, 2, 18, false}, // the injured player outside may not come on
        {1, 2, 19, true},
        {1, 12, 18, true}, // neither on the pitch
        {1, 2, 4, true},
        {3, 2, 4, false},  // no such situation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m_iSituation << " " << c.m_uA << " " << c.m_uB);
        R records(Squad(), c.m_iSituation, nullptr);
        ASSERT_TRUE(records.ReadTactics());
        EXPECT_EQ(records.CanSwap(m_vPlayers[c.m_uA], m_vPlayers[c.m_uB]), c.m_bExpected);
    }
}

TEST_F(TacticRecordsTest, InAMatchAPitchBenchSwapIsRefusedAtTheSubstitutionLimit)
{
    AddDivision(1);
    AddTactic(ZrFormationData::TYPE_MATCH_REFERENCE, u"Kick-off", 18);
    R records(Squad(), 2, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    EXPECT_TRUE(records.CanSwap(m_vPlayers[9], m_vPlayers[15]));
    EXPECT_TRUE(records.CanSwap(m_vPlayers[12], m_vPlayers[15]));
    records.SwapPlayers(m_vPlayers[9], m_vPlayers[15]);
    EXPECT_EQ(ZrTacticalLineupRules::CountSubstitutionsMade(records.GetWorkingTactic()), 1u);
    // The one substitution is made: no second one, but the substituted player may still come back.
    EXPECT_FALSE(records.CanSwap(m_vPlayers[10], m_vPlayers[16]));
    EXPECT_TRUE(records.CanSwap(m_vPlayers[15], m_vPlayers[9]));
    EXPECT_TRUE(records.CanSwap(m_vPlayers[10], m_vPlayers[3]));
}

// Opened during a match without a match reference (no editor closed before kick-off), the current tactic becomes
// it: no substitution counts as made and a pitch-bench swap is allowed; before a match none is made.
TEST_F(TacticRecordsTest, InAMatchAMissingMatchReferenceIsMadeFromTheCurrentTactic)
{
    AddDivision(3);
    R before(Squad(), 1, nullptr);
    ASSERT_TRUE(before.ReadTactics());
    EXPECT_TRUE(ZrFormationData::FindFirstOfType(ZrFormationData::TYPE_MATCH_REFERENCE).IsNull());
    R records(Squad(), 2, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    const ZrFormationData reference = ZrFormationData::FindFirstOfType(ZrFormationData::TYPE_MATCH_REFERENCE);
    ASSERT_FALSE(reference.IsNull());
    EXPECT_EQ(Warnings("No match reference tactic record"), 1u);
    for (u32 slot = 0; slot < 18; ++slot)
        EXPECT_EQ(reference.GetPlayerOfPosition(slot), m_vPlayers[slot]) << slot;
    EXPECT_EQ(ZrTacticalLineupRules::CountSubstitutionsMade(records.GetWorkingTactic()), 0u);
    EXPECT_TRUE(records.CanSwap(m_vPlayers[9], m_vPlayers[15]));
    R again(Squad(), 2, nullptr);
    ASSERT_TRUE(again.ReadTactics());
    EXPECT_EQ(Warnings("No match reference tactic record"), 1u) << "made once";
}

// A match reference left by an earlier day's line-up counts a change that this match never saw; the kick-off's
// match copy replaces it with the current tactic.
TEST_F(TacticRecordsTest, TheKickOffLineUpReplacesAnEarlierDaysMatchReference)
{
    ZrFormationData stale = AddTactic(ZrFormationData::TYPE_MATCH_REFERENCE, u"Last week", 18);
    stale.SetPlayerOfPosition(9, m_vPlayers[15]);
    stale.SetPlayerOfPosition(15, m_vPlayers[9]);
    R records(Squad(), 2, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    EXPECT_EQ(ZrTacticalLineupRules::CountSubstitutionsMade(records.GetWorkingTactic()), 1u) << "the earlier day's";
    ZrFormationData::BeginMatchCopy();
    EXPECT_EQ(stale.GetPlayerOfPosition(9), m_vPlayers[9]);
    EXPECT_EQ(stale.GetPlayerOfPosition(15), m_vPlayers[15]);
    EXPECT_EQ(stale.GetType(), ZrFormationData::TYPE_MATCH_REFERENCE);
    EXPECT_EQ(ZrTacticalLineupRules::CountSubstitutionsMade(records.GetWorkingTactic()), 0u);
}

TEST_F(TacticRecordsTest, StoringWritesTheWorkingTacticAndClosingMakesTheMatchReference)
{
    R records(Squad(), 1, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    const ZrFormationData working = records.GetWorkingTactic();
    ASSERT_TRUE(working.SetPositionCoordinates(ZrVec2(0.75f, 0.4f), 6));
    records.SwapPlayers(m_vPlayers[2], m_vPlayers[3]);
    records.ChooseCaptain();
    records.StoreTactic();
    const ZrFormationData current = records.GetCurrentTacticRecord();
    EXPECT_EQ(current.GetType(), 3u | ZrFormationData::TYPE_LINEUP_CONFIRMED) << "stored before a match: marked";
    EXPECT_FLOAT_EQ(current.GetPositionCoordinates(6).m_fX, 0.75f);
    EXPECT_EQ(current.GetPlayerOfPosition(2), m_vPlayers[3]);
    EXPECT_EQ(current.GetPlayerOfPosition(3), m_vPlayers[2]);
    EXPECT_EQ(Squad().GetCaptain().GetRecord(), working.GetSetPieceTaker(R::ROLE_CAPTAIN));

    EXPECT_TRUE(ZrFormationData::FindFirstOfType(ZrFormationData::TYPE_MATCH_REFERENCE).IsNull());
    records.OnClosing();
    const ZrFormationData reference = ZrFormationData::FindFirstOfType(ZrFormationData::TYPE_MATCH_REFERENCE);
    ASSERT_FALSE(reference.IsNull());
    EXPECT_EQ(Warnings("No match reference tactic record"), 1u);
    EXPECT_EQ(reference.GetPlayerOfPosition(2), m_vPlayers[3]);
    records.OnClosing();
    EXPECT_EQ(Warnings("No match reference tactic record"), 1u);
}

TEST_F(TacticRecordsTest, EnergyComesFromThePlayerAndAnUnknownSituationLogs)
{
    R before(Squad(), 1, nullptr);
    EXPECT_FLOAT_EQ(before.GetPlayerEnergy(m_vPlayers[4]), 100.0f);
    R unknown(Squad(), 7, nullptr);
    EXPECT_FLOAT_EQ(unknown.GetPlayerEnergy(m_vPlayers[4]), 0.0f);
    EXPECT_EQ(Errors("Invalid tactical editor situation for player energy"), 1u);
}

// A formation chosen with the players kept rearranges the same eleven slot by slot, each taking the best rated of
// those left for its role: of two same-role players the better takes the earlier slot (here the fixture's higher
// skills: the centre backs, central midfielders and forwards change places), equal ones keep theirs.
TEST_F(TacticRecordsTest, KeepingThePlayersPutsTheBetterOfTwoForARoleInTheEarlierSlot)
{
    struct Case
    {
        const char* m_pName;
        bool m_bEqualMidfielders;
        u32 m_aExpected[11];
    };
    const Case cases[] = {
        {"rising skills", false, {0, 1, 3, 2, 4, 5, 7, 6, 8, 10, 9}},
        {"equal central midfielders", true, {0, 1, 3, 2, 4, 5, 6, 7, 8, 10, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pName);
        if (c.m_bEqualMidfielders)
            for (u32 k = 0; k < 16; ++k)
                ZrDataTable::WriteUint(P::GetBound()->GetColumn(19 + k), m_vPlayers[7], 46u);
        R records(Squad(), 1, nullptr);
        ASSERT_TRUE(records.ReadTactics());
        const ZrFormationData working = records.GetWorkingTactic();
        records.SelectFormation(working, R::APPLY_REPAIR, false);
        for (u32 slot = 0; slot < 11; ++slot)
            ASSERT_EQ(working.GetPlayerOfPosition(slot), m_vPlayers[slot]) << slot;
        // The stock shape of the same places, as the formation arrows choose it.
        records.SelectFormation(m_kCurrent, R::APPLY_KEEP_PLAYERS, true);
        for (u32 slot = 0; slot < 11; ++slot)
            EXPECT_EQ(working.GetPlayerOfPosition(slot), m_vPlayers[c.m_aExpected[slot]]) << slot;
        EXPECT_EQ(Errors("Unable to get the formation with the current players"), 0u);
    }
}

namespace
{
// The fixture's squad playing a match: the user's side has an entity for each of the current tactic's eighteen
// players, standing where the tactic puts him (the bench on the bench), and the fourth official.
class TacticRecordsInMatchTest : public TacticRecordsTest
{
protected:
    void SetUp() override
    {
        TacticRecordsTest::SetUp();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kMatch->Activate());
        m_pTeam = m_kMatch->GetTeamComponent(0);
        m_pTeam->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), false);
        m_kFourth = new Zr4thOfficialEntity();
        ASSERT_TRUE(m_kFourth->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kFourthTasks = new ZrForthOffTaskComponent();
        ASSERT_TRUE(m_kFourth->AttachComponent(m_kFourthTasks.Get()));
        m_kMatch->SetOfficials(nullptr, nullptr, nullptr, m_kFourth.Get());
        ASSERT_TRUE(m_kFourthTasks->Initialize(m_kMatch.Get(), m_kFourth.Get()));
        const u32 user = m_pData->GetUserSquadsTable()->CreateRow().m_uRecord;
        ZrUserSquadsDataTable::SetSquad(user, Squad().GetRow());
    }
    void TearDown() override
    {
        m_kFourth->DetachAllComponents(false);
        m_kMatch->SetOfficials(nullptr, nullptr, nullptr, nullptr);
        m_kMatch->DetachAllComponents(false);
        m_kMatch = nullptr;
        TacticRecordsTest::TearDown();
    }
    // The side's entities from the tactic in force, the side hearing the confirmed changes.
    void Enter(const ZrFormationData& inForce)
    {
        for (u32 slot = 0; slot < 18; ++slot) {
            ZrMatchLineUpEntry entry(0, 0, 0, 0, 0, 0);
            ASSERT_TRUE(ZrMatchLineUpEntry::FromPosition(inForce, slot, &entry)) << slot;
            ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
            ASSERT_TRUE(player->PostCreate());
            player->SetPlayerRecord(entry.m_pkPlayer);
            player->SetRole(u32(entry.m_iKind));
            player->SetLine(u32(entry.m_iLine));
            player->GetPositionComponent()->SetPosition(entry.m_iSide, entry.m_iVariant, slot, entry.m_iKind, 0,
                                                        entry.m_iLine, nullptr);
            ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), 0));
            m_kEntities.push_back(player);
        }
        ZrMatchSetup::Side side;
        side.m_kSquad = Squad();
        side.m_kFormation = inForce;
        m_pTeam->SetSquad(side);
        ASSERT_TRUE(m_pTeam->IsHearingTacticalChanges());
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    ZrPlayerEntity* Entity(u32 index) const { return m_kEntities[index].Get(); }

    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrTeamComponent* m_pTeam = nullptr;
    ZrRefPtr<Zr4thOfficialEntity> m_kFourth;
    ZrRefPtr<ZrForthOffTaskComponent> m_kFourthTasks;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kEntities;
};
} // namespace

// A forward swapped for a substitute in the editor during a match and confirmed: the match holds the pair as its
// pending substitution (nothing changes on the pitch yet) and the fourth official makes it at the next stoppage, the
// substitute taking the forward's place; the other players are untouched.
TEST_F(TacticRecordsInMatchTest, AConfirmedSubstitutionIsTheMatchsPendingOneAndIsMadeAtTheNextStoppage)
{
    ZrTestEventsScope events;
    AddTactic(ZrFormationData::TYPE_MATCH_REFERENCE, u"Kick-off", 18);
    R records(Squad(), 2, nullptr);
    ASSERT_TRUE(records.ReadTactics());
    ASSERT_NO_FATAL_FAILURE(Enter(records.GetCurrentTacticRecord()));
    ZrMatchLineUpEntry forward(0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(ZrMatchLineUpEntry::FromPosition(records.GetCurrentTacticRecord(), 9, &forward));
    m_kMatch->SetMatchState(4);

    ASSERT_TRUE(records.CanSwap(m_vPlayers[9], m_vPlayers[15]));
    records.SwapPlayers(m_vPlayers[9], m_vPlayers[15]);
    EXPECT_FALSE(m_kMatch->IsSubstitutionPending()) << "only confirming reaches the match";
    ASSERT_TRUE(records.Confirm());
    EXPECT_EQ(events.Queued(), 1u);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_pTeam->GetFormation().GetRecord(), records.GetCurrentTacticRecord().GetRecord())
        << "the side plays the tactic the editor stored";
    EXPECT_TRUE(m_kMatch->IsSubstitutionPending());
    EXPECT_TRUE(m_kMatch->IsOutgoingSubstitute(Entity(9)));
    EXPECT_TRUE(m_kMatch->IsIncomingSubstitute(Entity(15)));
    for (u32 i = 0; i < 18; ++i) {
        if (i == 9 || i == 15)
            continue;
        EXPECT_FALSE(m_kMatch->IsOutgoingSubstitute(Entity(i)) || m_kMatch->IsIncomingSubstitute(Entity(i))) << i;
        EXPECT_FALSE(Entity(i)->GetPositionComponent()->HasPendingPosition()) << i;
    }
    EXPECT_EQ(Entity(9)->GetLine(), u32(forward.m_iLine)) << "still playing until the stoppage";
    EXPECT_EQ(Entity(15)->GetLine(), ZrPlayerEntity::LINE_BENCH);

    // Play goes on: nothing is made; at a stoppage the fourth official exchanges the pair.
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.05f);
    m_kFourthTasks->Update(context);
    EXPECT_TRUE(m_kMatch->IsSubstitutionPending());
    EXPECT_EQ(Entity(15)->GetLine(), ZrPlayerEntity::LINE_BENCH);
    m_kMatch->SetMatchState(29);
    for (u32 step = 0; step < 4 && Entity(15)->GetLine() == ZrPlayerEntity::LINE_BENCH; ++step)
        m_kFourthTasks->Update(context);
    EXPECT_FALSE(m_kMatch->IsSubstitutionPending());
    EXPECT_EQ(Entity(15)->GetRole(), u32(forward.m_iKind)) << "on in the forward's place";
    EXPECT_EQ(Entity(15)->GetLine(), u32(forward.m_iLine));
    EXPECT_EQ(Entity(9)->GetRole(), u32(ZrPlayerEntity::ROLE_NONE)) << "off";
    EXPECT_EQ(Entity(9)->GetLine(), ZrPlayerEntity::LINE_OFF);
    EXPECT_TRUE(ZrPlayerEntity::IsPlayerOnPitch(Entity(15))) << "the substitute counts on the pitch";
    EXPECT_FALSE(ZrPlayerEntity::IsPlayerOnPitch(Entity(9)));
}

// In a match the editor judges the players by their match entities, which live on the sides of the level's match
// (not in the club world): a player sent off is no longer selectable and an injured one is not fit; the others are.
TEST_F(TacticRecordsInMatchTest, InAMatchTheSidesEntitiesTellWhoIsSentOffAndWhoIsInjured)
{
    AddTactic(ZrFormationData::TYPE_MATCH_REFERENCE, u"Kick-off", 18);
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ASSERT_TRUE(level->AttachActivity(m_kMatch.Get()));
    {
        R records(Squad(), 2, level.Get());
        ASSERT_TRUE(records.ReadTactics());
        ASSERT_NO_FATAL_FAILURE(Enter(records.GetCurrentTacticRecord()));
        m_kMatch->SetMatchState(4);
        Entity(3)->GetTasksComponent()->SetCardLevel(ZrTacticalLineupRules::CARD_SENT_OFF);
        Entity(5)->GetTasksComponent()->SetInjuryLevel(2);
        struct Case
        {
            u32 m_uIndex;
            bool m_bSelectable;
            bool m_bFit;
        };
        const Case CASES[] = {{0, true, true}, {3, false, false}, {5, true, false}, {12, true, true}};
        for (const Case& c : CASES) {
            const u32 player = Entity(c.m_uIndex)->GetPlayerRecord();
            EXPECT_EQ(records.IsPlayerSelectable(player), c.m_bSelectable) << c.m_uIndex;
            EXPECT_EQ(records.IsPlayerFit(player), c.m_bFit) << c.m_uIndex;
        }
    }
    ASSERT_TRUE(level->DetachActivity(m_kMatch.Get()));
}

// The formation check in a match judges the goalkeeper by his entity on the level's match side, as the editor does:
// a keeper sent off or hurt there refuses the line-up with its text; a sound one lets it pass.
TEST_F(TacticRecordsInMatchTest, InAMatchTheFormationCheckJudgesTheGoalkeeperOnTheMatchSide)
{
    SetText("ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_INJURED_GOALKEEPER", u"injured keeper");
    SetText("ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_SENTOFF_GOALKEEPER", u"sent-off keeper");
    SetText("ZR_GUI_TACTICAL_EDITOR_FORMATION_ERROR_UNAVAILABLE_PLAYERS", u"unavailable");
    AddTactic(ZrFormationData::TYPE_MATCH_REFERENCE, u"Kick-off", 18);
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ASSERT_TRUE(level->AttachActivity(m_kMatch.Get()));
    {
        R records(Squad(), 2, level.Get());
        ASSERT_TRUE(records.ReadTactics());
        const ZrFormationData formation = records.GetCurrentTacticRecord();
        ASSERT_NO_FATAL_FAILURE(Enter(formation));
        m_kMatch->SetMatchState(4);
        ASSERT_EQ(Entity(0)->GetPlayerRecord(), formation.GetPlayerOfPosition(0));
        ZrPlayerTasksComponent* keeper = Entity(0)->GetTasksComponent();
        struct Case
        {
            u32 m_uCard;
            u32 m_uInjury;
            const char* m_pExpected;
        };
        const Case CASES[] = {
            {ZrTacticalLineupRules::CARD_NONE, 0, "ok -"},
            {ZrTacticalLineupRules::CARD_SENT_OFF, 0, "refused sent-off keeper"},
            {ZrTacticalLineupRules::CARD_NONE, 2, "refused injured keeper"},
            {ZrTacticalLineupRules::CARD_BOOKED, 0, "ok -"},
        };
        for (const Case& c : CASES) {
            keeper->SetCardLevel(c.m_uCard);
            keeper->SetInjuryLevel(c.m_uInjury);
            ZrString16 error(u"-");
            const bool ok = ZrTacticalLineupRules::ValidateFormation(ZrTacticalLineupRules::SITUATION_MATCH,
                                                                     level.Get(), Squad(), formation, &error);
            EXPECT_EQ(std::string(ok ? "ok " : "refused ") + ZrNarrow(error).CStr(), c.m_pExpected)
                << c.m_uCard << " " << c.m_uInjury;
        }
    }
    ASSERT_TRUE(level->DetachActivity(m_kMatch.Get()));
}
