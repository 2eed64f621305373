// ZrInputEventsManager tests: interface order by priority, the drag threshold and its input layer, clicks only over
// the entity pressed, hover of removed interfaces, and the masked event lists.
#include "app/ZrInputEventsManager.h"

#include "app/ZrBaseGuiInterfaceClass.h"
#include "app/ZrEntity.h"
#include "app/ZrGameInputState.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A rectangle of the window that journals its hover calls.
class BoxGui : public ZrBaseGuiInterfaceClass
{
public:
    BoxGui(const char* name, u32 priority, std::string* journal) : ZrBaseGuiInterfaceClass(priority), m_pJournal(journal)
    {
        SetName(ZrString8(name));
    }
    bool IsPointerTarget() const override { return m_bTarget; }
    bool HitTest(f32 x, f32, const std::vector<ZrPickHit>*, bool passThrough) override
    {
        m_strAsked += passThrough ? "p" : "o";
        return x >= m_fLeft && x < m_fRight;
    }
    void SetHovered(bool hovered) override { *m_pJournal += (hovered ? "on:" : "off:") + Name() + " "; }
    std::string Name() const { return GetName().CStr(); }

    std::string* m_pJournal;
    bool m_bTarget = true;
    std::string m_strAsked; // one letter per hit test: "p" pass-through, "o" opaque
    f32 m_fLeft = -1.0f;
    f32 m_fRight = -1.0f;
};

// An entity with a bare scene object, so that ray hits can name it.
struct Target
{
    explicit Target(const char* name) : m_kEntity(new ZrEntity()), m_kObject(new ZrSceneObject())
    {
        m_kEntity->SetName(ZrString8(name));
        m_kObject->SetEntity(m_kEntity.Get());
    }
    ~Target() { m_kObject->SetEntity(nullptr); }
    ZrPickHit Hit() const
    {
        ZrPickHit hit;
        hit.m_pSceneObject = m_kObject.Get();
        return hit;
    }

    ZrRefPtr<ZrEntity> m_kEntity;
    ZrRefPtr<ZrSceneObject> m_kObject;
};

std::string NameOf(ZrObject* object)
{
    return object ? object->GetName().CStr() : "null";
}

class ZrInputEventsManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        ZrInputEventsManager::Create();
        ZrGameInputState::Create();
        m_pManager = ZrInputEventsManager::Instance();
        const char* names[] = {"click", "-", "enter", "leave", "dragstart", "dragend", "overin", "overout", "moved",
                               "pressE", "pressG", "release", "setin", "setout", "right", "-"};
        for (u32 i = 0; i < ZrInputEventsManager::EVENT_LIST_COUNT; ++i) {
            m_astrNames[i] = names[i];
            if (i != ZrInputEventsManager::ON_CURSOR_MOVED)
                m_pManager->GetEventList(ZrInputEventsManager::EEventList(i)).Subscribe(0xFFFFFFFF, &Record, &m_astrNames[i]);
        }
    }
    void TearDown() override
    {
        ZrGameInputState::Destroy();
        ZrInputEventsManager::Destroy();
    }

    static void Record(void* user, ZrObject* object, const ZrVec3&, bool flag)
    {
        s_strEvents += *static_cast<std::string*>(user) + ":" + NameOf(object) + (flag ? "!" : "") + " ";
    }

    // One frame with the cursor at x over what the hits name.
    void Frame(f32 x, const Target* over, bool down, bool pressed = false, bool released = false)
    {
        m_pManager->GetRayHits().clear();
        if (over)
            m_pManager->GetRayHits().push_back(over->Hit());
        ZrInputEventsManager::Input input;
        input.m_fX = x;
        input.m_fY = 100.0f;
        input.m_bLeftDown = down;
        input.m_bLeftPressed = pressed;
        input.m_bLeftReleased = released;
        m_pManager->Step(input);
    }

    ZrInputEventsManager* m_pManager = nullptr;
    std::string m_astrNames[ZrInputEventsManager::EVENT_LIST_COUNT];
    static inline std::string s_strEvents;
};
} // namespace

TEST_F(ZrInputEventsManagerTest, InterfacesOfEqualPriorityKeepTheirOrder)
{
    std::string journal;
    ZrRefPtr<BoxGui> a(new BoxGui("5a", 5, &journal));
    ZrRefPtr<BoxGui> b(new BoxGui("7", 7, &journal));
    ZrRefPtr<BoxGui> c(new BoxGui("5b", 5, &journal));
    for (BoxGui* gui : {a.Get(), b.Get(), c.Get()})
        m_pManager->AddGui(gui);
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_pManager->AddGui(a.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Trying to add an interface already managed"), 1u);
    ASSERT_EQ(m_pManager->GetGuiCount(), 3u);
    EXPECT_EQ(NameOf(m_pManager->GetGui(0)) + NameOf(m_pManager->GetGui(1)) + NameOf(m_pManager->GetGui(2)), "75a5b");
}

// Highest priority first; an interface that is no pointer target is asked only with its pointer filter off, and
// then passes over world hits. Modal ones are always asked; input-transparent ones only when modal.
TEST_F(ZrInputEventsManagerTest, ThePickAsksInterfacesByPriorityAndPointerFilter)
{
    std::string journal;
    ZrRefPtr<BoxGui> filtered(new BoxGui("filtered", 9, &journal));
    ZrRefPtr<BoxGui> unfiltered(new BoxGui("unfiltered", 8, &journal));
    ZrRefPtr<BoxGui> overlay(new BoxGui("overlay", 7, &journal));
    ZrRefPtr<BoxGui> transparent(new BoxGui("transparent", 10, &journal));
    filtered->m_bTarget = false;
    unfiltered->m_bTarget = false;
    unfiltered->SetPointerFiltered(false);
    transparent->SetInputTransparent(true);
    for (BoxGui* gui : {filtered.Get(), unfiltered.Get(), overlay.Get(), transparent.Get()}) {
        gui->m_fLeft = 0.0f;
        gui->m_fRight = 100.0f;
        m_pManager->AddGui(gui);
    }
    // The filtered one lies on top but is not asked: the unfiltered one is hit first.
    EXPECT_EQ(m_pManager->Pick(50.0f, 10.0f), unfiltered.Get());
    EXPECT_EQ(filtered->m_strAsked, "");
    EXPECT_EQ(transparent->m_strAsked, "");
    EXPECT_EQ(unfiltered->m_strAsked, "p");
    EXPECT_EQ(overlay->m_strAsked, "");
    // Missing it, the walk goes on to the overlay below, which is asked opaque.
    unfiltered->m_fRight = 10.0f;
    EXPECT_EQ(m_pManager->Pick(50.0f, 10.0f), overlay.Get());
    EXPECT_EQ(unfiltered->m_strAsked, "pp");
    EXPECT_EQ(overlay->m_strAsked, "o");
    // Nothing hit: no interface, and no world hits either.
    overlay->m_fRight = 10.0f;
    EXPECT_EQ(m_pManager->Pick(50.0f, 10.0f), nullptr);
    EXPECT_EQ(filtered->m_strAsked, "");
}

TEST_F(ZrInputEventsManagerTest, AHitOnAModelWithItsOwnTesterReachesTheTesterEvenWhenAnEntityCarriesTheModel)
{
    // A tester that says which object it stands for, hit or not.
    struct Tester : ZrInputHitTester
    {
        bool HitTest(f32, f32, const std::vector<ZrPickHit>*, bool) override { return m_bHit; }
        ZrObject* GetHitObject() override { return m_pObject; }
        bool m_bHit = true;
        ZrObject* m_pObject = nullptr;
    };
    Target icon("Icon");
    ZrRefPtr<ZrEntity> panel(new ZrEntity());
    Tester tester;
    tester.m_pObject = panel.Get();
    m_pManager->SetHitTester(icon.m_kObject.Get(), &tester);
    m_pManager->GetRayHits().assign(1, icon.Hit());
    EXPECT_EQ(m_pManager->Pick(5.0f, 5.0f), panel.Get()) << "the model's tester";
    tester.m_bHit = false;
    EXPECT_EQ(m_pManager->Pick(5.0f, 5.0f), nullptr) << "missed by the tester";
    // A tester under the entity comes first.
    Tester own;
    own.m_pObject = icon.m_kEntity.Get();
    m_pManager->SetHitTester(icon.m_kEntity.Get(), &own);
    EXPECT_EQ(m_pManager->Pick(5.0f, 5.0f), icon.m_kEntity.Get());
    m_pManager->RemoveHitTester(icon.m_kEntity.Get());
    m_pManager->RemoveHitTester(icon.m_kObject.Get());
    // Without a tester the entity itself is picked.
    EXPECT_EQ(m_pManager->Pick(5.0f, 5.0f), icon.m_kEntity.Get());
    m_pManager->GetRayHits().clear();
}

TEST_F(ZrInputEventsManagerTest, ADragStartsBeyondTheThresholdAndOnlyOnLayerOne)
{
    Target ball("Ball");
    struct Row
    {
        f32 moved;
        bool starts;
    };
    const Row rows[] = {{15.0f, false}, {15.1f, true}};
    for (const Row& row : rows) {
        s_strEvents.clear();
        Frame(100.0f, &ball, true, true);
        Frame(100.0f + row.moved, &ball, true);
        EXPECT_EQ(m_pManager->IsDragging(), row.starts) << row.moved;
        Frame(100.0f + row.moved, &ball, false, false, true);
        EXPECT_FALSE(m_pManager->IsDragging());
        EXPECT_EQ(s_strEvents.find("dragstart") != std::string::npos, row.starts) << s_strEvents;
    }

    // A scope that pushed another layer keeps drags from starting.
    ZrGameInputStateScope* scope = ZrGameInputStateScope::Create();
    scope->Push(2, 0xFFFFFFFF);
    Frame(100.0f, &ball, true, true);
    Frame(160.0f, &ball, true);
    EXPECT_FALSE(m_pManager->IsDragging());
    Frame(160.0f, &ball, false, false, true);
    ZrGameInputStateScope::Destroy(scope);
}

TEST_F(ZrInputEventsManagerTest, PressingOverOneEntityAndReleasingOverAnotherIsNoClick)
{
    Target a("A");
    Target b("B");
    s_strEvents.clear();
    Frame(10.0f, &a, false);
    Frame(10.0f, &a, true, true);
    Frame(12.0f, &b, true);
    Frame(12.0f, &b, false, false, true);
    EXPECT_EQ(s_strEvents, "enter:A pressE:A release:A ");
    EXPECT_EQ(m_pManager->GetHoveredObject(), a.m_kEntity.Get());

    // Released over the entity pressed: a click.
    s_strEvents.clear();
    Frame(12.0f, &b, false);
    Frame(12.0f, &b, true, true);
    Frame(12.0f, &b, false, false, true);
    EXPECT_EQ(s_strEvents, "leave:A enter:B pressE:B release:B click:B ");
}

TEST_F(ZrInputEventsManagerTest, RemovingTheHoveredInterfaceClearsHoverWithoutAHoverOff)
{
    std::string journal;
    ZrRefPtr<BoxGui> panel(new BoxGui("Panel", 3, &journal));
    panel->m_fLeft = 0.0f;
    panel->m_fRight = 50.0f;
    m_pManager->AddGui(panel.Get());
    Frame(20.0f, nullptr, false);
    EXPECT_EQ(m_pManager->GetHoveredGui(), panel.Get());
    EXPECT_EQ(journal, "on:Panel ");
    m_pManager->RemoveGui(panel.Get());
    EXPECT_EQ(m_pManager->GetHoveredObject(), nullptr);
    Frame(20.0f, nullptr, false);
    EXPECT_EQ(journal, "on:Panel ");
}

TEST_F(ZrInputEventsManagerTest, ListsCallOnlyNodesOfTheFiredLayer)
{
    ZrInputEventList list;
    std::string journal;
    struct Node
    {
        std::string* m_pJournal;
        const char* m_pName;
        ZrInputEventList* m_pList;
    };
    const ZrInputEventList::Function write = [](void* user, ZrObject*, const ZrVec3&, bool) {
        Node* node = static_cast<Node*>(user);
        *node->m_pJournal += node->m_pName;
    };
    Node one{&journal, "1", &list};
    Node two{&journal, "2", &list};
    Node late{&journal, "L", &list};
    list.Subscribe(1, write, &one);
    list.Subscribe(2 | 4, write, &two);
    // A subscription made during a firing waits for its end.
    list.Subscribe(4, [](void* user, ZrObject*, const ZrVec3&, bool) {
        Node* node = static_cast<Node*>(user);
        node->m_pList->Subscribe(4, [](void* u, ZrObject*, const ZrVec3&, bool) {
            *static_cast<Node*>(u)->m_pJournal += "L";
        }, node);
    }, &late);
    const ZrVec3 origin(0.0f, 0.0f, 0.0f);
    list.Fire(1, nullptr, origin);
    list.Fire(4, nullptr, origin);
    EXPECT_EQ(journal, "12");
    list.Fire(2, nullptr, origin);
    EXPECT_EQ(journal, "122");
    list.Unsubscribe(write, &two);
    list.Fire(6, nullptr, origin);
    EXPECT_EQ(journal, "122L");
}
