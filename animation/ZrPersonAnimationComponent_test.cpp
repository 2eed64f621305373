// ZrPersonAnimationComponent tests, over a small in-memory database and in-memory sequences on a node-less
// controller manager: activation stands the person, locomotion and turns play their labels, the busy and exit rules,
// forced records, the look-up's fallbacks, random steps from the component's seed, tags, looped and repeated steps,
// tag-related entries, key times on the component's clock, drag and drop, and the Mexican wave.
#include "animation/ZrPersonAnimationComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrEsfManager.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrSettings.h"
#include "core/ZrSystem.h"
#include "core/ZrXmlDocManager.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptManager.h"
#include "rtti/ZrScriptObject.h"
#include "scene/ZrEsf.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPersonAnimationTestData.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Named: the unity build joins this file with others of the folder.
namespace PersonAnimationTests
{
using C = ZrPersonAnimationComponent;
using L = ZrLabel8;

ZrPersonAnimationOwner s_kOwner;
std::vector<std::string> s_kSounds;
bool RecordSound(ZrComponentsTarget*, u32 sound, const char* name)
{
    s_kSounds.push_back(std::to_string(sound) + ":" + name);
    return true;
}
bool DescribeTestOwner(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
{
    out = s_kOwner;
    return s_kOwner.m_bAgent;
}

class ZrPersonAnimationComponentTest : public testing::Test
{
protected:
    ZrPersonAnimationComponentTest()
    {
        s_kOwner = ZrPersonAnimationOwner();
        s_kOwner.m_bAgent = true;
        s_kOwner.m_bPerson = true;
        s_kOwner.m_kGender = L("Men");
        s_kOwner.m_kWalkStyle = L("normal");
        s_kOwner.m_kGroups = {L("People"), L("Men")};
        m_pfnOldQuery = C::GetOwnerQuery();
        C::SetOwnerQuery(&DescribeTestOwner);
        m_pfnOldSound = C::GetSoundHandler();
        C::SetSoundHandler(&RecordSound);
        s_kSounds.clear();
        m_kEntity = new ZrEntity();
        m_kManager = new ZrEngineControllerManager(m_kEntity.Get(), nullptr, false, 0.0f);
        m_kEntity->SetControllerManager(m_kManager.Get());
        m_kAnimation = new C();
        m_kAnimation->SetRandomState(12345u);
        m_kEntity->AttachComponent(m_kAnimation.Get());
    }
    ~ZrPersonAnimationComponentTest() override
    {
        m_kAnimation->Deactivate();
        m_kEntity->DetachAllComponents(true);
        m_kEntity->SetControllerManager(nullptr);
        m_kManager->Release();
        C::SetOwnerQuery(m_pfnOldQuery);
        C::SetSoundHandler(m_pfnOldSound);
        C::SetEndHandler(nullptr);
        C::SetTagActionHandler(nullptr);
    }
    // Advances the manager and the component by steps of 0.04 s.
    void Run(f32 seconds)
    {
        for (f32 done = 0.0f; done < seconds - 1e-4f; done += 0.04f) {
            m_kContext.SetUpdateTimeDelta(0.04f);
            m_kContext.SetUpdateTime(m_kContext.GetUpdateTime() + 0.04f);
            m_kManager->Update(m_kContext);
            m_kAnimation->Update(m_kContext);
        }
    }
    std::string Playing() const
    {
        const ZrEngineControllerSequence* active = m_kAnimation->GetActiveSequence();
        return active && active->GetSequenceData() ? active->GetSequenceData()->GetName().CStr() : "";
    }

    ZrPersonAnimationTestData m_kData;
    C::OwnerQuery m_pfnOldQuery = nullptr;
    C::SoundHandler m_pfnOldSound = nullptr;
    ZrRefPtr<ZrEntity> m_kEntity;
    ZrRefPtr<ZrEngineControllerManager> m_kManager;
    ZrRefPtr<C> m_kAnimation;
    ZrUpdateContext m_kContext;
};
} // namespace PersonAnimationTests

using PersonAnimationTests::ZrPersonAnimationComponentTest;
using PersonAnimationTests::s_kOwner;
using PersonAnimationTests::s_kSounds;
using PA = ZrPersonAnimationComponent;
using L = ZrLabel8;

// Before activation nothing plays and every predicate is false; the activation stands the person in the looped
// stance; a run switches the loop; a turn plays once, keeps the person busy and ends in the stance.
TEST_F(ZrPersonAnimationComponentTest, TheActivationStandsThePersonAndLocomotionAndTurnsPlayTheirLabels)
{
    PA& a = *m_kAnimation;
    EXPECT_FALSE(a.IsStanding());
    for (u32 bit = 1; bit <= PA::FLAG_RANDOM_SEQUENCE; bit <<= 1)
        EXPECT_FALSE(a.HasFlag(bit)) << bit;
    EXPECT_TRUE(a.IsLastStep()) << "no record";
    ASSERT_TRUE(a.Activate());
    EXPECT_TRUE(a.IsStanding());
    EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("STANCE"));
    EXPECT_EQ(Playing(), "STANCE");
    EXPECT_TRUE(a.GetLoopedSequence() && a.GetLoopedSequence()->IsLooped());
    EXPECT_EQ(a.GetTaskState(), u32(PA::TASK_STATE_XML_LOADED));
    EXPECT_STREQ(a.GetCurrentFsmState()->GetName(), "xml loaded state");
    EXPECT_TRUE(a.IsHeadRotationAllowed() == false);

    ASSERT_TRUE(a.PlayRun());
    EXPECT_EQ(Playing(), "RUN");
    EXPECT_FALSE(a.IsStanding());
    EXPECT_EQ(a.GetCurrentGaitAnimation(), u32(PA::GAIT_ANIMATION_RUN));
    EXPECT_EQ(a.GetPreviousAnimation(), ZrLabel8("STANCE"));

    struct Row
    {
        bool (*play)(PA&);
        const char* label;
    };
    const Row rows[] = {
        {[](PA& c) { return c.PlayTurn180ForwardToBackward(true); }, "TURN180FORWARDTOBACKWARD_RIGHT"},
        {[](PA& c) { return c.PlayTurn180BackwardToForward(true); }, "TURN180BACKWARDTOFORWARD_LEFT"},
        {[](PA& c) { return c.PlayTurn90(true); }, "TURN90LEFT"},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(row.play(a)) << row.label;
        EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8(row.label)) << row.label;
        EXPECT_TRUE(a.IsTurning());
        EXPECT_TRUE(a.IsBusy());
        EXPECT_FALSE(a.PlayWalk()) << "a request while a one-shot plays fails";
        EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8(row.label));
        EXPECT_FALSE(a.PlayReady()) << "busy";
        Run(1.1f);
        EXPECT_TRUE(a.IsStanding()) << row.label << ": the turn ended in the stance";
        EXPECT_FALSE(a.IsBusy());
    }
}

TEST_F(ZrPersonAnimationComponentTest, ParametersSpeedsAndTheBall)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    a.SetWalkParameter(0.5f);
    EXPECT_FLOAT_EQ(a.GetWalkParameter(), 0.3f);
    a.SetWalkParameter(-1.0f);
    EXPECT_FLOAT_EQ(a.GetWalkParameter(), -0.3f);
    EXPECT_FLOAT_EQ(a.GetFsmParameter(ZrLabel8("Walk")), -0.3f);
    EXPECT_FLOAT_EQ(a.GetFsmParameter(ZrLabel8("other")), 0.0f);
    ASSERT_TRUE(a.PlayWalk());
    EXPECT_NEAR(a.GetLoopedSequence()->GetFrequency(), 0.7f, 1e-5f) << "the skill shifts the frequency";
    a.SetWalkParameter(0.1f);
    EXPECT_NEAR(a.GetLoopedSequence()->GetFrequency(), 1.1f, 1e-5f) << "a playing walk is retimed";

    EXPECT_FLOAT_EQ(a.GetActionStateSpeed(ZrLabel8("flying"), true), 0.0f);
    a.SetWithBall(true);
    EXPECT_FLOAT_EQ(a.GetActionStateSpeed(ZrLabel8("walking"), false), 1.4f) << "without use-ball: speed_value";
    const f32 factor = ZrIds::Instance()->GetFrequencyFactor(ZrLabel8("walking"), true);
    EXPECT_NEAR(a.GetActionStateSpeed(ZrLabel8("walking"), true), (factor + 0.1f) * 1.3f, 1e-5f);
    ASSERT_TRUE(a.PlayReady());
    EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("STANCE")) << "with the ball";
    a.SetWithBall(false);
    ASSERT_TRUE(a.PlayReady());
    EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("READY"));
}

// A forced record interrupts a one-shot unless the playing record is not stoppable; a multi-step record leaves a
// pending exit unless its "no_exit_if" names the request.
TEST_F(ZrPersonAnimationComponentTest, ForcedRecordsAndTheExitRules)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("TURN90LEFT"), ZrLabel8()));
    EXPECT_TRUE(a.PlayAnimation(ZrLabel8("FORCED"), ZrLabel8())) << "forced interrupts";
    EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("FORCED"));
    Run(1.1f);
    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("STUCK"), ZrLabel8()));
    EXPECT_FALSE(a.PlayAnimation(ZrLabel8("FORCED"), ZrLabel8())) << "state_not_stoppable";
    EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("STUCK"));
    Run(1.3f);
    ASSERT_TRUE(a.IsStanding());

    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("MULTI"), ZrLabel8()));
    Run(1.05f);
    EXPECT_EQ(a.GetStepIndex(), 1u);
    EXPECT_FALSE(a.IsFirstStep());
    a.SetBusy(false);
    EXPECT_FALSE(a.PlayRun());
    EXPECT_EQ(a.GetNextFsmState(), &PA::NeverState());
    EXPECT_STREQ(a.GetNextFsmState()->GetName(), "shold never be here");
    EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("MULTI")) << "nothing changed";
    Run(2.1f);
    EXPECT_TRUE(a.IsStanding()) << "the record ran out and the state's animation followed";
    EXPECT_FALSE(a.HasNextFsmState());

    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("EXITABLE"), ZrLabel8()));
    a.SetBusy(false);
    EXPECT_TRUE(a.PlayRun()) << "no_exit_if RUN";
    EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("RUN"));
}

// A seated person without a record of the state uses "sit"; a gender without records fails the look-up.
TEST_F(ZrPersonAnimationComponentTest, TheLookUpFallsBackToSitOrStandingAndNeedsTheGender)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    a.SetCharacterState(ZrLabel8("sit_bench"));
    EXPECT_TRUE(a.IsSitting());
    EXPECT_EQ(Playing(), "SIT") << "the stance of the sit record";
    EXPECT_EQ(a.GetCharacterState(), ZrLabel8("sit_bench"));
    a.SetCharacterState(ZrLabel8("keep_same_state"));
    EXPECT_EQ(a.GetCharacterState(), ZrLabel8("sit_bench"));
    EXPECT_EQ(Playing(), "SIT");
    a.SetCharacterState(ZrLabel8("standing"));
    EXPECT_EQ(Playing(), "STANCE");

    ZrLabel8 variant;
    EXPECT_NE(a.FindAnimation(ZrLabel8("TURN90LEFT"), ZrLabel8("walking"), ZrLabel8(), variant), nullptr) << "standing stands in";
    EXPECT_EQ(variant, ZrLabel8("generic"));
    EXPECT_EQ(a.FindAnimation(ZrLabel8("WOMANONLY"), ZrLabel8("standing"), ZrLabel8(), variant), nullptr);
    s_kOwner.m_kGender = ZrLabel8("Women");
    EXPECT_NE(a.FindAnimation(ZrLabel8("WOMANONLY"), ZrLabel8("standing"), ZrLabel8(), variant), nullptr);
    s_kOwner.m_kGender = ZrLabel8("Robots");
    EXPECT_EQ(a.FindAnimation(ZrLabel8("TURN90LEFT"), ZrLabel8("standing"), ZrLabel8(), variant), nullptr) << "no gender";
    EXPECT_FALSE(a.PlayTurn90(true));
}

// The random step comes from the component's own generator: the same seed, the same steps.
TEST_F(ZrPersonAnimationComponentTest, ARandomSequenceStartsAtAStepOfTheComponentsSeed)
{
    PA& a = *m_kAnimation;
    std::vector<u32> first;
    for (u32 run = 0; run < 2; ++run) {
        a.SetRandomState(777u);
        ASSERT_TRUE(a.Activate());
        std::vector<u32> steps;
        for (u32 i = 0; i < 6; ++i) {
            ASSERT_TRUE(a.Restart());
            ASSERT_TRUE(a.PlayAnimation(ZrLabel8("DICE"), ZrLabel8()));
            steps.push_back(a.GetStepIndex());
        }
        EXPECT_EQ(steps.front(), u32(ZrRandNext(777) % 3));
        EXPECT_NE(std::count(steps.begin(), steps.end(), steps.front()), 6) << "the steps vary";
        if (run == 0)
            first = steps;
        else
            EXPECT_EQ(steps, first) << "the same seed, the same steps";
        a.Deactivate();
    }
}

// Unseeded components draw their seeds from the match generator at their first random choice, in the order they
// choose: the same match seed, the same steps for each person, and one draw each from the generator.
TEST_F(ZrPersonAnimationComponentTest, ComponentsSeedTheirStepsFromTheMatchGeneratorInTheOrderTheyChoose)
{
    struct Generators
    {
        Generators() { ZrRandomizer::SeedAll(); }
        ~Generators() { ZrRandomizer::ShutdownAll(); }
    } generators;
    const i32 seed = 424242;
    std::vector<u32> first[2];
    for (u32 run = 0; run < 2; ++run) {
        g_kRandomizerMatch.SetState(seed);
        std::vector<u32> steps[2];
        for (u32 person = 0; person < 2; ++person) {
            ZrRefPtr<ZrEntity> entity = new ZrEntity();
            ZrRefPtr<ZrEngineControllerManager> manager =
                new ZrEngineControllerManager(entity.Get(), nullptr, false, 0.0f);
            entity->SetControllerManager(manager.Get());
            ZrRefPtr<PA> animation = new PA();
            entity->AttachComponent(animation.Get());
            ASSERT_TRUE(animation->Activate());
            for (u32 i = 0; i < 6; ++i) {
                ASSERT_TRUE(animation->Restart());
                ASSERT_TRUE(animation->PlayAnimation(ZrLabel8("DICE"), ZrLabel8()));
                steps[person].push_back(animation->GetStepIndex());
            }
            animation->Deactivate();
            entity->DetachAllComponents(true);
            entity->SetControllerManager(nullptr);
            manager->Release();
        }
        // The first person drew the generator's next value, the second the one after it.
        i32 state = seed;
        for (u32 person = 0; person < 2; ++person) {
            state = ZrRandNext(state);
            const i32 own = i32((u32(state) ^ ZR_RAND_DRAW_MASK) ^ 0x075BD924u);
            EXPECT_EQ(steps[person].front(), u32(ZrRandNext(own)) % 3u) << "person " << person;
        }
        EXPECT_EQ(g_kRandomizerMatch.GetState(), state) << "one draw a person";
        EXPECT_NE(steps[0], steps[1]) << "each person his own steps";
        for (u32 person = 0; person < 2; ++person) {
            if (run == 0)
                first[person] = steps[person];
            else
                EXPECT_EQ(steps[person], first[person]) << "the same seed, the same steps: person " << person;
        }
    }
}

// A tag without its key logs and fires at the end time; the key time of a kick is on the component's clock.
TEST_F(ZrPersonAnimationComponentTest, TagsAndKeyTimesOnTheComponentsClock)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    Run(0.4f);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("KICK"), ZrLabel8()));
    EXPECT_TRUE(a.IsKickingBallFoot() && a.IsKickingBall());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Tag nokey not found in KICK.\n"), 1u);
    const f32 start = a.GetTime();
    EXPECT_NEAR(a.GetEventTime("touchball"), start + 0.4f, 1e-4f);
    EXPECT_EQ(a.GetEventTime("nothing"), -3.4028235e38f);
    Run(0.6f);
    EXPECT_TRUE(a.GetFiredTags().empty()) << "not before the end";
    Run(0.64f);
    ASSERT_EQ(a.GetFiredTags().size(), 1u);
    EXPECT_EQ(a.GetFiredTags()[0], "nokey");
    EXPECT_TRUE(a.IsStanding());
}

// A looped "complete_sequence" step with a pending change ends at its cycle's end; a "repeat_sequence" step repeats
// until something is pending.
TEST_F(ZrPersonAnimationComponentTest, CompleteAndRepeatedSteps)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("COMPLETE"), ZrLabel8()));
    EXPECT_TRUE(a.IsCompleteSequenceStep());
    Run(0.2f);
    a.RequestExit();
    Run(0.08f);
    EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("COMPLETE")) << "not at once";
    Run(0.6f);
    EXPECT_TRUE(a.IsStanding()) << "at the cycle's end";

    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("REPEAT"), ZrLabel8()));
    EXPECT_TRUE(a.IsRepeatSequenceStep());
    Run(2.5f);
    EXPECT_EQ(a.GetCurrentAnimation(), ZrLabel8("REPEAT"));
    EXPECT_EQ(a.GetStepIndex(), 0u) << "repeats while nothing is pending";
    a.RequestExit();
    Run(1.05f);
    EXPECT_EQ(a.GetStepIndex(), 1u) << "goes on";
    Run(1.3f);
    EXPECT_TRUE(a.IsStanding());
}

// Of two tag-related entries whose tags lie 0.2 s and 0.1 s from the playing sequence's time, only the second starts.
TEST_F(ZrPersonAnimationComponentTest, OfTwoTagRelatedEntriesTheNearerStarts)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("KICK"), ZrLabel8()));
    Run(0.6f);
    ASSERT_NEAR(a.GetActiveSequence()->GetLastScaledTime(), 0.6f, 0.05f);
    a.SetBusy(false);
    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("RELATED"), ZrLabel8()));
    EXPECT_EQ(Playing(), "WAVE") << "near (0.5) is 0.1 s away, far (0.4) 0.2 s";
}

TEST_F(ZrPersonAnimationComponentTest, DragDropAndLanding)
{
    PA& a = *m_kAnimation;
    EXPECT_FALSE(a.Drop());
    EXPECT_FALSE(a.Land());
    ASSERT_TRUE(a.Activate());
    EXPECT_FALSE(a.Drop()) << "outside the drag";
    ASSERT_TRUE(a.StartDrag());
    EXPECT_FALSE(a.StartDrag()) << "already dragged";
    EXPECT_EQ(a.GetTaskState(), u32(PA::TASK_STATE_DRAG));
    EXPECT_STREQ(a.GetCurrentFsmState()->GetName(), "drag the character");
    EXPECT_FLOAT_EQ(a.GetLastDragBlend(), 0.5f) << "2.5 / 5";
    EXPECT_EQ(Playing(), "Common\\DragNDrop\\DRAG_S_N_0_0_0");
    EXPECT_FALSE(a.IsHeadRotationAllowed());
    EXPECT_FALSE(a.IsFacialExpressionEnabled());
    Run(0.6f);
    EXPECT_EQ(Playing(), "Common\\DragNDrop\\DRAG_0_N_0_0_0") << "the hanging loop";
    ASSERT_TRUE(a.Drop());
    EXPECT_EQ(a.GetTaskState(), u32(PA::TASK_STATE_DROP));
    EXPECT_EQ(Playing(), "Common\\DragNDrop\\DROP_0_N_0_0_0");
    Run(0.2f);
    const f32 entered = a.GetTimeEntered();
    ASSERT_TRUE(a.Land()) << "during the fall";
    EXPECT_EQ(a.GetTaskState(), u32(PA::TASK_STATE_DROP));
    EXPECT_GT(a.GetTimeEntered(), entered) << "the landing's timing restarts";
    EXPECT_EQ(a.GetPreviousFsmState(), &PA::DragState()) << "the drop state was not left";
    EXPECT_EQ(Playing(), "Common\\DragNDrop\\DROP_E_N_0_0_0");
    Run(0.5f);
    EXPECT_EQ(a.GetTaskState(), u32(PA::TASK_STATE_XML_LOADED));
    EXPECT_TRUE(a.IsStanding()) << "stands again";
    EXPECT_TRUE(a.IsHeadRotationAllowed() || !a.GetCurrentRecord()->m_bHeadRotationAvailable);
}

// An animated object plays the current step's "animated_object" file on its own manager at the person's frequency;
// an object without a manager, or a step without that entry, starts nothing. An up-body animation looked up for
// standing plays over the stance. The jump ability follows the database and the busy rule.
TEST_F(ZrPersonAnimationComponentTest, AnimatedObjectsUpBodyStandingAndTheJumpAbility)
{
    PA& a = *m_kAnimation;
    EXPECT_FALSE(a.AttachAnimatedObject(nullptr));
    ASSERT_TRUE(a.Activate());
    EXPECT_EQ(a.GetJumpAbility(), 1.0f);
    ZrRefPtr<ZrEntity> box(new ZrEntity());
    ZrRefPtr<ZrEngineControllerManager> boxManager(new ZrEngineControllerManager(box.Get(), nullptr, false, 0.0f));
    box->SetControllerManager(boxManager.Get());
    EXPECT_FALSE(a.AttachAnimatedObject(box.Get())) << "the stance's step has no animated object";
    ASSERT_TRUE(a.PlayAnimation(L("CARRY"), L()));
    EXPECT_EQ(a.GetJumpAbility(), 0.0f) << "busy carrying";
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    EXPECT_FALSE(a.AttachAnimatedObject(bare.Get())) << "no controller manager";
    Run(0.2f);
    ASSERT_TRUE(a.AttachAnimatedObject(box.Get()));
    ASSERT_EQ(boxManager->GetSequenceCount(), 1u);
    const ZrEngineControllerSequence* carried = boxManager->GetSequenceAt(0);
    EXPECT_STREQ(carried->GetSequenceData()->GetName().CStr(), "WAVE");
    EXPECT_FLOAT_EQ(carried->GetFrequency(), a.GetActiveSequence()->GetFrequency());
    EXPECT_EQ(carried->GetPriority(), 0);

    EXPECT_FALSE(a.PlayUpBodyStanding(L("NOSUCH")));
    Run(1.0f);
    ASSERT_TRUE(a.IsStanding());
    ASSERT_TRUE(a.PlayUpBodyStanding(L("CLAIM")));
    EXPECT_TRUE(a.IsClaiming());
    EXPECT_TRUE(a.IsStanding()) << "the stance plays on below";
    box->SetControllerManager(nullptr);
    boxManager->Release();
}

// A footballer's animation answers from the person animation's own object label, flags and speeds: what the person
// animation's setters write is what his callers read; the test-only overrides win while set.
TEST_F(ZrPersonAnimationComponentTest, AFootballersQueriesAreThePersonAnimationsOwn)
{
    ZrRefPtr<ZrPlayerAnimationComponent> player(new ZrPlayerAnimationComponent());
    const PA& person = *player;
    player->SetBallInHands(true);
    EXPECT_EQ(player->GetObjectLabel(), L("ball_in_hands"));
    player->SetWithBall(false);
    EXPECT_EQ(player->GetObjectLabel(), L("none"));
    player->SetObjectLabel(L("ball"));
    EXPECT_EQ(person.GetObjectLabel(), L("ball"));
    EXPECT_FLOAT_EQ(player->GetActionStateSpeed(L("walking")), 1.4f) << "without the ball";
    EXPECT_FLOAT_EQ(player->GetActionStateSpeed(L("walking")), person.GetActionStateSpeed(L("walking"), false));
    EXPECT_EQ(player->GetActionStateSpeed(L("flying")), 0.0f);
    EXPECT_FALSE(player->IsFalling() || player->IsSavingBall() || player->IsStateNotStoppable()) << "no record";
    player->SetFalling(true);
    player->SetSavingBall(true);
    player->SetStateNotStoppable(true);
    EXPECT_TRUE(player->IsFalling() && player->IsSavingBall() && player->IsStateNotStoppable());
}

TEST_F(ZrPersonAnimationComponentTest, ASecondMexicanWaveInItsFirstTwoStepsRestartsNothing)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    ASSERT_TRUE(a.PlayMexicanWave());
    const ZrEngineControllerSequence* first = a.GetOneShotSequence();
    EXPECT_TRUE(a.IsDoingMexicanWave());
    EXPECT_TRUE(a.PlayMexicanWave());
    EXPECT_EQ(a.GetOneShotSequence(), first);
    Run(2.05f);
    EXPECT_EQ(a.GetStepIndex(), 1u);
    EXPECT_TRUE(a.PlayMexicanWave());
    EXPECT_EQ(a.GetStepIndex(), 1u);
}

TEST_F(ZrPersonAnimationComponentTest, ADeactivationReleasesEverySequenceAndAnOwnerThatIsNoAgentFindsNothing)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    ASSERT_TRUE(a.PlayRun());
    ASSERT_TRUE(a.Deactivate());
    EXPECT_EQ(a.GetControllerManager(), nullptr);
    EXPECT_EQ(a.GetActiveSequence(), nullptr);
    EXPECT_STREQ(a.GetCurrentFsmState()->GetName(), "xml loaded state");
    s_kOwner.m_bAgent = false;
    EXPECT_FALSE(a.Activate()) << "nothing to stand in";
    EXPECT_FALSE(a.IsStanding());
}

// Without a sequence manager no sequence loads: the person says so in one log line, however often he is asked to
// move, and stands unposed.
TEST_F(ZrPersonAnimationComponentTest, WithoutASequenceManagerThePersonSaysSoOnceAndStandsUnposed)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(ZrSequenceManager::Instance());
    ZrSequenceManager::Destroy();
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    a.Activate();
    a.PlayRun();
    a.PlayWalk();
    EXPECT_EQ(a.GetActiveSequence(), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "No sequence manager loads the person's animation"), 1u);
    ZrSequenceManager::Create();
}

namespace PersonAnimationTests
{
// Counts its own restarts: the script's "Restart" must reach this one.
class CountingRestarts : public ZrPersonAnimationComponent
{
public:
    bool Restart() override
    {
        ++m_uRestarts;
        return ZrPersonAnimationComponent::Restart();
    }
    u32 m_uRestarts = 0;
};
} // namespace PersonAnimationTests

TEST_F(ZrPersonAnimationComponentTest, TheScriptMethodsReachTheObjectsOwnOperations)
{
    if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
        ZrStartOptions options;
        options.m_pRootModule = ZrCoreLibraryModule::Get();
        ZrSystem::Start(options);
    }
    ZrRttiManager::InitModule(RTTI_MODULE_GAME);
    ZrRefPtr<PersonAnimationTests::CountingRestarts> derived(new PersonAnimationTests::CountingRestarts());
    const std::string script = "function standing(a) return a:IsStanding() end\n"
                               "function busy(a) return a:IsBusy() end\n"
                               "function acting(a) return a:IsActing() end\n"
                               "function restart(a) a:Restart() return true end\n"
                               "function foot(a) return a:IsKickingBallWithFoot() end\n"
                               "function run(a) return a:PlayAnimationForSpeed('RUN') end\n"
                               "function faster(a) a:SetFrequency(2) return true end\n"
                               "function jumps(a) return a:GetJumpAbility() == 1 end\n"
                               "function touch(a) return a:GetEventTime('touchball') > 0.39 end\n"
                               "function nokey(a) return a:GetEventTime('nothing') < -1e38 end\n"
                               "function ends(a) return a:IsTurningOrFinishingTurn() == false end\n"
                               "function hands(a) a:SetBallInHands(true) return true end\n"
                               "function weight(a) return a:SetBlendWeight('generic', 0.5) end\n"
                               "function plain(a) return a:SetBlendWeight('', 0.5) end\n"
                               "function half(a) return a:GetBlendWeight('') == 0.5 end\n"
                               "function none(a) return a:GetBlendWeight('nothing') == -1 end\n";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("person_animation"));
    ASSERT_TRUE(object->LoadFromMemory(script.c_str(), u32(script.size()), "person_animation.lua"));
    const auto call = [&object](const char* function, ZrPersonAnimationComponent* self) {
        ZrRttiArg argument;
        ZrRttiArg::SetResult(ZrRttiType<ZrPersonAnimationComponent*>::Get(), &argument, &self);
        ZrRttiArg result;
        if (!object->CallFunction(function, &argument, 1, ZrRttiType<bool>::Get(), &result))
            return std::string("no call");
        if (result.GetType() != ZrRttiType<bool>::Get())
            return std::string("no bool");
        return std::string(*static_cast<bool*>(ZrRttiArg::GetData(&result)) ? "true" : "false");
    };
    EXPECT_EQ(call("standing", m_kAnimation.Get()), "false") << "before activation";
    ASSERT_TRUE(m_kAnimation->Activate());
    EXPECT_EQ(call("standing", m_kAnimation.Get()), "true");
    EXPECT_EQ(call("busy", m_kAnimation.Get()), "false");
    EXPECT_EQ(call("acting", m_kAnimation.Get()), "false");
    EXPECT_EQ(call("foot", m_kAnimation.Get()), "false");
    ASSERT_TRUE(m_kAnimation->PlayAnimation(ZrLabel8("KICK"), ZrLabel8()));
    EXPECT_EQ(call("busy", m_kAnimation.Get()), "true");
    EXPECT_EQ(call("foot", m_kAnimation.Get()), "true");
    ASSERT_NEAR(m_kAnimation->GetEventTime("touchball"), 0.4f, 1e-4f);
    EXPECT_EQ(call("touch", m_kAnimation.Get()), "true");
    EXPECT_EQ(call("nokey", m_kAnimation.Get()), "true") << "-3.4028235e38 without the key";
    EXPECT_EQ(call("restart", m_kAnimation.Get()), "true");
    EXPECT_TRUE(m_kAnimation->IsStanding()) << "restarted";

    // The callers' names reach the same operations.
    EXPECT_EQ(call("jumps", m_kAnimation.Get()), "true");
    EXPECT_EQ(call("ends", m_kAnimation.Get()), "true");
    EXPECT_EQ(call("run", m_kAnimation.Get()), "true");
    EXPECT_EQ(Playing(), "RUN");
    EXPECT_EQ(call("faster", m_kAnimation.Get()), "true");
    EXPECT_NEAR(m_kAnimation->GetLoopedSequence()->GetFrequency(), 2.0f, 1e-5f);
    EXPECT_EQ(call("hands", m_kAnimation.Get()), "true");
    EXPECT_EQ(m_kAnimation->GetObjectLabel(), ZrLabel8("ball_in_hands"));
    m_kAnimation->SetWithBall(false);
    EXPECT_EQ(call("weight", m_kAnimation.Get()), m_kAnimation->SetBlendWeight(ZrLabel8("generic"), 0.5f) ? "true" : "false");
    // The weight of the run's entry (it names no info) comes back as the answer, -1 for an entry that does not play.
    EXPECT_EQ(call("plain", m_kAnimation.Get()), "true");
    f32 weight = 0.0f;
    ASSERT_TRUE(m_kAnimation->GetBlendWeight(ZrLabel8(""), weight));
    EXPECT_EQ(weight, 0.5f);
    EXPECT_EQ(call("half", m_kAnimation.Get()), "true");
    EXPECT_EQ(call("none", m_kAnimation.Get()), "true");

    ASSERT_TRUE(m_kEntity->DetachComponent(m_kAnimation.Get()));
    ASSERT_TRUE(m_kEntity->AttachComponent(derived.Get()));
    ASSERT_TRUE(derived->Activate());
    EXPECT_EQ(call("restart", derived.Get()), "true");
    EXPECT_EQ(derived->m_uRestarts, 1u) << "the derived class's own Restart";
    derived->Deactivate();
    m_kEntity->DetachComponent(derived.Get());
    m_kEntity->AttachComponent(m_kAnimation.Get());
    object.Release();
    if (ZrScriptManager::Get())
        ZrScriptManager::Get()->ProcessDeferredDestroys();
}

// A step's sound keys start and stop the owner's players through the sound hook; a lift stops every sound.
TEST_F(ZrPersonAnimationComponentTest, SoundKeysReachTheOwnersPlayersAndALiftStopsThemAll)
{
    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("STOMP"), ZrLabel8()));
    Run(0.4f);
    EXPECT_EQ(s_kSounds, std::vector<std::string>({"0:sound_step"}));
    Run(0.4f);
    EXPECT_EQ(s_kSounds, std::vector<std::string>({"0:sound_step", "1:sound_step"}));
    ASSERT_TRUE(a.StartDrag());
    EXPECT_EQ(s_kSounds.back(), "2:");
    PA::SetSoundHandler(nullptr);
    EXPECT_FALSE(a.OnAnimationTag(nullptr, 0));
}

namespace PersonAnimationTests
{
// What the person AI was told, and whether it takes over at a natural end. Labels are hashes: they are named from
// the few this test uses.
std::vector<std::string> s_kAiCalls;
bool s_bAiTakesOver = false;
std::string Name(ZrLabel8 label)
{
    for (const char* text : {"SWITCHER", "JUMP", "BROKEN", "STANCE", "save_transform", "create", "ball",
                             "right_hand_dummy", "hold_object"})
        if (label == ZrLabel8(text))
            return text;
    return label == ZrLabel8() ? "" : "?";
}
bool RecordEnd(ZrComponentsTarget*, ZrPersonAnimationComponent& animation, bool naturalEnd)
{
    s_kAiCalls.push_back(std::string(naturalEnd ? "end " : "failed ") + Name(animation.GetCurrentAnimation()));
    return naturalEnd && s_bAiTakesOver;
}
void RecordAction(ZrComponentsTarget*, ZrPersonAnimationComponent& animation, const ZrIds::TagEntry& action)
{
    s_kAiCalls.push_back(Name(action.m_kInfo) + " " + Name(action.m_kObject) + " " + Name(action.m_kCharacterDummy) +
                         " " + Name(action.m_kSpecial) + " at " + Name(animation.GetCurrentAnimation()));
}
} // namespace PersonAnimationTests

// The person AI hears every action of a fired tag with its labels, each natural end and each failed start; when it
// takes over, the record's "switch_to_animation" follows, else the character state's animation.
TEST_F(ZrPersonAnimationComponentTest, TheAiHearsTagActionsAndEndsAndTakesOverIntoTheSwitch)
{
    using PersonAnimationTests::s_kAiCalls;
    PA& a = *m_kAnimation;
    PA::SetEndHandler(&PersonAnimationTests::RecordEnd);
    PA::SetTagActionHandler(&PersonAnimationTests::RecordAction);
    s_kAiCalls.clear();
    ASSERT_TRUE(a.Activate());
    s_kAiCalls.clear();

    for (const bool takesOver : {true, false}) {
        PersonAnimationTests::s_bAiTakesOver = takesOver;
        s_kAiCalls.clear();
        ASSERT_TRUE(a.PlayAnimation(L("SWITCHER"), L()));
        EXPECT_TRUE(s_kAiCalls.empty()) << "the start tag fires after the blend-in and 0.05 s";
        Run(0.08f);
        EXPECT_EQ(s_kAiCalls, std::vector<std::string>({"save_transform    at SWITCHER",
                                                        "create ball right_hand_dummy hold_object at SWITCHER"}));
        Run(1.0f);
        ASSERT_GE(s_kAiCalls.size(), 3u);
        EXPECT_EQ(s_kAiCalls[2], "end SWITCHER");
        if (takesOver) {
            EXPECT_EQ(a.GetCurrentAnimation(), L("JUMP")) << "the switch follows";
            EXPECT_EQ(a.GetCurrentVariant(), L("generic")) << "the kept variant";
            EXPECT_EQ(a.GetPreviousAnimation(), L("SWITCHER"));
            EXPECT_TRUE(a.IsBusy());
            Run(1.1f);
            EXPECT_EQ(s_kAiCalls.back(), "end JUMP");
            EXPECT_TRUE(a.IsStanding()) << "after the switch the state's animation";
        } else {
            EXPECT_TRUE(a.IsStanding()) << "not taken over: the state's animation";
            EXPECT_EQ(s_kAiCalls.size(), 3u);
        }
    }

    // A start that cannot run tells the AI with the flag false and leaves the stance playing.
    s_kAiCalls.clear();
    EXPECT_FALSE(a.PlayAnimation(L("BROKEN"), L()));
    EXPECT_EQ(s_kAiCalls, std::vector<std::string>({"failed BROKEN"}));
    EXPECT_TRUE(a.IsStanding());
    EXPECT_EQ(Playing(), "STANCE");
    PA::SetEndHandler(nullptr);
    PA::SetTagActionHandler(nullptr);
}

// The four head weights move towards the look angles by at most 0.05 a call; the face plays the mood's sequence, and
// without a model the mood waits quietly.
TEST_F(ZrPersonAnimationComponentTest, TheHeadFollowsTheAnglesAndTheFaceTheMood)
{
    f32 left = 0.0f, right = 0.0f;
    PA::HeadTargets(1.570796f, 1.570796f, left, right);
    EXPECT_FLOAT_EQ(left, 1.0f);
    EXPECT_FLOAT_EQ(right, 0.0f);
    PA::HeadTargets(0.0f, 1.570796f, left, right);
    EXPECT_FLOAT_EQ(left, 0.25f);
    EXPECT_FLOAT_EQ(right, 0.25f);

    PA& a = *m_kAnimation;
    ASSERT_TRUE(a.Activate());
    for (u32 i = 0; i < 4; ++i)
        ASSERT_TRUE(a.GetHeadSequence(i)) << i << ": loaded and waiting";
    ASSERT_TRUE(a.PlayAnimation(ZrLabel8("LOOK"), ZrLabel8()));
    ASSERT_TRUE(a.IsHeadRotationAllowed());
    a.SetHeadRotationActive(true);
    const auto weights = [&a] {
        std::vector<f32> out;
        for (u32 i = 0; i < 4; ++i)
            out.push_back(a.GetHeadSequence(i)->GetWeight());
        return out;
    };
    for (u32 call = 1; call <= 6; ++call) {
        a.SetHeadRotation(0.0f, 0.0f);
        for (f32 w : weights())
            EXPECT_NEAR(w, std::min(0.25f, 0.05f * f32(call)), 1e-5f) << call;
    }
    EXPECT_EQ(a.GetHeadSequence(0)->GetState(), u32(EnControllerSequence::ANIMATING)) << "kept alive";
    a.SetHeadRotation(3.4028235e38f, 1.570796f);
    const std::vector<f32> w = weights();
    EXPECT_FLOAT_EQ(w[2], 0.25f) << "left kept";
    EXPECT_FLOAT_EQ(w[3], 0.25f) << "right kept";
    EXPECT_GT(w[0], 0.25f) << "up moves";
    EXPECT_LT(w[1], 0.25f) << "down moves";
    // The fade-out's priority is a uint setting: read as such it logs nothing and is used.
    ASSERT_TRUE(ZrSettings::SetUint("ZR_SEQUENCE_PRIORITY_STANDARD", ZrSettings::RIGHTS_CONFIG, 2u));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    a.SetHeadRotationActive(false);
    a.SetHeadRotation(0.0f, 0.0f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "ZR_SEQUENCE_PRIORITY_STANDARD") +
                  ZrTestCountLogAfter(ZrLogger::WARNING, mark, "ZR_SEQUENCE_PRIORITY_STANDARD"),
              0u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_FALSE(PA::IsSequenceRunning(a.GetHeadSequence(i))) << i << ": faded out";
        EXPECT_EQ(a.GetHeadSequence(i)->GetPriority(), 2) << i;
    }
    ASSERT_TRUE(ZrSettings::SetUint("ZR_SEQUENCE_PRIORITY_STANDARD", ZrSettings::RIGHTS_CONFIG, 0u));

    ASSERT_TRUE(a.IsFacialExpressionEnabled());
    ASSERT_TRUE(a.GetFaceSequence());
    EXPECT_STREQ(a.GetFaceSequence()->GetSequenceData()->GetName().CStr(), "LAYER_neutral") << "mood 3";
    const ZrEngineControllerSequence* neutral = a.GetFaceSequence();
    EXPECT_TRUE(a.SetMood(3));
    EXPECT_EQ(a.GetFaceSequence(), neutral) << "the same mood changes nothing";
    EXPECT_TRUE(a.SetMood(5));
    EXPECT_STREQ(a.GetFaceSequence()->GetSequenceData()->GetName().CStr(), "LAYER_happy");
    EXPECT_TRUE(a.SetMood(12));
    EXPECT_STREQ(a.GetFaceSequence()->GetSequenceData()->GetName().CStr(), "LAYER_generic");
    EXPECT_EQ(PA::GetMoodLabel(8), ZrLabel8("angry"));
    // Without a model the mood is kept for later, quietly.
    {
        ZrRefPtr<PA> bare(new PA());
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(bare->SetMood(5));
        EXPECT_EQ(bare->GetMood(), 5u);
        EXPECT_EQ(bare->GetFaceSequence(), nullptr);
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, before), "");
    }
    ASSERT_TRUE(a.StartDrag());
    EXPECT_FALSE(a.IsFacialExpressionEnabled());
    EXPECT_EQ(a.GetFaceSequence(), nullptr);
}

namespace
{
// A player owner whose skills give the factors far beyond their limits: the owner is the query's token.
ZrComponentsTarget* s_pFactorsOwner = nullptr;
bool DescribeStrongPlayer(const ZrComponentsTarget* owner, ZrPlayerAnimationComponent::FrequencyFactors& out)
{
    if (!owner || owner != s_pFactorsOwner)
        return false;
    out.m_fHandling = 5.0f;
    out.m_fDribbling = -5.0f;
    out.m_fNaturalFitness = 0.1f;
    out.m_fAerialAbility = 0.3f;
    out.m_fStrength = -0.31f;
    out.m_fSpeed = 2.0f;
    return true;
}
} // namespace

// A footballer's five factors come from his player through the query the game sets, each within its limit (0.3 by
// default), the speed factor too; the parameter labels answer them; an owner that is no player changes nothing.
TEST_F(ZrPersonAnimationComponentTest, AFootballersFrequencyFactorsComeFromHisPlayerWithinTheirLimits)
{
    const ZrPlayerAnimationComponent::FactorsQuery saved = ZrPlayerAnimationComponent::GetFactorsQuery();
    ZrPlayerAnimationComponent::SetFactorsQuery(&DescribeStrongPlayer);
    ZrRefPtr<ZrEntity> stranger(new ZrEntity());
    ZrRefPtr<ZrEntity> footballer(new ZrEntity());
    s_pFactorsOwner = footballer.Get();
    ZrRefPtr<ZrPlayerAnimationComponent> animation(new ZrPlayerAnimationComponent());
    EXPECT_FALSE(animation->SetFactorsFromPlayer()) << "no owner";
    ASSERT_TRUE(stranger->AttachComponent(animation.Get()));
    EXPECT_FALSE(animation->SetFactorsFromPlayer()) << "no player";
    EXPECT_EQ(animation->GetFsmParameter(L("Handling")), 0.0f);
    ASSERT_TRUE(stranger->DetachComponent(animation.Get()));
    ASSERT_TRUE(footballer->AttachComponent(animation.Get()));
    animation->SetWalkParameter(0.2f);
    ASSERT_TRUE(animation->SetFactorsFromPlayer());
    const struct
    {
        const char* m_pLabel;
        f32 m_fExpected;
    } rows[] = {{"Handling", 0.3f}, {"Dribbling", -0.3f}, {"NaturalFitness", 0.1f}, {"AerialAbility", 0.3f},
                {"Strength", -0.3f}, {"Speed", 0.3f}, {"Walk", 0.2f}, {"Unknown", 0.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(animation->GetFsmParameter(L(row.m_pLabel)), row.m_fExpected) << row.m_pLabel;
    EXPECT_FLOAT_EQ(animation->GetAnimationSpeedFrequency(), 0.3f);

    animation->ClearFactors();
    for (const char* label : {"Handling", "Dribbling", "NaturalFitness", "AerialAbility", "Strength", "Speed"})
        EXPECT_EQ(animation->GetFsmParameter(L(label)), 0.0f) << label;
    EXPECT_FLOAT_EQ(animation->GetFsmParameter(L("Walk")), 0.2f) << "the walk is not a factor";
    footballer->DetachComponent(animation.Get());
    s_pFactorsOwner = nullptr;
    ZrPlayerAnimationComponent::SetFactorsQuery(saved);
}
