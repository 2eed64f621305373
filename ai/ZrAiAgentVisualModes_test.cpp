// ZrAiAgentEntity visual-mode tests: the first push inherits the agent's parts and switches nothing, a later push
// switches only the parts it names, the bottom entry is never popped, deferred requests keep only the last and run
// once the deferral ends, a registration reuses a named mode's parts, a model switch keeps the entity's transform,
// visibility and the components' update order, and a class that is no state-machine component is refused; a
// person's new components take over the old ones' state and kept ones rebind to a new model; around a model switch
// the place is left and entered again and the fade records follow the model; a swap out and back within a components
// pass keeps the first components; scripts see the seven methods; a timed mode request takes the current mode
// again once its time has passed; a switched-in model is lit by the lights of the one it replaces; a look made on
// first use is made once, when the mode is first used or its model asked for.
#include "ai/ZrAiAgentEntity.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnMesh.h"
#include "rtti/ZrRttiClass.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "scene/ZrFsmComponent.h"
#include "scene/ZrLight.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrPriorityCollection.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrPlaceComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

TEST_F(AgentVisualModesTest, ALookMadeOnFirstUseIsMadeOnceWhenTheModeIsFirstShownOrAskedFor)
{
    u32 made = 0;
    ZrRefPtr<ZrModel> outfit = m_kSecondModel;
    const auto maker = [&made, outfit]() -> ZrRefPtr<ZrSceneObject> {
        ++made;
        return ZrRefPtr<ZrSceneObject>(outfit.Get());
    };
    ASSERT_TRUE(m_kAgent->RegisterVisualModeModelMaker(ZrLabel8("Out"), maker));
    EXPECT_FALSE(m_kAgent->RegisterVisualModeModelMaker(ZrLabel8("Out"), maker)) << "a label is registered once";
    EXPECT_FALSE(m_kAgent->RegisterVisualModeModelMaker(ZrLabel8("None"), nullptr)) << "a look needs its maker";
    EXPECT_FALSE(m_kAgent->HasVisualMode(ZrLabel8("None")));
    EXPECT_EQ(made, 0u) << "registering makes nothing";
    EXPECT_TRUE(m_kAgent->IsVisualModeModelPending(ZrLabel8("Out")));
    EXPECT_FALSE(m_kAgent->IsVisualModeModelPending(ZrLabel8("Unknown")));
    // Asking for the parts without the model makes nothing either.
    ZrFsmComponent* ai = nullptr;
    ASSERT_TRUE(m_kAgent->GetVisualModeParts(ZrLabel8("Out"), &ai, nullptr, nullptr));
    EXPECT_EQ(made, 0u);

    // Shown twice, made once; the agent wears it and takes his own model back under another mode.
    ASSERT_TRUE(m_kAgent->RegisterVisualModeModel(ZrLabel8("Own"), ZrString8(), ZrString8(), m_kFirstModel.Get()));
    m_kAgent->SetVisualMode(ZrLabel8("Own"), true);
    m_kAgent->PushVisualMode(ZrLabel8("Out"), true);
    EXPECT_EQ(made, 1u);
    EXPECT_FALSE(m_kAgent->IsVisualModeModelPending(ZrLabel8("Out")));
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get());
    m_kAgent->PopVisualMode(true);
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get());
    m_kAgent->SetVisualMode(ZrLabel8("Out"), true);
    EXPECT_EQ(made, 1u);
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get());

    // Asking for the model makes it; a maker that gives nothing leaves the mode without a model, once.
    u32 empty = 0;
    ASSERT_TRUE(m_kAgent->RegisterVisualModeModelMaker(ZrLabel8("Empty"), [&empty]() {
        ++empty;
        return ZrRefPtr<ZrSceneObject>();
    }));
    ZrSceneObject* model = m_kFirstModel.Get();
    ASSERT_TRUE(m_kAgent->GetVisualModeParts(ZrLabel8("Empty"), nullptr, nullptr, &model));
    EXPECT_EQ(model, nullptr);
    ASSERT_TRUE(m_kAgent->GetVisualModeParts(ZrLabel8("Empty"), nullptr, nullptr, &model));
    EXPECT_EQ(empty, 1u);
    EXPECT_FALSE(m_kAgent->IsVisualModeModelPending(ZrLabel8("Empty")));
}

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
    // Frames pass while the deferral holds; the first frame without it runs the request.
    ZrUpdateContext context;
    context.SetUpdateTime(1.0f);
    m_kAgent->Update(context);
    EXPECT_EQ(m_kAgent->GetVisualModeStackSize(), 2u);
    m_kAgent->m_bDeferred = false;
    context.SetUpdateTime(2.0f);
    m_kAgent->Update(context);
    EXPECT_EQ(m_kAgent->GetVisualModeStackSize(), 1u) << "only the pop ran";
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get());
    EXPECT_EQ(m_kAgent->GetPendingVisualModeOperation(), ZrAiAgentEntity::VISUAL_MODE_OPERATION_NONE);
    // A reset drops a deferred request and leaves the agent visible where it puts him.
    m_kAgent->m_bDeferred = true;
    m_kAgent->PushVisualMode(ZrLabel8("Other"), false);
    m_kAgent->SetVisible(false);
    m_kAgent->ResetAt(ZrVec3(4.0f, -2.0f, 0.5f));
    EXPECT_EQ(m_kAgent->GetPendingVisualModeOperation(), ZrAiAgentEntity::VISUAL_MODE_OPERATION_NONE);
    EXPECT_TRUE(m_kAgent->IsVisible());
    EXPECT_TRUE(m_kFirstModel->Prop_GetVisible());
    EXPECT_EQ(m_kAgent->GetFadeState(), ZrAiAgentEntity::FADE_STATE_VISIBLE);
    const ZrVec3 at = m_kAgent->GetTranslation();
    EXPECT_FLOAT_EQ(at.m_fX, 4.0f);
    EXPECT_FLOAT_EQ(at.m_fY, -2.0f);
    EXPECT_FLOAT_EQ(at.m_fZ, 0.5f);
    m_kAgent->m_bDeferred = false;
    context.SetUpdateTime(3.0f);
    m_kAgent->Update(context);
    EXPECT_EQ(m_kAgent->GetVisualModeStackSize(), 1u) << "the dropped push never runs";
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

TEST_F(AgentVisualModesTest, APersonsNewComponentsTakeOverAndKeptOnesRebindToTheNewModel)
{
    ZrRefPtr<ZrPersonAnimationComponent> firstAnimation(new ZrPersonAnimationComponent());
    ZrRefPtr<ZrPersonAiComponent> firstAi(new ZrPersonAiComponent());
    firstAnimation->SetStanding(true);
    firstAnimation->SetCharacterState(ZrLabel8("sit"));
    firstAnimation->SetAnimationSpeedFrequency(0.5f);
    firstAi->SetDaySchedule(ZrLabel8("Morning"));
    firstAi->SetSitting(true);
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Base"), firstAi.Get(), firstAnimation.Get(), nullptr));
    m_kAgent->SetVisualMode(ZrLabel8("Base"), true);
    ASSERT_EQ(firstAnimation->GetOwner(), m_kAgent.Get());
    ASSERT_EQ(firstAi->GetOwner(), m_kAgent.Get());

    // Only the model: the kept animation drops the old model and binds the new one, the AI reads its skeleton.
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Coat"), nullptr, nullptr, m_kSecondModel.Get()));
    m_kAgent->PushVisualMode(ZrLabel8("Coat"), true);
    EXPECT_EQ(firstAnimation->GetBoundModel(), m_kSecondModel.Get());
    EXPECT_EQ(firstAnimation->GetBindCount(), 1u);
    EXPECT_EQ(firstAi->GetSkeletonModel(), m_kSecondModel.Get());
    EXPECT_EQ(firstAi->GetWaitRestarts(), 0u);

    // Model and animation: the new animation goes on from the old one's state, the kept AI waits again.
    ZrRefPtr<ZrPersonAnimationComponent> secondAnimation(new ZrPersonAnimationComponent());
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Dressed"), nullptr, secondAnimation.Get(), m_kFirstModel.Get()));
    m_kAgent->PushVisualMode(ZrLabel8("Dressed"), true);
    EXPECT_EQ(m_kAgent->GetAgentAnimationComponent(), secondAnimation.Get());
    EXPECT_TRUE(secondAnimation->IsStanding());
    EXPECT_EQ(secondAnimation->GetCharacterState(), ZrLabel8("sit"));
    EXPECT_FLOAT_EQ(secondAnimation->GetAnimationSpeedFrequency(), 0.5f);
    EXPECT_EQ(firstAi->GetWaitRestarts(), 1u);
    EXPECT_EQ(firstAi->GetSkeletonModel(), m_kSecondModel.Get()) << "no second binding when the animation changed";

    // A new AI takes over the old one's schedule and posture.
    ZrRefPtr<ZrPersonAiComponent> secondAi(new ZrPersonAiComponent());
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Thinking"), secondAi.Get(), nullptr, nullptr));
    m_kAgent->PushVisualMode(ZrLabel8("Thinking"), true);
    EXPECT_EQ(m_kAgent->GetAgentAiComponent(), secondAi.Get());
    EXPECT_EQ(secondAi->GetTakeOverCount(), 1u);
    EXPECT_EQ(secondAi->GetDaySchedule(), ZrLabel8("Morning"));
    EXPECT_TRUE(secondAi->IsSitting());
    // Popping back: the first AI takes the second's state in turn.
    m_kAgent->PopVisualMode(true);
    EXPECT_EQ(m_kAgent->GetAgentAiComponent(), firstAi.Get());
    EXPECT_EQ(firstAi->GetTakeOverCount(), 1u);
}

TEST_F(AgentVisualModesTest, AroundAModelSwitchThePlaceIsKeptAndTheFadeFollowsTheModel)
{
    static bool s_bMeshNames = (ZrMesh::CreateStatic(), true);
    ASSERT_TRUE(s_bMeshNames);
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(new EnMesh, false, false));
    ASSERT_TRUE(m_kSecondModel->AttachMesh(mesh.Get(), nullptr, false));
    mesh->GetMaterial()->SetAlpha(0.6f);
    ZrRefPtr<ZrModel> building(new ZrModel());
    ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(m_kAgent.Get());
    ASSERT_NE(place, nullptr);
    ASSERT_TRUE(place->SetPlace(building.Get()));
    const u32 changes = place->GetChangeCount();
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Base"), nullptr, nullptr, nullptr));
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Meshed"), nullptr, nullptr, m_kSecondModel.Get()));
    m_kAgent->SetVisualMode(ZrLabel8("Base"), true);
    m_kAgent->PushVisualMode(ZrLabel8("Meshed"), true);
    EXPECT_EQ(place->GetPlace(), building.Get()) << "entered again after the switch";
    EXPECT_EQ(place->GetChangeCount(), changes + 2) << "left, then entered";
    ASSERT_EQ(m_kAgent->GetFadeMaterials().size(), 1u);
    EXPECT_EQ(m_kAgent->GetFadeMaterials()[0].m_kMesh, mesh.Get());
    EXPECT_FLOAT_EQ(m_kAgent->GetFadeMaterials()[0].m_fAlpha, 0.6f);

    // A rising glow survives the switch.
    ASSERT_TRUE(m_kAgent->StartEmittanceRise(1.0f, 2.0f));
    m_kAgent->PopVisualMode(true);
    EXPECT_EQ(m_kAgent->GetFadeState(), ZrAiAgentEntity::FADE_STATE_EMITTANCE_RISING);
    EXPECT_TRUE(m_kAgent->GetFadeMaterials().empty()) << "the first model has no mesh";
}

// Inside the agent's components pass (a component's update asks for it), a mode pushed and popped again leaves the
// agent with its first AI and animation components, attached and called by the next pass.
TEST_F(AgentVisualModesTest, AModePushedAndPoppedWithinAComponentsPassKeepsTheFirstComponents)
{
    for (const char* mode : {"A", "B"})
        ASSERT_TRUE(m_kAgent->RegisterVisualMode(ZrLabel8(mode), ZrString8("ZrPersonAiComponent"),
                                                 ZrString8("ZrPersonAnimationComponent"), ZrString16()));
    m_kAgent->SetVisualMode(ZrLabel8("A"), true);
    ZrRefPtr<ZrFsmComponent> ai(m_kAgent->GetAgentAiComponent());
    ZrRefPtr<ZrFsmComponent> animation(m_kAgent->GetAgentAnimationComponent());
    ASSERT_TRUE(ai && animation);
    ASSERT_EQ(m_kAgent->GetComponents().CountLive(), 2u);
    bool asked = false;
    m_kAgent->GetComponents().ForEachLive([&](ZrObject*) {
        if (asked)
            return;
        asked = true;
        m_kAgent->PushVisualMode(ZrLabel8("B"), true);
        EXPECT_NE(m_kAgent->GetAgentAiComponent(), ai.Get());
        m_kAgent->PopVisualMode(true);
    });
    EXPECT_EQ(m_kAgent->GetAgentAiComponent(), ai.Get());
    EXPECT_EQ(m_kAgent->GetAgentAnimationComponent(), animation.Get());
    EXPECT_EQ(ai->GetOwner(), m_kAgent.Get());
    EXPECT_EQ(animation->GetOwner(), m_kAgent.Get());
    EXPECT_EQ(m_kAgent->GetComponents().CountAwaitingRemoval(), 0u);
    std::vector<ZrObject*> called;
    m_kAgent->GetComponents().ForEachLive([&](ZrObject* object) { called.push_back(object); });
    ASSERT_EQ(called.size(), 2u);
    EXPECT_NE(std::find(called.begin(), called.end(), ai.Get()), called.end());
    EXPECT_NE(std::find(called.begin(), called.end(), animation.Get()), called.end());
}

TEST_F(AgentVisualModesTest, ScriptsSeeTheSevenVisualModeMethodsInTheirOrder)
{
    const ZrRttiGenericClass* type = ZrAiAgentEntity::GetStaticRtti();
    std::vector<std::string> names;
    for (u32 i = 0; i < type->m_uMethodCount; ++i)
        names.push_back(type->m_pMethods[i].m_pName);
    const std::vector<std::string> wanted = {"RegisterVisualMode", "RegisterVisualModeModel", "HasVisualMode",
                                             "GetCurrentVisualMode", "SetVisualMode", "PushVisualMode",
                                             "PopVisualMode"};
    auto first = std::find(names.begin(), names.end(), wanted[0]);
    ASSERT_NE(first, names.end());
    ASSERT_NE(first, names.begin());
    ASSERT_GT(size_t(names.end() - first), wanted.size());
    EXPECT_EQ(std::vector<std::string>(first, first + wanted.size()), wanted);
    EXPECT_EQ(*(first - 1), "GetGomapMessageManager");
    EXPECT_EQ(*(first + wanted.size()), "IsFading");
}

// The timed mode request: counted from the agent's next update, the current mode is taken again once its time has
// passed (the model something else put on replaced), later while a change is deferred, once; ResetAt drops it, a
// newer request replaces an older one, an empty stack takes nothing, and a time that is none is refused.
TEST_F(AgentVisualModesTest, ATimedModeRequestTakesTheCurrentModeAgainOnceItsTimeHasPassed)
{
    ASSERT_TRUE(m_kAgent->RegisterVisualModeModel(ZrLabel8("Worn"), ZrString8(), ZrString8(), m_kFirstModel.Get()));
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.02f);
    f32 time = 1.0f;
    const auto update = [&]() {
        context.SetUpdateTime(time);
        m_kAgent->OnUpdate(context);
        time += 0.02f;
    };

    // An empty stack: the request is used up and nothing is taken.
    ASSERT_TRUE(m_kAgent->RequestTimedMode(0.0f));
    update();
    EXPECT_FALSE(m_kAgent->HasTimedModeRequest());
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get());

    m_kAgent->SetVisualMode(ZrLabel8("Worn"), true);
    ASSERT_TRUE(m_kAgent->SetSceneObject(m_kSecondModel.Get()));
    ASSERT_TRUE(m_kAgent->RequestTimedMode(0.1f));
    const f32 asked = time;
    while (time < asked + 0.09f) {
        update();
        ASSERT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get()) << "not yet at " << time;
    }
    update();
    update();
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get()) << "the current mode's model again";
    EXPECT_FALSE(m_kAgent->HasTimedModeRequest());
    ASSERT_TRUE(m_kAgent->SetSceneObject(m_kSecondModel.Get()));
    update();
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get()) << "once";

    // Deferred, it waits; a newer request counts afresh.
    ASSERT_TRUE(m_kAgent->RequestTimedMode(0.0f));
    m_kAgent->m_bDeferred = true;
    update();
    update();
    EXPECT_TRUE(m_kAgent->HasTimedModeRequest());
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get());
    ASSERT_TRUE(m_kAgent->RequestTimedMode(1.0f));
    m_kAgent->m_bDeferred = false;
    update();
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get()) << "the newer request's second";
    for (u32 i = 0; i < 51; ++i)
        update();
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get());

    // A reset drops it; no time is refused.
    ASSERT_TRUE(m_kAgent->SetSceneObject(m_kSecondModel.Get()));
    ASSERT_TRUE(m_kAgent->RequestTimedMode(0.0f));
    m_kAgent->ResetAt(ZrVec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_kAgent->HasTimedModeRequest());
    update();
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kAgent->RequestTimedMode(-0.1f));
    EXPECT_FALSE(m_kAgent->HasTimedModeRequest());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "RequestTimedMode"), 1u);
}

// A mode's model is lit as the one it replaces: a light of the agent's level that affects the first model affects
// the second after the switch (a training dress on the grounds was drawn black), one that does not still does not,
// and the first keeps its light for its return.
TEST_F(AgentVisualModesTest, ASwitchedModelIsLitByTheLightsOfTheModelItReplaces)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrActivity> activity(new ZrActivity());
    ASSERT_TRUE(level->AttachActivity(activity.Get()));
    ASSERT_TRUE(activity->AttachEntity(m_kAgent.Get()));
    ZrRefPtr<ZrLight> sun(new ZrLight), other(new ZrLight);
    ASSERT_TRUE(level->AttachEntity(sun.Get()));
    ASSERT_TRUE(level->AttachEntity(other.Get()));
    ASSERT_TRUE(sun->AttachAffectedObject(m_kFirstModel.Get()));
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Base"), nullptr, nullptr, nullptr));
    ASSERT_TRUE(m_kAgent->AddVisualMode(ZrLabel8("Dressed"), nullptr, nullptr, m_kSecondModel.Get()));
    m_kAgent->SetVisualMode(ZrLabel8("Base"), true);
    m_kAgent->PushVisualMode(ZrLabel8("Dressed"), true);
    ASSERT_EQ(m_kAgent->GetSceneObject(), m_kSecondModel.Get());
    EXPECT_TRUE(sun->IsAffectedObject(m_kSecondModel.Get()));
    EXPECT_FALSE(other->IsAffectedObject(m_kSecondModel.Get()));
    EXPECT_TRUE(sun->IsAffectedObject(m_kFirstModel.Get()));
    m_kAgent->PopVisualMode(true);
    EXPECT_EQ(m_kAgent->GetSceneObject(), m_kFirstModel.Get());
    EXPECT_TRUE(sun->IsAffectedObject(m_kFirstModel.Get()));
    sun->DetachAllAffected();
    activity->DetachEntity(m_kAgent.Get());
    level->DetachEntity(sun.Get());
    level->DetachEntity(other.Get());
}
