// ZrDragAndDropComponent tests: the carry formation, the mode stack (also as the desires icons reach it), lifting
// through the planners' answers with the glides of two lifts, the area's minimum, the selection notice, putting
// down with its finished drops, the hover styles, the eligibility feedback, hot spots, path points, the ground and
// collidable objects under the cursor, the training tips' press and the carried people's places.
#include "screens/club/ZrDragAndDropComponent.h"

#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerIconSettings.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrXmlDocManager.h"
#include "club/upgrades/ZrDesiresIconsComponent.h"
#include "game/flow/ZrGameDirector.h"
#include "match/ZrGameEvents.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/club/ZrHighlightEffectController.h"
#include "screens/training/ZrGuiTrainingTips.h"
#include "tests/ZrDragTestSupport.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "world/ZrDragAndDropEligibilityRules.h"
#include "world/ZrMeshBoundaryComponent.h"
#include "world/ZrPlaceComponent.h"
#include "world/ZrTrainingDropGroups.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
using Drag = ZrDragAndDropComponent;

// Hears every message and answers none.
void RefuseLift(void*, const ZrGomapMessageManager::Message&, std::vector<ZrGomapMessageManager::Attribute>*)
{
}

void CountEvent(void* counter, const ZrEventMessage& message)
{
    static_cast<std::vector<u32>*>(counter)->push_back(message.GetParameter());
}

void CountMessages(void* counter, const ZrEventMessage&)
{
    ++*static_cast<u32*>(counter);
}

// Tips whose panels are under the cursor wherever it is.
class TipsUnderCursor : public ZrGuiTrainingTips
{
public:
    bool IsPointerTarget() const override { return true; }
    bool HitTest(f32, f32, const std::vector<ZrPickHit>*, bool) override { return true; }
};

ZrRefPtr<ZrSceneObject> MakeSceneObject(ZrEntity* entity, const char* name = nullptr)
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    if (name)
        object->SetName(ZrString8(name));
    if (entity) {
        EXPECT_TRUE(entity->SetSceneObject(object.Get()));
        object->SetEntity(entity);
    }
    return object;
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
        m_bMadeInput = !ZrInputEventsManager::Instance();
        ASSERT_TRUE(ZrInputEventsManager::Create());
        m_bMadePaths = !ZrPath3DManager::Get();
        ASSERT_TRUE(ZrPath3DManager::Create());
        m_kLevel = new ZrLevel();
        m_kHighlights = new ZrHighlightEffectController();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kHighlights.Get()));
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
        for (const ZrRefPtr<ZrEntity>& person : m_kPlayers)
            ZrGomapMessageManager::Get().SetPlanner(person.Get(), nullptr, nullptr);
        m_kDrag->OnDeactivate(false);
        m_kLevel->DetachAllComponents(false);
        g_uUintMaxNumDragEntities = m_uSavedSlots;
        ZrInputEventsManager::Instance()->ClearPickingState();
        if (m_kTips)
            ZrInputEventsManager::Instance()->RemoveGui(m_kTips.Get());
        if (m_bMadeInput)
            ZrInputEventsManager::Destroy();
        if (m_bMadePaths)
            ZrPath3DManager::Destroy();
        else
            ZrPath3DManager::Get()->Unload();
    }
    // A player of the group "Players" with a scene object and icons over his head.
    ZrPlayerBaseEntity* AddPlayer() { return AddPlayer(new ZrPlayerBaseEntity()); }
    // A footballer, with his components (a data component without a player).
    ZrPlayerBaseEntity* AddFootballer()
    {
        ZrPlayerEntity* footballer = new ZrPlayerEntity();
        ZrPlayerBaseEntity* player = AddPlayer(footballer);
        EXPECT_TRUE(footballer->BuildComponents());
        return player;
    }
    ZrPlayerBaseEntity* AddPlayer(ZrPlayerBaseEntity* made)
    {
        ZrRefPtr<ZrPlayerBaseEntity> player(made);
        m_kObjects.push_back(MakeSceneObject(player.Get()));
        player->SetPlayerIcons(ZrRefPtr<ZrGuiInterfacePlayerIcons>(new ZrGuiInterfacePlayerIcons()).Get());
        m_kPlayers.push_back(ZrRefPtr<ZrEntity>(player.Get()));
        return player.Get();
    }
    // An entity with the tags and a scene object.
    ZrEntity* AddTagged(std::initializer_list<const char*> tags)
    {
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        ZrTagList list;
        for (const char* tag : tags)
            ZrTagList::Append(list, ZrString8(tag));
        entity->SetTags(list);
        m_kObjects.push_back(MakeSceneObject(entity.Get()));
        m_kPeople.push_back(entity);
        return entity.Get();
    }
    // The objects under the cursor, nearest first, each hit at the given point.
    static void SetUnderCursor(std::initializer_list<std::pair<ZrEntity*, ZrVec3>> hits)
    {
        std::vector<ZrPickHit>& rays = ZrInputEventsManager::Instance()->GetRayHits();
        rays.clear();
        for (const auto& [entity, point] : hits) {
            ZrPickHit hit;
            hit.m_pSceneObject = entity->GetSceneObject();
            hit.m_kPoint = point;
            rays.push_back(hit);
        }
        ZrInputEventsManager::Instance()->GetEntityRayHits() = rays;
    }
    // Lifts the people (their planners accept) and lets them reach their slots.
    void Lift(std::initializer_list<ZrEntity*> people)
    {
        for (ZrEntity* person : people) {
            Accept(person);
            m_kDrag->AddCandidate(person);
        }
        m_kDrag->Step(0.0f);
        for (u32 i = 0; i < 20; ++i)
            m_kDrag->Step(0.1f);
    }
    // The rules the component reads, from memory.
    void LoadRules(const std::string& rules)
    {
        m_kXml.Set(u"TestRules.xml", "<GameplaySpecs>" + rules + "</GameplaySpecs>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        ASSERT_TRUE(m_kDrag->GetEligibilityRules().Load(ZrPath(u"TestRules.xml")));
    }
    u32 LastIconFrame(ZrEntity* player, u32 kind) const
    {
        ZrGuiInterfacePlayerIcons::Request request{};
        const bool found = ZrPlayerBaseEntity::DynamicCast(player)->GetPlayerIcons()->GetLast(kind, &request);
        return found ? request.m_aValues[1] : 0xFFFFFFFFu;
    }
    void Accept(ZrEntity* person) { ZrGomapMessageManager::Get().SetPlanner(person, &ZrTestAcceptLift, nullptr); }
    std::vector<ZrEntity*> Carried() const
    {
        std::vector<ZrEntity*> out;
        for (const ZrRefPtr<ZrEntity>& person : m_kDrag->GetCarried())
            out.push_back(person.Get());
        return out;
    }

    ZrTestEventsScope m_kEvents;
    ZrMemoryXmlFiles m_kXml;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrHighlightEffectController> m_kHighlights;
    ZrRefPtr<Drag> m_kDrag;
    ZrRefPtr<ZrGuiTrainingTips> m_kTips;
    std::vector<ZrRefPtr<ZrEntity>> m_kPeople;
    std::vector<ZrRefPtr<ZrEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrSceneObject>> m_kObjects;
    bool m_bMadeInput = false;
    bool m_bMadePaths = false;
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
    // Without a filter "No_Mode" has no rules: its mode goes and the single one is on top again, so that a click
    // takes the one player under the pointer.
    icons->SetRoleFilter(0);
    EXPECT_TRUE(m_kDrag->GetTopMode() == ZrLabel8("DragAndDropModeSingle"));
    EXPECT_EQ(m_kDrag->GetHandlerIndex(), u32(Drag::HANDLER_SINGLE));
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
    ZrGomapMessageManager::Get().SetPlanner(refusing, &RefuseLift, nullptr);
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

TEST_F(DragAndDropTest, TheHoveredPlayerGlowsSelectableOnlyWithRoomAndLeavingPeopleStopGlowing)
{
    using H = ZrHighlightEffectController;
    ZrPlayerBaseEntity* first = AddPlayer();
    ZrPlayerBaseEntity* second = AddPlayer();
    auto hover = [&] {
        m_kDrag->UpdateHover();
        m_kDrag->Choose();
        m_kDrag->UpdateHighlights();
    };
    // Single mode: the player under the cursor, chosen while there is room.
    SetUnderCursor({{first, ZrVec3(1.0f, 0.0f, 0.0f)}});
    hover();
    ASSERT_EQ(m_kDrag->GetHovered().size(), 1u);
    EXPECT_EQ(m_kHighlights->GetShownStyle(first), u32(H::STYLE_SELECTABLE));
    // With no carry slots he may not be taken: his planner would let him, the click lifts nobody.
    g_uUintMaxNumDragEntities = 0;
    hover();
    EXPECT_EQ(m_kHighlights->GetShownStyle(first), u32(H::STYLE_NON_SELECTABLE));
    EXPECT_FALSE(m_kHighlights->HasRequest(first, H::STYLE_SELECTABLE));
    Accept(first);
    m_kDrag->OnEntityClicked(first);
    m_kDrag->Step(0.0f);
    EXPECT_TRUE(Carried().empty()) << "nobody lifted";
    // The cursor moves to the other player: the first stops glowing.
    g_uUintMaxNumDragEntities = 5;
    SetUnderCursor({{second, ZrVec3(2.0f, 0.0f, 0.0f)}});
    hover();
    EXPECT_EQ(m_kHighlights->GetShownStyle(first), H::NO_STYLE);
    EXPECT_EQ(m_kHighlights->GetShownStyle(second), u32(H::STYLE_SELECTABLE));
    // A carried player is not hovered again.
    Lift({second});
    hover();
    EXPECT_TRUE(m_kDrag->GetHovered().empty());

    // Area mode: the first k chosen by the room left are selectable, the others not; a leaving one stops glowing.
    ZrPlayerBaseEntity* third = AddPlayer();
    g_uUintMaxNumDragEntities = 2;
    m_kDrag->OnAreaStart(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kDrag->OnAreaEnter(first);
    m_kDrag->OnAreaEnter(third);
    m_kDrag->OnAreaEnter(m_kPeople[0].Get()); // not a player
    ASSERT_EQ(m_kDrag->GetHovered().size(), 2u);
    m_kDrag->Choose();
    m_kDrag->UpdateHighlights();
    EXPECT_EQ(m_kHighlights->GetShownStyle(first), u32(H::STYLE_SELECTABLE));
    EXPECT_EQ(m_kHighlights->GetShownStyle(third), u32(H::STYLE_NON_SELECTABLE));
    m_kDrag->OnAreaLeave(third);
    EXPECT_EQ(m_kHighlights->GetShownStyle(third), H::NO_STYLE);
    EXPECT_EQ(m_kDrag->GetHovered().size(), 1u);
    // Ending the area clears the choice; popping the mode stops the glow of the hovered.
    m_kDrag->PopMode(ZrLabel8("DragAndDropModeArea"));
    EXPECT_EQ(m_kHighlights->GetShownStyle(first), H::NO_STYLE);
}

TEST_F(DragAndDropTest, OverAHotSpotTheRefusedGlowAndShowTheirLastReasonWhileTheGroundShowsNothing)
{
    using H = ZrHighlightEffectController;
    // A player without data is not injured and has full energy: the exercise wants an injury and less energy.
    LoadRules(R"(<Rule Target="Ground" MaxEnergy="100"/>
                 <Rule Target="TrainingExerciseHotSpot" Injured="Require" MaxEnergy="100"/>)");
    ZrPlayerBaseEntity* player = AddPlayer();
    ZrEntity* spot = AddTagged({"HotSpot", "TrainingExerciseHotSpot"});
    Lift({player});
    ASSERT_EQ(Carried().size(), 1u);
    EXPECT_EQ(m_kDrag->GetDroppable().size(), 1u);

    SetUnderCursor({{spot, ZrVec3(3.0f, 3.0f, 0.0f)}});
    m_kDrag->Step(0.0f);
    // Injury required (bit 1) and maximum energy (bit 4): the later reason shows.
    EXPECT_EQ(m_kDrag->GetIneligibleFlags(player),
              u32(ZrDragAndDropEligibilityRules::FLAG_INJURY_REQUIRED | ZrDragAndDropEligibilityRules::FLAG_MAX_ENERGY));
    EXPECT_EQ(LastIconFrame(player, ZrGuiInterfacePlayerIcons::REQUEST_DRAG_FEEDBACK_ICON),
              g_uGuiMiActivityNotDroppableBecauseMaxEnergy);
    EXPECT_EQ(m_kHighlights->GetShownStyle(player), u32(H::STYLE_NON_DROPPABLE));
    EXPECT_TRUE(m_kDrag->GetDroppable().empty());
    // A put-down on the hot spot leaves him carried.
    m_kDrag->DropAll();
    EXPECT_EQ(Carried().size(), 1u);

    // Over the empty ground: no reason, no glow, though the ground's own rule still keeps him up on a put-down.
    SetUnderCursor({});
    player->GetPlayerIcons()->Clear();
    m_kDrag->Step(0.0f);
    EXPECT_EQ(m_kDrag->GetIneligibleFlags(player), 0u);
    EXPECT_EQ(m_kHighlights->GetShownStyle(player), H::NO_STYLE);
    ZrGuiInterfacePlayerIcons::Request removal{};
    ASSERT_TRUE(player->GetPlayerIcons()->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_REMOVE_ICON, &removal));
    EXPECT_EQ(removal.m_aValues[0], ZrGuiInterfacePlayerIcons::DRAG_FEEDBACK_ICON_NUMBER);
    EXPECT_EQ(m_kDrag->GetDroppable().size(), 1u);
    m_kDrag->OnEntityClicked(nullptr);
    EXPECT_EQ(Carried().size(), 1u);
    EXPECT_TRUE(m_kDrag->GetDropped().empty());
}

// A hot spot whose exercise role the training manager holds puts down only those the role's drop groups accept: a
// player no eligibility rule takes (one without data) glows refused with the wrong-role icon while hovering, stays
// carried and hears nothing of the exercise; a hot spot of no held role gives the one group of everybody.
TEST_F(DragAndDropTest, AnExerciseRolesDropGroupsDecideWhoIsPutDownOnItsHotSpot)
{
    ZrRefPtr<ZrTrainingExerciseManager> manager(new ZrTrainingExerciseManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(manager.Get()));
    ZrEntity* root = AddTagged({});
    ZrEntity* spot = AddTagged({});
    spot->SetName(ZrString8("TrainingExerciseHotSpot01"));
    ZrTagList tags;
    ZrTagList::Parse(tags, ZrString16(u"HotSpot;TrainingExerciseHotSpot;Role=TakeShot"));
    spot->SetTags(tags);
    ASSERT_TRUE(root->AttachEntity(spot));
    const ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(nullptr, 18, 7, 1, root, nullptr));
    manager->StoreExercise(exercise.Get());
    ZrTrainingExerciseManager::ExerciseRole role;
    role.m_uId = 5;
    role.m_uRole = ZrLabel8("TakeShot").m_uValue;
    role.m_kDefinition.m_uExerciseId = 7;
    ASSERT_TRUE(manager->AddRole(role));
    ASSERT_EQ(manager->FindRoleIdBasedOnHotSpot(spot), 5u);
    EXPECT_EQ(manager->FindRoleIdBasedOnHotSpot(root), ZrTrainingExerciseManager::NO_ROLE);

    ZrGomapMessageManager& gomap = ZrGomapMessageManager::Get();
    ZrPlayerBaseEntity* player = AddFootballer();
    Lift({player});
    SetUnderCursor({{spot, ZrVec3(5.0f, 5.0f, 0.0f)}});
    // Hovering, he glows as refused and shows the wrong role, the groups' reason.
    m_kDrag->Step(0.0f);
    EXPECT_EQ(m_kDrag->GetIneligibleFlags(player), u32(TRAINING_DROP_NO_RULE));
    EXPECT_EQ(m_kHighlights->GetShownStyle(player), u32(ZrHighlightEffectController::STYLE_NON_DROPPABLE));
    EXPECT_TRUE(m_kDrag->GetDroppable().empty());
    EXPECT_EQ(LastIconFrame(player, ZrGuiInterfacePlayerIcons::REQUEST_DRAG_FEEDBACK_ICON),
              g_uGuiMiActivityNotDroppableBecauseWrongRole);
    m_kDrag->DropAll();
    EXPECT_EQ(Carried().size(), 1u);
    EXPECT_EQ(gomap.CountSent(ZrLabel8("BeingDroppedOnTrainingExerciseHotSpot"), player), 0u);

    // The role of another exercise: the hot spot's role is no held one, he glows no more and is put down.
    role.m_kDefinition.m_uExerciseId = 8;
    ASSERT_TRUE(manager->AddRole(role));
    ASSERT_EQ(manager->FindRoleIdBasedOnHotSpot(spot), ZrTrainingExerciseManager::NO_ROLE);
    m_kDrag->Step(0.0f);
    EXPECT_EQ(m_kDrag->GetIneligibleFlags(player), 0u);
    EXPECT_EQ(m_kHighlights->GetShownStyle(player), ZrHighlightEffectController::NO_STYLE);
    EXPECT_EQ(m_kDrag->GetDroppable().size(), 1u);
    m_kDrag->DropAll();
    EXPECT_TRUE(Carried().empty());
    EXPECT_EQ(gomap.CountSent(ZrLabel8("BeingDroppedOnTrainingExerciseHotSpot"), player), 1u);
}

// A player put down on an exercise's hot spot is assigned to that exercise in the hot spot's role once his drop
// finishes (the exercise manager announces the person's assignment); one put down beside it is not.
TEST_F(DragAndDropTest, APlayerDroppedOnAnExercisesHotSpotIsAssignedToItsRole)
{
    ZrRefPtr<ZrTrainingExerciseManager> manager(new ZrTrainingExerciseManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(manager.Get()));
    ZrEntity* root = AddTagged({});
    ZrEntity* spot = AddTagged({});
    spot->SetName(ZrString8("TrainingExerciseHotSpot01"));
    ZrTagList tags;
    ZrTagList::Parse(tags, ZrString16(u"HotSpot;TrainingExerciseHotSpot;Role=TakeShot"));
    spot->SetTags(tags);
    ASSERT_TRUE(root->AttachEntity(spot));
    const ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(nullptr, 18, 7, 1, root, nullptr));
    manager->StoreExercise(exercise.Get());
    ASSERT_NE(manager->FindTrainingExerciseRoleBasedOnHotSpot(spot), nullptr);
    ZrEntity* bench = AddTagged({"HotSpot"});

    ZrGomapMessageManager& gomap = ZrGomapMessageManager::Get();
    u32 assigned = 0;
    ZrEventsManager::Instance()->Subscribe(&g_kEventGamePersonAssignedToExercise,
                                           ZrEventDelegate{&assigned, &CountMessages});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    const struct
    {
        ZrEntity* m_pSpot;
        u32 m_uAssigned;
    } rows[] = {{bench, 0}, {spot, 1}};
    for (const auto& row : rows) {
        ZrPlayerBaseEntity* player = AddPlayer();
        Lift({player});
        SetUnderCursor({{row.m_pSpot, ZrVec3(5.0f, 5.0f, 0.0f)}});
        m_kDrag->DropAll();
        ASSERT_TRUE(Carried().empty());
        assigned = 0;
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        EXPECT_EQ(assigned, 0u) << "not before the drop finishes";
        m_kDrag->Step(0.0f);
        EXPECT_EQ(gomap.CountSent(ZrLabel8("FinishedDrop"), player), 1u);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        EXPECT_EQ(assigned, row.m_uAssigned);
    }
    ZrEventsManager::Instance()->Unsubscribe(&g_kEventGamePersonAssignedToExercise,
                                             ZrEventDelegate{&assigned, &CountMessages});
    manager->OnPhaseSkip();
    m_kLevel->DetachComponent(manager.Get());
}

TEST_F(DragAndDropTest, OnlyTrainingHotSpotsHearOfTheirDropsAndEveryFinishedDropCounts)
{
    ZrRefPtr<ZrStatisticsTracker> stats(new ZrStatisticsTracker());
    ASSERT_TRUE(m_kLevel->AttachComponent(stats.Get()));
    u32 emptyDrops = 0;
    ZrEventsManager::Instance()->Subscribe(&g_kEventGamePersonDroppedOnEmptyPosition,
                                           ZrEventDelegate{&emptyDrops, &CountMessages});
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    ZrGomapMessageManager& gomap = ZrGomapMessageManager::Get();
    ZrEntity* bench = AddTagged({"HotSpot"});
    ZrEntity* exercise = AddTagged({"HotSpot", "TrainingExerciseHotSpot"});
    const struct
    {
        ZrEntity* m_pSpot;
        u32 m_uTrainingMessages;
    } rows[] = {{bench, 0}, {exercise, 1}};
    for (const auto& row : rows) {
        ZrEntity* person = AddPlayer();
        Lift({person});
        SetUnderCursor({{row.m_pSpot, ZrVec3(5.0f, 5.0f, 0.0f)}});
        m_kDrag->DropAll();
        ASSERT_TRUE(Carried().empty());
        ASSERT_NE(m_kDrag->FindDropRecord(person), nullptr);
        EXPECT_EQ(m_kDrag->FindDropRecord(person)->m_kTarget.Get(), row.m_pSpot);
        m_kDrag->Step(0.0f);
        EXPECT_EQ(gomap.CountSent(ZrLabel8("FinishedDrop"), person), 1u);
        EXPECT_EQ(gomap.CountSent(ZrLabel8("BeingDroppedOnEmptyPosition"), person), 0u);
        EXPECT_EQ(gomap.CountSent(ZrLabel8("BeingDroppedOnTrainingExerciseHotSpot"), person), row.m_uTrainingMessages);
        EXPECT_EQ(gomap.CountSent(ZrLabel8("DroppedOnTrainingExerciseHotSpot"), person), row.m_uTrainingMessages);
    }
    // The exercise's message names its hot spot.
    const ZrGomapMessageManager::Message* last = gomap.FindLast(ZrLabel8("DroppedOnTrainingExerciseHotSpot"));
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->m_kData);
    EXPECT_TRUE(last->m_kData->HasAttribute(ZrLabel8("DropPoint")));
    EXPECT_EQ(last->m_kData->GetAttributeVirtual(ZrLabel8("TrainingExerciseHotSpot")), exercise);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(emptyDrops, 0u);
    EXPECT_EQ(stats->GetStat(ZrString8("ZR_STAT_PICK_AND_DROPS")), 2);
    ZrEventsManager::Instance()->Unsubscribe(&g_kEventGamePersonDroppedOnEmptyPosition,
                                             ZrEventDelegate{&emptyDrops, &CountMessages});
    m_kLevel->DetachComponent(stats.Get());
}

TEST_F(DragAndDropTest, TheLeaderLandsOnThePathPointNearestTheCursorAndTheOthersOnPointsLikeHis)
{
    // Walkable points: 0 and 1 of the pitch (0x22, 1 also in use), 2 plain ground (0x2) right where the follower
    // would land, 3 a drop area nobody walks on.
    ZrPathGraph graph;
    graph.SetSize(4);
    const struct
    {
        f32 m_fX, m_fY;
        i32 m_iStatus;
    } points[] = {{10.0f, 10.0f, 0x22}, {9.0f, 8.5f, 0x23}, {9.25f, 9.1f, 0x2}, {11.0f, 10.5f, 0x8}};
    for (u16 i = 0; i < 4; ++i) {
        ASSERT_TRUE(graph.CreateAndAddNode(i, 0, points[i].m_fX, points[i].m_fY, 0.25f));
        ASSERT_TRUE(graph.MarkNode(i, points[i].m_iStatus));
    }
    ZrPath3DManager::Get()->LoadGraph(std::move(graph), ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrEntity* leader = AddPlayer();
    ZrEntity* follower = AddPlayer();
    ZrRefPtr<ZrPersonAiComponent> ai(new ZrPersonAiComponent());
    ASSERT_TRUE(follower->AttachComponent(ai.Get()));
    Lift({follower, leader}); // one lift: the follower takes slot 0, the leader slot 1
    ASSERT_EQ(Carried(), (std::vector<ZrEntity*>{follower, leader}));
    EXPECT_TRUE(ai->IsCarried());
    m_kDrag->OnCursorMoved(ZrVec3(11.0f, 10.0f, 0.0f));
    m_kDrag->Step(0.0f);
    // The leader (highest slot, at the cursor plus (0.75, 1)) lands on point 0; the follower keeps his offset from
    // him, which brings him to (9.25, 9): point 2 lies there, but only points flagged as the leader's (0x22, bit 0
    // aside) take him, and point 1 is nearer than point 0.
    m_kDrag->DropAll();
    EXPECT_TRUE(Near(leader->GetTranslation(), ZrVec3(10.0f, 10.0f, leader->GetTranslation().m_fZ)));
    EXPECT_TRUE(Near(follower->GetTranslation(), ZrVec3(9.0f, 8.5f, follower->GetTranslation().m_fZ)));
    EXPECT_FALSE(ai->IsCarried());
    EXPECT_EQ(ai->GetDropNavmeshIndex(), 1u);
    EXPECT_FLOAT_EQ(ai->GetDropHeight(), 0.25f);
    follower->DetachComponent(ai.Get());
}

TEST_F(DragAndDropTest, ADropWaitsForTheLandingAndAVanishingHotSpotMakesItADropOnTheGround)
{
    ZrEntity* person = AddPlayer();
    ZrRefPtr<ZrPersonAnimationComponent> animation(new ZrPersonAnimationComponent());
    ASSERT_TRUE(person->AttachComponent(animation.Get()));
    ZrEntity* spot = AddTagged({"HotSpot", "TrainingExerciseHotSpot"});
    ASSERT_TRUE(m_kLevel->AttachEntity(spot->GetSceneObject()));
    Lift({person});
    SetUnderCursor({{spot, ZrVec3(1.0f, 1.0f, 0.0f)}});
    m_kDrag->DropAll();
    animation->SetTaskState(ZrPersonAnimationComponent::TASK_STATE_DROP);
    m_kDrag->Step(0.1f);
    m_kDrag->Step(0.1f);
    EXPECT_TRUE(m_kDrag->IsDropped(person));
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("FinishedDrop"), person), 0u);
    // The hot spot leaves the level before the landing ends: the drop finishes on the empty ground.
    SetUnderCursor({});
    ASSERT_TRUE(m_kLevel->DetachEntity(spot->GetSceneObject()));
    EXPECT_EQ(m_kDrag->FindDropRecord(person)->m_kTarget.Get(), nullptr);
    animation->SetTaskState(ZrPersonAnimationComponent::TASK_STATE_NONE);
    m_kDrag->Step(0.1f);
    EXPECT_FALSE(m_kDrag->IsDropped(person));
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("DroppedOnEmptyPosition"), person), 1u);
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("DroppedOnTrainingExerciseHotSpot"), person), 0u);
    person->DetachComponent(animation.Get());
}

TEST_F(DragAndDropTest, APressOnTheTrainingTipsPutsDownOnlyWhileTheirInputIsFree)
{
    ZrEntity* person = AddPlayer();
    Lift({person});
    // The interfaces' classes are the GUI module's: they know their bases once it is up.
    ZrRttiManager::InitModule(RTTI_MODULE_GUI);
    m_kTips = new TipsUnderCursor();
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    input->AddGui(m_kTips.Get());
    ZrInputEventsManager::Input frame;
    frame.m_fX = 10.0f;
    frame.m_fY = 10.0f;
    input->Step(frame);
    ASSERT_EQ(input->GetHoveredGui(), m_kTips.Get());
    // A tip control is held: the press is the tip's.
    m_kTips->SetControlEngaged(true);
    frame.m_bLeftPressed = frame.m_bLeftDown = true;
    input->Step(frame);
    EXPECT_EQ(Carried().size(), 1u);
    frame.m_bLeftPressed = frame.m_bLeftDown = false;
    frame.m_bLeftReleased = true;
    input->Step(frame);
    // The pointer left the controls: the next press puts him down.
    m_kTips->SetPointerActive(false);
    frame.m_bLeftReleased = false;
    frame.m_bLeftPressed = frame.m_bLeftDown = true;
    input->Step(frame);
    EXPECT_TRUE(Carried().empty());
    EXPECT_TRUE(m_kDrag->IsDropped(person));
}

// Attached to a level, with nothing else to start it (the grounds never tell a level's component more), the drag
// and drop has its eligibility rules.
TEST_F(DragAndDropTest, AttachedToALevelItHasItsEligibilityRules)
{
    m_kXml.Set(u"StartRules.xml",
               R"(<GameplaySpecs><Rule Target="TrainingExerciseHotSpot" Injured="Refuse"/></GameplaySpecs>)");
    ZrXmlDocManager::GetInstance()->FlushCache();
    const ZrString16 rulesPath(g_kDragAndDropEligibilityRulesPath);
    ZrSettings::SetString16Value("ZR_DRAG_AND_DROP_ELIGIBILITY_RULES_PATH", ZrSettings::RIGHTS_CONFIG,
                                 ZrConstString16(u"StartRules.xml"));
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<Drag> drag(new Drag());
    ASSERT_TRUE(level->AttachComponent(drag.Get()));
    ZrSettings::SetString16Value("ZR_DRAG_AND_DROP_ELIGIBILITY_RULES_PATH", ZrSettings::RIGHTS_CONFIG, rulesPath);
    ZrEntity* spot = AddTagged({"HotSpot", "TrainingExerciseHotSpot"});
    const ZrDragAndDropEligibilityRules::Rule* rule = drag->GetEligibilityRules().FindRule(spot);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->m_eInjured, u32(ZrDragAndDropEligibilityRules::INJURED_REFUSE));
    level->DetachAllComponents(false);
}

TEST_F(DragAndDropTest, TheCursorPointStopsAtNearerCollidablesAndTheGroundObjectIsTracked)
{
    ZrEntity* wall = AddTagged({"Collidable"});
    ZrEntity* far = AddTagged({"Collidable"});
    // No camera: distances count from the origin. A nearer collidable takes the point; a farther one does not.
    SetUnderCursor({{wall, ZrVec3(2.0f, 0.0f, 1.0f)}});
    m_kDrag->OnCursorMoved(ZrVec3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(m_kDrag->GetCursorPoint(), ZrVec3(2.0f, 0.0f, 1.0f)));
    SetUnderCursor({{far, ZrVec3(20.0f, 0.0f, 0.0f)}, {wall, ZrVec3(2.0f, 0.0f, 1.0f)}});
    m_kDrag->OnCursorMoved(ZrVec3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(m_kDrag->GetCursorPoint(), ZrVec3(10.0f, 0.0f, 0.0f)));

    // The level's "GroundHeight" is tracked as it comes and goes.
    ZrRefPtr<ZrSceneObject> ground = MakeSceneObject(nullptr, "GroundHeight");
    ASSERT_TRUE(m_kLevel->AttachEntity(ground.Get()));
    EXPECT_EQ(m_kDrag->GetGroundHeight(), ground.Get());
    ASSERT_TRUE(m_kLevel->DetachEntity(ground.Get()));
    EXPECT_EQ(m_kDrag->GetGroundHeight(), nullptr);

    // Carried people are out of any building while none is under the cursor.
    ZrEntity* person = AddPlayer();
    Lift({person});
    ZrPlaceComponent::GetOrCreateComponent(person)->SetPlace(wall);
    SetUnderCursor({{wall, ZrVec3(2.0f, 0.0f, 1.0f)}});
    m_kDrag->OnCursorMoved(ZrVec3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(ZrPlaceComponent::GetOrCreateComponent(person)->IsPlaceSet());
}

// Carried people enter the first open building under the cursor; a closed building, one being closed and one the
// user is inside are passed over, and with the tagged volumes on a "LightCollide" object must be under the cursor.
TEST_F(DragAndDropTest, CarriedPeopleEnterOnlyTheFirstOpenBuildingUnderTheCursor)
{
    enum EState
    {
        CLOSED,
        OPEN,
        CLOSING,
        INSIDE,
    };
    auto makeBuilding = [&](EState state) {
        ZrRefPtr<ZrBuildingEntity> building(new ZrBuildingEntity());
        ZrRefPtr<ZrBuildingModel> model(new ZrBuildingModel());
        EXPECT_TRUE(building->SetSceneObject(model.Get()));
        model->SetEntity(building.Get());
        model->StepState();
        if (state != CLOSED) {
            model->SetOpened(true);
            model->StepState();
            model->StepState();
        }
        if (state == CLOSING)
            model->SetOpened(false);
        if (state == INSIDE)
            model->SetInside(true);
        model->StepState();
        m_kObjects.push_back(ZrRefPtr<ZrSceneObject>(model.Get()));
        m_kPeople.push_back(ZrRefPtr<ZrEntity>(building.Get()));
        return building.Get();
    };
    ZrBuildingEntity* closed = makeBuilding(CLOSED);
    ZrBuildingEntity* open = makeBuilding(OPEN);
    ZrBuildingEntity* closing = makeBuilding(CLOSING);
    ZrBuildingEntity* inside = makeBuilding(INSIDE);
    ZrBuildingEntity* secondOpen = makeBuilding(OPEN);
    ASSERT_EQ(closed->GetOpenState(), 0u);
    ASSERT_EQ(open->GetOpenState(), 1u);
    ASSERT_EQ(closing->GetOpenState(), 0u);
    ASSERT_EQ(inside->GetOpenState(), 2u);
    ZrEntity* light = AddTagged({"LightCollide"});

    struct Row
    {
        std::vector<ZrEntity*> m_kUnderCursor;
        bool m_bTagged;
        ZrEntity* m_pPlace;
    };
    const Row rows[] = {
        {{light, open}, true, open},
        {{light, closed, open}, true, open},
        {{closed, light, closing, inside, secondOpen, open}, true, secondOpen},
        {{light, closed}, true, nullptr},
        {{light, closing}, true, nullptr},
        {{light, inside}, true, nullptr},
        {{open}, true, nullptr},      // no "LightCollide" object under the cursor
        {{open}, false, open},        // ... which only the tagged volumes ask for
        {{closed, open}, false, open},
    };
    const bool savedTagged = g_bGameUseTaggedCollisionVolumesDuringDrag;
    ZrEntity* person = AddPlayer();
    Lift({person});
    ZrPlaceComponent* place = ZrPlaceComponent::GetOrCreateComponent(person);
    u32 index = 0;
    for (const Row& row : rows) {
        g_bGameUseTaggedCollisionVolumesDuringDrag = row.m_bTagged;
        std::vector<ZrPickHit>& rays = ZrInputEventsManager::Instance()->GetRayHits();
        rays.clear();
        for (ZrEntity* entity : row.m_kUnderCursor) {
            ZrPickHit hit;
            hit.m_pSceneObject = entity->GetSceneObject();
            hit.m_kPoint = ZrVec3(5.0f, 0.0f, 0.0f);
            rays.push_back(hit);
        }
        m_kDrag->OnCursorMoved(ZrVec3(3.0f, 0.0f, 0.0f));
        EXPECT_EQ(place->IsPlaceSet(), row.m_pPlace != nullptr) << "row " << index;
        if (row.m_pPlace) {
            EXPECT_EQ(place->GetPlace(), static_cast<ZrObject*>(row.m_pPlace)) << "row " << index;
        }
        ++index;
    }
    g_bGameUseTaggedCollisionVolumesDuringDrag = savedTagged;

    // A click on a building, closed or open, is no click on the ground: the people stay carried.
    m_kDrag->OnEntityClicked(closed);
    m_kDrag->OnEntityClicked(open);
    EXPECT_EQ(Carried().size(), 1u);
    m_kDrag->OnEntityClicked(nullptr);
    EXPECT_TRUE(Carried().empty());
}

TEST_F(DragAndDropTest, CarriedPeopleHideWhileTheComponentIsSuspended)
{
    ZrEntity* person = AddPlayer();
    Lift({person});
    EXPECT_TRUE(person->IsVisible());
    m_kDrag->PushMode(ZrLabel8("DragAndDropModeNone"), Drag::HANDLER_NONE, {});
    m_kDrag->Step(0.0f);
    EXPECT_FALSE(person->IsVisible());
    m_kDrag->PopMode(ZrLabel8("DragAndDropModeNone"));
    m_kDrag->Step(0.0f);
    EXPECT_TRUE(person->IsVisible());
}

TEST_F(DragAndDropTest, AGroupModeHoversTheOtherPlayersByTheirDistanceFromTheCursorsLine)
{
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(m_kLevel->AttachComponent(director.Get()));
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    m_kLevel->SetActiveCamera(camera.Get());
    const ZrVec3 eye = camera->GetTranslation();
    // The cursor's line runs from the camera along x; the players stand 0, 3, 1 and 1 away from it.
    const f32 sides[] = {0.0f, 3.0f, 1.0f, -1.0f};
    std::vector<ZrPlayerBaseEntity*> players;
    for (u32 i = 0; i < 4; ++i) {
        players.push_back(AddPlayer());
        players.back()->SetName(ZrString8(("Player" + std::to_string(i)).c_str()));
        players.back()->SetTranslation(ZrVec3(eye.m_fX + 5.0f, eye.m_fY + sides[i], eye.m_fZ));
        ASSERT_TRUE(director->RegisterEntity(players.back(), {ZrLabel8("Players")}));
        director->ActivateEntity(players.back(), false);
    }
    m_kDrag->OnCursorMoved(ZrVec3(eye.m_fX + 10.0f, eye.m_fY, eye.m_fZ));
    m_kDrag->PushMode(ZrLabel8("Mood"), Drag::HANDLER_GROUP, {});
    SetUnderCursor({{players[0], ZrVec3(5.0f, 0.0f, 0.0f)}});
    m_kDrag->UpdateHover();
    // The hovered player first, then by distance; of the two as far as each other only the first placed stays.
    const Drag::EntityList& hovered = m_kDrag->GetHovered();
    ASSERT_EQ(hovered.size(), 3u);
    EXPECT_EQ(hovered[0].Get(), players[0]);
    EXPECT_TRUE(hovered[1].Get() == players[2] || hovered[1].Get() == players[3]);
    EXPECT_EQ(hovered[2].Get(), players[1]);
    m_kDrag->Choose();
    m_kDrag->UpdateHighlights();
    for (const ZrRefPtr<ZrEntity>& entity : hovered)
        EXPECT_EQ(m_kHighlights->GetShownStyle(entity.Get()), u32(ZrHighlightEffectController::STYLE_SELECTABLE));
    // Nobody under the cursor: nobody hovered, and the glows go.
    SetUnderCursor({});
    m_kDrag->UpdateHover();
    EXPECT_TRUE(m_kDrag->GetHovered().empty());
    EXPECT_EQ(m_kHighlights->GetEntityCount(), 0u);
    m_kLevel->SetActiveCamera(nullptr);
    m_kLevel->DetachComponent(director.Get());
}

namespace
{
// A boundary that sees the cursor at the window's centre.
class CentredBoundary : public ZrMeshBoundaryComponent
{
protected:
    bool ReadCursor(f32& x, f32& y) const override
    {
        x = 0.5f;
        y = 0.5f;
        return true;
    }
};
} // namespace

TEST_F(DragAndDropTest, WithoutAGroundHitTheCarryPointComesFromTheMeshBoundary)
{
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    camera->SetTranslation(ZrVec3(0.0f, -10.0f, 10.0f));
    camera->LookAt(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kLevel->SetActiveCamera(camera.Get());
    // Without a boundary the picker's point stays.
    m_kDrag->OnCursorMoved(ZrVec3(4.0f, 4.0f, 0.0f));
    EXPECT_TRUE(Near(m_kDrag->GetCursorPoint(), ZrVec3(4.0f, 4.0f, 0.0f)));
    ZrRefPtr<CentredBoundary> boundary(new CentredBoundary());
    ASSERT_TRUE(m_kLevel->AttachComponent(boundary.Get()));
    m_kDrag->OnCursorMoved(ZrVec3(4.0f, 4.0f, 0.0f));
    // The centre of the view meets the ground where the camera looks.
    EXPECT_TRUE(Near(m_kDrag->GetCursorPoint(), ZrVec3(0.0f, 0.0f, 0.0f))) << m_kDrag->GetCursorPoint().m_fY;
    m_kLevel->DetachComponent(boundary.Get());
    m_kLevel->SetActiveCamera(nullptr);
}
