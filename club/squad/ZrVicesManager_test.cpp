// ZrVicesManager_test: vice values, timed increments and their settling, the trait relation, and the activity mood
// director's slow update.
#include "club/squad/ZrVicesManager.h"

#include "ai/ZrGomap.h"
#include "club/ZrBuildingActivityManager.h"
#include "club/squad/ZrActivityMoodDirector.h"
#include "club/squad/ZrPersonalityTraitsManager.h"
#include "core/ZrSettings.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSquadTestClub.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseManager.h"

namespace
{
constexpr f32 PER_HOUR = 1.0f / 3600.0f;

class VicesManagerTest : public ZrSquadTestClub
{
protected:
    void SetUp() override
    {
        ZrSquadTestClub::SetUp();
        MakeRoster(2, {});
        m_pFirst = AddEntity(m_kPlayers[0]);
        m_pSecond = AddEntity(m_kPlayers[1]);
        Attach(m_kVices);
        Game()->m_kDate = START;
    }
    // The game date a number of seconds after the start.
    void At(i64 seconds)
    {
        ZrDate date = START;
        date.AddDifference(ZrDateDifference(seconds));
        Game()->m_kDate = date;
    }
    f32 Base(u32 i, u32 vice) const { return ZrVicesManager::ReadBaseVice(UserPlayer(i), vice); }

    static constexpr ZrDate START = ZrDate(2031, 8, 1, 9, 0);
    ZrRefPtr<ZrVicesManager> m_kVices;
    ZrPlayerBaseEntity* m_pFirst = nullptr;
    ZrPlayerBaseEntity* m_pSecond = nullptr;
};
} // namespace

TEST_F(VicesManagerTest, AnIncrementOfOnePerHourSettlesAfterOneGameHour)
{
    m_kVices->AddTimedIncrement(m_pFirst, Vice_Food, PER_HOUR);
    At(3599);
    m_kVices->SettleAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(Base(0, Vice_Food), 0.0f);
    EXPECT_NEAR(m_kVices->GetViceValue(m_pFirst, Vice_Food), 3599.0f / 3600.0f, 1e-5f);
    At(3600);
    m_kVices->SettleAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(Base(0, Vice_Food), 1.0f);
    // Settled: the increment starts again from now.
    EXPECT_TRUE(m_kVices->FindIncrement(m_pFirst->GetLabel(), Vice_Food)->m_kStart == Game()->m_kDate);
    EXPECT_FLOAT_EQ(m_kVices->GetViceValue(m_pFirst, Vice_Food), 1.0f);
}

TEST_F(VicesManagerTest, AClampedIncrementSettlesWithinItsBoundsThenWithinTheRange)
{
    ZrUserPlayersDataTable::SetViceSex(UserPlayer(0), -40.0f);
    m_kVices->AddClampedTimedIncrement(m_pFirst, Vice_Sex, -10.0f * PER_HOUR, 0.0f, 100.0f);
    ZrUserPlayersDataTable::SetViceParty(UserPlayer(1), 95.0f);
    m_kVices->AddTimedIncrement(m_pSecond, Vice_Party, 10.0f * PER_HOUR);
    At(3600);
    m_kVices->SettleAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(Base(0, Vice_Sex), 0.0f);
    EXPECT_FLOAT_EQ(Base(1, Vice_Party), 100.0f);
    // Values between settlings are clamped too.
    At(7200);
    EXPECT_FLOAT_EQ(m_kVices->GetViceValue(m_pSecond, Vice_Party), 100.0f);
}

TEST_F(VicesManagerTest, ASecondIncrementReplacesTheFirstWithoutSettlingIt)
{
    m_kVices->AddTimedIncrement(m_pFirst, Vice_Gambling, 60.0f * PER_HOUR);
    At(1800);
    EXPECT_NEAR(m_kVices->GetViceValue(m_pFirst, Vice_Gambling), 30.0f, 1e-4f);
    m_kVices->AddTimedIncrement(m_pFirst, Vice_Gambling, PER_HOUR);
    At(3600);
    EXPECT_NEAR(m_kVices->GetViceValue(m_pFirst, Vice_Gambling), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Base(0, Vice_Gambling), 0.0f);
}

TEST_F(VicesManagerTest, RemovingCommitsAndAPlayerWithoutEntryAnswersFalse)
{
    EXPECT_FALSE(m_kVices->RemoveTimedIncrement(m_pSecond, Vice_Ego));
    m_kVices->AddTimedIncrement(m_pFirst, Vice_Ego, 2.0f * PER_HOUR);
    At(1800);
    EXPECT_TRUE(m_kVices->RemoveTimedIncrement(m_pFirst, Vice_Ego));
    EXPECT_FLOAT_EQ(Base(0, Vice_Ego), 1.0f);
    At(7200);
    EXPECT_FLOAT_EQ(m_kVices->GetViceValue(m_pFirst, Vice_Ego), 1.0f);
    m_kVices->AddTimedIncrement(m_pSecond, Vice_Food, 3.0f * PER_HOUR);
    m_kVices->AddTimedIncrement(m_pSecond, Vice_Sex, -3.0f * PER_HOUR);
    At(7200 + 3600);
    EXPECT_TRUE(m_kVices->RemoveAllTimedIncrements());
    EXPECT_TRUE(m_kVices->GetEntries().empty());
    EXPECT_FLOAT_EQ(Base(1, Vice_Food), 3.0f);
    EXPECT_FLOAT_EQ(Base(1, Vice_Sex), -3.0f);
}

// The change icon: a new increment shows it by the sign of its rate, as the settings allow; settling shows it only
// for a change above the update increment, which also leaves the player's later vices to the next update.
TEST_F(VicesManagerTest, TheChangeIconFollowsTheRateAndLargeSettledChanges)
{
    using Icons = ZrGuiInterfacePlayerIcons;
    Icons* icons = m_pFirst->GetPlayerIcons();
    ASSERT_NE(icons, nullptr);
    icons->Clear();
    Icons::Request shown{};
    m_kVices->AddTimedIncrement(m_pFirst, Vice_Food, 10.0f * PER_HOUR);
    ASSERT_TRUE(icons->GetLast(Icons::REQUEST_ACTIVITY_PROGRESS_ICON, &shown));
    EXPECT_EQ(shown.m_aValues[0], 1u);
    EXPECT_EQ(shown.m_aValues[1], 0u);
    // Falling vices show nothing by default.
    m_kVices->AddTimedIncrement(m_pFirst, Vice_Alcohol, -10.0f * PER_HOUR);
    EXPECT_EQ(icons->Count(Icons::REQUEST_ACTIVITY_PROGRESS_ICON), 1u);
    ASSERT_TRUE(ZrSettings::SetBool("ZR_VICES_SHOW_DECREASE_ICONS", ZrSettings::RIGHTS_CONFIG, true));
    m_kVices->AddTimedIncrement(m_pFirst, Vice_Alcohol, -10.0f * PER_HOUR);
    ASSERT_TRUE(icons->GetLast(Icons::REQUEST_ACTIVITY_PROGRESS_ICON, &shown));
    EXPECT_EQ(shown.m_aValues[0], 0u);
    EXPECT_EQ(shown.m_aValues[1], 1u);
    ASSERT_TRUE(ZrSettings::SetBool("ZR_VICES_SHOW_DECREASE_ICONS", ZrSettings::RIGHTS_CONFIG, false));

    // After an hour food has risen by 10: it settles, shows the icon and alcohol waits.
    icons->Clear();
    At(3600);
    m_kVices->SettleAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(Base(0, Vice_Food), 10.0f);
    EXPECT_FLOAT_EQ(Base(0, Vice_Alcohol), 0.0f);
    EXPECT_EQ(icons->Count(Icons::REQUEST_ACTIVITY_PROGRESS_ICON), 1u);
    // The next update settles alcohol; its fall shows nothing, and a small change shows nothing either.
    m_kVices->SettleAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(Base(0, Vice_Alcohol), -10.0f);
    m_kVices->AddTimedIncrement(m_pSecond, Vice_Sex, 2.0f * PER_HOUR);
    m_pSecond->GetPlayerIcons()->Clear();
    At(7200);
    m_kVices->SettleAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(Base(1, Vice_Sex), 2.0f);
    EXPECT_EQ(m_pSecond->GetPlayerIcons()->Count(Icons::REQUEST_ACTIVITY_PROGRESS_ICON), 0u);
    EXPECT_EQ(icons->Count(Icons::REQUEST_ACTIVITY_PROGRESS_ICON), 2u);
}

TEST_F(VicesManagerTest, AddictionNeedsAThresholdBelowTheLimit)
{
    ZrUserPlayersDataTable::SetViceAlcohol(UserPlayer(0), 100.0f);
    EXPECT_FALSE(m_kVices->HasAnyAddiction(m_pFirst));
    EXPECT_FLOAT_EQ(m_kVices->GetViceIntensity(m_pFirst, Vice_Alcohol), 0.5f);
    EXPECT_EQ(m_kVices->GetStrongestVice(m_pFirst), Vice_Alcohol);
    EXPECT_EQ(m_kVices->GetWeakestVice(m_pFirst), Vice_Food);
    ZrSettings::SetInt("ZR_VICES_ADDICTION_THRESHOLD", ZrSettings::RIGHTS_CONFIG, 60);
    EXPECT_TRUE(m_kVices->HasAnyAddiction(m_pFirst));
    EXPECT_FALSE(m_kVices->HasAnyAddiction(m_pSecond));
    EXPECT_FLOAT_EQ(m_kVices->GetViceIntensity(m_pFirst, Vice_Alcohol), 1.0f);
    ZrSettings::SetInt("ZR_VICES_ADDICTION_THRESHOLD", ZrSettings::RIGHTS_CONFIG, 100);
}

TEST_F(VicesManagerTest, NamesAndTraitRelations)
{
    EXPECT_EQ(ZrVicesManager::ParseViceName(ZrString16(u"Food")), Vice_Food);
    EXPECT_EQ(ZrVicesManager::ParseViceName(ZrString16(u"food")), Vice_Empty);
    EXPECT_EQ(ZrVicesManager::ParseViceName(ZrString16(u"Chess")), Vice_Empty);
    using T = ZrPersonalityTraitsManager;
    struct Row
    {
        u8 m_aTraits[3];
        u32 m_uVice;
        ZrVicesManager::ERelation m_eRelation;
    };
    const Row rows[] = {
        {{T::BOOZER, 0, 0}, Vice_Alcohol, ZrVicesManager::RELATION_FAVOURED},
        {{0, 0, T::TEETOTAL}, Vice_Alcohol, ZrVicesManager::RELATION_OPPOSED},
        {{T::TEETOTAL, T::BOOZER, 0}, Vice_Alcohol, ZrVicesManager::RELATION_FAVOURED},
        {{T::SHY, 0, 0}, Vice_Sex, ZrVicesManager::RELATION_OPPOSED},
        {{T::SHY, 0, 0}, Vice_Party, ZrVicesManager::RELATION_NEUTRAL},
        {{T::UNGRATEFUL, 0, 0}, Vice_Ego, ZrVicesManager::RELATION_FAVOURED},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrVicesManager::GetRelationOfTraits(row.m_aTraits, row.m_uVice), row.m_eRelation)
            << u32(row.m_aTraits[0]) << " " << row.m_uVice;
}

TEST_F(VicesManagerTest, TherapyRaisesTheOtherVicesAndTheTreatedOneWithinBounds)
{
    ZrUserPlayersDataTable::SetViceFood(UserPlayer(0), -60.0f);
    m_kVices->StartViceTherapy(m_pFirst, Vice_Food);
    At(3600);
    m_kVices->SettleAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(Base(0, Vice_Food), 0.0f);
    EXPECT_FLOAT_EQ(Base(0, Vice_Ego), 5.0f);
}

//-----------------------------------------------------------------------------
// Activity mood director
//-----------------------------------------------------------------------------
TEST_F(VicesManagerTest, TheMoodDirectorAddsAQuarterPerHourInStepsLongerThanItsPeriod)
{
    ZrRefPtr<ZrActivityMoodDirector> moods;
    Attach(moods);
    moods->AddEntity(m_pFirst, true);
    At(400);
    moods->UpdateAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(moods->FindEntry(m_pFirst)->m_fAccumulated, 0.0f);
    for (i64 t = 450; t <= 3600; t += 450) {
        At(t);
        moods->UpdateAt(Game()->m_kDate);
    }
    EXPECT_NEAR(moods->FindEntry(m_pFirst)->m_fAccumulated, 0.25f, 1e-5f);
    EXPECT_TRUE(m_pFirst->GetDataComponent()->IsShowingIssues());

    // 401 s is the first elapsed time that updates.
    moods->RemoveEntity(m_pFirst);
    moods->AddEntity(m_pSecond, true);
    At(3600 + 401);
    moods->UpdateAt(Game()->m_kDate);
    EXPECT_NEAR(moods->FindEntry(m_pSecond)->m_fAccumulated, 401.0f * 0.25f / 3600.0f, 1e-6f);
}

TEST_F(VicesManagerTest, TwoActivePlayersAlternateAndARemovedOneKeepsItsSum)
{
    ZrRefPtr<ZrActivityMoodDirector> moods;
    Attach(moods);
    moods->AddEntity(m_pFirst, true);
    At(10);
    moods->AddEntity(m_pSecond, false);
    At(1000);
    moods->UpdateAt(Game()->m_kDate);
    EXPECT_GT(moods->FindEntry(m_pFirst)->m_fAccumulated, 0.0f);
    EXPECT_FLOAT_EQ(moods->FindEntry(m_pSecond)->m_fAccumulated, 0.0f);
    moods->UpdateAt(Game()->m_kDate);
    EXPECT_LT(moods->FindEntry(m_pSecond)->m_fAccumulated, 0.0f);
    const f32 kept = moods->FindEntry(m_pFirst)->m_fAccumulated;
    moods->RemoveEntity(m_pFirst);
    At(5000);
    moods->UpdateAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(moods->FindEntry(m_pFirst)->m_fAccumulated, kept);
    moods->AddEntity(m_pFirst, true);
    EXPECT_TRUE(moods->FindEntry(m_pFirst)->m_kLastUpdate == Game()->m_kDate);
    EXPECT_FLOAT_EQ(moods->FindEntry(m_pFirst)->m_fAccumulated, kept);
    EXPECT_EQ(moods->GetEntryCount(), 2u);
}

TEST_F(VicesManagerTest, AnIncrementRegistersThePlayerWithTheMoodDirector)
{
    ZrRefPtr<ZrActivityMoodDirector> moods;
    Attach(moods);
    m_kVices->AddTimedIncrement(m_pFirst, Vice_Party, PER_HOUR);
    ASSERT_NE(moods->FindEntry(m_pFirst), nullptr);
    EXPECT_TRUE(moods->FindEntry(m_pFirst)->m_bActive);
    // With the default factors a modifier of 1 is not above 1: a decreasing activity.
    EXPECT_LT(moods->FindEntry(m_pFirst)->m_fRate, 0.0f);
    m_kVices->RemoveTimedIncrement(m_pFirst, Vice_Party);
    EXPECT_FALSE(moods->FindEntry(m_pFirst)->m_bActive);
}

TEST_F(VicesManagerTest, TheMostDesiredActivityIsTheWeakestServedViceUnlessOneIsAnAddiction)
{
    EXPECT_EQ(m_pFirst->GetMostDesiredFreeTimeActivity(), Vice_Empty);
    EXPECT_EQ(m_pFirst->GetViceIcon(), ZrPlayerBaseEntity::NO_ICON);
    ZrRefPtr<ZrBuildingActivityManager> buildings = AttachBuildings(R"(<GameplaySpecs>
  <Building Name="Clubhouse">
    <Activity Name="WineCellar" IsAvailable="true" IsActive="true" Vice="Vice_Alcohol"/>
  </Building>
  <Building Name="GamesRoom">
    <Activity Name="CardTable" IsAvailable="true" IsActive="true" Vice="Vice_Gambling"/>
  </Building>
</GameplaySpecs>)");
    ZrUserPlayersDataTable::SetViceFood(UserPlayer(0), -90.0f);
    ZrUserPlayersDataTable::SetViceAlcohol(UserPlayer(0), 60.0f);
    ZrUserPlayersDataTable::SetViceGambling(UserPlayer(0), 40.0f);
    // Food is lower but no building serves it.
    EXPECT_EQ(m_pFirst->GetMostDesiredFreeTimeActivity(), Vice_Gambling);
    EXPECT_EQ(m_pFirst->GetViceIcon(), 4u);
    ZrSettings::SetInt("ZR_VICES_ADDICTION_THRESHOLD", ZrSettings::RIGHTS_CONFIG, 50);
    EXPECT_EQ(m_pFirst->GetMostDesiredFreeTimeActivity(), Vice_Alcohol);
    EXPECT_EQ(m_pFirst->GetViceIcon(), 1u);
    ZrSettings::SetInt("ZR_VICES_ADDICTION_THRESHOLD", ZrSettings::RIGHTS_CONFIG, 100);
    m_kLevel->DetachComponent(buildings.Get());
}

TEST_F(VicesManagerTest, AddictedPlayersAtTheMinimumAreToldToStopAndLeaveTheirExercise)
{
    ZrSettings::SetInt("ZR_VICES_ADDICTION_THRESHOLD", ZrSettings::RIGHTS_CONFIG, 50);
    ZrUserPlayersDataTable::SetViceAlcohol(UserPlayer(0), 80.0f);
    ZrUserPlayersDataTable::SetViceParty(UserPlayer(1), 60.0f);
    ZrRefPtr<ZrTrainingExerciseManager> exercises;
    Attach(exercises);
    for (ZrPlayerBaseEntity* player : {m_pFirst, m_pSecond})
        exercises->AssignExercise(player, 7);
    const ZrLabel8 stop("StopPlayersPerformingExercise");
    // Without the training ground's activity nobody is stopped.
    m_kVices->RemoveAddictedPlayersFromTraining(70);
    EXPECT_EQ(exercises->GetCurrentExercise(m_pFirst), 7u);
    ZrRefPtr<ZrTrainingActivity> training(new ZrTrainingActivity());
    ASSERT_TRUE(m_kLevel->AttachActivity(training.Get()));
    // Only the first is addicted at or over the minimum; the second's 60 is an addiction below it.
    m_kVices->RemoveAddictedPlayersFromTraining(70);
    EXPECT_EQ(exercises->GetCurrentExercise(m_pFirst), ZrTrainingExerciseManager::NO_EXERCISE);
    EXPECT_EQ(exercises->GetCurrentExercise(m_pSecond), 7u);
    EXPECT_EQ(m_pFirst->GetGomap()->CountReceived(stop), 1u);
    EXPECT_EQ(m_pSecond->GetGomap()->CountReceived(stop), 0u);
    m_kVices->RemoveAddictedPlayersFromTraining(60);
    EXPECT_EQ(exercises->GetCurrentExercise(m_pSecond), ZrTrainingExerciseManager::NO_EXERCISE);
    EXPECT_EQ(m_pSecond->GetGomap()->CountReceived(stop), 1u);
    ZrSettings::SetInt("ZR_VICES_ADDICTION_THRESHOLD", ZrSettings::RIGHTS_CONFIG, 100);
    m_kLevel->DetachActivity(training.Get());
    m_kLevel->DetachComponent(exercises.Get());
}

TEST_F(VicesManagerTest, ACodeThatIsNoViceIsRefusedWithOneLine)
{
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kVices->AddTimedIncrement(m_pFirst, ZrVice(70), PER_HOUR);
    EXPECT_TRUE(m_kVices->GetEntries().empty());
    EXPECT_FLOAT_EQ(m_kVices->GetViceValue(m_pFirst, Vice_Empty), 0.0f);
    m_kVices->AddTimedIncrement(m_pFirst, Vice_Food, PER_HOUR);
    EXPECT_FALSE(m_kVices->RemoveTimedIncrement(m_pFirst, ZrVice(63)));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, "is no vice"), 3u);
    // A null player answers the neutral values.
    EXPECT_FLOAT_EQ(m_kVices->GetViceValue(nullptr, Vice_Food), 0.0f);
    EXPECT_FALSE(m_kVices->HasAnyAddiction(nullptr));
    EXPECT_FALSE(m_kVices->RemoveTimedIncrement(nullptr, Vice_Food));
}

TEST_F(VicesManagerTest, TheMoodDirectorSkipsAnEntityWithoutADataComponent)
{
    ZrRefPtr<ZrActivityMoodDirector> moods;
    Attach(moods);
    ZrRefPtr<ZrPlayerBaseEntity> bare(new ZrPlayerBaseEntity());
    moods->AddEntity(bare.Get(), true);
    At(10);
    moods->AddEntity(m_pFirst, true);
    At(1000);
    moods->UpdateAt(Game()->m_kDate);
    EXPECT_FLOAT_EQ(moods->FindEntry(bare.Get())->m_fAccumulated, 0.0f);
    EXPECT_GT(moods->FindEntry(m_pFirst)->m_fAccumulated, 0.0f);
}
