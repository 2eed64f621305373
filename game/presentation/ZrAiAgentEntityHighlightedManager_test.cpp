// ZrAiAgentEntityHighlightedManager tests: a wall hides the agents behind it, an icon stands for its person, the
// time window, the group, the distance to the cursor's line and the game director's deactivations.
#include "game/presentation/ZrAiAgentEntityHighlightedManager.h"

#include "ai/ZrAiAgentEntity.h"
#include "app/ZrBaseGuiInterfaceClass.h"
#include "app/ZrCamera.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/dialogue/ZrDialogueComponent.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/match/ZrPlayerIconEntity.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// An interface that covers the whole window.
class CoveringPanel : public ZrBaseGuiInterfaceClass
{
public:
    CoveringPanel() : ZrBaseGuiInterfaceClass(1) {}
    bool IsPointerTarget() const override { return true; }
    bool HitTest(f32, f32, const std::vector<ZrPickHit>*, bool) override { return true; }
};

class HighlightedAgentsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrInputEventsManager::Create();
        m_kLevel = new ZrLevel();
        m_kManager = new ZrAiAgentEntityHighlightedManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }
    void TearDown() override
    {
        ZrInputEventsManager::Instance()->GetRayHits().clear();
        m_kLevel->DetachAll();
        m_kLevel = nullptr;
        ZrInputEventsManager::Destroy();
    }
    ZrSceneObject* NewObject(ZrEntity* owner)
    {
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
        m_akObjects.push_back(object);
        if (owner) {
            EXPECT_TRUE(owner->SetSceneObject(object.Get()));
        }
        return object.Get();
    }
    ZrAiAgentEntity* NewAgent(const char* group, const ZrVec3& position)
    {
        ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
        agent->AddGroupLabel(ZrLabel8(group));
        NewObject(agent.Get());
        agent->SetTranslation(position);
        m_akEntities.push_back(ZrRefPtr<ZrEntity>(agent.Get()));
        return agent.Get();
    }
    // This frame's hits, nearest first, and an update at the given time.
    void Frame(const std::vector<ZrSceneObject*>& hits, f32 time)
    {
        std::vector<ZrPickHit>& list = ZrInputEventsManager::Instance()->GetRayHits();
        list.clear();
        f32 distance = 1.0f;
        for (ZrSceneObject* object : hits) {
            ZrPickHit hit;
            hit.m_fDistance = distance++;
            hit.m_pSceneObject = object;
            list.push_back(hit);
        }
        ZrUpdateContext context;
        context.SetUpdateTime(time);
        m_kManager->Update(context);
    }
    ZrAiAgentEntity* Query(const char* group, f32 window, f32 radius)
    {
        return ZrAiAgentEntityHighlightedManager::GetHighlightedEntity(m_kManager.Get(), ZrLabel8(group), window,
                                                                       radius);
    }
    static ZrSceneObject* ObjectOf(ZrEntity* entity) { return entity->GetSceneObject(); }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrAiAgentEntityHighlightedManager> m_kManager;
    std::vector<ZrRefPtr<ZrEntity>> m_akEntities;
    std::vector<ZrRefPtr<ZrSceneObject>> m_akObjects;
};
} // namespace

TEST_F(HighlightedAgentsTest, AWallHidesTheAgentsBehindItAndAnIconStandsForItsPerson)
{
    ZrAiAgentEntity* anna = NewAgent("Staff", ZrVec3(0.0f, 5.0f, 0.0f));
    ZrAiAgentEntity* bert = NewAgent("Staff", ZrVec3(0.0f, 8.0f, 0.0f));
    ZrSceneObject* wall = NewObject(nullptr);
    Frame({ObjectOf(anna), wall, ObjectOf(bert)}, 1.0f);
    EXPECT_EQ(m_kManager->GetHighlighted(), (std::vector<ZrAiAgentEntity*>{anna}));

    ZrRefPtr<ZrPlayerIconEntity> icon(new ZrPlayerIconEntity());
    icon->SetTarget(bert);
    ZrSceneObject* iconObject = NewObject(icon.Get());
    Frame({iconObject}, 2.0f);
    EXPECT_EQ(m_kManager->GetHighlighted(), (std::vector<ZrAiAgentEntity*>{anna, bert}));
    EXPECT_EQ(Query("Staff", 0.0f, 0.0f), bert);

    // An interface that takes the cursor hides the world: nothing is hovered.
    ZrRefPtr<CoveringPanel> panel(new CoveringPanel());
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    input->AddGui(panel.Get());
    input->Step(ZrInputEventsManager::Input{});
    ASSERT_EQ(input->GetHoveredGui(), panel.Get());
    Frame({ObjectOf(anna)}, 3.0f);
    EXPECT_EQ(Query("Staff", 0.0f, 0.0f), nullptr);
    input->RemoveGui(panel.Get());
}

TEST_F(HighlightedAgentsTest, TheWindowTheGroupAndTheNearerOfOneFrame)
{
    ZrAiAgentEntity* near = NewAgent("Staff", ZrVec3(0.0f, 5.0f, 0.0f));
    ZrAiAgentEntity* far = NewAgent("Staff", ZrVec3(0.0f, 9.0f, 0.0f));
    ZrAiAgentEntity* press = NewAgent("Press", ZrVec3(3.0f, 9.0f, 0.0f));
    Frame({ObjectOf(press)}, 1.0f);
    // Two hovered in one frame: the nearer is the most recent.
    Frame({ObjectOf(near), ObjectOf(far)}, 2.0f);
    EXPECT_EQ(m_kManager->GetHighlighted(), (std::vector<ZrAiAgentEntity*>{press, far, near}));

    const struct
    {
        const char* m_pGroup;
        f32 m_fWindow;
        ZrAiAgentEntity* m_pExpected;
    } rows[] = {
        {"Staff", 0.0f, near},
        // w = 0: only this frame's hovers.
        {"Press", 0.0f, nullptr},
        {"Press", 0.999f, nullptr},
        {"Press", 1.0f, press},
        {"Nobody", 5.0f, nullptr},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Query(row.m_pGroup, row.m_fWindow, 0.0f), row.m_pExpected) << row.m_pGroup << " " << row.m_fWindow;

    // A candidate set leaves the others out.
    ZrAiAgentEntityHighlightedManager::CandidateSet only{far};
    EXPECT_EQ(ZrAiAgentEntityHighlightedManager::GetHighlightedEntity(m_kManager.Get(), ZrLabel8("Staff"), 0.0f, 0.0f,
                                                                      &only),
              far);
    // Hovering an older entry again makes it the most recent.
    Frame({ObjectOf(press)}, 3.0f);
    EXPECT_EQ(m_kManager->GetHighlighted(), (std::vector<ZrAiAgentEntity*>{far, near, press}));
}

TEST_F(HighlightedAgentsTest, TheWindowEndsAtTheSameSpanHoweverLongTheGameRan)
{
    ZrAiAgentEntity* anna = NewAgent("Staff", ZrVec3(0.0f, 5.0f, 0.0f));
    // Far into the clock a float time steps by 1/8 s (2^20 s) or 1/2 s (2^22 s): a window added to it rounded up to
    // the next step and kept a person highlighted past it.
    const struct
    {
        f32 m_fHover;
        f32 m_fNow;
        f32 m_fWindow;
        bool m_bIn;
    } rows[] = {
        {1.0f, 1.5f, 0.3f, false},
        {1.0f, 1.5f, 0.6f, true},
        {1048576.0f, 1048576.125f, 0.1f, false},
        {1048576.0f, 1048576.125f, 0.15f, true},
        {4194304.0f, 4194304.5f, 0.3f, false},
        {4194304.0f, 4194304.5f, 0.6f, true},
        {4194304.0f, 4194305.0f, 0.8f, false},
        // A negative window lets nobody in, even at the hover's own update.
        {4194304.0f, 4194304.0f, -0.1f, false},
    };
    for (const auto& row : rows) {
        Frame({ObjectOf(anna)}, row.m_fHover);
        Frame({}, row.m_fNow);
        EXPECT_EQ(Query("Staff", row.m_fWindow, 0.0f), row.m_bIn ? anna : nullptr)
            << row.m_fHover << " " << row.m_fNow << " " << row.m_fWindow;
    }
}

TEST_F(HighlightedAgentsTest, TheRadiusKeepsOnlyAgentsNearTheCursorLine)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetTranslation(ZrVec3(0.0f, 0.0f, 10.0f));
    m_kLevel->SetActiveCamera(camera.Get());
    // The cursor's ground point straight below the camera: the line is the vertical through the origin.
    ZrInputEventsManager::Instance()->SetCursorPoint(ZrVec3(0.0f, 0.0f, 0.0f));
    ZrAiAgentEntity* onLine = NewAgent("Staff", ZrVec3(0.5f, 0.0f, 1.0f));
    ZrAiAgentEntity* aside = NewAgent("Staff", ZrVec3(2.0f, 0.0f, 1.0f));
    Frame({ObjectOf(onLine)}, 1.0f);
    Frame({ObjectOf(aside)}, 2.0f);
    // Radius 1: the recent one is too far from the line, the older one qualifies.
    EXPECT_EQ(Query("Staff", 5.0f, 1.0f), onLine);
    // Strictly less than r²: at exactly the distance it does not.
    EXPECT_EQ(Query("Staff", 5.0f, 0.5f), nullptr);
    // r <= 0: the most recent whatever its distance.
    EXPECT_EQ(Query("Staff", 5.0f, 0.0f), aside);
    m_kLevel->SetActiveCamera(nullptr);
}

TEST_F(HighlightedAgentsTest, TheGameDirectorsDeactivationForgetsTheEntity)
{
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(m_kLevel->AttachComponent(director.Get()));
    // Attached after the director, the manager listens to it.
    ZrRefPtr<ZrAiAgentEntityHighlightedManager> manager(new ZrAiAgentEntityHighlightedManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(manager.Get()));
    ZrAiAgentEntity* anna = NewAgent("Staff", ZrVec3(0.0f, 5.0f, 0.0f));
    ZrAiAgentEntity* bert = NewAgent("Staff", ZrVec3(0.0f, 6.0f, 0.0f));
    ZrAiAgentEntity* carl = NewAgent("Staff", ZrVec3(0.0f, 7.0f, 0.0f));
    std::vector<ZrPickHit>& list = ZrInputEventsManager::Instance()->GetRayHits();
    for (ZrAiAgentEntity* agent : {carl, bert, anna}) {
        ZrPickHit hit;
        hit.m_pSceneObject = ObjectOf(agent);
        list.push_back(hit);
    }
    ZrUpdateContext context;
    manager->Update(context);
    ASSERT_EQ(manager->GetHighlighted(), (std::vector<ZrAiAgentEntity*>{anna, bert, carl}));
    director->m_kOnEntityDeactivated.Invoke2Pointers(bert, nullptr);
    EXPECT_EQ(manager->GetHighlighted(), (std::vector<ZrAiAgentEntity*>{anna, carl}));
    EXPECT_EQ(ZrAiAgentEntityHighlightedManager::GetHighlightedEntity(manager.Get(), ZrLabel8("Staff"), 0.0f, 0.0f),
              carl);
    ASSERT_TRUE(m_kLevel->DetachComponent(manager.Get()));
    // Detached, it no longer listens.
    director->m_kOnEntityDeactivated.Invoke2Pointers(carl, nullptr);
    EXPECT_EQ(manager->GetHighlighted(), (std::vector<ZrAiAgentEntity*>{anna, carl}));
    ASSERT_TRUE(m_kLevel->DetachComponent(director.Get()));
}

TEST_F(HighlightedAgentsTest, TheDialogueComponentAsksTheLevelsManagerForItsPeople)
{
    const ZrDialogueComponent::HighlightQuery query = ZrDialogueComponent::GetHighlightQuery();
    ASSERT_NE(query, nullptr);
    ZrAiAgentEntity* fan = NewAgent("People", ZrVec3(0.0f, 5.0f, 0.0f));
    ZrAiAgentEntity* coach = NewAgent("Staff", ZrVec3(0.0f, 6.0f, 0.0f));
    Frame({ObjectOf(fan)}, 1.0f);
    Frame({ObjectOf(coach)}, 2.0f);
    EXPECT_EQ(query(m_kLevel.Get(), ZrLabel8("People"), 1.0f, 0.0f), fan);
    EXPECT_EQ(query(m_kLevel.Get(), ZrLabel8("People"), 0.5f, 0.0f), nullptr);
    // A level without the manager, or none, has nobody highlighted.
    ZrRefPtr<ZrLevel> bare(new ZrLevel());
    EXPECT_EQ(query(bare.Get(), ZrLabel8("People"), 1.0f, 0.0f), nullptr);
    EXPECT_EQ(query(nullptr, ZrLabel8("People"), 1.0f, 0.0f), nullptr);
}
