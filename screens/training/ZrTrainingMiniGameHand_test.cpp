// The mini-games by hand: taking a defuser or a shooter of the framed exercise and giving him back, the hand's turn,
// pointer and jump on the bomb, the chosen silhouette, and the shipped triggers read from keys, mouse and pad.
#include "screens/training/ZrTrainingMiniGameHand.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameTimer.h"
#include "app/ZrCamera.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "engine/gfx/EnGFxInputHandler.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnInputDevice.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "gui/ZrGuiCursorInterface.h"
#include "gui/ZrGuiManager.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/training/ZrGuiTrainingTips.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrMiniGameReportCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "tests/ZrTestSilhouetteRange.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/minigames/ZrTrainingBombPassingComponent.h"
#include "training/minigames/ZrMiniGameReport.h"
#include "training/minigames/ZrTrainingDefuseBombComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Hand = ZrTrainingMiniGameHand;
const ZrLabel8 HAND_READY("EventPlayerReady");
const ZrLabel8 HAND_SHOT("EventShotDone");
const ZrLabel8 HAND_RUN("TRAININGCHICKENRUN");
const ZrLabel8 HAND_JUMP("DEFUSEBOMBJUMP");
const f32 HAND_QUARTER = 0.5f * 3.14159265f;

class MiniGameHandTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        // A factor of 1: each step's seconds are the bomb round's, one chase step each.
        m_kLevel->GetGameTimer()->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_REALISTIC);
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        for (u32 i = 0; i < 2; ++i)
            m_aPlayers[i] = m_pLocation->Player(ZrVec3(0.0f, f32(i), 0.0f));
    }
    void TearDown() override
    {
        m_pHand.reset();
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    void AddNode(ZrEntity* object, const char* name, const ZrVec3& at)
    {
        auto* root = EnDynamicCast<EnNode>(object->GetSceneGraphRoot()->GetEngineObject());
        auto* node = new EnNode;
        node->SetName(EnFixedString(name));
        root->AttachChild(node);
        object->GetSceneGraphNode(ZrString8(name))->SetLocalTranslation(at);
    }
    // A bomb at (10, 0) with its spark at (10, 4); the first player at it facing +x, his round started.
    ZrTrainingDefuseBombComponent* OpenBomb()
    {
        ZrEntity* bomb = m_pLocation->Add("BombDiffuse01", ZrVec3(10.0f, 0.0f, 0.0f));
        AddNode(bomb, "D_Bip01_Ground", ZrVec3(-2.0f, 0.0f, 0.0f));
        AddNode(bomb, "Spark", ZrVec3(0.0f, 4.0f, 0.0f));
        m_kDefuse = new ZrTrainingDefuseBombComponent();
        EXPECT_TRUE(m_pLocation->Attach(m_kDefuse.Get(), Types::EXERCISE_TYPE_SUPERTRAINING_DEFUSE_BOMB,
                                        Types::EXERCISE_LEVEL_SUPER));
        EXPECT_TRUE(m_kDefuse->AddPlayer(m_aPlayers[0], ZrLabel8()));
        m_aPlayers[0]->SetTranslation(ZrVec3(8.0f, 0.0f, 0.0f));
        m_aPlayers[0]->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_TRUE(m_kDefuse->OnExerciseEvent(m_aPlayers[0], HAND_READY));
        return m_kDefuse.Get();
    }
    // The bomb's exercise, its root at the bomb, and a tips window on the level holding its tip; held in this
    // order so that the window goes first.
    struct BombTip
    {
        ZrTrainingDefuseBombComponent* m_pDefuse = nullptr;
        ZrRefPtr<ZrEntity> m_kRoot;
        ZrRefPtr<ZrTrainingExercise> m_kExercise;
        ZrRefPtr<ZrGuiTrainingTips> m_kTips;
    };
    void OpenBombTip(BombTip& bomb)
    {
        bomb.m_pDefuse = OpenBomb();
        bomb.m_kRoot = new ZrEntity();
        ASSERT_TRUE(bomb.m_kRoot->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        bomb.m_kRoot->SetTranslation(ZrVec3(10.0f, 0.0f, 0.0f));
        bomb.m_kExercise = new ZrTrainingExercise(nullptr, Types::EXERCISE_TYPE_SUPERTRAINING_DEFUSE_BOMB, 1,
                                                  Types::EXERCISE_LEVEL_SUPER, bomb.m_kRoot.Get(), bomb.m_pDefuse);
        bomb.m_kTips = new ZrGuiTrainingTips();
        bomb.m_kTips->SetLevel(m_kLevel.Get());
        ZrGuiTrainingTips::TipRecord record;
        record.m_kExercise = bomb.m_kExercise;
        bomb.m_kTips->AddTip(record);
    }
    // A range at (20, 0) with five silhouettes 2 m apart along +y, both players queued.
    ZrTestSilhouetteRange* OpenRange()
    {
        m_pLocation->Add("TrainingExerciseStartPosition", ZrVec3(10.0f, 0.0f, 0.0f));
        ZrEntity* range = m_pLocation->Add("ShootingTargets01", ZrVec3(20.0f, 0.0f, 0.0f));
        const char* const names[] = {"D_Target01", "D_Target02", "D_Target03", "D_Target04", "D_Target05"};
        for (u32 i = 0; i < 5; ++i)
            AddNode(range, names[i], ZrVec3(0.0f, 2.0f * f32(i), 0.0f));
        m_kRange = new ZrTestSilhouetteRange();
        EXPECT_TRUE(m_pLocation->Attach(m_kRange.Get(), Types::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING, 0));
        for (ZrPlayerEntity* player : m_aPlayers)
            EXPECT_TRUE(m_kRange->AddPlayer(player, ZrLabel8()));
        return m_kRange.Get();
    }
    // One update of the hand, then of the bomb.
    void Step(const Hand::Input& input, f32 seconds = 0.05f)
    {
        m_pHand->Update(input);
        m_kLevel->GetGameTimer()->AddSeconds(seconds);
        if (m_kDefuse)
            m_kDefuse->Update(m_kContext);
    }
    static f32 Heading(ZrEntity* person) { return std::atan2(person->GetForward().m_fY, person->GetForward().m_fX); }
    ZrLabel8 LastAnimation(ZrEntity* person) const { return ZrPersonAiComponent::FindIn(person)->GetLastAnimation(); }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<ZrTrainingDefuseBombComponent> m_kDefuse;
    ZrRefPtr<ZrTestSilhouetteRange> m_kRange;
    std::unique_ptr<Hand> m_pHand = std::make_unique<Hand>();
    ZrPlayerEntity* m_aPlayers[2] = {};
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(MiniGameHandTest, TakingNeedsAFramedPlayableExerciseWithAPlayerAndEveryLeaveGivesHimBack)
{
    ZrTrainingDefuseBombComponent* defuse = OpenBomb();
    EXPECT_FALSE(m_pHand->Take()) << "nothing framed";
    Hand::Input take;
    take.m_bTake = true;
    // The take key with nothing framed is the menus' and the buildings': not a word from the hand.
    const u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    Step(take);
    EXPECT_EQ(m_pHand->GetPlayer(), nullptr);
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, since), "");
    m_pHand->SetFramed(defuse);
    Step(take);
    ASSERT_EQ(m_pHand->GetPlayer(), m_aPlayers[0]);
    EXPECT_TRUE(defuse->IsHeld(m_aPlayers[0]));
    // The leave trigger.
    Hand::Input leave;
    leave.m_bLeave = true;
    Step(leave);
    EXPECT_EQ(m_pHand->GetPlayer(), nullptr);
    EXPECT_FALSE(defuse->IsHeld(m_aPlayers[0]));
    // The hand keeps the shared keys from the taking through the update after the giving back.
    EXPECT_TRUE(m_pHand->IsClaimingSharedKeys()) << "the leave press is not the menus'";
    Step(Hand::Input());
    EXPECT_FALSE(m_pHand->IsClaimingSharedKeys());
    // The player's leaving the exercise.
    Step(take);
    EXPECT_TRUE(m_pHand->IsClaimingSharedKeys()) << "from the update that takes";
    ASSERT_TRUE(defuse->IsHeld(m_aPlayers[0]));
    ASSERT_TRUE(defuse->RemovePlayer(m_aPlayers[0], false));
    Step(Hand::Input());
    EXPECT_EQ(m_pHand->GetPlayer(), nullptr);
    EXPECT_FALSE(m_pHand->Take()) << "no player left to take";
    // The hand's end (the screen closing).
    ASSERT_TRUE(defuse->AddPlayer(m_aPlayers[1], ZrLabel8()));
    ASSERT_TRUE(m_pHand->Take());
    ASSERT_TRUE(defuse->IsHeld(m_aPlayers[1]));
    m_pHand.reset();
    EXPECT_FALSE(defuse->IsHeld(m_aPlayers[1]));
}

// With the report on, the hand's taking and giving back, the held defuser's round end and the held shooter's shot
// each say one line at the level clock of their update, naming the player as the training log does.
TEST_F(MiniGameHandTest, TheReportSaysWhomTheHandTakesHowHisRoundOrShotEndsAndWhomItGivesBack)
{
    ZrMiniGameReportCapture capture;
    auto line = [](f32 clock, const std::string& text) {
        char stamp[64];
        std::snprintf(stamp, sizeof(stamp), "btv minigame: clock %.3f: ", double(clock));
        return stamp + text + "\n";
    };
    auto hex = [](u32 value) {
        char text[16];
        std::snprintf(text, sizeof(text), "%08x", unsigned(value));
        return std::string(text);
    };
    ZrTrainingDefuseBombComponent* defuse = OpenBomb();
    const std::string bomb = hex(defuse->GetExerciseLabel().m_uValue);
    const std::string player = std::to_string(ZrMiniGameReport::PlayerId(m_aPlayers[0]));
    m_pHand->SetFramed(defuse);
    Hand::Input take;
    take.m_bTake = true;
    const f32 took = defuse->GetLevelClock();
    Step(take);
    ASSERT_EQ(m_pHand->GetPlayer(), m_aPlayers[0]);
    std::string expected = line(took, "the hand takes player " + player + " in exercise " + bomb);
    EXPECT_EQ(capture.Lines(), expected);
    m_aPlayers[0]->SetTranslation(ZrVec3(10.0f, 3.95f, 0.0f));
    Step(Hand::Input());
    ASSERT_EQ(defuse->GetBombs()[0].m_uDefused, 1u);
    expected += line(defuse->GetLevelClock(),
                     "exercise " + bomb + " bomb 0: player " + player + " (held) defuses his bomb, round 1: 1 defused, 0 exploded");
    EXPECT_EQ(capture.Lines(), expected);
    Hand::Input leave;
    leave.m_bLeave = true;
    const f32 left = defuse->GetLevelClock();
    Step(leave);
    ASSERT_EQ(m_pHand->GetPlayer(), nullptr);
    expected += line(left, "the hand gives back player " + player + " in exercise " + bomb);
    EXPECT_EQ(capture.Lines(), expected);
    Step(Hand::Input());
    EXPECT_EQ(capture.Lines(), expected) << "nothing more once he is given back";
    // The held shooter's shot names the ball and the silhouette he aims at.
    ASSERT_TRUE(defuse->RemovePlayer(m_aPlayers[0], false));
    m_kDefuse = nullptr;
    ZrTestSilhouetteRange* range = OpenRange();
    ASSERT_EQ(range->GetShooter(), m_aPlayers[0]);
    const std::string shooter = std::to_string(ZrMiniGameReport::PlayerId(range->GetShooter()));
    m_pHand->SetFramed(range);
    ASSERT_TRUE(m_pHand->Take());
    expected += line(range->GetLevelClock(),
                     "the hand takes player " + shooter + " in exercise " + hex(range->GetExerciseLabel().m_uValue));
    Hand::Input right;
    right.m_fRight = 1.0f;
    Step(right);
    ASSERT_GE(range->GetHandTarget(), 0);
    EXPECT_TRUE(range->OnExerciseEvent(m_aPlayers[0], HAND_READY));
    EXPECT_TRUE(range->OnExerciseEvent(m_aPlayers[0], HAND_SHOT));
    expected += line(range->GetLevelClock(), "exercise " + hex(range->GetExerciseLabel().m_uValue) + ": player " +
                                                 shooter + " (held) shoots ball 1 of " +
                                                 std::to_string(range->GetBalls().size()) + " at silhouette " +
                                                 std::to_string(range->GetHandTarget()));
    EXPECT_EQ(capture.Lines(), expected);
}

TEST_F(MiniGameHandTest, TheKeysAndThePointerTurnTheDefuserAndTheActionJumpsOnlyWhereAJumpCanStart)
{
    ZrTrainingDefuseBombComponent* defuse = OpenBomb();
    m_pHand->SetFramed(defuse);
    ASSERT_TRUE(m_pHand->Take());
    ZrPlayerEntity* player = m_aPlayers[0];
    Step(Hand::Input());
    ASSERT_EQ(LastAnimation(player), HAND_RUN);
    // Two metres below the spark facing +x: the left key held turns him the limit an update towards it.
    player->SetTranslation(ZrVec3(10.0f, 2.0f, 0.0f));
    Hand::Input left;
    left.m_fLeft = 1.0f;
    f32 before = Heading(player);
    for (u32 i = 0; i < 5; ++i) {
        Step(left);
        EXPECT_NEAR(Heading(player) - before, g_fTrainingDefuseBombRotationSpeed, 1e-4f) << i;
        before = Heading(player);
    }
    // Released, he keeps his heading; the action while facing 0.5 rad off the spark (cosine above 0.5) jumps.
    Step(Hand::Input());
    EXPECT_NEAR(Heading(player), before, 1e-4f);
    // Turned away first: the action then starts no jump.
    Hand::Input right;
    right.m_fRight = 1.0f;
    for (u32 i = 0; i < 12; ++i)
        Step(right);
    ASSERT_LT(Heading(player), -0.5f);
    Hand::Input action;
    action.m_bAction = true;
    Step(action);
    EXPECT_EQ(LastAnimation(player), HAND_RUN) << "facing away, no jump";
    // The pointer moved onto the spark aims him there; facing it the action jumps.
    Hand::Input pointer;
    pointer.m_bPointer = true;
    pointer.m_vPointer = ZrVec3(10.0f, 4.0f, 0.0f);
    for (u32 i = 0; i < 30 && std::fabs(Heading(player) - HAND_QUARTER) > 1e-3f; ++i)
        Step(pointer);
    EXPECT_NEAR(Heading(player), HAND_QUARTER, 1e-3f);
    EXPECT_EQ(LastAnimation(player), HAND_RUN) << "the exercise does not jump for a held player";
    pointer.m_bAction = true;
    Step(pointer);
    EXPECT_EQ(LastAnimation(player), HAND_JUMP);
}

TEST_F(MiniGameHandTest, TheKeysStepTheShootersSilhouetteOnceAPressAndAClickPicksTheOneUnderThePointer)
{
    ZrTestSilhouetteRange* range = OpenRange();
    ASSERT_EQ(range->GetShooter(), m_aPlayers[0]);
    m_pHand->SetFramed(range);
    ASSERT_TRUE(m_pHand->Take());
    EXPECT_EQ(range->GetHeld(), m_aPlayers[0]) << "the shooter is taken before the queue";
    const i32 rising = range->GetCurrentTarget();
    ASSERT_GE(rising, 0);
    // Right held three updates: one step from the rising silhouette.
    Hand::Input right;
    right.m_fRight = 1.0f;
    for (u32 i = 0; i < 3; ++i)
        Step(right);
    EXPECT_EQ(range->GetHandTarget(), (rising + 1) % 5);
    Step(Hand::Input());
    Hand::Input left;
    left.m_fLeft = 0.4f; // less than half the stick's travel: no step
    Step(left);
    EXPECT_EQ(range->GetHandTarget(), (rising + 1) % 5);
    left.m_fLeft = 1.0f;
    Step(left);
    Step(Hand::Input());
    Step(left);
    EXPECT_EQ(range->GetHandTarget(), (rising + 4) % 5) << "two steps back, round the row";
    // A click 0.6 m from the fourth silhouette (20, 6) picks it; one far from all keeps the choice.
    Hand::Input click;
    click.m_bAction = true;
    click.m_bPointer = true;
    click.m_vPointer = ZrVec3(20.0f, 6.6f, 0.0f);
    Step(click);
    ASSERT_EQ(range->GetHandTarget(), 3);
    click.m_vPointer = ZrVec3(0.0f, -30.0f, 0.0f);
    Step(click);
    EXPECT_EQ(range->GetHandTarget(), 3);
    // His shot aims at it.
    EXPECT_TRUE(range->OnExerciseEvent(m_aPlayers[0], HAND_READY));
    EXPECT_TRUE(range->OnExerciseEvent(m_aPlayers[0], HAND_SHOT));
    EXPECT_NEAR(range->GetAim().m_fX, 20.0f, 1e-4f);
    EXPECT_NEAR(range->GetAim().m_fY, 6.0f, 1e-4f);
}

TEST_F(MiniGameHandTest, TheCameraFramesThePlayableExerciseNearestWhereItLooks)
{
    // A bomb at (0, 0), a range at (40, 0), a bomb-passing machine (not playable) at (40, 15), a bomb without an
    // entity.
    const struct
    {
        ZrTrainingExerciseComponent* m_pComponent;
        ZrVec3 m_vAt;
        bool m_bEntity;
    } placed[] = {{new ZrTrainingDefuseBombComponent(), ZrVec3(0.0f, 0.0f, 0.0f), true},
                  {new ZrTestSilhouetteRange(), ZrVec3(40.0f, 0.0f, 0.0f), true},
                  {new ZrTrainingBombPassingComponent(), ZrVec3(40.0f, 15.0f, 0.0f), true},
                  {new ZrTrainingDefuseBombComponent(), ZrVec3(0.0f, 0.0f, 0.0f), false}};
    std::vector<ZrRefPtr<ZrEntity>> roots;
    std::vector<ZrRefPtr<ZrTrainingExercise>> exercises;
    std::vector<const ZrTrainingExercise*> list;
    for (const auto& row : placed) {
        ZrRefPtr<ZrEntity> root;
        if (row.m_bEntity) {
            root = new ZrEntity();
            ASSERT_TRUE(root->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
            root->SetTranslation(row.m_vAt);
            roots.push_back(root);
        }
        exercises.push_back(ZrRefPtr<ZrTrainingExercise>(
            new ZrTrainingExercise(nullptr, Types::EXERCISE_TYPE_SUPERTRAINING_DEFUSE_BOMB, u32(exercises.size()),
                                   Types::EXERCISE_LEVEL_LIGHT, root.Get(), row.m_pComponent)));
        list.push_back(exercises.back().Get());
    }
    list.push_back(nullptr);
    const auto component = [&](u32 i) {
        return static_cast<ZrTrainingExerciseComponent*>(exercises[i]->GetComponent());
    };
    const struct
    {
        const char* m_pName;
        ZrVec3 m_vEye;
        ZrVec3 m_vForward;
        i32 m_iFramed;
    } views[] = {
        // 19 m up looking down at 45 degrees towards +x: the ground point (19, 0) is nearer the bomb.
        {"looking down nearer the bomb", ZrVec3(0.0f, 0.0f, 19.0f), ZrVec3(0.7071f, 0.0f, -0.7071f), 0},
        {"looking down at the range", ZrVec3(10.0f, 0.0f, 30.0f), ZrVec3(0.7071f, 0.0f, -0.7071f), 1},
        // Looking at the machine, the nearest playable one is the range.
        {"looking at the machine", ZrVec3(40.0f, 15.0f, 30.0f), ZrVec3(0.0f, 0.0f, -1.0f), 1},
        // Farther than 25 m from both.
        {"looking at the far end", ZrVec3(20.0f, 60.0f, 30.0f), ZrVec3(0.0f, 0.0f, -1.0f), -1},
        // Level or upwards: the point under the eye.
        {"looking up above the bomb", ZrVec3(2.0f, 0.0f, 5.0f), ZrVec3(0.0f, 0.6f, 0.8f), 0},
    };
    for (const auto& view : views)
        EXPECT_EQ(Hand::FindFramed(list, view.m_vEye, view.m_vForward),
                  view.m_iFramed < 0 ? nullptr : component(u32(view.m_iFramed)))
            << view.m_pName;
    EXPECT_EQ(Hand::FindFramed({list[2], list[3], nullptr}, ZrVec3(0.0f, 0.0f, 10.0f), ZrVec3(0.0f, 0.0f, -1.0f)),
              nullptr)
        << "no playable one with an entity";
}

TEST_F(MiniGameHandTest, TheTipsHandTakesTheDefuserTheLevelsCameraFramesAndClosingGivesHimBack)
{
    BombTip bomb;
    OpenBombTip(bomb);
    if (HasFatalFailure())
        return;
    ZrTrainingDefuseBombComponent* defuse = bomb.m_pDefuse;
    const ZrRefPtr<ZrGuiTrainingTips>& tips = bomb.m_kTips;
    Hand::Input take;
    take.m_bTake = true;
    // The camera looking at the far end of the grounds: nothing is framed, nothing taken.
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetTranslation(ZrVec3(0.0f, 0.0f, 10.0f));
    camera->LookAt(ZrVec3(-60.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrCamera> before(m_kLevel->GetRenderCamera());
    m_kLevel->SetActiveCamera(camera.Get());
    ASSERT_EQ(m_kLevel->GetRenderCamera(), camera.Get());
    tips->UpdateMiniGameHand(take);
    EXPECT_EQ(tips->GetMiniGameHand().GetFramed(), nullptr);
    EXPECT_EQ(tips->GetMiniGameHand().GetPlayer(), nullptr);
    // Looking down at the bomb.
    camera->LookAt(ZrVec3(10.0f, 0.0f, 0.0f));
    tips->UpdateMiniGameHand(take);
    EXPECT_EQ(tips->GetMiniGameHand().GetFramed(), defuse);
    EXPECT_EQ(tips->GetMiniGameHand().GetPlayer(), m_aPlayers[0]);
    EXPECT_TRUE(defuse->IsHeld(m_aPlayers[0]));
    EXPECT_TRUE(tips->GetMiniGameHand().IsClaimingSharedKeys());
    tips->Detach();
    EXPECT_FALSE(defuse->IsHeld(m_aPlayers[0])) << "closing gives him back";
    EXPECT_FALSE(tips->GetMiniGameHand().IsClaimingSharedKeys()) << "and the shared keys";
    EXPECT_EQ(tips->GetMiniGameHand().GetPlayer(), nullptr);
    m_kLevel->SetActiveCamera(before.Get());
}

// The framed playable exercise's tip offers "Play" while nobody is held; pressing it takes the defuser at the next
// hand update, as the take trigger does; once he is held no tip offers it, and a "Play" of a tip that offers none
// asks nothing.
TEST_F(MiniGameHandTest, TheFramedExercisesTipOffersPlayWhichTakesHisPlayerAtTheNextUpdate)
{
    BombTip bomb;
    OpenBombTip(bomb);
    if (HasFatalFailure())
        return;
    ZrTrainingDefuseBombComponent* defuse = bomb.m_pDefuse;
    const ZrRefPtr<ZrTrainingExercise>& exercise = bomb.m_kExercise;
    const ZrRefPtr<ZrGuiTrainingTips>& tips = bomb.m_kTips;
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetTranslation(ZrVec3(0.0f, 0.0f, 10.0f));
    camera->LookAt(ZrVec3(-60.0f, 0.0f, 0.0f));
    ZrRefPtr<ZrCamera> before(m_kLevel->GetRenderCamera());
    m_kLevel->SetActiveCamera(camera.Get());
    // Not framed: no "Play".
    tips->UpdateMiniGameHand(Hand::Input());
    EXPECT_EQ(tips->GetPlayOffered(), nullptr);
    EXPECT_FALSE(tips->AskPlay(exercise.Get()));
    tips->UpdateMiniGameHand(Hand::Input());
    EXPECT_EQ(tips->GetMiniGameHand().GetPlayer(), nullptr) << "a refused Play asks nothing";
    // Framed: its tip offers it; the press takes him at the next update.
    camera->LookAt(ZrVec3(10.0f, 0.0f, 0.0f));
    tips->UpdateMiniGameHand(Hand::Input());
    EXPECT_EQ(tips->GetPlayOffered(), exercise.Get());
    EXPECT_FALSE(tips->AskPlay(nullptr));
    ASSERT_TRUE(tips->AskPlay(exercise.Get()));
    EXPECT_EQ(tips->GetMiniGameHand().GetPlayer(), nullptr) << "taken by the hand's update";
    Hand::Input action;
    action.m_bAction = true;
    tips->UpdateMiniGameHand(action);
    EXPECT_EQ(tips->GetMiniGameHand().GetPlayer(), m_aPlayers[0]);
    EXPECT_TRUE(defuse->IsHeld(m_aPlayers[0]));
    EXPECT_EQ(tips->GetPlayOffered(), nullptr) << "held: no Play";
    EXPECT_FALSE(tips->AskPlay(exercise.Get()));
    // Given back: offered again.
    Hand::Input leave;
    leave.m_bLeave = true;
    tips->UpdateMiniGameHand(leave);
    EXPECT_EQ(tips->GetPlayOffered(), exercise.Get());
    tips->Detach();
    m_kLevel->SetActiveCamera(before.Get());
}

TEST_F(MiniGameHandTest, ThePointersGroundPointIsWhereTheCamerasRayThroughItMeetsTheGrass)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetFrustum(EnFrustum(-0.5f, 0.5f, 0.3f, -0.3f, 1.0f, 1000.0f, false));
    camera->SetTranslation(ZrVec3(0.0f, 0.0f, 10.0f));
    camera->LookAt(ZrVec3(10.0f, 0.0f, 0.0f));
    ZrVec3 point;
    // The window's middle: the point looked at.
    ASSERT_TRUE(Hand::GroundUnderPointer(*camera, 0.5f, 0.5f, point));
    EXPECT_NEAR(point.m_fX, 10.0f, 1e-3f);
    EXPECT_NEAR(point.m_fY, 0.0f, 1e-3f);
    EXPECT_EQ(point.m_fZ, 0.0f);
    // Lower in the window is nearer the camera; a point that is no number has no ground.
    ASSERT_TRUE(Hand::GroundUnderPointer(*camera, 0.5f, 0.9f, point));
    EXPECT_LT(point.m_fX, 10.0f);
    EXPECT_GT(point.m_fX, 0.0f);
    EXPECT_FALSE(Hand::GroundUnderPointer(*camera, 0.5f, std::nanf(""), point));
    camera->LookAt(ZrVec3(10.0f, 0.0f, 20.0f));
    EXPECT_FALSE(Hand::GroundUnderPointer(*camera, 0.5f, 0.5f, point)) << "looking up";
}

namespace
{
// The shipped triggers file over a window and the input manager.
class MiniGameTriggersTest : public ZrInputTest
{
protected:
    void SetUp() override
    {
        ZrInputTest::SetUp();
        std::ifstream in(BTV_GAMEDATA_SOURCE_DIR "/Settings/InputTriggers/ZrInputTriggers.xml", std::ios::binary);
        m_kFiles.Set(u"ZrInputTriggers.xml",
                     std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        ASSERT_TRUE(
            m_pInput->LoadConfig(ZrString16(u"Settings\\InputTriggers\\ZrInputTriggers.xml"), 0xFFFF, false, true));
    }
    // The triggers as read in a frame while the changes are held.
    Hand::Input Read()
    {
        Frame();
        const Hand::Input input = Hand::ReadTriggers();
        EndStep();
        return input;
    }
    static u32 Key(const char* name) { return ZrInputManager::FindKeyCode(ZrString8(name)); }
    // Left, right, action, take and leave as bits (left and right past half their travel).
    static u32 Bits(const Hand::Input& input)
    {
        return (input.m_fLeft > 0.5f ? 1u : 0u) | (input.m_fRight > 0.5f ? 2u : 0u) | (input.m_bAction ? 4u : 0u) |
               (input.m_bTake ? 8u : 0u) | (input.m_bLeave ? 16u : 0u);
    }
    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(MiniGameTriggersTest, TheKeysAndMouseButtonsGiveTheMiniGameTriggers)
{
    const struct
    {
        const char* m_pKey;
        u32 m_uHeld;
        u32 m_uAgain;
    } keys[] = {{"KEY_LEFT", 1u, 1u}, {"KEY_RIGHT", 2u, 2u}, {"KEY_SPACE", 4u, 0u},
                {"KEY_RETURN", 8u, 0u}, {"KEY_ESCAPE", 16u, 0u}};
    for (const auto& row : keys) {
        ASSERT_TRUE(ZrPlatformPushKey(Key(row.m_pKey), true)) << row.m_pKey;
        EXPECT_EQ(Bits(Read()), row.m_uHeld) << row.m_pKey;
        EXPECT_EQ(Bits(Read()), row.m_uAgain) << row.m_pKey << ": a turn lasts while held, a press once";
        ASSERT_TRUE(ZrPlatformPushKey(Key(row.m_pKey), false));
        EXPECT_EQ(Bits(Read()), 0u) << row.m_pKey;
    }
    const struct
    {
        u32 m_uButton;
        u32 m_uBits;
    } buttons[] = {{0, 4u}, {1, 16u}};
    for (const auto& row : buttons) {
        ASSERT_TRUE(ZrPlatformPushMouseButton(row.m_uButton, true));
        EXPECT_EQ(Bits(Read()), row.m_uBits) << row.m_uButton;
        ASSERT_TRUE(ZrPlatformPushMouseButton(row.m_uButton, false));
        Read();
    }
}

TEST_F(MiniGameTriggersTest, ThePadsStickAndButtonsGiveTheMiniGameTriggers)
{
    const i32 pad = ZrPlatformAttachVirtualPad();
    ASSERT_GE(pad, 0);
    // SDL's controller buttons: A, B, Y, and the directions left and right.
    const struct
    {
        u32 m_uButton;
        const char* m_pName;
        u32 m_uBits;
    } buttons[] = {{0, "A", 4u}, {1, "B", 16u}, {3, "Y", 8u}, {13, "left", 1u}, {14, "right", 2u}};
    for (const auto& row : buttons) {
        ASSERT_TRUE(ZrPlatformSetVirtualPadButton(pad, row.m_uButton, true));
        EXPECT_EQ(Bits(Read()), row.m_uBits) << row.m_pName;
        ASSERT_TRUE(ZrPlatformSetVirtualPadButton(pad, row.m_uButton, false));
        EXPECT_EQ(Bits(Read()), 0u) << row.m_pName;
    }
    // The left stick: full right, full left, a quarter to the right (past the dead zone a part of the turn, no
    // step).
    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(pad, 0, 32767));
    Hand::Input input = Read();
    EXPECT_NEAR(input.m_fRight, 1.0f, 1e-3f);
    EXPECT_EQ(input.m_fLeft, 0.0f);
    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(pad, 0, -32768));
    input = Read();
    EXPECT_NEAR(input.m_fLeft, 1.0f, 1e-3f);
    EXPECT_EQ(input.m_fRight, 0.0f);
    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(pad, 0, 8192));
    input = Read();
    EXPECT_GT(input.m_fRight, 0.0f);
    EXPECT_LT(input.m_fRight, 0.25f);
    EXPECT_EQ(Bits(input), 0u);
    ASSERT_TRUE(ZrPlatformSetVirtualPadAxis(pad, 0, 0));
    Read();
    ZrPlatformDetachVirtualPad(pad);
}

// One session's frames by keys and by the pad alone read the same hand input frame by frame, so the hand steers the
// defuser the same way: take, turn left three frames, right two, jump, give back.
TEST_F(MiniGameTriggersTest, ASessionByThePadAloneReadsAsTheSameSessionByKeys)
{
    struct Step
    {
        const char* m_pKey;
        u32 m_uPadButton; // SDL's controller button; 99: the stick pushed right instead
        u32 m_uFrames;
    };
    const Step steps[] = {{"KEY_RETURN", 3, 1}, {"KEY_LEFT", 13, 3}, {"KEY_RIGHT", 99, 2},
                          {"KEY_SPACE", 0, 1},  {"KEY_ESCAPE", 1, 1}};
    const auto play = [&](bool pad, i32 padId) {
        std::vector<std::pair<u32, i32>> frames;
        for (const Step& step : steps) {
            if (!pad) {
                EXPECT_TRUE(ZrPlatformPushKey(Key(step.m_pKey), true)) << step.m_pKey;
            } else if (step.m_uPadButton == 99) {
                EXPECT_TRUE(ZrPlatformSetVirtualPadAxis(padId, 0, 32767));
            } else {
                EXPECT_TRUE(ZrPlatformSetVirtualPadButton(padId, step.m_uPadButton, true));
            }
            for (u32 f = 0; f < step.m_uFrames; ++f) {
                const Hand::Input input = Read();
                frames.emplace_back(Bits(input), i32(std::lround((input.m_fRight - input.m_fLeft) * 100.0f)));
            }
            if (!pad) {
                EXPECT_TRUE(ZrPlatformPushKey(Key(step.m_pKey), false));
            } else if (step.m_uPadButton == 99) {
                EXPECT_TRUE(ZrPlatformSetVirtualPadAxis(padId, 0, 0));
            } else {
                EXPECT_TRUE(ZrPlatformSetVirtualPadButton(padId, step.m_uPadButton, false));
            }
            frames.emplace_back(Bits(Read()), 0);
        }
        return frames;
    };
    const std::vector<std::pair<u32, i32>> keys = play(false, -1);
    const i32 pad = ZrPlatformAttachVirtualPad();
    ASSERT_GE(pad, 0);
    const std::vector<std::pair<u32, i32>> byPad = play(true, pad);
    ZrPlatformDetachVirtualPad(pad);
    ASSERT_EQ(keys.size(), 13u);
    EXPECT_EQ(keys, byPad);
    EXPECT_EQ(keys[0].first, 8u) << "take";
    EXPECT_EQ(keys[2].second, -100) << "a full turn left";
    EXPECT_EQ(keys[6].second, 100) << "a full turn right";
}

// Each key or pad button the hand shares: unclaimed it reaches the menus', the buildings' or the camera's triggers
// as well as the hand's; claimed only the hand's; given back, both again.
TEST_F(MiniGameTriggersTest, WhileTheHandClaimsItsKeysTheSharedTriggersStaySilent)
{
    const i32 pad = ZrPlatformAttachVirtualPad();
    ASSERT_GE(pad, 0);
    // SDL's controller buttons: A 0, B 1, Y 3, left 13, right 14.
    const struct
    {
        const char* m_pKey; // null: the pad's button
        u32 m_uPadButton;
        const char* m_pHand;
        std::vector<const char*> m_aShared;
    } rows[] = {
        {"KEY_ESCAPE", 0, "MINIGAME_LEAVE", {"TOGGLE_MENU", "CANCEL"}},
        {"KEY_RETURN", 0, "MINIGAME_TAKE", {"PLAYGROUNDSCREEN_OPEN_BUILDING", "SELECT"}},
        {"KEY_LEFT", 0, "MINIGAME_LEFT", {"MOVE_LEFT", "MENU_LEFT", "PLAYGROUNDSCREEN_PREVIOUS_BUILDING"}},
        {"KEY_RIGHT", 0, "MINIGAME_RIGHT", {"MOVE_RIGHT", "MENU_RIGHT", "PLAYGROUNDSCREEN_NEXT_BUILDING"}},
        {nullptr, 0, "MINIGAME_ACTION", {"PAD_A", "SELECT", "PLAYGROUNDSCREEN_OPEN_BUILDING"}},
        {nullptr, 1, "MINIGAME_LEAVE", {"CANCEL", "PAD_B"}},
        {nullptr, 3, "MINIGAME_TAKE", {"PAD_Y"}},
        {nullptr, 13, "MINIGAME_LEFT", {"MENU_LEFT", "PLAYGROUNDSCREEN_PREVIOUS_BUILDING"}},
        {nullptr, 14, "MINIGAME_RIGHT", {"MENU_RIGHT", "PLAYGROUNDSCREEN_NEXT_BUILDING"}},
    };
    const auto fired = [&](const char* name) {
        const ZrInputTrigger* trigger = m_pInput->FindTriggerByName(ZrString8(name));
        EXPECT_NE(trigger, nullptr) << name;
        return trigger && trigger->GetBoolValue();
    };
    Hand hand;
    for (const auto& row : rows) {
        for (const bool claimed : {false, true, false}) {
            const std::string where = std::string(row.m_pKey ? row.m_pKey : "pad ") +
                                      (row.m_pKey ? "" : std::to_string(row.m_uPadButton)) +
                                      (claimed ? " claimed" : " unclaimed");
            hand.ClaimSharedKeys(claimed);
            EXPECT_EQ(hand.IsClaimingSharedKeys(), claimed) << where;
            if (row.m_pKey)
                ASSERT_TRUE(ZrPlatformPushKey(Key(row.m_pKey), true)) << where;
            else
                ASSERT_TRUE(ZrPlatformSetVirtualPadButton(pad, row.m_uPadButton, true)) << where;
            Frame();
            EXPECT_TRUE(fired(row.m_pHand)) << where;
            for (const char* shared : row.m_aShared)
                EXPECT_EQ(fired(shared), !claimed) << where << ": " << shared;
            EndStep();
            if (row.m_pKey)
                ASSERT_TRUE(ZrPlatformPushKey(Key(row.m_pKey), false));
            else
                ASSERT_TRUE(ZrPlatformSetVirtualPadButton(pad, row.m_uPadButton, false));
            Read();
        }
    }
    // A pop-up holding the input (the hand's channel off) owns the channels: the claim lets go and leaves them be;
    // once every channel is given back, the claim takes the shared ones again.
    ZrInputChannel* own = m_pInput->FindChannelByName(ZrString8("INTERFACE_OBJECT_CONTEXT"));
    ZrInputChannel* menus = m_pInput->FindChannelByName(ZrString8("INTERFACE"));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(menus, nullptr);
    hand.ClaimSharedKeys(true);
    EXPECT_FALSE(menus->IsEnabled());
    own->SetEnabled(false);
    menus->SetEnabled(true);
    hand.ClaimSharedKeys(true);
    EXPECT_FALSE(hand.IsClaimingSharedKeys());
    EXPECT_TRUE(menus->IsEnabled()) << "the pop-up's";
    own->SetEnabled(true);
    hand.ClaimSharedKeys(true);
    EXPECT_FALSE(menus->IsEnabled());
    hand.ClaimSharedKeys(false);
    EXPECT_TRUE(menus->IsEnabled());
    ZrPlatformDetachVirtualPad(pad);
}

// While the hand claims its keys the 2D interfaces' focused widget does not get the hand's own: the turns', the
// action's and the leave's keys and pad buttons are withheld from their keyboard handler, Enter and the pad's Y
// (the take's, unused while he is held) are not; all given back with the claim.
TEST_F(MiniGameTriggersTest, WhileTheHandClaimsItsKeysTheFocusedWidgetGetsOnlyTheOthers)
{
    const bool made = !ZrGuiManager::Get() && ZrGuiManager::Create();
    ASSERT_NE(ZrGuiManager::Get(), nullptr);
    EnGFxInputHandler* handler = ZrGuiManager::Get()->GetOverlayInputRouter()->GetHandler();
    ASSERT_NE(handler, nullptr);
    const auto sorted = [](std::vector<u32> codes) {
        std::sort(codes.begin(), codes.end());
        return codes;
    };
    {
        Hand hand;
        hand.ClaimSharedKeys(true);
        EXPECT_EQ(sorted(handler->m_kWithheldKeys),
                  sorted({Key("KEY_LEFT"), Key("KEY_RIGHT"), Key("KEY_SPACE"), Key("KEY_ESCAPE")}));
        EXPECT_EQ(sorted(handler->m_kWithheldPad), sorted({EnInputGamePad::LLEFT, EnInputGamePad::LRIGHT,
                                                           EnInputGamePad::RDOWN, EnInputGamePad::RRIGHT}));
        hand.ClaimSharedKeys(false);
        EXPECT_TRUE(handler->m_kWithheldKeys.empty());
        EXPECT_TRUE(handler->m_kWithheldPad.empty());
        hand.ClaimSharedKeys(true);
    }
    EXPECT_TRUE(handler->m_kWithheldKeys.empty()) << "a hand that goes gives them back";
    if (made)
        ZrGuiManager::Destroy();
}
