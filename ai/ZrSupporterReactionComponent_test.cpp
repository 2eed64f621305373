// Supporter stand reaction tests: the component follows the level's supporters; pointing at the stand's tier tells
// the close supporters in the stand to cheer (their side, or the one dragged player) and glow, and the far ones, or
// all of them once no tier is under the cursor, to stop.
#include "ai/ZrSupporterReactionComponent.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "app/ZrEntity.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "tests/ZrDragTestSupport.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
using Reaction = ZrSupporterReactionComponent;
using Input = ZrInputEventsManager;

// Every posted highlight, in order: "+Name" a request at the highest priority, "-Name" a removal at the lowest.
struct Highlights
{
    static void OnHighlight(void* self, const ZrEventMessage& message)
    {
        const bool request = message.GetEventId() == &g_kEventGameHighlightEffectRequest;
        EXPECT_EQ(message.GetPriority(), request ? INT_MAX : INT_MIN);
        const ZrEntity* entity = dynamic_cast<const ZrEntity*>(static_cast<ZrRttiVirtualObject*>(message.GetData()));
        static_cast<Highlights*>(self)->m_kLines.push_back((request ? "+" : "-") +
                                                          std::string(entity ? entity->GetName().CStr() : "?"));
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_kLines);
        return lines;
    }
    std::vector<std::string> m_kLines;
};

ZrRefPtr<ZrSceneObject> MakeSceneObject(ZrEntity* entity, std::initializer_list<const char*> tags = {})
{
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    ZrTagList list;
    for (const char* tag : tags)
        ZrTagList::Append(list, ZrString8(tag));
    object->SetTags(list);
    if (entity) {
        EXPECT_TRUE(entity->SetSceneObject(object.Get()));
        object->SetEntity(entity);
    }
    return object;
}

class SupporterReactionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrStartObjectModelForTests();
        m_bMadeInput = !Input::Instance();
        ASSERT_TRUE(Input::Create());
        ZrGomapMessageManager::Get().Clear();
        m_kLevel = new ZrLevel();
        m_kReaction = new Reaction();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kReaction.Get()));
        m_kStand = new ZrEntity();
        m_kStand->SetName(ZrString8("Tribune"));
        m_kTier = MakeSceneObject(nullptr, {"Collidable_Tier"});
        m_kWall = MakeSceneObject(nullptr, {"Collidable"});
        SubscribeHighlights(true);
    }
    void TearDown() override
    {
        SubscribeHighlights(false);
        Input::Instance()->ClearPickingState();
        for (const ZrRefPtr<ZrEntity>& player : m_kPlayers)
            ZrGomapMessageManager::Get().SetPlanner(player.Get(), nullptr, nullptr);
        m_kLevel->DetachAllComponents(false);
        for (const ZrRefPtr<ZrSupporterEntity>& supporter : m_kSupporters)
            if (supporter->GetActivity())
                supporter->GetActivity()->DetachEntity(supporter.Get());
        if (m_bMadeInput)
            Input::Destroy();
        ZrGomapMessageManager::Get().Clear();
    }
    void SubscribeHighlights(bool on)
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        const ZrEventDelegate highlight{&m_kHighlights, &Highlights::OnHighlight};
        for (ZrEventId* id : {&g_kEventGameHighlightEffectRequest, &g_kEventGameHighlightEffectRemoval}) {
            if (on)
                events->Subscribe(id, highlight);
            else
                events->Unsubscribe(id, highlight);
        }
        events->ApplyPendingSubscriptions();
    }
    // A supporter of the main activity at (x, 0, 0), in the stand when asked.
    ZrSupporterEntity* AddSupporter(const char* name, f32 x, bool inStand = true)
    {
        ZrRefPtr<ZrSupporterEntity> supporter(new ZrSupporterEntity());
        supporter->SetName(ZrString8(name));
        EXPECT_TRUE(supporter->AttachComponent(ZrRefPtr<ZrGomapComponent>(new ZrGomapComponent()).Get()));
        if (inStand)
            ZrGomapComponent::FindMainGomap(supporter.Get())->SetStatusEffect(ZrLabel8("InStand"));
        m_kObjects.push_back(MakeSceneObject(supporter.Get()));
        supporter->SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        EXPECT_EQ(supporter->GetTranslation().m_fX, x);
        EXPECT_TRUE(m_kLevel->GetMainActivity()->AttachEntity(supporter.Get()));
        m_kSupporters.push_back(supporter);
        return supporter.Get();
    }
    // The hits under the cursor, nearest first.
    static void SetUnderCursor(std::initializer_list<std::pair<ZrSceneObject*, ZrVec3>> hits)
    {
        std::vector<ZrPickHit>& rays = Input::Instance()->GetRayHits();
        rays.clear();
        for (const auto& [object, point] : hits) {
            ZrPickHit hit;
            hit.m_pSceneObject = object;
            hit.m_kPoint = point;
            rays.push_back(hit);
        }
    }
    static void Fire(Input::EEventList list, ZrObject* object)
    {
        Input::Instance()->GetEventList(list).Fire(Reaction::INPUT_MASK, object, ZrVec3(0.0f, 0.0f, 0.0f));
    }
    // The messages the supporters got since the last call, as "Message>Name".
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> lines;
        for (const ZrGomapMessageManager::Message& message : ZrGomapMessageManager::Get().GetSentMessages()) {
            const ZrEntity* receiver = dynamic_cast<const ZrEntity*>(message.m_pReceiver);
            for (const char* name : {"StartSupporterStandTeamReaction", "StartSupporterStandPlayerReaction",
                                     "StopSupporterStandReaction"})
                if (message.m_kMessage == ZrLabel8(name)) {
                    EXPECT_EQ(message.m_pSender, m_kReaction.Get());
                    lines.push_back(std::string(name) + ">" + (receiver ? receiver->GetName().CStr() : "?"));
                }
        }
        ZrGomapMessageManager::Get().Clear();
        return lines;
    }
    std::vector<std::string> TakeHighlights()
    {
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        return m_kHighlights.Take();
    }
    ZrPlayerBaseEntity* AddCarried(ZrDragAndDropComponent* drag)
    {
        ZrRefPtr<ZrPlayerBaseEntity> player(new ZrPlayerBaseEntity());
        m_kObjects.push_back(MakeSceneObject(player.Get()));
        player->SetPlayerIcons(ZrRefPtr<ZrGuiInterfacePlayerIcons>(new ZrGuiInterfacePlayerIcons()).Get());
        ZrGomapMessageManager::Get().SetPlanner(player.Get(), &ZrTestAcceptLift, nullptr);
        drag->AddCandidate(player.Get());
        m_kPlayers.push_back(ZrRefPtr<ZrEntity>(player.Get()));
        return player.Get();
    }

    using Lines = std::vector<std::string>;
    ZrTestEventsScope m_kEvents;
    bool m_bMadeInput = false;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<Reaction> m_kReaction;
    ZrRefPtr<ZrEntity> m_kStand;
    ZrRefPtr<ZrSceneObject> m_kTier;
    ZrRefPtr<ZrSceneObject> m_kWall;
    std::vector<ZrRefPtr<ZrSupporterEntity>> m_kSupporters;
    std::vector<ZrRefPtr<ZrEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrSceneObject>> m_kObjects;
    Highlights m_kHighlights;
};
} // namespace

// Supporters join in order of attachment, before or after the component, once each; other entities never; one that
// is detached leaves the list; so do the supporters of a later activity, which is followed until it goes.
TEST_F(SupporterReactionTest, TheLevelsSupportersAreFollowedInOrderOfAttachment)
{
    ZrRefPtr<Reaction> late(new Reaction());
    ZrSupporterEntity* first = AddSupporter("First", 0.0f);
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    ASSERT_TRUE(m_kLevel->GetMainActivity()->AttachEntity(other.Get()));
    ZrSupporterEntity* second = AddSupporter("Second", 0.0f);
    ASSERT_EQ(m_kReaction->GetSupporters().size(), 2u);
    EXPECT_EQ(m_kReaction->GetSupporters()[0].Get(), first);
    EXPECT_EQ(m_kReaction->GetSupporters()[1].Get(), second);
    // A component attached later finds no supporter already there: it hears of the ones that come.
    ASSERT_TRUE(m_kLevel->AttachComponent(late.Get()));
    EXPECT_TRUE(late->GetSupporters().empty());

    ASSERT_TRUE(m_kLevel->GetMainActivity()->DetachEntity(first));
    ASSERT_EQ(m_kReaction->GetSupporters().size(), 1u);
    EXPECT_EQ(m_kReaction->GetSupporters()[0].Get(), second);

    ZrRefPtr<ZrActivity> stands(new ZrActivity());
    ASSERT_TRUE(m_kLevel->AttachActivity(stands.Get()));
    ZrRefPtr<ZrSupporterEntity> away(new ZrSupporterEntity());
    ASSERT_TRUE(stands->AttachEntity(away.Get()));
    ASSERT_EQ(m_kReaction->GetSupporters().size(), 2u);
    EXPECT_EQ(m_kReaction->GetSupporters()[1].Get(), away.Get());
    ASSERT_TRUE(stands->DetachEntity(away.Get()));
    ASSERT_TRUE(m_kLevel->DetachActivity(stands.Get()));
    ZrRefPtr<ZrSupporterEntity> after(new ZrSupporterEntity());
    ASSERT_TRUE(stands->AttachEntity(after.Get()));
    EXPECT_EQ(m_kReaction->GetSupporters().size(), 1u) << "an activity that left is no longer followed";
    stands->DetachEntity(after.Get());
    m_kLevel->GetMainActivity()->DetachEntity(other.Get());
    m_kLevel->DetachComponent(late.Get());
}

// Only the close supporters in the stand react, strictly within the distance, once each, with the tier's point; a
// cursor with no tier under it stops them all.
TEST_F(SupporterReactionTest, OnlyCloseSupportersInTheStandReactUntilNoTierIsUnderTheCursor)
{
    AddSupporter("Near", 1.5f);
    AddSupporter("AtTheDistance", 2.0f);
    AddSupporter("Outside", 1.0f, false);
    AddSupporter("Close", -1.0f);
    SetUnderCursor({{m_kWall.Get(), ZrVec3(9.0f, 9.0f, 9.0f)}, {m_kTier.Get(), ZrVec3(0.0f, 0.0f, 0.0f)}});
    Fire(Input::ON_HOVER_ENTER_ENTITY, m_kStand.Get());
    EXPECT_TRUE(m_kReaction->IsHovering());
    EXPECT_EQ(TakeHighlights(), (Lines{"+Near", "+Close"}));
    const ZrGomapMessageManager::Message* start =
        ZrGomapMessageManager::Get().FindLast(ZrLabel8("StartSupporterStandTeamReaction"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->m_kData);
    ZrVec3 point(7.0f, 7.0f, 7.0f);
    ASSERT_TRUE(start->m_kData->FillAttributeGeneric(ZrLabel8("CollisionPoint"), &point, ZrString8("ZrVec3")));
    EXPECT_EQ(point.m_fX, 0.0f);
    EXPECT_EQ(point.m_fY, 0.0f);
    EXPECT_FALSE(start->m_kData->HasAttribute(ZrLabel8("Player")));
    EXPECT_EQ(TakeMessages(),
              (Lines{"StartSupporterStandTeamReaction>Near", "StartSupporterStandTeamReaction>Close"}));
    ASSERT_EQ(m_kReaction->GetReacting().size(), 2u);

    // The cursor moves along the tier: those still close are not told again; one now far stops.
    SetUnderCursor({{m_kTier.Get(), ZrVec3(-1.0f, 0.0f, 0.0f)}});
    Fire(Input::ON_CURSOR_MOVED, nullptr);
    EXPECT_EQ(TakeMessages(), (Lines{"StopSupporterStandReaction>Near"}));
    EXPECT_EQ(TakeHighlights(), (Lines{"-Near"}));

    SetUnderCursor({{m_kWall.Get(), ZrVec3(0.0f, 0.0f, 0.0f)}});
    Fire(Input::ON_CURSOR_MOVED, nullptr);
    EXPECT_EQ(TakeMessages(), (Lines{"StopSupporterStandReaction>Close"}));
    EXPECT_EQ(TakeHighlights(), (Lines{"-Close"}));
    EXPECT_TRUE(m_kReaction->GetReacting().empty());
}

// Another object than the stand changes nothing; the cursor moving off the stand runs no update; leaving the stand
// runs one, which keeps the close supporters while the tier is still under the cursor.
TEST_F(SupporterReactionTest, OnlyTheStandStartsAndEndsTheHoverAndLeavingItUpdatesOnce)
{
    AddSupporter("Near", 0.5f);
    SetUnderCursor({{m_kTier.Get(), ZrVec3(0.0f, 0.0f, 0.0f)}});
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    bench->SetName(ZrString8("Bench"));
    Fire(Input::ON_HOVER_ENTER_ENTITY, bench.Get());
    Fire(Input::ON_HOVER_ENTER_ENTITY, nullptr);
    Fire(Input::ON_CURSOR_MOVED, nullptr);
    EXPECT_FALSE(m_kReaction->IsHovering());
    EXPECT_TRUE(TakeMessages().empty());

    Fire(Input::ON_HOVER_ENTER_ENTITY, m_kStand.Get());
    EXPECT_EQ(TakeMessages(), (Lines{"StartSupporterStandTeamReaction>Near"}));
    Fire(Input::ON_HOVER_LEAVE_ENTITY, bench.Get());
    EXPECT_TRUE(m_kReaction->IsHovering());
    Fire(Input::ON_HOVER_LEAVE_ENTITY, m_kStand.Get());
    EXPECT_FALSE(m_kReaction->IsHovering());
    EXPECT_TRUE(TakeMessages().empty()) << "still close to the tier under the cursor";
    EXPECT_EQ(m_kReaction->GetReacting().size(), 1u);
    SetUnderCursor({});
    Fire(Input::ON_CURSOR_MOVED, nullptr);
    EXPECT_TRUE(TakeMessages().empty()) << "no update without the hover";
    Fire(Input::ON_HOVER_ENTER_ENTITY, m_kStand.Get());
    EXPECT_EQ(TakeMessages(), (Lines{"StopSupporterStandReaction>Near"}));
    TakeHighlights();
}

// One dragged player gives the player's reaction with him in the map; two give their side's.
TEST_F(SupporterReactionTest, OneDraggedPlayerGivesThePlayerReactionTwoTheTeamReaction)
{
    ZrRefPtr<ZrDragAndDropComponent> drag(new ZrDragAndDropComponent());
    ASSERT_TRUE(m_kLevel->AttachComponent(drag.Get()));
    AddSupporter("Near", 0.5f);
    SetUnderCursor({{m_kTier.Get(), ZrVec3(0.0f, 0.0f, 0.0f)}});
    ZrPlayerBaseEntity* player = AddCarried(drag.Get());
    drag->Step(0.0f);
    ASSERT_EQ(drag->GetCarried().size(), 1u);
    Fire(Input::ON_HOVER_ENTER_ENTITY, m_kStand.Get());
    const ZrGomapMessageManager::Message* start =
        ZrGomapMessageManager::Get().FindLast(ZrLabel8("StartSupporterStandPlayerReaction"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->m_kData->GetAttributeVirtual(ZrLabel8("Player")), player);
    EXPECT_EQ(TakeMessages(), (Lines{"StartSupporterStandPlayerReaction>Near"}));

    SetUnderCursor({});
    Fire(Input::ON_CURSOR_MOVED, nullptr);
    TakeMessages();
    SetUnderCursor({{m_kTier.Get(), ZrVec3(0.0f, 0.0f, 0.0f)}});
    AddCarried(drag.Get());
    drag->Step(0.0f);
    ASSERT_EQ(drag->GetCarried().size(), 2u);
    Fire(Input::ON_CURSOR_MOVED, nullptr);
    EXPECT_EQ(TakeMessages(), (Lines{"StartSupporterStandTeamReaction>Near"}));
    TakeHighlights();
    drag->OnDeactivate(false);
}

// A reacting supporter who leaves his activity leaves the reacting list too, and is told nothing more.
TEST_F(SupporterReactionTest, AReactingSupporterWhoLeavesIsNoLongerReacting)
{
    ZrSupporterEntity* near = AddSupporter("Near", 0.5f);
    SetUnderCursor({{m_kTier.Get(), ZrVec3(0.0f, 0.0f, 0.0f)}});
    Fire(Input::ON_HOVER_ENTER_ENTITY, m_kStand.Get());
    ASSERT_EQ(m_kReaction->GetReacting().size(), 1u);
    TakeMessages();
    ASSERT_TRUE(m_kLevel->GetMainActivity()->DetachEntity(near));
    EXPECT_TRUE(m_kReaction->GetReacting().empty());
    EXPECT_TRUE(m_kReaction->GetSupporters().empty());
    SetUnderCursor({});
    Fire(Input::ON_CURSOR_MOVED, nullptr);
    EXPECT_TRUE(TakeMessages().empty());
    TakeHighlights();
}

// Detached, the component hears neither the pointer nor the level any more.
TEST_F(SupporterReactionTest, ADetachedComponentHearsNothing)
{
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kReaction.Get()));
    AddSupporter("Near", 0.5f);
    EXPECT_TRUE(m_kReaction->GetSupporters().empty());
    SetUnderCursor({{m_kTier.Get(), ZrVec3(0.0f, 0.0f, 0.0f)}});
    Fire(Input::ON_HOVER_ENTER_ENTITY, m_kStand.Get());
    EXPECT_FALSE(m_kReaction->IsHovering());
    EXPECT_TRUE(TakeMessages().empty());
}
