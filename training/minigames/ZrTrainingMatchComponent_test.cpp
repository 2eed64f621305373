// Training matches: the sides and their sizes, the start once both are complete, the end for everybody when one
// leaves or the exercise pauses, the keepers' role labels, and every player brought back when one move back fails.
#include "training/minigames/ZrTrainingMatchComponent.h"

#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTable.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingDrills.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 HOME("Home");
const ZrLabel8 AWAY("Away");

// The match engine's side in the level: a match activity of its own, which the test may make refuse players back.
template <class C>
class ZrTestTrainingMatch : public C
{
public:
    ZrRefPtr<ZrMatchActivity> OpenMatch() override
    {
        ++m_uOpened;
        ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
        if (!this->FindOwnerLevel()->AttachActivity(match.Get()))
            return ZrRefPtr<ZrMatchActivity>();
        return match;
    }
    bool CloseMatch(ZrMatchActivity*) override { return true; }
    bool MovePlayer(ZrPlayerBaseEntity* player, ZrMatchActivity* match, bool intoMatch) override
    {
        if (!intoMatch && player == m_pRefusedBack)
            return false;
        return C::MovePlayer(player, match, intoMatch);
    }
    u32 m_uOpened = 0;
    ZrPlayerBaseEntity* m_pRefusedBack = nullptr;
};

class TrainingMatchTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    template <class C>
    ZrTestTrainingMatch<C>* Open(u32 type)
    {
        auto* match = new ZrTestTrainingMatch<C>();
        m_kMatch = match;
        EXPECT_TRUE(m_pLocation->Attach(match, type, Types::EXERCISE_LEVEL_LIGHT));
        return match;
    }
    // n home and m away players join through the training activity.
    void Join(u32 home, u32 away)
    {
        for (u32 i = 0; i < home + away; ++i) {
            ZrPlayerEntity* player = m_pLocation->Player();
            ASSERT_TRUE(m_kTraining->MovePlayerToExerciseRole(player, m_kMatch.Get(), i < home ? HOME : AWAY)) << i;
        }
    }
    ZrPlayerEntity* Player(u32 i) const { return m_pLocation->m_kPlayers[i].Get(); }
    void Step()
    {
        ZrUpdateContext context;
        m_kMatch->Update(context);
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<ZrTrainingMatchComponent> m_kMatch;
};
} // namespace

TEST_F(TrainingMatchTest, EachSizeTakesItsSideSizeOnlyUnderHomeOrAwayAndKeepersGetTheirRoleOnlyBeyondThreeASide)
{
    const struct
    {
        u32 m_uType;
        u32 m_uSize;
    } sizes[] = {{Types::EXERCISE_TYPE_3_VS_3, 3}, {Types::EXERCISE_TYPE_5_VS_5, 5}, {Types::EXERCISE_TYPE_11_VS_11, 11}};
    for (const auto& c : sizes) {
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        if (c.m_uSize == 3)
            Open<ZrTraining3Vs3MatchComponent>(c.m_uType);
        else if (c.m_uSize == 5)
            Open<ZrTraining5Vs5MatchComponent>(c.m_uType);
        else
            Open<ZrTraining11Vs11MatchComponent>(c.m_uType);
        EXPECT_EQ(m_kMatch->GetSideSize(), c.m_uSize);
        Join(c.m_uSize, 0);
        ZrPlayerEntity* extra = m_pLocation->Player();
        EXPECT_FALSE(m_kMatch->AddPlayer(extra, HOME)) << "a full side, " << c.m_uSize;
        EXPECT_FALSE(m_kMatch->AddPlayer(extra, ZrLabel8("Goalkeeping"))) << "no side";
        EXPECT_FALSE(m_kMatch->AddPlayer(extra, ZrLabel8())) << "no side";
        EXPECT_FALSE(m_kMatch->AddPlayer(Player(0), AWAY)) << "already in";
        EXPECT_TRUE(m_kMatch->AddPlayer(extra, AWAY));
    }
    // A keeper by his first role.
    MakeSquad(1);
    ZrPlayerBaseEntity* keeper = Entity(0);
    ZrDataTable::WriteUint(ZrPlayersDataTable::GetBound()->GetColumn(15), keeper->GetDataComponent()->GetPlayerData().GetRecord(), 64);
    ASSERT_TRUE(keeper->GetDataComponent()->GetPlayerData().IsFirstRoleGoalkeeper());
    ZrTraining3Vs3MatchComponent three;
    ZrTraining5Vs5MatchComponent five;
    ZrTraining11Vs11MatchComponent eleven;
    EXPECT_EQ(three.GetPlayerRole(keeper), ZrLabel8());
    EXPECT_EQ(five.GetPlayerRole(keeper), ZrTrainingDrills::GOALKEEPING);
    EXPECT_EQ(eleven.GetPlayerRole(keeper), ZrTrainingDrills::GOALKEEPING);
}

TEST_F(TrainingMatchTest, FiveAgainstFourWaitsAndTheFifthAwayPlayerStartsTheMatchAtTheNextUpdate)
{
    auto* match = Open<ZrTraining5Vs5MatchComponent>(Types::EXERCISE_TYPE_5_VS_5);
    Join(5, 4);
    Step();
    EXPECT_FALSE(match->IsRunning());
    EXPECT_EQ(match->m_uOpened, 0u);
    ZrPlayerEntity* fifth = m_pLocation->Player();
    ASSERT_TRUE(m_kTraining->MovePlayerToExerciseRole(fifth, match, AWAY));
    EXPECT_FALSE(match->IsRunning()) << "not before the update";
    Step();
    ASSERT_TRUE(match->IsRunning());
    ASSERT_NE(match->GetMatchActivity(), nullptr);
    EXPECT_EQ(fifth->GetActivity(), match->GetMatchActivity());
    for (const auto& participant : match->GetParticipants())
        EXPECT_EQ(participant.second, match->GetStartTime()) << "rounds run from the kick-off";
    EXPECT_FALSE(match->AddPlayer(m_pLocation->Player(), HOME)) << "no joining while it runs";
    // Removing any player ends it for everybody: all are back in training, their rounds stopped.
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(Player(2), nullptr));
    EXPECT_FALSE(match->IsRunning());
    EXPECT_EQ(match->GetMatchActivity(), nullptr);
    EXPECT_EQ(fifth->GetActivity(), m_kTraining.Get());
    EXPECT_EQ(m_kTraining->GetPlayerExercise(fifth), match);
    EXPECT_EQ(match->GetHome().size(), 4u);
    for (const auto& participant : match->GetParticipants())
        EXPECT_EQ(participant.second, FLT_MAX);
}

TEST_F(TrainingMatchTest, PausingEndsTheMatchAndRestartingStartsANewOneAtOnce)
{
    auto* match = Open<ZrTraining3Vs3MatchComponent>(Types::EXERCISE_TYPE_3_VS_3);
    Join(3, 3);
    Step();
    ASSERT_TRUE(match->IsRunning());
    match->PauseExercise();
    EXPECT_FALSE(match->IsRunning());
    Step();
    EXPECT_FALSE(match->IsRunning()) << "no update while paused";
    match->RestartExercise();
    EXPECT_TRUE(match->IsRunning());
    EXPECT_EQ(match->m_uOpened, 2u);
}

TEST_F(TrainingMatchTest, AFailedMoveBackStillBringsTheOthersBackAndEndsTheMatchWithOneLine)
{
    auto* match = Open<ZrTraining3Vs3MatchComponent>(Types::EXERCISE_TYPE_3_VS_3);
    Join(3, 3);
    Step();
    ASSERT_TRUE(match->IsRunning());
    match->m_pRefusedBack = Player(1);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(match->EndMatch());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before,
                                  "Error moving player from match activity to training activity!!"),
              1u);
    EXPECT_FALSE(match->IsRunning());
    for (u32 i = 0; i < 6; ++i) {
        if (i != 1) {
            EXPECT_EQ(Player(i)->GetActivity(), m_kTraining.Get()) << i;
        }
    }
    EXPECT_EQ(match->GetMatchActivity(), nullptr);
}
