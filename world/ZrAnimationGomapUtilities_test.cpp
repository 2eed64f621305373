// ZrAnimationGomapUtilities and ZrGameGomapManager tests: the Process functions' results by the person AI's state
// (idle, a one-off animation running or queued, walking), reached through the planner's own hook call; the stops
// that act only on the action's own animation; the activation's request; others than persons left alone; and the
// planners' shared update budget emptied when the manager joins and leaves a level.
#include "world/ZrAnimationGomapUtilities.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapBehaviour.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapGraph.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrGameGomapManager.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using U = ZrAnimationGomapUtilities;
using Ai = ZrPersonAiComponent;

const ZrLabel8 CLOCKCHECK("CLOCKCHECK");
const ZrLabel8 USEBOARD("USEBOARD");

class AnimationGomapUtilitiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        m_kPerson = new ZrPersonEntity();
        ASSERT_TRUE(m_kPerson->PostCreate());
        m_pAi = m_kPerson->GetAiComponent();
        ASSERT_TRUE(m_pAi);
        m_kGomap = new ZrGomap("Person");
    }

    // An action whose attributes name the animation (none: no attributes at all).
    ZrGomapAction& Action(const char* animation, const char* special = nullptr, bool force = false)
    {
        m_kAction.reset();
        m_kSpec = ZrGomapActionSpec();
        if (animation) {
            m_kSpec.m_kAttributes = new ZrGomapAttributesMap();
            m_kSpec.m_kAttributes->SetAttributeLabel(ZrLabel8("AnimationName"), ZrLabel8(animation));
            if (special)
                m_kSpec.m_kAttributes->SetAttributeLabel(ZrLabel8("SpecialState"), ZrLabel8(special));
            if (force)
                m_kSpec.m_kAttributes->SetAttributeBool(ZrLabel8("ForceState"), true);
        }
        m_kAction = std::make_unique<ZrGomapAction>();
        m_kAction->Build(&m_kSpec, 0, m_kGomap.Get());
        return *m_kAction;
    }
    // The person in a state: 0 idle, 1 playing the animation, 2 walking with the animation queued, 3 walking.
    void Put(u32 state, ZrLabel8 animation = CLOCKCHECK)
    {
        Ai::PersonStateData data;
        data.m_kAnimation = animation;
        m_pAi->DropQueuedState();
        if (state == 0)
            m_pAi->EnterStateNow(ZrMobileAiComponent::WaitState(), Ai::PersonStateData());
        if (state == 1)
            m_pAi->EnterStateNow(Ai::XmlLoadedState(), data);
        if (state >= 2)
            m_pAi->EnterStateNow(ZrMobileAiComponent::FollowPathState(), Ai::PersonStateData());
        if (state == 2)
            m_pAi->QueueState(Ai::XmlLoadedState(), data);
    }
    bool Idle() const { return m_pAi->IsInFsmState(ZrMobileAiComponent::WaitState()); }

    ZrRefPtr<ZrPersonEntity> m_kPerson;
    Ai* m_pAi = nullptr;
    ZrRefPtr<ZrGomap> m_kGomap;
    ZrGomapActionSpec m_kSpec;
    std::unique_ptr<ZrGomapAction> m_kAction;
};
} // namespace

TEST_F(AnimationGomapUtilitiesTest, TheProcessFunctionsWaitWhileTheAnimationRunsAndTheSingleActionWhileBusy)
{
    const struct
    {
        u32 m_uState;
        u32 m_uSingle, m_uTimedLoop, m_uLoop;
    } rows[] = {
        {0, U::RESULT_SUCCESS, U::RESULT_TIMED_LOOP_DONE, U::RESULT_CHECK_DESIRES},
        {1, U::RESULT_ONGOING, U::RESULT_ONGOING, U::RESULT_ONGOING},
        {2, U::RESULT_ONGOING, U::RESULT_ONGOING, U::RESULT_ONGOING},
        // Walking is busy for the single action only.
        {3, U::RESULT_ONGOING, U::RESULT_TIMED_LOOP_DONE, U::RESULT_CHECK_DESIRES},
    };
    ZrGomapAction& action = Action("CLOCKCHECK");
    for (const auto& row : rows) {
        Put(row.m_uState);
        EXPECT_EQ(U::UpdateSingleAction_Process(m_kPerson.Get(), m_kGomap.Get(), &action), row.m_uSingle)
            << row.m_uState;
        EXPECT_EQ(U::UpdateTimedLoopAction_Process(m_kPerson.Get(), m_kGomap.Get(), &action), row.m_uTimedLoop)
            << row.m_uState;
        EXPECT_EQ(U::UpdateLoopAction_Process(m_kPerson.Get(), m_kGomap.Get(), &action), row.m_uLoop)
            << row.m_uState;
    }

    // Through the planner's own call of a class hook (owner, gomap, action): 1 as soon as the animation ends.
    ZrGomapScriptFunctionSlot slot;
    slot.m_strName = ZrString8("Process");
    ASSERT_TRUE(ZrGomapHooks::BindRtti(ZrString8("ZrAnimationGomapUtilities::UpdateLoopAction_Process"),
                                       ZrConstString16(u""), slot));
    const auto call = [&] {
        ZrRttiArg args[3];
        ZrObject* owner = m_kPerson.Get();
        ZrGomap* gomap = m_kGomap.Get();
        ZrGomapAction* receiver = &action;
        ZrRttiArg::SetResult(ZrRttiType<ZrObject*>::Get(), &args[0], &owner);
        ZrRttiArg::SetResult(ZrRttiType<ZrGomap*>::Get(), &args[1], &gomap);
        ZrRttiArg::SetResult(ZrRttiType<ZrGomapAction*>::Get(), &args[2], &receiver);
        ZrRttiArg result;
        EXPECT_TRUE(slot.Call(ZrString8("Nap"), args, 3, ZrRttiType<u32>::Get(), &result));
        return *static_cast<const u32*>(ZrRttiArg::GetData(&result));
    };
    Put(1);
    EXPECT_EQ(call(), U::RESULT_ONGOING);
    m_pAi->StopCurrentState(0);
    EXPECT_EQ(call(), U::RESULT_CHECK_DESIRES);

    // An object that is no person is never busy.
    ZrRefPtr<ZrEntity> thing(new ZrEntity());
    EXPECT_EQ(U::UpdateSingleAction_Process(thing.Get(), m_kGomap.Get(), &action), U::RESULT_SUCCESS);
    EXPECT_EQ(U::UpdateLoopAction_Process(nullptr, m_kGomap.Get(), &action), U::RESULT_CHECK_DESIRES);
}

TEST_F(AnimationGomapUtilitiesTest, TheStopsActOnlyOnTheActionsOwnAnimation)
{
    // Abort: idle and true for its own animation, running or queued; another keeps playing and gives false.
    const struct
    {
        u32 m_uState;
        const char* m_pAnimation;
        bool m_bStopped;
    } rows[] = {{1, "CLOCKCHECK", true}, {2, "CLOCKCHECK", true}, {1, "USEBOARD", false}, {0, "CLOCKCHECK", false}};
    for (const auto& row : rows) {
        Put(row.m_uState);
        EXPECT_EQ(U::AbortAnimationIfNotRun(m_kPerson.Get(), &Action(row.m_pAnimation)), row.m_bStopped)
            << row.m_uState << " " << row.m_pAnimation;
        if (row.m_bStopped) {
            EXPECT_TRUE(Idle());
            EXPECT_EQ(m_pAi->GetNextFsmState(), nullptr) << "nothing queued after";
        }
    }
    Put(1);
    EXPECT_FALSE(U::AbortAnimationIfNotRun(m_kPerson.Get(), &Action(nullptr))) << "an action naming none";
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai::XmlLoadedState()));

    // Interrupted: always true, idle only for its own animation.
    EXPECT_TRUE(U::PlayAnimation_Interrupted(m_kPerson.Get(), m_kGomap.Get(), &Action("USEBOARD")));
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai::XmlLoadedState()));
    EXPECT_TRUE(U::PlayAnimation_Interrupted(m_kPerson.Get(), m_kGomap.Get(), &Action("CLOCKCHECK")));
    EXPECT_TRUE(Idle());

    // Terminate: another animation makes the AI stop its current state instead (walking ends too).
    Put(3);
    EXPECT_TRUE(U::IdleLoopActionTemplate_Terminate(m_kPerson.Get(), m_kGomap.Get(), &Action("USEBOARD")));
    EXPECT_TRUE(Idle());
    Put(1, USEBOARD);
    EXPECT_TRUE(U::IdleLoopActionTemplate_Terminate(m_kPerson.Get(), m_kGomap.Get(), &Action("USEBOARD")));
    EXPECT_TRUE(Idle());

    // The handler of a person without gomaps, and of anything else, only answers true.
    Put(1);
    EXPECT_TRUE(U::IdleActionTemplate_MainGomapRequiresUpdate_Handler(m_kPerson.Get(), nullptr, nullptr, 0.0f, nullptr));
    EXPECT_TRUE(m_pAi->IsInFsmState(Ai::XmlLoadedState()));
    EXPECT_TRUE(U::IdleActionTemplate_MainGomapRequiresUpdate_Handler(nullptr, nullptr, nullptr, 0.0f, nullptr));
}

TEST_F(AnimationGomapUtilitiesTest, TheActivationRequestsTheNamedAnimationWithItsSpecialStateAndForceFlag)
{
    // Without an animation database the person AI records the request and takes it.
    EXPECT_TRUE(U::PlayAnimation_Activate(m_kPerson.Get(), m_kGomap.Get(), &Action("CLOCKCHECK", "generic", true)));
    EXPECT_TRUE(m_pAi->GetLastAnimation() == CLOCKCHECK);
    EXPECT_TRUE(m_pAi->GetLastAnimationState() == ZrLabel8("generic"));
    EXPECT_TRUE(U::PlayAnimation_Activate(m_kPerson.Get(), m_kGomap.Get(), &Action("USEBOARD")));
    EXPECT_TRUE(m_pAi->GetLastAnimation() == USEBOARD);
    EXPECT_TRUE(m_pAi->GetLastAnimationState().IsEmpty()) << "no special state: the empty label";
    // No animation named, or no person: nothing is asked.
    EXPECT_FALSE(U::PlayAnimation_Activate(m_kPerson.Get(), m_kGomap.Get(), &Action(nullptr)));
    ZrRefPtr<ZrEntity> thing(new ZrEntity());
    EXPECT_FALSE(U::PlayAnimation_Activate(thing.Get(), m_kGomap.Get(), &Action("CLOCKCHECK")));
    EXPECT_TRUE(m_pAi->GetLastAnimation() == USEBOARD);
}

TEST(GameGomapManagerTest, ThePlannersSharedUpdateBudgetIsEmptiedWhenItJoinsAndWhenItLeavesALevel)
{
    ZrStartSceneForTests();
    const bool made = ZrGomapUpdateBudget::Get() == nullptr;
    if (made)
        ZrGomapUpdateBudget::Create();
    ZrGomapUpdateBudget* budget = ZrGomapUpdateBudget::Get();
    ASSERT_TRUE(budget);
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameGomapManager> manager(new ZrGameGomapManager());
    budget->CountUpdate();
    budget->CountUpdate();
    ASSERT_EQ(budget->GetCount(), 2u);
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    EXPECT_EQ(budget->GetCount(), 0u) << "emptied on attach";
    budget->CountUpdate();
    ASSERT_TRUE(level->DetachComponent(manager.Get()));
    EXPECT_EQ(budget->GetCount(), 0u) << "emptied on detach";
    if (made)
        ZrGomapUpdateBudget::Destroy();
    // Without the store nothing happens.
    if (!ZrGomapUpdateBudget::Get())
        ZrGameGomapManager::ClearScheduleStore();
}
