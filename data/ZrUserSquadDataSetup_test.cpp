// ZrUserSquadData set-up tests: the offence check and whom it notifies, the friendships that start from the players'
// compatibility, the formation roster with and without a default formation, and the leadership drives that follow
// the squad's relative qualities.
#include "data/ZrUserSquadData.h"

#include "core/ZrSettings.h"
#include "data/ZrFormationData.h"
#include "data/ZrNeuralNet.h"
#include "data/ZrPlayerReactionSet.h"
#include "data/ZrRelationData.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPlayer.h"
#include "tests/ZrTestProviders.h"
#include "tests/ZrTestUserClub.h"

namespace
{
class UserSquadSetupTest : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrTestUserClub::SetUp();
        m_pProviders = new ZrTestProviderScope();
        ZrStatusData::SetCurrentDate(ZrDate(2031, 9, 1, 10, 0));
    }
    void TearDown() override
    {
        delete m_pProviders;
        ZrTestUserClub::TearDown();
    }
    ZrTestProviderScope* m_pProviders = nullptr;
};

} // namespace

TEST_F(UserSquadSetupTest, OffendersAreToldOfOthersOnlyWhenTheirTypeDiffers)
{
    ASSERT_NE(ZrPlayerReactionSet::Instance(), nullptr);
    ZrTestEventsScope events;
    const ZrUserSquadData user = MakeClub(4);
    ZrUserPlayerDataList p;
    user.GetUserPlayers(p);
    // A twin of the offenders in another club: what the own offence alone does to a player.
    const ZrUserPlayerData twin = ZrPlayerData(AddClubPlayer(AddSquad(u"Twin"), 900)).GetUserPlayerData();
    for (const ZrUserPlayerData& offender : {p[0], p[1], twin})
        offender.SetBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_TRAINING, ZrBehaviorData::BADBEHA_TYPE_LATENESS, 0.5f);
    ZrUserPlayerData twinValue = twin;
    ZrPlayerReactionSet::Instance()->OnPunishmentAvoided(twinValue);
    const f32 ownOnly = twin.GetPunishment(ZrUserPlayerData::TERM_SHORT);
    ASSERT_NE(ownOnly, 0.0f);

    // With the check switched off nothing happens.
    ZrSettings::SetBoolUnsafe("ZR_SIMULATION_ACTIVATE_BAD_BEHAVIOR_CHECK_UNAPPLIED_RULES", false);
    const u32 queued = events.Queued();
    user.CheckUnappliedRules();
    ZrSettings::SetBoolUnsafe("ZR_SIMULATION_ACTIVATE_BAD_BEHAVIOR_CHECK_UNAPPLIED_RULES", true);
    for (const ZrUserPlayerData& player : p)
        EXPECT_EQ(player.GetPunishment(ZrUserPlayerData::TERM_SHORT), 0.0f);
    EXPECT_EQ(p[0].GetBadBehavior().m_eType, ZrBehaviorData::BADBEHA_TYPE_LATENESS);
    EXPECT_EQ(events.Queued(), queued);

    user.CheckUnappliedRules();
    // The two offenders of one type did not see each other: only their own offence counts.
    EXPECT_FLOAT_EQ(p[0].GetPunishment(ZrUserPlayerData::TERM_SHORT), ownOnly);
    EXPECT_FLOAT_EQ(p[1].GetPunishment(ZrUserPlayerData::TERM_SHORT), ownOnly);
    for (u32 i : {0u, 1u})
        EXPECT_EQ(p[i].GetBadBehavior().m_eType, ZrBehaviorData::BADBEHA_TYPE_NONE) << i;
    EXPECT_EQ(events.Queued(), queued + 2);
    // The innocent ones saw both offences.
    EXPECT_NE(p[2].GetPunishment(ZrUserPlayerData::TERM_SHORT), 0.0f);
    EXPECT_EQ(p[2].GetPunishment(ZrUserPlayerData::TERM_SHORT), p[3].GetPunishment(ZrUserPlayerData::TERM_SHORT));

    // An offender of another type is seen by the first one.
    for (const ZrUserPlayerData& player : p) {
        player.SetPunishment(ZrUserPlayerData::TERM_SHORT, 0.0f);
        player.SetPunishment(ZrUserPlayerData::TERM_LONG, 0.0f);
    }
    p[0].SetBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_TRAINING, ZrBehaviorData::BADBEHA_TYPE_LATENESS, 0.5f);
    p[1].SetBadBehavior(ZrBehaviorData::BADBEHA_ACTIVITY_TRAINING, ZrBehaviorData::BADBEHA_TYPE_NOCARE, 0.5f);
    user.CheckUnappliedRules();
    EXPECT_NE(p[0].GetPunishment(ZrUserPlayerData::TERM_SHORT), ownOnly);
}

TEST_F(UserSquadSetupTest, WithoutOffencesEveryoneIsToldSo)
{
    const ZrUserSquadData user = MakeClub(3);
    ZrUserPlayerDataList p;
    user.GetUserPlayers(p);
    user.CheckUnappliedRules();
    const f32 first = p[0].GetPunishment(ZrUserPlayerData::TERM_SHORT);
    EXPECT_NE(first, 0.0f);
    for (const ZrUserPlayerData& player : p)
        EXPECT_EQ(player.GetPunishment(ZrUserPlayerData::TERM_SHORT), first);
}

TEST_F(UserSquadSetupTest, RelationsStartFromCompatibility)
{
    const ZrUserSquadData user = MakeClub(3);
    ZrUserPlayerDataList p;
    user.GetUserPlayers(p);
    user.InitRelations();
    EXPECT_EQ(Rows(m_pData->GetRelationsTable()), 6u);
    // Equal openness, neuroticism and conscientiousness, no agreeableness or extroversion: 0.8 squared.
    for (const ZrUserPlayerData& a : p)
        for (const ZrUserPlayerData& b : p)
            if (a.GetRecord() != b.GetRecord()) {
                EXPECT_NEAR(user.GetFriendship(a, b), 0.64f, 1e-6f);
            }
    EXPECT_EQ(Rows(m_pData->GetRelationsTable()), 6u);

    // A player who joins gets his relations and a module.
    u32 squad = ZrUserSquadsDataTable::GetSquad(user.GetRecord()).m_uRecord;
    AddClubPlayer(squad, 700);
    user.OnPlayerJoined();
    EXPECT_EQ(Rows(m_pData->GetRelationsTable()), 12u);
    EXPECT_EQ(user.GetVolatile()->GetNetwork()->GetModuleCount(), 4u);
}

TEST_F(UserSquadSetupTest, TheRosterTakesTheClubsFormationAsTheDefault)
{
    u32 squad = 0;
    const ZrUserSquadData user = MakeClub(5, &squad);
    const ZrFormationData own = AddFormation(1, Places442());
    ZrSquadData(squad).SetCurrentFormationId(ZrFormationsSettingsDataTable::GetFormationId(own.GetRecord()));

    // No default formation yet: there is no bit to clear, and the club's formation becomes the default.
    user.SetupFormation(true);
    EXPECT_EQ(own.GetType(), 2u);
    EXPECT_EQ(ZrFormationData::GetDefault().GetRecord(), own.GetRecord());
    ZrUserPlayerDataList players;
    user.GetUserPlayers(players);
    // Fewer than 18 players: elements only for them, element i from user player i.
    for (u32 i = 0; i < ZrUserSquadData::FORMATION_ELEMENT_COUNT; ++i) {
        ZrUserPlayerData element;
        user.GetFormationElement(i, &element);
        if (i < players.size())
            EXPECT_EQ(element.GetRecord(), players[i].GetRecord()) << i;
        else
            EXPECT_TRUE(element.IsNull()) << i;
    }
    u32 placed = 0;
    for (u32 position = 0; position < 18; ++position)
        placed += own.GetPlayerOfPosition(position) != 0;
    EXPECT_EQ(placed, 5u);

    // A new club formation: the old default loses its bit.
    const ZrFormationData next = AddFormation(1, Places442());
    ZrSquadData(squad).SetCurrentFormationId(ZrFormationsSettingsDataTable::GetFormationId(next.GetRecord()));
    user.SetupFormation(true);
    EXPECT_EQ(own.GetType(), 0u);
    EXPECT_EQ(next.GetType(), 2u);

    // Later loads only put the default back as the club's formation.
    ZrSquadData(squad).SetCurrentFormationId(ZrFormationsSettingsDataTable::GetFormationId(own.GetRecord()));
    user.SetupFormation(false);
    EXPECT_EQ(ZrSquadData(squad).GetCurrentFormation().GetRecord(), next.GetRecord());
}

TEST_F(UserSquadSetupTest, LeadershipDrivesFollowTheRelativeQualities)
{
    u32 squad = 0;
    const ZrUserSquadData user = MakeClub(3, &squad);
    ZrUserPlayerDataList p;
    user.GetUserPlayers(p);
    for (const ZrUserPlayerData& player : p)
        player.SetLeadershipDrive(0.7f);
    ZrSquadData(squad).UpdateRelativeQualities();
    for (const ZrUserPlayerData& player : p) {
        ZrUserPlayer expected(player);
        const f32 stored = player.GetLeadershipDrive();
        expected.UpdateLeadershipDrive();
        EXPECT_EQ(player.GetLeadershipDrive(), stored);
        EXPECT_NE(stored, 0.7f);
    }
    // Another squad's qualities touch nobody of the club.
    for (const ZrUserPlayerData& player : p)
        player.SetLeadershipDrive(0.7f);
    const u32 other = AddSquad(u"Other");
    AddClubPlayer(other, 800);
    const u32 userSquads = Rows(m_pData->GetUserSquadsTable());
    ZrSquadData(other).UpdateRelativeQualities();
    EXPECT_EQ(p[0].GetLeadershipDrive(), 0.7f);
    EXPECT_EQ(Rows(m_pData->GetUserSquadsTable()), userSquads);
}
