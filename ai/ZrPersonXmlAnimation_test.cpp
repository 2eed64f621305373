// Person XML animation tests: an upper-body animation refused while the running definition disables it (and played
// over a waiting person), two people given one interaction in a frame starting it together on a later frame, a
// looped animation left for a "no_exit_if" request only at the end of its closing sequence with its interaction
// objects handed on, failing pre-conditions and a missing definition falling back to wait, and the match's people
// keeping their recorded requests; over the database's test records, an ended animation's post-conditions switching
// into a new XML state.
#include "ai/ZrPersonAiComponent.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrIds.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/players/ai/ZrBasicPlayerAiComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrPersonAnimationTestData.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
using AI = ZrPersonAiComponent;

// The person AI over a small table of definitions; the animation component's answers are the test's.
class TableAi : public AI
{
public:
    std::map<u32, ZrIds::AnimationRecord> m_kTable;
    u32 m_uStarts = 0;
    u32 m_uUpBodyPlays = 0;
    bool m_bStartsSucceed = true;
    bool m_bCompleteSequence = false;
    f32 m_fActionEnd = 0.0f;

    ZrIds::AnimationRecord& Define(const char* name, u32 flags, bool loops = false)
    {
        ZrIds::AnimationRecord& record = m_kTable[ZrLabel8(name).m_uValue];
        record.m_uFlags = flags;
        record.m_bLoops = loops;
        return record;
    }
    // One frame at the game time.
    void Step(f32 time, f32 frame = 0.02f)
    {
        SetStepTimes(time, frame);
        RunCurrentFsmState();
    }

protected:
    bool UsesXmlAnimation(ZrLabel8) const override { return true; }
    const ZrIds::AnimationRecord* FindAnimationDefinition(ZrLabel8 animation, ZrLabel8 special,
                                                          ZrLabel8& resolved) const override
    {
        const auto found = m_kTable.find(animation.m_uValue);
        resolved = special == ZrLabel8() ? ZrLabel8("generic") : special;
        return found == m_kTable.end() ? nullptr : &found->second;
    }
    bool StartAnimationDefinition(ZrLabel8, ZrLabel8, const ZrIds::AnimationRecord*) override
    {
        ++m_uStarts;
        return m_bStartsSucceed;
    }
    bool PlayUpBodyDefinition(ZrLabel8, ZrLabel8, const ZrIds::AnimationRecord*) override
    {
        ++m_uUpBodyPlays;
        return true;
    }
    bool IsAnimationInCompleteSequence() const override { return m_bCompleteSequence; }
    f32 GetAnimationActionEndTime() const override { return m_fActionEnd; }
};

ZrIds::Condition Condition(const char* type, const char* value)
{
    ZrIds::Condition condition;
    condition.m_kName = ZrLabel8(type);
    condition.m_kType = ZrLabel8(value);
    return condition;
}

class PersonXmlAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kAi->Define("SITTALK", 0, true).m_bUpBodyAnimationDisabled = true;
        m_kAi->Define("WAVE", ZrPersonAnimationComponent::FLAG_UP_BODY);
        m_kAi->Define("HANDSHAKE", 0);
        m_kAi->Define("STANDUP", 0);
    }
    bool InXml(const AI& ai, const char* name) const
    {
        return ai.IsInFsmState(AI::XmlLoadedState()) && ai.GetStateData().m_kAnimation == ZrLabel8(name);
    }
    ZrRefPtr<TableAi> m_kAi{new TableAi()};
};

TEST_F(PersonXmlAnimationTest, AnUpperBodyAnimationIsRefusedWhileTheRunningDefinitionDisablesIt)
{
    // Waiting, the wave plays over him and nothing changes state.
    ASSERT_TRUE(m_kAi->RunAnimation(ZrLabel8("WAVE"), ZrLabel8(), false));
    EXPECT_EQ(m_kAi->m_uUpBodyPlays, 1u);
    EXPECT_TRUE(m_kAi->IsWaiting());

    ASSERT_TRUE(m_kAi->RunAnimation(ZrLabel8("SITTALK"), ZrLabel8(), true));
    ASSERT_TRUE(InXml(*m_kAi, "SITTALK"));
    m_kAi->Step(1.0f);
    EXPECT_EQ(m_kAi->m_uStarts, 1u);
    EXPECT_TRUE(m_kAi->IsCurrentStateLocked());
    EXPECT_EQ(m_kAi->GetStateData().m_uFlag, 1u);

    EXPECT_FALSE(m_kAi->RunAnimation(ZrLabel8("WAVE"), ZrLabel8(), false));
    EXPECT_EQ(m_kAi->m_uUpBodyPlays, 1u);
    EXPECT_TRUE(InXml(*m_kAi, "SITTALK"));
    EXPECT_EQ(m_kAi->GetNextFsmState(), nullptr);
    EXPECT_TRUE(m_kAi->IsCurrentStateLocked());
}

TEST_F(PersonXmlAnimationTest, TwoPeopleGivenOneInteractionInAFrameStartItTogetherOnALaterFrame)
{
    ZrRefPtr<TableAi> other(new TableAi());
    other->m_kTable = m_kAi->m_kTable;
    for (TableAi* ai : {m_kAi.Get(), other.Get()}) {
        ai->SetStepTimes(10.0f, 0.02f);
        ASSERT_TRUE(ai->RunCharacterInteractionAnimation(ZrLabel8("HANDSHAKE"), ZrLabel8(), true));
    }
    EXPECT_EQ(m_kAi->GetWaitUntilTime(), other->GetWaitUntilTime());
    // The frame they were asked in starts nobody.
    for (TableAi* ai : {m_kAi.Get(), other.Get()}) {
        ai->Step(10.0f);
        EXPECT_EQ(ai->m_uStarts, 0u);
    }
    for (TableAi* ai : {m_kAi.Get(), other.Get()}) {
        ai->Step(10.02f);
        EXPECT_EQ(ai->m_uStarts, 1u);
        EXPECT_EQ(ai->GetWaitUntilTime(), -1.0f);
        EXPECT_TRUE(ai->IsCurrentStateLocked());
    }
    // A start the animation refuses is tried again on the next frame.
    ZrRefPtr<TableAi> refused(new TableAi());
    refused->m_kTable = m_kAi->m_kTable;
    refused->m_bStartsSucceed = false;
    ASSERT_TRUE(refused->RunAnimation(ZrLabel8("HANDSHAKE"), ZrLabel8(), true));
    refused->Step(1.0f);
    refused->Step(1.02f);
    EXPECT_EQ(refused->m_uStarts, 2u);
    EXPECT_FALSE(refused->IsCurrentStateLocked());
}

TEST_F(PersonXmlAnimationTest, ALoopedAnimationIsLeftForANoExitRequestOnlyAtTheEndOfItsClosingSequence)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    m_kAi->m_kTable[ZrLabel8("SITTALK").m_uValue].m_kPreConditions.push_back(Condition("no_exit_if", "STANDUP"));
    ZrRefPtr<ZrEntity> sofa(new ZrEntity());
    ZrRefPtr<ZrModel> model(new ZrModel());
    sofa->SetSceneObject(model.Get());
    ASSERT_TRUE(m_kAi->RunEntityInteractionAnimation(ZrLabel8("SITTALK"), ZrLabel8(), sofa.Get(), nullptr, true));
    m_kAi->Step(10.0f);
    ASSERT_EQ(m_kAi->m_uStarts, 1u);
    ASSERT_EQ(m_kAi->GetStateData().m_kNoExit.size(), 1u);

    // Locked, the stand-up waits as the next request.
    ASSERT_TRUE(m_kAi->DoStandUp(false));
    ASSERT_TRUE(InXml(*m_kAi, "SITTALK"));
    ASSERT_EQ(m_kAi->GetNextFsmState(), &AI::XmlLoadedState());
    m_kAi->m_bCompleteSequence = true;
    m_kAi->m_fActionEnd = 12.0f;
    for (f32 time : {10.02f, 11.0f, 11.9f}) {
        m_kAi->Step(time);
        EXPECT_TRUE(InXml(*m_kAi, "SITTALK")) << time;
    }
    EXPECT_EQ(m_kAi->GetStateData().m_fParameter, 12.0f) << "the end time is taken once";
    m_kAi->m_fActionEnd = 20.0f;
    m_kAi->Step(11.99f);
    ASSERT_TRUE(InXml(*m_kAi, "STANDUP"));
    ASSERT_EQ(m_kAi->GetInteractionObjects().size(), 1u);
    EXPECT_EQ(m_kAi->GetInteractionObjects().front().m_kEntity.Get(), sofa.Get());
    m_kAi->Step(12.01f);
    EXPECT_EQ(m_kAi->m_uStarts, 2u);
    m_kAi->RemoveAllInteractiveObjects(true);
}

TEST_F(PersonXmlAnimationTest, FailedPreConditionsAndMissingDefinitionsFallBackToWaitOrTheNextState)
{
    ZrIds::AnimationRecord& reply = m_kAi->Define("REPLY", 0);
    reply.m_kPreConditions = {Condition("is_in_ai_state", "DIALOGUE"), Condition("is_in_ai_state", "HANDSHAKE")};
    EXPECT_FALSE(m_kAi->RunAnimation(ZrLabel8("NOSUCH"), ZrLabel8(), true));
    EXPECT_TRUE(m_kAi->IsWaiting());

    // Neither in a dialogue nor after the handshake: refused at preparation.
    ASSERT_TRUE(m_kAi->RunAnimation(ZrLabel8("REPLY"), ZrLabel8(), true));
    m_kAi->Step(1.0f);
    EXPECT_TRUE(m_kAi->IsWaiting());
    EXPECT_EQ(m_kAi->m_uStarts, 0u);

    // After the handshake it plays.
    ASSERT_TRUE(m_kAi->RunAnimation(ZrLabel8("HANDSHAKE"), ZrLabel8(), true));
    ASSERT_TRUE(m_kAi->RunAnimation(ZrLabel8("REPLY"), ZrLabel8(), true));
    m_kAi->Step(2.0f);
    EXPECT_TRUE(InXml(*m_kAi, "REPLY"));
    EXPECT_EQ(m_kAi->m_uStarts, 1u);
}

TEST(PersonXmlAnimationMatchTest, TheMatchsPeopleKeepTheirRecordedRequests)
{
    ZrRefPtr<ZrBasicPlayerAiComponent> player(new ZrBasicPlayerAiComponent());
    EXPECT_TRUE(player->RunAnimation(ZrLabel8("SITTALK"), ZrLabel8("generic"), true));
    EXPECT_EQ(player->GetLastAnimation(), ZrLabel8("SITTALK"));
    EXPECT_EQ(player->GetAnimationCount(), 1u);
    EXPECT_FALSE(player->IsInFsmState(AI::XmlLoadedState()));
}
} // namespace

// Over the animation database's test records and a real animation component: the ended animation's post-conditions
// switch into a new XML state, which ends into wait.
namespace PersonXmlAnimationTests
{
ZrPersonAnimationOwner OwnerOfTest()
{
    ZrPersonAnimationOwner owner;
    owner.m_bAgent = true;
    owner.m_bPerson = true;
    owner.m_kGender = ZrLabel8("Men");
    owner.m_kWalkStyle = ZrLabel8("normal");
    owner.m_kGroups = {ZrLabel8("People"), ZrLabel8("Men")};
    return owner;
}
bool DescribeOwner(const ZrComponentsTarget*, ZrPersonAnimationOwner& out)
{
    out = OwnerOfTest();
    return true;
}
bool TellAi(ZrComponentsTarget* owner, ZrPersonAnimationComponent& animation, bool naturalEnd)
{
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(owner);
    return ai && ai->OnXmlAnimationEnd(animation, naturalEnd);
}
} // namespace PersonXmlAnimationTests

TEST(PersonXmlAnimationEndTest, ThePostConditionsSwitchIntoANewXmlStateThatEndsInWait)
{
    using PA = ZrPersonAnimationComponent;
    ZrPersonAnimationTestData data;
    const PA::OwnerQuery oldQuery = PA::GetOwnerQuery();
    PA::SetOwnerQuery(&PersonXmlAnimationTests::DescribeOwner);
    PA::SetEndHandler(&PersonXmlAnimationTests::TellAi);
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    ZrRefPtr<ZrEngineControllerManager> manager(new ZrEngineControllerManager(entity.Get(), nullptr, false, 0.0f));
    entity->SetControllerManager(manager.Get());
    ZrRefPtr<PA> animation(new PA());
    animation->SetRandomState(12345u);
    ASSERT_TRUE(entity->AttachComponent(animation.Get()));
    ZrRefPtr<AI> ai(new AI());
    ASSERT_TRUE(entity->AttachComponent(ai.Get()));
    ASSERT_TRUE(animation->Activate());

    ZrUpdateContext context;
    const auto run = [&](f32 seconds) {
        for (f32 done = 0.0f; done < seconds - 1e-4f; done += 0.04f) {
            context.SetUpdateTimeDelta(0.04f);
            context.SetUpdateTime(context.GetUpdateTime() + 0.04f);
            ai->Update(context);
            manager->Update(context);
            animation->Update(context);
        }
    };
    ASSERT_TRUE(ai->RunAnimation(ZrLabel8("SWITCHER"), ZrLabel8(), true));
    run(0.04f);
    ASSERT_TRUE(ai->IsInFsmState(AI::XmlLoadedState()));
    ASSERT_EQ(animation->GetCurrentAnimation(), ZrLabel8("SWITCHER"));
    EXPECT_TRUE(ai->IsCurrentStateLocked());
    run(1.0f);
    EXPECT_EQ(ai->GetAnimationEndCount(), 1u);
    EXPECT_EQ(animation->GetCurrentAnimation(), ZrLabel8("JUMP"));
    ASSERT_TRUE(ai->IsInFsmState(AI::XmlLoadedState()));
    EXPECT_EQ(ai->GetStateData().m_kAnimation, ZrLabel8("JUMP"));
    EXPECT_EQ(ai->GetPreviousStateData().m_kAnimation, ZrLabel8("SWITCHER"));
    run(1.1f);
    EXPECT_TRUE(ai->IsWaiting());
    EXPECT_FALSE(ai->IsCurrentStateLocked());
    EXPECT_EQ(ai->GetAnimationEndCount(), 2u);

    animation->Deactivate();
    entity->DetachAllComponents(true);
    entity->SetControllerManager(nullptr);
    manager->Release();
    PA::SetOwnerQuery(oldQuery);
    PA::SetEndHandler(nullptr);
}
