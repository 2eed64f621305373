// ZrHighlightEffectController tests: the strongest request shows, requests are kept once, unknown styles and data
// that is not an entity change nothing, and the events reach the controller.
#include "screens/club/ZrHighlightEffectController.h"

#include "app/ZrEntity.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "app/ZrLevel.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "screens/club/ZrHighlightComponent.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

namespace
{
using Highlights = ZrHighlightEffectController;

class HighlightEffectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrStartObjectModelForTests();
        m_kLevel = new ZrLevel();
        m_kHighlights = new Highlights();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kHighlights.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void TearDown() override { m_kLevel->DetachAllComponents(false); }

    ZrTestEventsScope m_kEvents;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<Highlights> m_kHighlights;
};
} // namespace

TEST_F(HighlightEffectTest, TheSmallestRequestedStyleShowsUntilItsLastRequestGoes)
{
    ZrRefPtr<ZrEntity> player(new ZrEntity());
    m_kHighlights->RequestHighlight(player.Get(), Highlights::STYLE_CONTEXT);
    m_kHighlights->RequestHighlight(player.Get(), Highlights::STYLE_SELECTABLE);
    EXPECT_EQ(m_kHighlights->GetShownStyle(player.Get()), u32(Highlights::STYLE_SELECTABLE));
    m_kHighlights->RemoveHighlight(player.Get(), Highlights::STYLE_SELECTABLE);
    EXPECT_EQ(m_kHighlights->GetShownStyle(player.Get()), u32(Highlights::STYLE_CONTEXT));
    m_kHighlights->RemoveHighlight(player.Get(), Highlights::STYLE_CONTEXT);
    EXPECT_EQ(m_kHighlights->GetShownStyle(player.Get()), Highlights::NO_STYLE);
    EXPECT_EQ(m_kHighlights->GetEntityCount(), 0u);

    // A style requested twice goes with one removal; style 5 is not registered and changes nothing.
    m_kHighlights->RequestHighlight(player.Get(), Highlights::STYLE_NON_DROPPABLE);
    m_kHighlights->RequestHighlight(player.Get(), Highlights::STYLE_NON_DROPPABLE);
    m_kHighlights->RequestHighlight(player.Get(), 5);
    m_kHighlights->RemoveHighlight(player.Get(), 5);
    EXPECT_EQ(m_kHighlights->GetShownStyle(player.Get()), u32(Highlights::STYLE_NON_DROPPABLE));
    m_kHighlights->RemoveHighlight(player.Get(), Highlights::STYLE_NON_DROPPABLE);
    EXPECT_EQ(m_kHighlights->GetEntityCount(), 0u);
    // The timed style carries its timer; the others have none.
    ASSERT_NE(m_kHighlights->FindStyle(Highlights::STYLE_TIMED_DEFAULT), nullptr);
    EXPECT_FLOAT_EQ(m_kHighlights->FindStyle(Highlights::STYLE_TIMED_DEFAULT)->m_fTimer, 1.0f);
    EXPECT_FLOAT_EQ(m_kHighlights->FindStyle(Highlights::STYLE_DEFAULT)->m_fTimer, 0.0f);
    EXPECT_EQ(m_kHighlights->FindStyle(5), nullptr);
}

TEST_F(HighlightEffectTest, RequestAndRemovalEventsReachTheControllerAndOtherDataIsIgnored)
{
    ZrRefPtr<ZrEntity> player(new ZrEntity());
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage request(&g_kEventGameHighlightEffectRequest, player.Get());
    request.SetParameter(Highlights::STYLE_CONTEXT);
    ASSERT_TRUE(events->PostMessage(request));
    // The level is no entity: its request is ignored.
    ZrEventMessage other(&g_kEventGameHighlightEffectRequest, m_kLevel.Get());
    other.SetParameter(Highlights::STYLE_CONTEXT);
    ASSERT_TRUE(events->PostMessage(other));
    events->DispatchQueuedMessages();
    EXPECT_EQ(m_kHighlights->GetShownStyle(player.Get()), u32(Highlights::STYLE_CONTEXT));
    EXPECT_EQ(m_kHighlights->GetEntityCount(), 1u);
    ZrEventMessage removal(&g_kEventGameHighlightEffectRemoval, player.Get());
    removal.SetParameter(Highlights::STYLE_CONTEXT);
    ASSERT_TRUE(events->PostMessage(removal));
    events->DispatchQueuedMessages();
    EXPECT_EQ(m_kHighlights->GetEntityCount(), 0u);
}

TEST_F(HighlightEffectTest, APlayerCarriesAHighlightComponentThatTakesTheRequestedStylesColour)
{
    ZrRefPtr<ZrPlayerBaseEntity> player(new ZrPlayerBaseEntity());
    ASSERT_TRUE(player->BuildComponents());
    auto* glow = static_cast<ZrHighlightComponent*>(player->GetComponentByRtti(ZrHighlightComponent::GetStaticRtti()));
    ASSERT_NE(glow, nullptr);
    ASSERT_TRUE(player->BuildComponents()) << "a second build adds nothing";
    for (u32 style : {u32(Highlights::STYLE_SELECTABLE), u32(Highlights::STYLE_NON_DROPPABLE)}) {
        SCOPED_TRACE(style);
        m_kHighlights->RequestHighlight(player.Get(), style);
        const ZrColor& colour = m_kHighlights->FindStyle(style)->m_kColour;
        EXPECT_FLOAT_EQ(glow->GetColour().m_fX, colour.GetR());
        EXPECT_FLOAT_EQ(glow->GetColour().m_fY, colour.GetG());
        EXPECT_FLOAT_EQ(glow->GetColour().m_fZ, colour.GetB());
        EXPECT_NE(glow->GetState(), u32(ZrHighlightComponent::STATE_OFF));
        m_kHighlights->RemoveHighlight(player.Get(), style);
        EXPECT_NE(glow->GetState(), u32(ZrHighlightComponent::STATE_ON)) << "the last removal switches it off";
    }
    player->DetachAllComponents(false);
}
