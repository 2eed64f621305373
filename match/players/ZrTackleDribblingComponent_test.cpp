// The duels: the settings with their defaults; over seeded rolls, equal skills give the attacker the challenge
// exactly below 50, a back tackle's strength lead of exactly 10 does not fell the defender, a slide the defender wins
// always fells the attacker, both teams in momentum apply +10 and -5 after their error line, the foul is drawn at
// 15 % in the box and 30 % elsewhere and is certain when forced; the red card needs every one of its conditions; a
// duel's foul books the defender (his card wait, play held for the card) only while his side defends in open play; a
// succeeded trick with a slide stops the duel with "Wrong combination!"; the trick choice by creativity and distance,
// the double scissors' failed placement, the dribbling candidates off the pitch and their tie; a player who leaves the
// match mid-duel ends it without an outcome; the attacker's reaction by the tackle and its outcome; the challenge
// threshold by pressing, a close defender, momentum and the order to tackle.
#include "match/players/ZrTackleDribblingComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"
#include "tests/ZrTestSettingsTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;
using Duel = ZrTackleDribblingComponent;

constexpr u32 kDuelFloat = ZrSettings::TYPE_FLOAT;
constexpr u32 kDuelUint = ZrSettings::TYPE_UINT;
const ZrTestSettingRow DUEL_SETTINGS[] = {
    {"ZR_MATCH_TACKLING_DANGERTHRESHOLD_PRESSSTANDARD", kDuelFloat, 1, 0.6, nullptr},
    {"ZR_MATCH_TACKLING_DANGERTHRESHOLD_PRESSLIGHT", kDuelFloat, 1, 0.65, nullptr},
    {"ZR_MATCH_TACKLING_DANGERTHRESHOLD_PRESSHARD", kDuelFloat, 1, 0.55, nullptr},
    {"ZR_MATCH_TACKLING_DANGERTHRESHOLDMODIFIER_DEFENDERINFRONTMAXDISTANCE", kDuelFloat, 1, 1.5, nullptr},
    {"ZR_MATCH_TACKLING_DANGERTHRESHOLDMODIFIER_DEFENDERINBACKMAXDISTANCE", kDuelFloat, 1, 1.0, nullptr},
    {"ZR_MATCH_TACKLING_DANGERTHRESHOLDMODIFIER_BONUSONCLOSEDEFENDER", kDuelFloat, 1, -0.1, nullptr},
    {"ZR_MATCH_TACKLING_DANGERTHRESHOLDMODIFIER_BONUSONMOMENTUM", kDuelFloat, 1, -0.15, nullptr},
    {"ZR_MATCH_TACKLING_DANGERTHRESHOLDMODIFIER_BONUSONLONGDRIBBLING", kDuelFloat, 1, -0.2, nullptr},
    {"ZR_MATCH_TACKLING_DRIBBLINGTIMESKILLMODIFIER_MAXTIME", kDuelFloat, 1, 2.0, nullptr},
    {"ZR_MATCH_TACKLING_MARKINGTIMESKILLMODIFIER_MAXTIME", kDuelFloat, 1, 2.0, nullptr},
    {"ZR_MATCH_TACKLING_FORWARDTACKLE_MAXDISTANCE", kDuelFloat, 1, 5.0, nullptr},
    {"ZR_MATCH_TACKLING_BACKTACKLE_MAXDISTANCE", kDuelFloat, 1, 1.5, nullptr},
    {"ZR_MATCH_TACKLING_BACKTACKLE_MINSPEEDDIFFERENCEFORCHASING", kDuelFloat, 1, 20.0, nullptr},
    {"ZR_MATCH_TACKLING_MINDISTANCETOTARGET_FORWARDTACKLE", kDuelFloat, 1, 0.8, nullptr},
    {"ZR_MATCH_TACKLING_MAXDISTANCETOTARGET_FORWARDTACKLE", kDuelFloat, 1, 1.7, nullptr},
    {"ZR_MATCH_TACKLING_MINDISTANCETOTARGET_SIDETACKLE", kDuelFloat, 1, 0.6, nullptr},
    {"ZR_MATCH_TACKLING_MAXDISTANCETOTARGET_SIDETACKLE", kDuelFloat, 1, 1.4, nullptr},
    {"ZR_MATCH_TACKLING_MINDISTANCETOTARGET_BACKTACKLE", kDuelFloat, 1, 0.8, nullptr},
    {"ZR_MATCH_TACKLING_MAXDISTANCETOTARGET_BACKTACKLE", kDuelFloat, 1, 1.7, nullptr},
    {"ZR_MATCH_TACKLING_MINDISTANCETOTARGET_SLIDETACKLE", kDuelFloat, 1, 2.0, nullptr},
    {"ZR_MATCH_TACKLING_MAXDISTANCETOTARGET_SLIDETACKLE", kDuelFloat, 1, 3.0, nullptr},
    {"ZR_MATCH_TACKLING_MAXDISTANCETOTARGET_MISSEDTACKLE", kDuelFloat, 1, 4.0, nullptr},
    {"ZR_MATCH_TACKLING_SLIDINGTACKLEPROBABILITY_PERCENTAGE_LIGHTTACKLES", kDuelUint, 1, 30, nullptr},
    {"ZR_MATCH_TACKLING_SLIDINGTACKLEPROBABILITY_PERCENTAGE_NORMALTACKLES", kDuelUint, 1, 50, nullptr},
    {"ZR_MATCH_TACKLING_SLIDINGTACKLEPROBABILITY_PERCENTAGE_HARDTACKLES", kDuelUint, 1, 80, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_BACKTACKLE", kDuelFloat, 1, 5.0, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_SLIDETACKLE", kDuelFloat, 1, -5.0, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_DEFENDERUNCOVERED", kDuelFloat, 1, 10.0, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_DEFENDERCOVERED", kDuelFloat, 1, -10.0, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_FOCUSEDMARKING", kDuelFloat, 1, -10.0, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_LONGDRIBBLING", kDuelFloat, 1, -10.0, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_TRICK", kDuelFloat, 1, 5.0, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_FREEMATE", kDuelFloat, 1, 5.0, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_ATTMOMENTUM", kDuelFloat, 1, 10.0, nullptr},
    {"ZR_MATCH_TACKLING_SKILLMODIFIER_DEFMOMENTUM", kDuelFloat, 1, -5.0, nullptr},
    {"ZR_MATCH_TACKLING_CHALLENGE_BASEPROBABILITY", kDuelFloat, 1, 50.0, nullptr},
    {"ZR_MATCH_TACKLING_STRENGTHDIFFERENCE_DEFENDERFALL", kDuelFloat, 1, 10.0, nullptr},
    {"ZR_MATCH_TACKLING_STRENGTHDIFFERENCE_DEFENDERTACKLERUN", kDuelFloat, 1, 10.0, nullptr},
    {"ZR_MATCH_TACKLING_STRENGTHDIFFERENCE_ATTACKERFALL", kDuelFloat, 1, 5.0, nullptr},
    {"ZR_MATCH_TACKLING_FOULPROBABILITY_PERCENTAGE", kDuelUint, 1, 30, nullptr},
    {"ZR_MATCH_TACKLING_PENALTYPROBABILITY_PERCENTAGE", kDuelUint, 1, 15, nullptr},
    {"ZR_MATCH_TACKLING_MAXDISTANCECLEARONCORNERS_YELLOWCARD", kDuelFloat, 1, 6.0, nullptr},
    {"ZR_MATCH_TACKLING_PERCENTAGESLIDETACKLE_YELLOWCARD", kDuelUint, 1, 50, nullptr},
    {"ZR_MATCH_TACKLING_PERCENTAGEBACKTACKLE_YELLOWCARD", kDuelUint, 1, 20, nullptr},
    {"ZR_MATCH_TACKLING_BALLFORCEOFFSET_NUDGESUCCESSFUL", kDuelFloat, 1, 5.0, nullptr},
    {"ZR_MATCH_TACKLING_BALLFORCEOFFSET_NUDGEFOUL", kDuelFloat, 1, 8.0, nullptr},
    {"ZR_MATCH_TACKLING_BALLFORCEOFFSET_NUDGEFALL", kDuelFloat, 1, 2.5, nullptr},
    {"ZR_MATCH_TACKLING_DEFENDERFALL_DISTANCETOPOS_THRESHOLD", kDuelFloat, 1, 1.2, nullptr},
    {"ZR_MATCH_TACKLING_TIMEBEFORETACKLE_STRUGGLE", kDuelFloat, 1, 0.12, nullptr},
    {"ZR_MATCH_TACKLING_TIMEBEFORETACKLE_JUMP", kDuelFloat, 1, 0.16, nullptr},
    {"ZR_MATCH_TACKLING_UNLOCKTRICKS_CREATIVITYTHRESHOLD", kDuelFloat, 1, 70.0, nullptr},
    {"ZR_MATCH_TACKLING_UNLOCKTRICKS_CREATIVITYTHRESHOLD_DOUBLESCISSORS", kDuelFloat, 1, 80.0, nullptr},
    {"ZR_MATCH_TACKLING_TACKLETOATRICK_MINDISTANCE", kDuelFloat, 1, 2.0, nullptr},
    {"ZR_MATCH_TACKLING_TACKLETOATRICK_MAXDISTANCE", kDuelFloat, 1, 5.0, nullptr},
    {"ZR_MATCH_TACKLING_TACKLETOATRICK_MAXDISTANCE_DOUBLESCISSORS", kDuelFloat, 1, 6.0, nullptr},
    {"ZR_MATCH_TACKLING_MINDISTANCETODEFENDER_TRICK", kDuelFloat, 1, 0.0, nullptr},
    {"ZR_MATCH_TACKLING_MAXDISTANCETODEFENDER_TRICK", kDuelFloat, 1, 4.0, nullptr},
    {"ZR_MATCH_TACKLING_MINDISTANCETODEFENDER_NOTRICK", kDuelFloat, 1, 0.0, nullptr},
    {"ZR_MATCH_TACKLING_MAXDISTANCETODEFENDER_NOTRICK_SLOWRUN", kDuelFloat, 1, 2.0, nullptr},
    {"ZR_MATCH_TACKLING_MAXDISTANCETODEFENDER_NOTRICK_RUN", kDuelFloat, 1, 3.0, nullptr},
    {"ZR_MATCH_TACKLING_DRIBBLINGTARGET_DISTANCE", kDuelFloat, 1, 3.0, nullptr},
    {"ZR_MATCH_TACKLING_DRIBBLINGTARGET_DISTANCEOFFPITCHCHECK", kDuelFloat, 1, 7.0, nullptr},
    {"ZR_MATCH_TACKLING_SCOREWEIGHT_DIRTOGOAL", kDuelFloat, 1, 0.2, nullptr},
    {"ZR_MATCH_TACKLING_SCOREWEIGHT_DIRTOENDLINE", kDuelFloat, 1, 0.1, nullptr},
    {"ZR_MATCH_TACKLING_SCOREWEIGHT_DIRTOMARKER", kDuelFloat, 1, 0.5, nullptr},
    {"ZR_MATCH_TACKLING_SCOREWEIGHT_OTHEROPPONENTS", kDuelFloat, 1, 0.2, nullptr},
    {"ZR_MATCH_TACKLING_SCOREWEIGHT_DIRTOGOAL_ATTACKGOAL", kDuelFloat, 1, 0.4, nullptr},
    {"ZR_MATCH_TACKLING_SCOREWEIGHT_DIRTOMARKER_ATTACKGOAL", kDuelFloat, 1, 0.3, nullptr},
    {"ZR_MATCH_TACKLING_WEIGHTEDDISTANCEPLAYERBALL_FOULDISTANCE", kDuelFloat, 1, 0.3, nullptr},
    {"ZR_MATCH_TACKLING_WEIGHTEDDISTANCEPLAYERBALL_DEFFALLDISTANCE", kDuelFloat, 1, 0.6, nullptr},
    {"ZR_MATCH_TACKLING_WEIGHTEDDISTANCEPLAYERBALL_TACKLEMISSEDDISTANCE", kDuelFloat, 1, 0.3, nullptr},
    {"ZR_MATCH_TACKLING_WEIGHTEDDISTANCEPLAYERBALL_TACKLEMISSEDDISTANCE_ATTACKERTURN", kDuelFloat, 1, 1.5, nullptr},
    {"ZR_MATCH_TACKLING_WEIGHTEDDISTANCEPLAYERBALL_MINLOOKAHEADFORESTIMATION", kDuelFloat, 1, 0.1, nullptr},
    {"ZR_MATCH_TACKLING_AVERAGEDISTANCEPLAYERBALL_SLOWRUN", kDuelFloat, 1, 0.59, nullptr},
    {"ZR_MATCH_TACKLING_AVERAGEDISTANCEPLAYERBALL_RUN", kDuelFloat, 1, 0.7, nullptr},
    {"ZR_MATCH_TACKLING_TIMEBEFORETACKLE_ATTACKERSTARTTURN", kDuelFloat, 1, 0.18, nullptr},
    {"ZR_MATCH_TACKLING_BLOCKSHOTTARGET_FORWARDOFFSET", kDuelFloat, 1, 1.5, nullptr},
    {"ZR_MATCH_TACKLING_BLOCKSHOTTARGET_GOALDIROFFSET", kDuelFloat, 1, 2.0, nullptr},
    {"ZR_MATCH_TACKLING_BLOCKSHOTTARGET_MINDISTANCE", kDuelFloat, 1, 1.0, nullptr},
    {"ZR_MATCH_TACKLING_BLOCKSHOTTARGET_MAXDISTANCE", kDuelFloat, 1, 3.5, nullptr},
    {"ZR_MATCH_TACKLING_ISOKTOTAKEOVER_CLEARONBOX_DISTANCELIMIT", kDuelFloat, 1, 7.0, nullptr},
    {"ZR_MATCH_TACKLING_RELATIVEPOSTOFLANKOPPONENT_FORWARD", kDuelFloat, 1, 0.8, nullptr},
    {"ZR_MATCH_TACKLING_RELATIVEPOSTOFLANKOPPONENT_SIDE", kDuelFloat, 1, 0.45, nullptr},
};

// The next roll of the duel's generator, without drawing it.
u32 NextDuelRoll(const Duel& duel)
{
    ZrRandUint copy = duel.GetRandom();
    return copy.Next() % 100u;
}

class TackleDribblingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        if (!ZrLogger::s_pSingleton)
            ZrLogger::Create();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_kDuel = new Duel();
        ASSERT_TRUE(m_kMatch->AttachComponent(m_kDuel.Get()));
        m_kDuel->SeedRandom(1234);
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
        m_pAttacker = Add(0, ZrVec3(0.0f, 0.0f, 0.0f));
        m_pDefender = Add(1, ZrVec3(3.0f, 0.0f, 0.0f));
        m_kDuel->SetPlayers(m_pAttacker, m_pDefender);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrPlayerEntity* Add(u32 side, const ZrVec3& at)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(2);
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        ZrPlayerEntity::GetPlayerAiComponent(player.Get())->SetBall(m_kBall.Get());
        m_kPlayers.push_back(player);
        return player.Get();
    }
    static void Enter(ZrPlayerEntity* p, EAiState state)
    {
        ZrPlayerEntity::GetPlayerAiComponent(p)->EnterStateNow(Ai(state), ZrPersonAiComponent::PersonStateData());
    }
    static Duel::ChallengeInput Equal(i32 type)
    {
        Duel::ChallengeInput in;
        in.m_iTackleType = type;
        return in;
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrRefPtr<Duel> m_kDuel;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrPlayerEntity* m_pAttacker = nullptr;
    ZrPlayerEntity* m_pDefender = nullptr;
};
} // namespace

TEST(TackleDribblingSettingsTest, TheDuelsKeysAreRegisteredOnceWithTheirDefaults)
{
    ZrTestCheckSettingsTable(DUEL_SETTINGS);
}

TEST_F(TackleDribblingTest, EqualSkillsWithoutModifiersGiveTheAttackerEveryRollBelowFifty)
{
    u32 wins = 0;
    for (u32 i = 0; i < 200; ++i) {
        const u32 roll = NextDuelRoll(*m_kDuel);
        const bool won = m_kDuel->ResolveChallenge(Equal(Duel::TACKLE_FORWARD));
        EXPECT_EQ(won, roll < 50u) << roll;
        EXPECT_EQ(m_kDuel->GetLastChance(), 50.0f);
        EXPECT_EQ(m_kDuel->GetOutcomeFlag(Duel::FLAG_TACKLE_BEATEN), won);
        wins += won ? 1u : 0u;
        // The foul roll follows a lost challenge.
        if (!won)
            m_kDuel->SeedRandom(1000 + i);
    }
    EXPECT_GT(wins, 60u);
    EXPECT_LT(wins, 140u);
}

TEST_F(TackleDribblingTest, StrengthDecidesTheFallsAndASlideTheDefenderWinsFellsTheAttacker)
{
    struct Case
    {
        i32 m_iType;
        f32 m_fDribbling;
        f32 m_fAttackerStrength;
        f32 m_fDefenderStrength;
        bool m_bAttackerWins;
        Duel::EOutcomeFlag m_eFlag;
        bool m_bFlag;
    };
    const Case cases[] = {
        // A back tackle beaten with a lead of exactly 10 does not fell the defender; 10.5 does.
        // The skills make each challenge certain: 100 against 0 wins, 0 against 100 loses.
        {Duel::TACKLE_BACK, 100.0f, 60.0f, 50.0f, true, Duel::FLAG_DEFENDER_FALLS, false},
        {Duel::TACKLE_BACK, 100.0f, 60.0f, 50.0f, true, Duel::FLAG_TACKLE_BEATEN, true},
        {Duel::TACKLE_BACK, 100.0f, 60.5f, 50.0f, true, Duel::FLAG_DEFENDER_FALLS, true},
        // A slide the defender wins fells the attacker whatever their strengths; a forward tackle only by 5 more.
        {Duel::TACKLE_SLIDE, 0.0f, 90.0f, 10.0f, false, Duel::FLAG_ATTACKER_FALLS, true},
        {Duel::TACKLE_FORWARD, 0.0f, 50.0f, 50.0f, false, Duel::FLAG_ATTACKER_FALLS, false},
        {Duel::TACKLE_FORWARD, 0.0f, 50.0f, 55.5f, false, Duel::FLAG_ATTACKER_FALLS, true},
        {Duel::TACKLE_SLIDE, 100.0f, 50.0f, 50.0f, true, Duel::FLAG_SLIDE_BEATEN, true},
    };
    for (u32 seed = 1; seed <= 20; ++seed) {
        for (const Case& c : cases) {
            m_kDuel->SeedRandom(seed);
            Duel::ChallengeInput in = Equal(c.m_iType);
            in.m_fAttackerDribbling = c.m_fDribbling;
            in.m_fDefenderMarking = c.m_bAttackerWins ? 0.0f : 100.0f;
            in.m_fAttackerStrength = c.m_fAttackerStrength;
            in.m_fDefenderStrength = c.m_fDefenderStrength;
            in.m_bForwardsAligned = true;
            EXPECT_EQ(m_kDuel->ResolveChallenge(in), c.m_bAttackerWins);
            EXPECT_EQ(m_kDuel->GetOutcomeFlag(c.m_eFlag), c.m_bFlag) << c.m_iType << " " << c.m_fAttackerStrength;
        }
    }
}

TEST_F(TackleDribblingTest, BothTeamsInMomentumApplyBothModifiersAfterTheErrorLine)
{
    Duel::ChallengeInput in = Equal(Duel::TACKLE_FORWARD);
    in.m_bAttackerMomentum = true;
    in.m_bDefenderMomentum = true;
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kDuel->ResolveChallenge(in);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Both teams in momentum"), 1u);
    EXPECT_EQ(m_kDuel->GetLastModifier(), 5.0f);
    EXPECT_EQ(m_kDuel->GetLastChance(), 55.0f);
    // Cover counts only without a back or slide tackle.
    in = Equal(Duel::TACKLE_BACK);
    in.m_uCoverage = 0;
    m_kDuel->ResolveChallenge(in);
    EXPECT_EQ(m_kDuel->GetLastModifier(), 5.0f);
    in = Equal(Duel::TACKLE_SIDE);
    in.m_uCoverage = 2;
    in.m_bFocusedMarking = true;
    m_kDuel->ResolveChallenge(in);
    EXPECT_EQ(m_kDuel->GetLastModifier(), -20.0f);
}

TEST_F(TackleDribblingTest, TheFoulIsDrawnAtFifteenInTheBoxThirtyElsewhereAndCertainWhenForced)
{
    u32 inBox = 0, elsewhere = 0;
    for (u32 i = 0; i < 300; ++i) {
        const bool box = (i & 1) == 0;
        const u32 roll = NextDuelRoll(*m_kDuel);
        const bool foul = m_kDuel->RollFoul(box);
        EXPECT_EQ(foul, roll < (box ? 15u : 30u)) << roll;
        (box ? inBox : elsewhere) += foul ? 1u : 0u;
    }
    EXPECT_LT(inBox, elsewhere);
    m_kDuel->SetForcedFoul(true);
    for (u32 i = 0; i < 50; ++i)
        EXPECT_TRUE(m_kDuel->RollFoul(i % 2 == 0));
}

TEST_F(TackleDribblingTest, ARedCardNeedsEveryOneOfItsConditions)
{
    Duel::CardInput red;
    red.m_bPhaseBelowEight = false;
    red.m_bHeadsToGoal = true;
    red.m_uPlayersTowardsGoal = 0;
    red.m_bInZoneZero = true;
    red.m_bForwardToAttack = true;
    red.m_bForwardToGoal = true;
    red.m_iTackleType = Duel::TACKLE_SIDE;
    EXPECT_EQ(m_kDuel->ChooseCard(red), Duel::CARD_RED);
    // The low zone in the central corridor stands for zone 0.
    Duel::CardInput low = red;
    low.m_bInZoneZero = false;
    low.m_bInLowZone = true;
    low.m_bInCentralCorridor = true;
    EXPECT_EQ(m_kDuel->ChooseCard(low), Duel::CARD_RED);
    struct Missing
    {
        const char* m_pName;
        void (*m_pApply)(Duel::CardInput&);
    };
    const Missing missing[] = {
        {"phase below 8", [](Duel::CardInput& c) { c.m_bPhaseBelowEight = true; }},
        {"not in zone 0", [](Duel::CardInput& c) { c.m_bInZoneZero = false; }},
        {"low zone outside the corridor",
         [](Duel::CardInput& c) {
             c.m_bInZoneZero = false;
             c.m_bInLowZone = true;
         }},
        {"someone in his way", [](Duel::CardInput& c) { c.m_uPlayersTowardsGoal = 1; }},
        {"forward off the attacking direction", [](Duel::CardInput& c) { c.m_bForwardToAttack = false; }},
        {"forward off the goal", [](Duel::CardInput& c) { c.m_bForwardToGoal = false; }},
        {"a forward tackle", [](Duel::CardInput& c) { c.m_iTackleType = Duel::TACKLE_FORWARD; }},
        {"heading away", [](Duel::CardInput& c) { c.m_bHeadsToGoal = false; }},
    };
    for (const Missing& m : missing) {
        for (u32 seed = 1; seed <= 10; ++seed) {
            m_kDuel->SeedRandom(seed);
            Duel::CardInput c = red;
            m.m_pApply(c);
            EXPECT_NE(m_kDuel->ChooseCard(c), Duel::CARD_RED) << m.m_pName;
        }
    }
    // Below phase 8 no card at all.
    Duel::CardInput none = red;
    none.m_bPhaseBelowEight = true;
    EXPECT_EQ(m_kDuel->ChooseCard(none), Duel::CARD_NONE);
}

TEST_F(TackleDribblingTest, ADuelFoulBooksTheDefenderOnlyWhileHisSideDefendsInOpenPlay)
{
    ZrTeamComponent& defenders = *m_kTeams[1];
    // His forward turned away from the goal he attacks: the tackle's kind and a roll decide the card.
    ZrVec3 away(1.0f, 0.0f, 0.0f);
    for (f32 angle : {0.0f, 1.5707964f, 3.1415927f, -1.5707964f}) {
        m_pAttacker->SetRotationAngle(angle, 0.0f, 0.0f, 1.0f);
        away = m_pAttacker->GetForward();
        if (away.m_fX < -0.9f)
            break;
    }
    ASSERT_LT(away.m_fX, -0.9f);
    const struct
    {
        const char* m_pName;
        u32 m_uPhase;
        i32 m_iTackle;
        u32 m_uRollBelow; // a yellow card for a roll below this; 0: never
    } rows[] = {
        {"a slide while defending", ZrTeamComponent::PHASE_DEFENDING, Duel::TACKLE_SLIDE, 50},
        {"a back tackle while defending", ZrTeamComponent::PHASE_DEFENDING, Duel::TACKLE_BACK, 20},
        {"a forward tackle while defending", ZrTeamComponent::PHASE_DEFENDING, Duel::TACKLE_FORWARD, 0},
        {"a side tackle while defending", ZrTeamComponent::PHASE_DEFENDING, Duel::TACKLE_SIDE, 0},
        {"a slide with the ball", ZrTeamComponent::PHASE_ATTACKING, Duel::TACKLE_SLIDE, 0},
        {"a slide out of play", ZrTeamComponent::PHASE_NO_PLAY, Duel::TACKLE_SLIDE, 0},
    };
    for (const auto& row : rows) {
        u32 cards = 0;
        for (u32 seed = 1; seed <= 12; ++seed) {
            m_kMatch->SetMatchState(4);
            ZrPlayerTasksComponent& tasks = *m_pDefender->GetTasksComponent();
            tasks.ChooseDefaultTask(false);
            defenders.SetPhaseValue(row.m_uPhase);
            m_kDuel->ResetDuel();
            m_kDuel->SeedRandom(seed);
            const bool card = row.m_uRollBelow > 0 && NextDuelRoll(*m_kDuel) < row.m_uRollBelow;
            Duel::Meeting& meeting = m_kDuel->GetMeetingRecord();
            meeting.m_iTackleType = row.m_iTackle;
            meeting.m_vPosition = ZrVec3(1.0f, 0.0f, 0.0f);
            meeting.m_fTime = 2.0f;
            m_kDuel->RecordFoul();
            EXPECT_TRUE(m_kDuel->HasFoulRecord()) << row.m_pName;
            EXPECT_EQ(m_kDuel->GetFoulRecord().m_iCard, card ? Duel::CARD_YELLOW : Duel::CARD_NONE) << row.m_pName;
            EXPECT_EQ(tasks.IsInFsmState(Task(TASK_WAIT_FOR_CARD)), card) << row.m_pName << " " << seed;
            EXPECT_EQ(m_kMatch->GetMatchState(), card ? 17u : 4u) << row.m_pName << " " << seed;
            if (card) {
                EXPECT_EQ(m_kMatch->GetBookedPlayer(), m_pDefender) << row.m_pName;
            }
            cards += card ? 1u : 0u;
        }
        if (row.m_uRollBelow > 0) {
            EXPECT_TRUE(cards > 0 && cards < 12) << row.m_pName << ": the roll decides, " << cards;
        }
    }
    // Through on goal in the box, facing it, brought down from the side: red while defending, nothing otherwise.
    for (f32 angle : {0.0f, 1.5707964f, 3.1415927f, -1.5707964f}) {
        m_pAttacker->SetRotationAngle(angle, 0.0f, 0.0f, 1.0f);
        if (m_pAttacker->GetForward().m_fX > 0.9f)
            break;
    }
    m_pAttacker->SetTranslation(ZrVec3(45.0f, 0.0f, 0.0f));
    m_pDefender->SetTranslation(ZrVec3(44.0f, 1.0f, 0.0f));
    for (u32 phase : {u32(ZrTeamComponent::PHASE_DEFENDING), u32(ZrTeamComponent::PHASE_ATTACKING)}) {
        m_kMatch->SetMatchState(4);
        m_pDefender->GetTasksComponent()->ChooseDefaultTask(false);
        defenders.SetPhaseValue(phase);
        m_kDuel->ResetDuel();
        m_kDuel->GetMeetingRecord().m_iTackleType = Duel::TACKLE_SIDE;
        m_kDuel->GetMeetingRecord().m_vPosition = ZrVec3(45.0f, 0.0f, 0.0f);
        m_kDuel->GetMeetingRecord().m_fTime = 2.0f;
        m_kDuel->RecordFoul();
        const bool red = phase >= 8;
        EXPECT_EQ(m_kDuel->GetFoulRecord().m_iCard, red ? Duel::CARD_RED : Duel::CARD_NONE) << phase;
        EXPECT_EQ(m_pDefender->GetTasksComponent()->IsInFsmState(Task(TASK_WAIT_FOR_CARD)), red) << phase;
        EXPECT_EQ(m_kMatch->GetMatchState(), red ? 17u : 4u) << phase;
    }
    // Another of the defending side where his shot would pass (between him and the posts) took the clear run away:
    // no red, and a side tackle earns no card then; wide of the posts or behind him he is in nobody's way.
    ZrPlayerEntity* cover = Add(1, ZrVec3(50.0f, 0.0f, 0.0f));
    cover->SetRole(4);
    ASSERT_FALSE(cover->IsGoalkeeper());
    const struct
    {
        ZrVec3 m_kAt;
        i32 m_iCard;
    } covers[] = {
        {ZrVec3(50.0f, 0.0f, 0.0f), Duel::CARD_NONE},  // on the line to the goal's centre
        {ZrVec3(51.5f, 3.0f, 0.0f), Duel::CARD_NONE},  // near a post, inside
        {ZrVec3(47.0f, 2.0f, 0.0f), Duel::CARD_RED},   // wide of the triangle
        {ZrVec3(40.0f, 0.0f, 0.0f), Duel::CARD_RED},   // behind him
    };
    // Only the keeper to beat is a clear run: red.
    ZrPlayerEntity* keeper = Add(1, ZrVec3(51.0f, 0.0f, 0.0f));
    keeper->SetRole(0);
    keeper->SetLine(0);
    ASSERT_TRUE(keeper->IsGoalkeeper());
    for (const auto& c : covers) {
        cover->SetTranslation(c.m_kAt);
        m_kMatch->SetMatchState(4);
        m_pDefender->GetTasksComponent()->ChooseDefaultTask(false);
        defenders.SetPhaseValue(ZrTeamComponent::PHASE_DEFENDING);
        m_kDuel->ResetDuel();
        m_kDuel->GetMeetingRecord().m_iTackleType = Duel::TACKLE_SIDE;
        m_kDuel->GetMeetingRecord().m_vPosition = ZrVec3(45.0f, 0.0f, 0.0f);
        m_kDuel->GetMeetingRecord().m_fTime = 2.0f;
        EXPECT_EQ(m_kDuel->CountPlayersTowardsGoal(), c.m_iCard == Duel::CARD_NONE ? 1u : 0u)
            << c.m_kAt.m_fX << ", " << c.m_kAt.m_fY;
        m_kDuel->RecordFoul();
        EXPECT_EQ(m_kDuel->GetFoulRecord().m_iCard, c.m_iCard) << c.m_kAt.m_fX << ", " << c.m_kAt.m_fY;
    }
}

TEST_F(TackleDribblingTest, ASucceededTrickWithASlideStopsTheDuelWithItsErrorLine)
{
    Enter(m_pAttacker, AI_DOING_A_DRIBBLING);
    Enter(m_pDefender, AI_DOING_A_TACKLE_CHALLENGE);
    m_kDuel->SetActive(true);
    m_kDuel->SetDecided(true);
    m_kDuel->SetDuelKind(Duel::KIND_TRICK);
    m_kDuel->GetTrick().m_iKind = Duel::KIND_TRICK;
    m_kDuel->GetTrick().m_iFurther = 1;
    m_kDuel->SetOutcomeFlag(Duel::FLAG_TRICK_SUCCEEDED, true);
    Duel::Meeting& meeting = m_kDuel->GetMeetingRecord();
    meeting.m_iTackleNow = 1;
    meeting.m_iTackleType = Duel::TACKLE_SLIDE;
    meeting.m_iOutcome = Duel::OUTCOME_FOUL;
    // Ahead of the defender, who faces it.
    meeting.m_vPosition = ZrVec3(4.0f, 0.0f, 0.0f);
    meeting.m_vDirection = ZrVec3(1.0f, 0.0f, 0.0f);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kDuel->GetMeetingPoint();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Wrong combination!"), 1u);
    EXPECT_FALSE(m_kDuel->HasFoulRecord());
    // A side tackle instead goes on to the foul.
    meeting.m_iTackleType = Duel::TACKLE_SIDE;
    m_kDuel->GetMeetingPoint();
    EXPECT_TRUE(m_kDuel->HasFoulRecord());
}

TEST_F(TackleDribblingTest, TricksFollowCreativityAndDistance)
{
    std::set<i32> seen;
    for (u32 i = 0; i < 60; ++i) {
        const i32 trick = m_kDuel->ChooseTrickIndex(75.0f, 4.5f * 4.5f);
        EXPECT_TRUE(trick >= 0 && trick <= 2) << trick;
        seen.insert(trick);
        EXPECT_EQ(m_kDuel->ChooseTrickIndex(75.0f, 5.5f * 5.5f), -1);
        EXPECT_EQ(m_kDuel->ChooseTrickIndex(85.0f, 5.5f * 5.5f), 3);
        EXPECT_EQ(m_kDuel->ChooseTrickIndex(65.0f, 4.5f * 4.5f), -1);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Duel::TrickId(1, true), ZrLabel8("step_over_left"));
    EXPECT_EQ(Duel::TrickId(3, false), ZrLabel8("double_scissors_right"));

    f32 ahead = 0.0f, lateral = 0.0f, time = 0.0f;
    ASSERT_TRUE(Duel::GetTrickPlacement(ZrLabel8("double_scissors_left"), true, ahead, lateral, time));
    const f32 successLateral = lateral;
    ASSERT_TRUE(Duel::GetTrickPlacement(ZrLabel8("double_scissors_left"), false, ahead, lateral, time));
    EXPECT_FLOAT_EQ(ahead, 3.058f);
    EXPECT_LT(successLateral * lateral, 0.0f);
    EXPECT_FALSE(Duel::GetTrickPlacement(ZrLabel8("no_such_trick"), true, ahead, lateral, time));
    EXPECT_EQ(ahead, Duel::UNSET);
}

TEST_F(TackleDribblingTest, DribblingCandidatesOffThePitchAndTheirTie)
{
    const ZrVec3 a(0.0f, 0.0f, 0.0f);
    const ZrVec3 goal(100.0f, 0.0f, 0.0f);
    const ZrVec3 attack(1.0f, 0.0f, 0.0f);
    Duel::Candidate candidates[5];
    for (u32 i = 0; i < 5; ++i) {
        const f32 angle = Duel::CANDIDATE_ANGLES[i];
        candidates[i].m_vDirection = ZrVec3(std::cos(angle), std::sin(angle), 0.0f);
        candidates[i].m_bOffPitch = true;
    }
    EXPECT_FALSE(m_kDuel->ChooseDribblingTargetFrom(a, nullptr, candidates, goal, attack, false));
    EXPECT_EQ(m_kDuel->GetTrick().m_vTarget.m_fX, Duel::UNSET);
    // -60 and +60 score alike: the first in the order wins.
    candidates[0].m_bOffPitch = false;
    candidates[4].m_bOffPitch = false;
    ASSERT_TRUE(m_kDuel->ChooseDribblingTargetFrom(a, nullptr, candidates, goal, attack, false));
    EXPECT_LT(m_kDuel->GetTrick().m_vTarget.m_fY, 0.0f);
    EXPECT_NEAR(m_kDuel->GetTrick().m_vTarget.m_fX, 10.0f, 1e-3f);
    candidates[0].m_bOpponentNear = true;
    ASSERT_TRUE(m_kDuel->ChooseDribblingTargetFrom(a, nullptr, candidates, goal, attack, false));
    EXPECT_GT(m_kDuel->GetTrick().m_vTarget.m_fY, 0.0f);
}

TEST_F(TackleDribblingTest, ABeatenTackleWithNoWayOnThePitchEndsTheDuel)
{
    // Far outside the pitch every candidate's check point is off it; the defender in his path 2 m ahead.
    m_pAttacker->SetTranslation(ZrVec3(300.0f, 300.0f, 0.0f));
    m_pDefender->SetTranslation(ZrVec3(302.0f, 300.0f, 0.0f));
    Enter(m_pAttacker, AI_DOING_A_DRIBBLING);
    m_kDuel->SetActive(true);
    m_kDuel->SetDuelKind(Duel::KIND_SLOW_RUN);
    m_kDuel->SetOutcomeFlag(Duel::FLAG_TACKLE_BEATEN, true);
    EXPECT_EQ(m_kDuel->GetTrickRecord(), nullptr);
    EXPECT_FALSE(m_kDuel->IsDuelActive());
    // With a foul the duel goes on.
    m_kDuel->SetActive(true);
    m_kDuel->SetDuelKind(Duel::KIND_SLOW_RUN);
    m_kDuel->SetOutcomeFlag(Duel::FLAG_TACKLE_BEATEN, true);
    m_kDuel->SetOutcomeFlag(Duel::FLAG_FOUL, true);
    EXPECT_NE(m_kDuel->GetTrickRecord(), nullptr);
    EXPECT_TRUE(m_kDuel->IsDuelActive());
}

TEST_F(TackleDribblingTest, APlayerLeavingTheMatchEndsTheDuelWithoutAnOutcome)
{
    m_kBall->SetOwnerPlayer(m_pAttacker);
    m_pAttacker->GetTasksComponent()->SetMarkedBy(m_pDefender);
    m_kDuel->Step(1.0f, 0.04f);
    ASSERT_EQ(m_kDuel->GetAttacker(true), m_pAttacker);
    ZrPlayerEntity::GetPlayerAiComponent(m_pAttacker)->SetGait(1);
    ASSERT_TRUE(m_kDuel->StartDuel(false));
    EXPECT_EQ(m_kDuel->GetDuelKind(), Duel::KIND_SLOW_RUN);
    m_pDefender->SetLine(5);
    m_kDuel->Step(1.04f, 0.04f);
    EXPECT_FALSE(m_kDuel->IsDuelActive());
    EXPECT_EQ(m_kDuel->GetMeetingRecord().m_iOutcome, Duel::OUTCOME_NONE);
    EXPECT_EQ(m_kDuel->GetDefender(false), nullptr);
    // Out of play the forced foul is cleared.
    m_kDuel->SetForcedFoul(true);
    m_kMatch->SetMatchState(5);
    m_kDuel->Step(1.08f, 0.04f);
    EXPECT_FALSE(m_kDuel->IsForcedFoul());
}

TEST_F(TackleDribblingTest, TheAttackersReactionFollowsTheTackleAndItsOutcome)
{
    struct Case
    {
        i32 m_iType;
        i32 m_iKind;
        i32 m_iOutcome;
        Duel::EOutcomeFlag m_eFlag;
        const char* m_pAnimation;
        const char* m_pObject;
        f32 m_fStartBeforeMeeting;
    };
    // The defender stands on the attacker's left (+y of an attacker facing +x) for the sideways choices. No step has
    // run, so the default start is the meeting time itself (less 1.5 steps of length 0).
    const Case cases[] = {
        {Duel::TACKLE_FORWARD, Duel::KIND_SLOW_RUN, Duel::OUTCOME_ATTACKER_THROUGH, Duel::FLAG_TACKLE_BEATEN, "",
         "", 0.0f},
        {Duel::TACKLE_FORWARD, Duel::KIND_SLOW_RUN, Duel::OUTCOME_BALL_WON, Duel::FLAG_ATTACKER_FALLS, "FALLBACKWARD",
         "tackle", 0.0f},
        {Duel::TACKLE_FORWARD, Duel::KIND_SLOW_RUN, Duel::OUTCOME_BALL_WON, Duel::OUTCOME_FLAG_COUNT,
         "STUMBLEBACKWARD", "", 0.0f},
        {Duel::TACKLE_FORWARD, Duel::KIND_RUN, Duel::OUTCOME_BALL_WON, Duel::OUTCOME_FLAG_COUNT, "FALLRIGHT",
         "tackle", 0.0f},
        {Duel::TACKLE_SIDE, Duel::KIND_RUN, Duel::OUTCOME_FOUL, Duel::FLAG_FOUL, "FALLFORWARD", "", 0.0f},
        {Duel::TACKLE_BACK, Duel::KIND_RUN, Duel::OUTCOME_DEFENDER_FALLS, Duel::FLAG_DEFENDER_FALLS,
         "OFFENSIVESTRUGGLE", "left", 0.12f},
        {Duel::TACKLE_SLIDE, Duel::KIND_RUN, Duel::OUTCOME_ATTACKER_THROUGH, Duel::FLAG_SLIDE_BEATEN, "JUMP", "",
         0.16f},
        {Duel::TACKLE_SLIDE, Duel::KIND_RUN, Duel::OUTCOME_BALL_WON, Duel::FLAG_ATTACKER_FALLS, "FALLFORWARD", "",
         0.0f},
    };
    m_pDefender->SetTranslation(ZrVec3(1.0f, 1.0f, 0.0f));
    for (const Case& c : cases) {
        m_kDuel->ResetDuel();
        m_kDuel->SetActive(true);
        m_kDuel->SetDecided(true);
        m_kDuel->SetDuelKind(c.m_iKind);
        if (c.m_eFlag != Duel::OUTCOME_FLAG_COUNT)
            m_kDuel->SetOutcomeFlag(c.m_eFlag, true);
        Duel::Meeting& meeting = m_kDuel->GetMeetingRecord();
        meeting.m_iTackleType = c.m_iType;
        meeting.m_iOutcome = c.m_iOutcome;
        meeting.m_fTime = 10.0f;
        m_kDuel->ComputeReaction();
        const Duel::Reaction& r = m_kDuel->GetReactionRecord();
        EXPECT_EQ(r.m_kAnimation, ZrLabel8(c.m_pAnimation[0] ? c.m_pAnimation : nullptr)) << c.m_pAnimation;
        EXPECT_EQ(r.m_kObject, ZrLabel8(c.m_pObject[0] ? c.m_pObject : nullptr)) << c.m_pAnimation;
        EXPECT_NEAR(r.m_fStartTime, 10.0f - c.m_fStartBeforeMeeting, 1e-5f) << c.m_pAnimation;
    }
}

TEST_F(TackleDribblingTest, TheChallengeStartsWhenTheDefendersDangerPassesItsThreshold)
{
    // A formation-less side presses lightly: 0.65, less 0.1 with the defender close in front, less 0.15 in momentum.
    struct Case
    {
        f32 m_fGap;
        f32 m_fDanger;
        bool m_bMomentum;
        bool m_bChallenge;
    };
    const Case cases[] = {{3.0f, 0.64f, false, false}, {3.0f, 0.66f, false, true}, {1.4f, 0.56f, false, true},
                          {1.4f, 0.54f, false, false}, {3.0f, 0.51f, true, true}, {3.0f, 0.49f, true, false},
                          {1.4f, 0.41f, true, true}};
    for (const Case& c : cases) {
        m_pDefender->SetTranslation(ZrVec3(c.m_fGap, 0.0f, 0.0f));
        m_kTeams[1]->SetDangerValue(c.m_fDanger);
        m_kTeams[1]->SetInMomentum(c.m_bMomentum);
        EXPECT_EQ(m_kDuel->ShouldChallenge(), c.m_bChallenge) << c.m_fGap << " " << c.m_fDanger;
    }
    // Beyond the forward tackle's reach and behind the back tackle's: no challenge whatever the danger.
    m_pDefender->SetTranslation(ZrVec3(6.0f, 0.0f, 0.0f));
    m_kTeams[1]->SetDangerValue(5.0f);
    EXPECT_FALSE(m_kDuel->ShouldChallenge());
    // The order to tackle challenges at any danger within reach.
    m_pDefender->SetTranslation(ZrVec3(3.0f, 0.0f, 0.0f));
    m_kTeams[1]->SetDangerValue(-0.5f);
    EXPECT_FALSE(m_kDuel->ShouldChallenge());
    m_pDefender->GetTasksComponent()->OrderTackle();
    EXPECT_TRUE(m_kDuel->ShouldChallenge());
}

TEST_F(TackleDribblingTest, EachNudgeTakesTheBallFromTheCarriersFeetAndFromHisAnimation)
{
    // A nudge frees the ball from the carrier as his animation lets it go: still holding it, he would take back at
    // his next tick the ball the defender has just won.
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pAttacker);
    ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pAttacker);
    ASSERT_NE(animation, nullptr);
    ZrPlayerTasksComponent* tasks = m_pAttacker->GetTasksComponent();
    const struct
    {
        void (Duel::*m_pNudge)();
        const char* m_pWhat;
    } cases[] = {{&Duel::NudgeBallSuccessful, "the ball won"},
                 {&Duel::NudgeBallFoul, "a foul"},
                 {&Duel::NudgeBallFall, "a fall"}};
    f32 tick = tasks->GetTime() + 1.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pWhat);
        m_kBall->SetTranslation(ZrVec3(0.5f, 0.0f, 0.11f));
        m_kBall->SetOwnerPlayer(m_pAttacker);
        ai->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
        animation->SetWithBall(true);
        m_kDuel->GetMeetingRecord().m_vDirection = ZrVec3(1.0f, 0.0f, 0.0f);
        (m_kDuel.Get()->*c.m_pNudge)();
        EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
        EXPECT_EQ(ai->GetBallAttachment(), ZrLabel8());
        EXPECT_NE(animation->GetObjectLabel(), ZrPlayerTasksComponent::BallLabel());
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        tasks->Tick(tick += 1.0f);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Ball attachment wrong"), 0u);
    }
}

TEST_F(TackleDribblingTest, ACarrierWhoKeepsDribblingIsChallengedSoonerAndLosesMoreOfTheContests)
{
    // The light press's 0.65 at 3 m in front: a danger of 0.5 passes it only once the carrier has kept the ball at his
    // feet for more than 2 s (less 0.2), and the contest's modifier then drops by 10 for him.
    ZrPlayerTasksComponent* tasks = m_pAttacker->GetTasksComponent();
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pAttacker);
    m_kBall->SetOwnerPlayer(m_pAttacker);
    ai->SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
    tasks->StopBallControlTime();
    const f32 took = tasks->GetTime() + 1.0f;
    tasks->Tick(took);
    ASSERT_TRUE(tasks->IsBallControlTimeRunning());
    m_kTeams[1]->SetDangerValue(0.5f);
    const struct
    {
        f32 m_fHeld;
        bool m_bChallenge;
        bool m_bLong;
    } cases[] = {{0.0f, false, false}, {1.9f, false, false}, {2.1f, true, true}, {4.0f, true, true}};
    for (const auto& c : cases) {
        tasks->Tick(took + c.m_fHeld);
        ASSERT_NEAR(tasks->GetBallControlTime(), c.m_fHeld, 1e-4f);
        EXPECT_EQ(m_kDuel->ShouldChallenge(), c.m_bChallenge) << "held " << c.m_fHeld << " s";
        EXPECT_EQ(m_kDuel->GatherChallengeInput(Duel::TACKLE_FORWARD).m_bLongDribbling, c.m_bLong)
            << "held " << c.m_fHeld << " s";
    }
    // In the hands nothing counts as dribbling.
    ai->SetBallAttachment(ZrPlayerTasksComponent::BallInHandsLabel());
    EXPECT_FALSE(m_kDuel->ShouldChallenge());
    EXPECT_FALSE(m_kDuel->GatherChallengeInput(Duel::TACKLE_FORWARD).m_bLongDribbling);
}
