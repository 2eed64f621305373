// ZrDragAndDropComponent tests: the carry formation, the mode stack (also as the desires icons reach it), lifting
// through the planners' answers with the glides of two lifts, the area's minimum, the selection notice and putting
// down with its finished drops.
#include "screens/club/ZrDragAndDropComponent.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/ZrGameEvents.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/upgrades/ZrDesiresIconsComponent.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
using Drag = ZrDragAndDropComponent;

// Accepts every lift of the receivers it was set on.
void AcceptLift(void*, const ZrGomapMessageManager::Message& message,
                std::vector<ZrGomapMessageManager::Attribute>* attributes)
{
    if (message.m_kMessage.m_uValue == ZrLabel8("SelectedForDragging").m_uValue)
        attributes->push_back(ZrGomapMessageManager::MakeFloatAttribute(ZrLabel8("Success"), 1.0f));
}

void CountEvent(void* counter, const ZrEventMessage& message)
{
    static_cast<std::vector<u32>*>(counter)->push_back(message.GetParameter());
}

bool Near(const ZrVec3& a, const ZrVec3& b)
{
    return std::fabs(a.m_fX - b.m_fX) < 1e-4f && std::fabs(a.m_fY - b.m_fY) < 1e-4f && std::fabs(a.m_fZ - b.m_fZ) < 1e-4f;
}

class DragAndDropTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrStartObjectModelForTests();
        m_uSavedSlots = g_uUintMaxNumDragEntities;
        g_uUintMaxNumDragEntities = 5;
        m_kLevel = new ZrLevel();
        m_kDrag = new Drag();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDrag.Get()));
        m_kDrag->OnActivate();
        ZrGomapMessageManager::Get().Clear();
        // People with a scene object, which holds where they stand.
        for (u32 i = 0; i < 3; ++i) {
            m_kPeople.push_back(ZrRefPtr<ZrEntity>(new ZrEntity()));
            ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
            ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
            ASSERT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
            ASSERT_TRUE(m_kPeople.back()->SetSceneObject(object.Get()));
        }
        ZrEventsManager::Instance()->Subscribe(&g_kEventGameEventPlayersSelectionChange,
                                               ZrEventDelegate{&m_kNotices, &CountEvent});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameEventPlayersSelectionChange,
                                                 ZrEventDelegate{&m_kNotices, &CountEvent});
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        for (const ZrRefPtr<ZrEntity>& person : m_kPeople)
            ZrGomapMessageManager::Get().SetPlanner(person.Get(), nullptr, nullptr);
        m_kDrag->OnDeactivate(false);
        m_kLevel->DetachAllComponents(false);
        g_uUintMaxNumDragEntities = m_uSavedSlots;
    }
    void Accept(ZrEntity* person) { ZrGomapMessageManager::Get().SetPlanner(person, &AcceptLift, nullptr); }
    std::vector<ZrEntity*> Carried() const
    {
        std::vector<ZrEntity*> out;
        for (const ZrRefPtr<ZrEntity>& person : m_kDrag->GetCarried())
            out.push_back(person.Get());
        return out;
    }

    ZrTestEventsScope m_kEvents;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<Drag> m_kDrag;
    std::vector<ZrRefPtr<ZrEntity>> m_kPeople;
    std::vector<u32> m_kNotices;
    u32 m_uSavedSlots = 0;
};
} // namespace

TEST_F(DragAndDropTest, FiveSlotsMakeTwoRowsAndATriangleOfWholeRows)
{
    const std::vector<ZrVec3> expected = {{0.0f, 0.0f, 2.5f},    {0.75f, -1.0f, 3.0f},  {-0.75f, -1.0f, 3.0f},
                                          {-2.25f, -1.0f, 3.0f}, {-1.5f, -2.0f, 3.5f}, {0.0f, -2.0f, 3.5f}};
    const std::vector<ZrVec3> slots = Drag::ComputeCarryFormation();
    ASSERT_EQ(slots.size(), expected.size());
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_TRUE(Near(slots[i], expected[i])) << i;
    // With the default of no slots only slot 0 exists and nobody can be lifted.
    g_uUintMaxNumDragEntities = 0;
    EXPECT_EQ(Drag::ComputeCarryFormation().size(), 1u);
    EXPECT_EQ(m_kDrag->GetFreeCapacity(), 0u);
}

TEST_F(DragAndDropTest, ModesStackAndTheDesiresIconsPushTheirGroupMode)
{
    EXPECT_TRUE(m_kDrag->GetTopMode() == ZrLabel8("DragAndDropModeSingle"));
    EXPECT_EQ(m_kDrag->GetHandlerIndex(), u32(Drag::HANDLER_SINGLE));
    m_kDrag->PushMode(ZrLabel8("DragAndDropModeArea"), Drag::HANDLER_AREA, {});
    m_kDrag->PushMode(ZrLabel8("Mood"), Drag::HANDLER_GROUP, {});
    // A mode lower down leaves without touching the top.
    m_kDrag->PopMode(ZrLabel8("DragAndDropModeArea"));
    EXPECT_TRUE(m_kDrag->GetTopMode() == ZrLabel8("Mood"));
    m_kDrag->PopMode(ZrLabel8("Mood"));
    EXPECT_TRUE(m_kDrag->GetTopMode() == ZrLabel8("DragAndDropModeSingle"));

    // The desires icons find the component by class and push the filter's mode with its rules, by name.
    ZrRefPtr<ZrDesiresIconsComponent> icons(new ZrDesiresIconsComponent());
    ASSERT_TRUE(m_kLevel->AttachComponent(icons.Get()));
    icons->SetRoleFilter(2);
    EXPECT_TRUE(m_kDrag->GetTopMode() == ZrLabel8("No_Mode"));
    EXPECT_EQ(m_kDrag->GetHandlerIndex(), u32(Drag::HANDLER_GROUP));
    // A new filter mode replaces it rather than piling up.
    icons->SetRoleFilter(3);
    EXPECT_TRUE(m_kDrag->GetTopMode() == ZrLabel8("No_Mode"));
    m_kDrag->PopTopMode();
    EXPECT_TRUE(m_kDrag->GetTopMode() == ZrLabel8("DragAndDropModeSingle"));
    m_kLevel->DetachComponent(icons.Get());
}

TEST_F(DragAndDropTest, OnlyPeopleWhosePlannerAcceptsAreLiftedAndTheLaterLiftTakesSlotZero)
{
    ZrEntity* first = m_kPeople[0].Get();
    ZrEntity* second = m_kPeople[1].Get();
    ZrEntity* refusing = m_kPeople[2].Get();
    Accept(first);
    Accept(second);
    // A click takes the hovered person the single handler chose.
    m_kDrag->SetHovered({m_kPeople[0]});
    m_kDrag->Choose();
    ASSERT_EQ(m_kDrag->GetChoice(Drag::HANDLER_SINGLE).size(), 1u);
    m_kDrag->OnEntityClicked(first);
    m_kDrag->AddCandidate(refusing);
    EXPECT_EQ(m_kDrag->GetFreeCapacity(), 3u);
    m_kDrag->Step(0.0f);
    EXPECT_EQ(Carried(), std::vector<ZrEntity*>{first});
    EXPECT_TRUE(m_kDrag->GetCandidates().empty());
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("SelectedForDragging"), refusing), 1u);
    // The first rises from the ground to slot 0 (2.5 at 5 units a second: 0.5 s).
    const Drag::CarryRecord* record = m_kDrag->FindCarryRecord(first);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_iSlot, 0);
    ASSERT_EQ(record->m_kLegs.size(), 1u);
    EXPECT_FLOAT_EQ(record->m_kLegs[0].m_fDuration, 0.5f);

    // The second lift takes slot 0; the first finishes its rise, then glides one leg on to slot 1.
    m_kDrag->AddCandidate(second);
    m_kDrag->Step(0.25f);
    EXPECT_EQ(Carried(), (std::vector<ZrEntity*>{second, first}));
    record = m_kDrag->FindCarryRecord(first);
    EXPECT_EQ(record->m_iSlot, 1);
    ASSERT_EQ(record->m_kLegs.size(), 2u);
    EXPECT_TRUE(Near(record->m_kLegs[1].m_vStart, m_kDrag->GetCarryOffsets()[0]));
    EXPECT_TRUE(Near(record->m_kLegs[1].m_vEnd, m_kDrag->GetCarryOffsets()[1]));
    m_kDrag->Step(0.25f);
    EXPECT_EQ(m_kDrag->FindCarryRecord(first)->m_kLegs.size(), 1u);
    for (u32 i = 0; i < 10; ++i)
        m_kDrag->Step(0.1f);
    EXPECT_TRUE(Near(m_kDrag->FindCarryRecord(first)->m_vOffset, m_kDrag->GetCarryOffsets()[1]));
    // The carried follow the cursor: slot 1 lies across and behind it.
    m_kDrag->OnCursorMoved(ZrVec3(10.0f, 20.0f, 0.0f));
    m_kDrag->Step(0.0f);
    EXPECT_TRUE(Near(first->GetTranslation(), ZrVec3(10.75f, 21.0f, 3.0f)));
}

TEST_F(DragAndDropTest, PuttingDownLeadsWithTheHighestSlotAndFinishesAtTheNextStep)
{
    ZrRefPtr<ZrStatisticsTracker> stats(new ZrStatisticsTracker());
    ASSERT_TRUE(m_kLevel->AttachComponent(stats.Get()));
    for (u32 i = 0; i < 2; ++i) {
        Accept(m_kPeople[i].Get());
        m_kDrag->AddCandidate(m_kPeople[i].Get());
    }
    m_kDrag->Step(0.0f);
    for (u32 i = 0; i < 20; ++i)
        m_kDrag->Step(0.1f);
    ASSERT_EQ(Carried().size(), 2u);
    m_kDrag->OnCursorMoved(ZrVec3(4.0f, 4.0f, 0.0f));
    m_kDrag->Step(0.0f);
    const ZrVec3 before = m_kPeople[1]->GetTranslation(), other = m_kPeople[0]->GetTranslation();
    // A click on the ground puts everyone down: the highest slot at the cursor, the other at its offset from him.
    m_kDrag->OnEntityClicked(nullptr);
    EXPECT_TRUE(Carried().empty());
    EXPECT_EQ(m_kDrag->GetDropped().size(), 2u);
    EXPECT_TRUE(Near(m_kPeople[1]->GetTranslation(), ZrVec3(4.0f, 4.0f, before.m_fZ)));
    EXPECT_TRUE(Near(m_kPeople[0]->GetTranslation(),
                     ZrVec3(other.m_fX + 4.0f - before.m_fX, other.m_fY + 4.0f - before.m_fY, other.m_fZ)));
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("BeingDroppedOnEmptyPosition"), m_kPeople[0].Get()), 1u);
    m_kDrag->Step(0.0f);
    EXPECT_TRUE(m_kDrag->GetDropped().empty());
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("FinishedDrop"), m_kPeople[i].Get()), 1u);
        EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("DroppedOnEmptyPosition"), m_kPeople[i].Get()), 1u);
    }
    EXPECT_EQ(stats->GetStat(ZrString8("ZR_STAT_PICK_AND_DROPS")), 2);
    m_kLevel->DetachComponent(stats.Get());
}

TEST_F(DragAndDropTest, ASmallQuickAreaAddsNobodyAndTheNoticeIsRaisedOnlyOnChange)
{
    m_kDrag->OnAreaStart(ZrVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_kDrag->GetHandlerIndex(), u32(Drag::HANDLER_AREA));
    m_kDrag->SetHovered({m_kPeople[0], m_kPeople[1]});
    m_kDrag->Choose();
    EXPECT_EQ(m_kDrag->GetChoice(Drag::HANDLER_AREA).size(), 2u);
    m_kDrag->m_fAreaStartSeconds += 3600.0; // drawn just now
    m_kDrag->OnAreaEnd(ZrVec3(2.0f, 3.0f, 0.0f), false);
    EXPECT_TRUE(m_kDrag->GetCandidates().empty());
    EXPECT_TRUE(m_kDrag->GetChoice(Drag::HANDLER_AREA).empty());
    EXPECT_TRUE(m_kDrag->GetTopMode() == ZrLabel8("DragAndDropModeSingle"));
    // A larger area takes them.
    m_kDrag->OnAreaStart(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kDrag->SetHovered({m_kPeople[0], m_kPeople[1]});
    m_kDrag->Choose();
    m_kDrag->m_fAreaStartSeconds += 3600.0;
    m_kDrag->OnAreaEnd(ZrVec3(4.0f, 3.0f, 0.0f), false);
    EXPECT_EQ(m_kDrag->GetCandidates().size(), 2u);

    // The notice packs count, frame and the active flag, and is raised only when it changes.
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    m_kNotices.clear();
    m_kDrag->Announce(true, 3, 9);
    m_kDrag->Announce(true, 3, 9);
    m_kDrag->Announce(false, 0, 0);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_kNotices, (std::vector<u32>{0x80000000u | (9u << 16) | 3u, 0u}));
}
