// ZrAiAgentEntity visual-mode tests: the first push inherits the agent's parts and switches nothing, a later push
// switches only the parts it names, the bottom entry is never popped, deferred requests keep only the last and run
// once the deferral ends, a registration reuses a named mode's parts, a model switch keeps the entity's transform,
// visibility and the components' update order, and a class that is no state-machine component is refused.
#include "ai/ZrAiAgentEntity.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrFsmComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrPriorityCollection.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// An agent whose changes can be held back, as a person's are while its AI state is locked.
class DeferringAgent : public ZrAiAgentEntity
{
public:
    bool IsVisualModeChangeDeferred() const override { return m_bDeferred; }
    bool m_bDeferred = false;
};

class AgentVisualModesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        // Models are engine objects.
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kAgent = new DeferringAgent();
        m_kFirstModel = new ZrModel();
        m_kSecondModel = new ZrModel();
        ASSERT_TRUE(m_kAgent->SetSceneObject(m_kFirstModel.Get()));
    }
    ZrRefPtr<DeferringAgent> m_kAgent;
    ZrRefPtr<ZrModel> m_kFirstModel;
    ZrRefPtr<ZrModel> m_kSecondModel;
};
} // namespace

TEST_F(AgentVisualModesTest, PushesInheritWhatTheyLeaveEmptyAndTheBottomEntryStays)
{
    EXPECT_EQ(m_kAgent->GetCurrentVisualMode(), ZrLabel8()) << "a fresh agent has no mode";
    ASSERT_TRUE(m_kAgent->RegisterVisualMode(ZrLabel8("A"), ZrString8("ZrPersonAiComponent"),
                                             ZrString8("ZrPersonAnimationComponent"), ZrString16()));
    ASSERT_TRUE(m_kAgent->RegisterVisualModeModel(ZrLabel8("B"), ZrString8(), ZrString8(), m_kSecondModel.Get()));
    EXPECT_FALSE(m_kAgent->RegisterVisualModeModel(ZrLabel8("B"), ZrString8(), ZrString8(), nullptr))
        << "a label is registered once";
    ZrFsmComponent* ai = nullptr;
    ZrFsmComponent* animation = nullptr;
    ZrSceneObject* model = nullptr;
    ASSERT_TRUE(m_kAgent->GetVisualModeParts(ZrLabel8("A"), &ai, &animation, &model));
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(model, nullptr);

    // Onto an empty stack: the agent's present parts fill the gaps and nothing is switched.
    m_kAgent->PushVisualMode(ZrLabel8("A"), false);
    EXPECT_EQ(m_kAgent->GetCurrentVisualMode(), ZrLabel8("A"));
    EXPECT_EQ(m_kAgent->GetAgentAiComponent(), nullptr);
    EXPECT_EQ(m_kAgent->GetComponents().CountLive(), 0u);
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get());
    // "B" names only a model: only the model changes, the components come from "A" below it.
    m_kAgent->PushVisualMode(ZrLabel8("B"), false);
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get());
    EXPECT_EQ(m_kAgent->GetAgentAiComponent(), ai);
    EXPECT_EQ(m_kAgent->GetAgentAnimationComponent(), animation);
    m_kAgent->PopVisualMode(true);
    EXPECT_EQ(m_kAgent->GetCurrentVisualMode(), ZrLabel8("A"));
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get());

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kAgent->PopVisualMode(true);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Empty visual mode stack"), 1u);
    EXPECT_EQ(m_kAgent->GetCurrentVisualMode(), ZrLabel8("A"));
    EXPECT_EQ(m_kAgent->GetVisualModeStackSize(), 1u);
    // Setting an unregistered mode empties the stack and changes no part.
    m_kAgent->SetVisualMode(ZrLabel8("Nowhere"), true);
    EXPECT_EQ(m_kAgent->GetCurrentVisualMode(), ZrLabel8());
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get());
}

TEST_F(AgentVisualModesTest, ADeferredChangeKeepsTheLastRequestUntilTheDeferralEnds)
{
    ASSERT_TRUE(m_kAgent->RegisterVisualModeModel(ZrLabel8("Base"), ZrString8(), ZrString8(), nullptr));
    ASSERT_TRUE(m_kAgent->RegisterVisualModeModel(ZrLabel8("Other"), ZrString8(), ZrString8(), m_kSecondModel.Get()));
    m_kAgent->SetVisualMode(ZrLabel8("Base"), true);
    m_kAgent->PushVisualMode(ZrLabel8("Other"), true);
    ASSERT_EQ(m_kAgent->GetVisualModeStackSize(), 2u);

    m_kAgent->m_bDeferred = true;
    m_kAgent->PushVisualMode(ZrLabel8("Other"), false);
    m_kAgent->PopVisualMode(false);
    EXPECT_EQ(m_kAgent->GetVisualModeStackSize(), 2u) << "nothing runs while deferred";
    EXPECT_EQ(m_kAgent->GetPendingVisualModeOperation(), ZrAiAgentEntity::VISUAL_MODE_OPERATION_POP);
    m_kAgent->RunPendingVisualModeOperation();
    EXPECT_EQ(m_kAgent->GetVisualModeStackSize(), 2u);
    m_kAgent->m_bDeferred = false;
    m_kAgent->RunPendingVisualModeOperation();
    EXPECT_EQ(m_kAgent->GetVisualModeStackSize(), 1u) << "only the pop ran";
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get());
    EXPECT_EQ(m_kAgent->GetPendingVisualModeOperation(), ZrAiAgentEntity::VISUAL_MODE_OPERATION_NONE);
    // A reset drops a deferred request.
    m_kAgent->m_bDeferred = true;
    m_kAgent->PushVisualMode(ZrLabel8("Other"), false);
    m_kAgent->ResetAt(ZrVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_kAgent->GetPendingVisualModeOperation(), ZrAiAgentEntity::VISUAL_MODE_OPERATION_NONE);
}

TEST_F(AgentVisualModesTest, ARegistrationReusesANamedModesPartsAndRefusesOtherClasses)
{
    ASSERT_TRUE(m_kAgent->RegisterVisualMode(ZrLabel8("Walk"), ZrString8("ZrPersonAiComponent"), ZrString8(),
                                             ZrString16()));
    ASSERT_TRUE(m_kAgent->RegisterVisualMode(ZrLabel8("Run"), ZrString8("Walk"), ZrString8(), ZrString16()));
    ZrFsmComponent* walk = nullptr;
    ZrFsmComponent* run = nullptr;
    ASSERT_TRUE(m_kAgent->GetVisualModeParts(ZrLabel8("Walk"), &walk, nullptr, nullptr));
    ASSERT_TRUE(m_kAgent->GetVisualModeParts(ZrLabel8("Run"), &run, nullptr, nullptr));
    EXPECT_NE(walk, nullptr);
    EXPECT_EQ(run, walk) << "both modes hold the one component";

    // Mend: a class that is no state-machine component refuses the mode; an unknown name is an empty part.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kAgent->RegisterVisualMode(ZrLabel8("Wrong"), ZrString8("ZrPathFindingComponent"), ZrString8(),
                                              ZrString16()));
    EXPECT_FALSE(m_kAgent->HasVisualMode(ZrLabel8("Wrong")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "is not a state-machine component"), 1u);
    EXPECT_TRUE(m_kAgent->RegisterVisualMode(ZrLabel8("Unknown"), ZrString8("NoSuchClass"), ZrString8(),
                                             ZrString16()));
    ZrFsmComponent* none = walk;
    ASSERT_TRUE(m_kAgent->GetVisualModeParts(ZrLabel8("Unknown"), &none, nullptr, nullptr));
    EXPECT_EQ(none, nullptr);
}

TEST_F(AgentVisualModesTest, AModelSwitchKeepsTheTransformTheVisibilityAndTheUpdateOrder)
{
    ZrRefPtr<ZrPersonAiComponent> firstAi(new ZrPersonAiComponent());
    ZrRefPtr<ZrFsmComponent> other(new ZrFsmComponent());
    ASSERT_TRUE(m_kAgent->AttachComponent(other.Get(), 5));
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Base"), nullptr, nullptr, nullptr));
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("First"), firstAi.Get(), nullptr, nullptr));
    m_kAgent->SetVisualMode(ZrLabel8("Base"), true);
    m_kAgent->PushVisualMode(ZrLabel8("First"), true);
    ASSERT_EQ(firstAi->GetOwner(), m_kAgent.Get());
    ZrRefPtr<ZrPersonAiComponent> secondAi(new ZrPersonAiComponent());
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Second"), secondAi.Get(), nullptr, m_kSecondModel.Get()));
    m_kAgent->SetTranslation(ZrVec3(1.0f, 2.0f, 3.0f));
    m_kAgent->SetScale(2.0f);
    m_kAgent->SetVisible(false);
    m_kAgent->PushVisualMode(ZrLabel8("Second"), true);
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get());
    const ZrVec3 at = m_kAgent->GetTranslation();
    EXPECT_FLOAT_EQ(at.m_fX, 1.0f);
    EXPECT_FLOAT_EQ(at.m_fY, 2.0f);
    EXPECT_FLOAT_EQ(at.m_fZ, 3.0f);
    EXPECT_FLOAT_EQ(m_kAgent->GetScale(), 2.0f);
    EXPECT_FALSE(m_kSecondModel->Prop_GetVisible());
    EXPECT_EQ(m_kAgent->GetAgentAiComponent(), secondAi.Get());
    EXPECT_EQ(secondAi->GetOwner(), m_kAgent.Get());
    u32 place = 99;
    ASSERT_TRUE(m_kAgent->GetComponents().GetPriority(secondAi.Get(), &place));
    EXPECT_EQ(place, 0u) << "the replaced AI's place";
    EXPECT_EQ(firstAi->GetOwner(), nullptr);
    EXPECT_EQ(other->GetOwner(), m_kAgent.Get());
}
