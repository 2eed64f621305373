// Journalist tests: the journalist is a person of the press with his own components and question mark; each
// camcorder request walks him to the camcorder's ground spot, films, takes the camcorder by its grip after the blend
// and puts it back when another request ends the filming; a camcorder without a grip is never taken.
#include "ai/ZrJournalistAiComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrNonplayerDataComponent.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/match/ZrPlayerIconEntity.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrJournalistAnimationComponent.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Journalist = ZrJournalistAiComponent;
using Camera = ZrJournalistAnimationComponent;

class JournalistTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kLevel = ZrRefPtr<ZrLevel>(new ZrLevel());
        m_kDirector = ZrRefPtr<ZrGameDirector>(new ZrGameDirector());
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
        m_kPerson = Make<ZrJournalistEntity>("Reporter");
        AddNode(m_kPerson.Get(), "HandleDummyR", EnPoint3(0.0f, 0.3f, 1.2f));
        m_kCamera = new Camera();
        ASSERT_TRUE(m_kPerson->AttachComponent(m_kCamera.Get()));
        m_kAi = new Journalist();
        ASSERT_TRUE(m_kPerson->AttachComponent(m_kAi.Get()));
    }
    void TearDown() override
    {
        for (auto& entity : m_kEntities)
            entity->DetachAllComponents(true);
        m_kEntities.clear();
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
        m_kDirector = ZrRefPtr<ZrGameDirector>();
        m_kLevel = ZrRefPtr<ZrLevel>();
    }

    template <typename E>
    ZrRefPtr<E> Make(const char* name)
    {
        ZrRefPtr<E> entity(new E());
        entity->SetName(ZrString8(name));
        ZrRefPtr<ZrModel> model(new ZrModel());
        entity->SetSceneObject(model.Get());
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(entity.Get(), {}));
        m_kLevel->GetGameplayInterpreter()->RegisterObject(entity.Get(), nullptr);
        m_kEntities.push_back(ZrRefPtr<ZrEntity>(entity.Get()));
        m_kModels.push_back(model);
        return entity;
    }
    static void AddNode(ZrEntity* entity, const char* name, const EnPoint3& at)
    {
        auto* root = EnDynamicCast<EnNode>(entity->GetSceneGraphRoot()->GetEngineObject());
        auto* child = new EnNode;
        child->SetName(EnFixedString(name));
        child->SetTranslate(at);
        root->AttachChild(child);
        root->Update(0.0f);
    }
    // A camcorder with its ground spot x metres away and its grip, each when asked.
    ZrEntity* Camcorder(const char* name, bool ground, bool handle, f32 x = 0.0f)
    {
        ZrRefPtr<ZrEntity> camcorder = Make<ZrEntity>(name);
        if (ground)
            AddNode(camcorder.Get(), "D_Bip01_Ground", EnPoint3(x, 0.0f, 0.0f));
        if (handle)
            AddNode(camcorder.Get(), "D_Handle", EnPoint3(0.5f, 0.0f, 1.0f));
        return camcorder.Get();
    }
    // One update of the current state at the time.
    void Step(f32 time)
    {
        m_kAi->SetStepTimes(time, FRAME);
        const ZrFsmStateBase* state = m_kAi->GetCurrentFsmState();
        if (state == &Journalist::BigCamcorderState()) {
            EXPECT_TRUE(m_kAi->UpdateBigCamcorder());
        } else if (state == &Journalist::SmallCamcorderState()) {
            EXPECT_TRUE(m_kAi->UpdateSmallCamcorder());
        }
    }
    bool Request(bool big, const char* camcorder, bool immediate = true)
    {
        return big ? m_kAi->DoUseBigCamcoder(ZrLabel8(camcorder), immediate)
                   : m_kAi->DoUseSmallCamcoder(ZrLabel8(camcorder), immediate);
    }
    bool Holds(const ZrEntity* camcorder) const { return camcorder->IsChildOf(m_kPerson.Get()); }

    static constexpr f32 FRAME = 0.04f;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrJournalistEntity> m_kPerson;
    ZrRefPtr<Camera> m_kCamera;
    ZrRefPtr<Journalist> m_kAi;
};
} // namespace

// A journalist is a person named "Journalist" of "People", "Men" and "Press", and makes his own components.
TEST_F(JournalistTest, AJournalistIsAPersonOfThePressWithHisOwnComponents)
{
    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    EXPECT_STREQ(journalist->GetName().CStr(), "Journalist");
    EXPECT_EQ(journalist->GetLabel(), ZrLabel8("Journalist"));
    for (const char* group : {"People", "Men", "Press"})
        EXPECT_TRUE(journalist->IsInGroup(ZrLabel8(group))) << group;
    EXPECT_NE(ZrPersonEntity::DynamicCast(journalist.Get()), nullptr);
    // His class keeps its index and its stream form: neither he nor the person adds a field or property.
    const ZrRttiGenericClass* type = ZrJournalistEntity::GetStaticRtti();
    EXPECT_EQ(type->GetTypeId(), ZrRttiMakeTypeId(RTTI_MODULE_GAME, 0x01A9));
    EXPECT_EQ(type->GetParent(), ZrPersonEntity::GetStaticRtti());
    ASSERT_GT(type->m_uMethodCount, 0u) << "the class is built (its script method)";
    for (const ZrRttiGenericClass* c = type; c && c != ZrAiAgentEntity::GetStaticRtti(); c = c->GetParent()) {
        EXPECT_EQ(c->m_uFieldCount, 0u) << c->GetTypeName();
        EXPECT_EQ(c->m_uPropertyCount, 0u) << c->GetTypeName();
    }
    ASSERT_TRUE(journalist->PostCreate());
    EXPECT_NE(ZrRttiKindCast<Journalist>(journalist->GetAiComponent()), nullptr);
    EXPECT_NE(ZrRttiKindCast<Camera>(journalist->GetAnimationComponent()), nullptr);
    EXPECT_NE(ZrRttiKindCast<ZrNonplayerDataComponent>(journalist->GetDataSlot()), nullptr);
    journalist->DetachAllComponents(true);
}

// The question mark is the blue question-mark issue icon; hidden, it goes at once; hiding none changes nothing.
TEST_F(JournalistTest, TheQuestionMarkIsTheIssueIconOfKindFourHiddenAtOnce)
{
    m_kPerson->SetQuestionMark(true); // without the icons: nothing
    ZrRefPtr<ZrGuiInterfacePlayerIcons> icons(new ZrGuiInterfacePlayerIcons());
    m_kPerson->SetExclamationMarkInterface(icons.Get());
    m_kPerson->SetQuestionMark(false);
    EXPECT_EQ(icons->FindData(m_kPerson.Get()), nullptr) << "hiding no icon makes none";
    m_kPerson->SetQuestionMark(true);
    ZrGuiInterfacePlayerIcons::PlayerIconsData* data = icons->FindData(m_kPerson.Get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_eIssueKind, ZrJournalistEntity::QUESTION_MARK_ICON_KIND);
    ZrPlayerIconEntity* icon = data->m_aIcons[ZrPersonEntity::EXCLAMATION_ICON_SLOT].Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsActive());
    m_kPerson->SetQuestionMark(false);
    EXPECT_FALSE(icon->IsActive());
    EXPECT_EQ(icon->GetState(), u32(ZrPlayerIconEntity::STATE_HIDDEN)) << "hidden at once";
    icons->OnClose();
}

// Each camcorder: filming starts locked; the camcorder is taken by its grip once the blend has
// passed; a request then stops the filming first, and the camcorder goes back to where it stood.
TEST_F(JournalistTest, EachCamcorderIsFilmedTakenAfterTheBlendAndPutBackForTheNextRequest)
{
    for (const bool big : {true, false}) {
        SCOPED_TRACE(big ? "big" : "small");
        m_kAi->Reset();
        // No ground spot: the walk's end is the person's own (tested with it); filming starts at once.
        ZrEntity* camcorder = Camcorder(big ? "BigCamcorder" : "SmallCamcorder", false, true);
        const ZrTransform before = camcorder->GetSceneGraphNode(ZrString8("D_Handle"))->GetWorldTransform();
        ASSERT_TRUE(Request(big, big ? "BigCamcorder" : "SmallCamcorder"));
        EXPECT_STREQ(m_kAi->GetCurrentFsmState()->GetName(), big ? "using camcoder" : "using small camcoder");
        const u32 wanted = big ? Camera::CAMCORDER_BIG : Camera::CAMCORDER_SMALL;
        f32 time = 1.0f;
        for (u32 i = 0; i < 50 && m_kCamera->GetCamcorder() != wanted; ++i)
            Step(time += FRAME);
        ASSERT_EQ(m_kCamera->GetCamcorder(), wanted);
        EXPECT_TRUE(m_kAi->IsCurrentStateLocked());
        EXPECT_EQ(m_kAi->GetStateData().m_iMode, 1) << "the take-up mark";
        // The blend and one frame must pass.
        const f32 take = time + g_fCharacterSlowBlendTime + FRAME;
        Step(take - FRAME);
        EXPECT_FALSE(Holds(camcorder));
        Step(take);
        EXPECT_TRUE(Holds(camcorder));
        EXPECT_EQ(m_kAi->GetHeldCamcorder(), camcorder);
        EXPECT_EQ(m_kAi->GetStateData().m_iMode, 0);
        const ZrTransform& saved = m_kAi->GetSavedHandleTransform();
        EXPECT_FLOAT_EQ(saved.m_vTranslation.m_fX, before.m_vTranslation.m_fX);
        EXPECT_FLOAT_EQ(saved.m_vTranslation.m_fZ, before.m_vTranslation.m_fZ);

        // Another request waits behind the locked filming, which stops first.
        ASSERT_TRUE(m_kAi->GoWait(false));
        Step(take + 1.0f);
        EXPECT_TRUE(Holds(camcorder)) << "the filming stops before the camcorder goes back";
        m_kCamera->UpdateCamcorderState();
        EXPECT_EQ(m_kCamera->GetCamcorder(), u32(Camera::CAMCORDER_NONE));
        Step(take + 2.0f);
        EXPECT_FALSE(Holds(camcorder));
        EXPECT_TRUE(m_kAi->GetSavedHandleTransform().IsZero());
        EXPECT_EQ(m_kAi->GetHeldCamcorder(), nullptr);
        EXPECT_TRUE(m_kAi->IsWaiting());
    }
}

// A request queued while he still walks to the camcorder ends the state at once; the camcorder is never touched.
TEST_F(JournalistTest, ARequestQueuedOnTheWayEndsTheStateWithoutTouchingTheCamcorder)
{
    ZrEntity* camcorder = Camcorder("BigCamcorder", true, true, 30.0f);
    ASSERT_TRUE(Request(true, "BigCamcorder"));
    Step(1.0f);
    ASSERT_EQ(m_kCamera->GetCamcorder(), u32(Camera::CAMCORDER_NONE)) << "still on his way";
    // His one point is the camcorder's ground spot.
    ASSERT_EQ(m_kAi->GetStateData().m_kPath.size(), 1u);
    EXPECT_NEAR(m_kAi->GetStateData().m_kPath[0].m_vPosition.m_fX, 30.0f, 1e-5f);
    ASSERT_TRUE(m_kAi->GoWait(false));
    Step(1.04f);
    EXPECT_TRUE(m_kAi->IsWaiting());
    EXPECT_FALSE(Holds(camcorder));
    EXPECT_TRUE(m_kAi->GetSavedHandleTransform().IsZero());
}

// Without a grip he films with it but never takes it, so nothing is restored; without a ground spot he films where he
// stands; a label naming nothing ends the state at its first update.
TEST_F(JournalistTest, ACamcorderWithoutAGripIsFilmedWithButNeverTaken)
{
    ZrEntity* camcorder = Camcorder("BigCamcorder", false, false);
    ASSERT_TRUE(Request(true, "BigCamcorder"));
    Step(1.0f);
    ASSERT_EQ(m_kCamera->GetCamcorder(), u32(Camera::CAMCORDER_BIG)) << "no spot to walk to";
    for (f32 time = 1.04f; time < 3.0f; time += FRAME)
        Step(time);
    EXPECT_FALSE(Holds(camcorder));
    EXPECT_TRUE(m_kAi->GetSavedHandleTransform().IsZero());
    EXPECT_EQ(m_kAi->GetHeldCamcorder(), nullptr);

    m_kAi->Reset();
    m_kCamera->RequestLeave();
    m_kCamera->UpdateCamcorderState();
    ASSERT_TRUE(Request(false, "NoSuchCamcorder"));
    Step(4.0f);
    EXPECT_TRUE(m_kAi->IsWaiting());
}

// A stop during the big camcorder's filming puts it back; during the small one's it stays in his hand.
TEST_F(JournalistTest, AStopPutsOnlyTheBigCamcorderBack)
{
    for (const bool big : {true, false}) {
        SCOPED_TRACE(big ? "big" : "small");
        m_kAi->Reset();
        m_kCamera->RequestLeave();
        m_kCamera->UpdateCamcorderState();
        ZrEntity* camcorder = Camcorder(big ? "BigOne" : "SmallOne", false, true);
        ASSERT_TRUE(Request(big, big ? "BigOne" : "SmallOne"));
        for (f32 time = 1.0f; time < 2.0f; time += FRAME)
            Step(time);
        ASSERT_TRUE(Holds(camcorder));
        m_kAi->StopCurrentState(0);
        EXPECT_TRUE(m_kAi->IsWaiting());
        EXPECT_EQ(Holds(camcorder), !big);
        EXPECT_EQ(m_kAi->GetSavedHandleTransform().IsZero(), big);
        // A reset lets go of a camcorder still held.
        m_kAi->Reset();
        EXPECT_FALSE(Holds(camcorder));
    }
}
