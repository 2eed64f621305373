// ZrGuiInterfaceGameHUD tests: the time triggers, the phase indicators with the default settings (each written only
// on a change), the toast pop-ups with their counter and sound, the time-flow button and the shared lookups,
// and the bundled layouts bound and clicked.
#include "screens/club/ZrGuiInterfaceGameHUD.h"

#include "app/ZrLevel.h"
#include "club/toasts/ZrToastManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(GameHudTest, TimeTriggersStepTheScale)
{
    using H = ZrGuiInterfaceGameHUD;
    const struct
    {
        u32 m_uTrigger;
        f32 m_fFrom;
        f32 m_fTo;
    } rows[] = {{H::TRIGGER_MULT_PREV, 10.0f, 2.0f}, {H::TRIGGER_MULT_PREV, 2.0f, 1.0f},
                {H::TRIGGER_MULT_PREV, 50.0f, 10.0f}, {H::TRIGGER_MULT_NEXT, 1.0f, 2.0f},
                {H::TRIGGER_MULT_NEXT, 2.0f, 10.0f}, {H::TRIGGER_MULT_NEXT, 0.5f, 1.0f},
                {H::TRIGGER_MULT_5, 1.0f, 5.0f},     {H::TRIGGER_MULT_100, 3.0f, 100.0f}};
    for (const auto& row : rows) {
        f32 out = 0.0f;
        ASSERT_TRUE(H::TimeScaleForTrigger(row.m_uTrigger, row.m_fFrom, out));
        EXPECT_EQ(out, row.m_fTo) << row.m_uTrigger << " at " << row.m_fFrom;
    }
    f32 out = 0.0f;
    EXPECT_FALSE(H::TimeScaleForTrigger(H::TRIGGER_SKIP_TO_NEXT_PLAYGROUND_PHASE, 1.0f, out));
}

TEST(GameHudTest, IndicatorsFollowTheDefaultTimesAndAreWrittenOnlyOnAChange)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrGuiInterfaceGameHUD> hud(new ZrGuiInterfaceGameHUD());
    hud->UpdatePhaseIndicators(ZrDate(2014, 8, 1, 5, 59));
    EXPECT_TRUE(hud->IsRedShown());
    EXPECT_EQ(hud->GetBarPosition(), 1.0f);
    EXPECT_TRUE(hud->IsBlinking());
    const u32 writes = hud->GetIndicatorWriteCount();
    hud->UpdatePhaseIndicators(ZrDate(2014, 8, 1, 5, 59));
    EXPECT_EQ(hud->GetIndicatorWriteCount(), writes) << "nothing changed, nothing written";
    hud->UpdatePhaseIndicators(ZrDate(2014, 8, 1, 6, 0));
    EXPECT_FALSE(hud->IsRedShown());
    EXPECT_FALSE(hud->IsBlinking());
    hud->UpdatePhaseIndicators(ZrDate(2014, 8, 1, 21, 36));
    EXPECT_TRUE(hud->IsRedShown());
    EXPECT_TRUE(hud->IsBlinking());
}

TEST(GameHudTest, MoodAndViceLookups)
{
    ZrStartObjectModelForTests();
    EXPECT_STREQ(ZrGuiInterfaceGameHUD::MoodTextId(8), "ZR_GUI_PLAYER_STATS_SAD");
    EXPECT_EQ(ZrGuiInterfaceGameHUD::MoodIconFrame(8), ZrSettings::GetUintUnsafe("ZR_GUI_MI_DIALOGUE_ANGRY"));
    EXPECT_STREQ(ZrGuiInterfaceGameHUD::MoodTextId(9), "ZR_GUI_MI_EMPTY");
    // Distinct frames, so that the three kinds can be told apart.
    ZrSettings::SetUint("ZR_GUI_MI_ACTIVITY_FILTER_ALCOHOL_SWEETSPOT", ZrSettings::RIGHTS_MASK, 11);
    ZrSettings::SetUint("ZR_GUI_MI_ACTIVITY_FILTER_ALCOHOL_ADDICTION", ZrSettings::RIGHTS_MASK, 12);
    ZrSettings::SetUint("ZR_GUI_MI_ACTIVITY_FILTER_ALCOHOL_DESIRE", ZrSettings::RIGHTS_MASK, 13);
    EXPECT_EQ(ZrGuiInterfaceGameHUD::ViceFilterIcon(65, 100), 11u);
    EXPECT_EQ(ZrGuiInterfaceGameHUD::ViceFilterIcon(65, 101), 12u);
    EXPECT_EQ(ZrGuiInterfaceGameHUD::ViceFilterIcon(65, -101), 13u);
    EXPECT_EQ(ZrGuiInterfaceGameHUD::ViceFilterIcon(70, 0), ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY"));
}

namespace
{
class HudToastTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kLevel = new ZrLevel();
        m_kToasts = new ZrToastManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kToasts.Get()));
        m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
        for (u32 i = 0; i < 4; ++i)
            m_kHud->SetPopUpMovieForTests(i, new ZrGuiMovie());
        m_kHud->SetNotificationsActive(true);
    }
    void TearDown() override { m_kLevel->DetachAllComponents(false); }
    void Raise(u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            m_kToasts->AddToast(ZrConstString16(u"t"), nullptr, 0, ZrToast::ONSCREEN_TIME, ZrToast::NONE, true);
    }
    void Settle()
    {
        for (u32 i = 0; i < 4; ++i) {
            m_kHud->SynchronisePopUps();
            m_kHud->AdvanceClock(1.0f);
        }
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrToastManager> m_kToasts;
    ZrRefPtr<ZrGuiInterfaceGameHUD> m_kHud;
};
} // namespace

TEST_F(HudToastTest, FiveToastsFillThreePopUpsAndTheCounterShowsTheRest)
{
    Raise(5);
    Settle();
    for (u32 i = 0; i < 3; ++i)
        EXPECT_NE(m_kHud->GetPopUp(i).m_uToast, 0u) << i;
    EXPECT_TRUE(m_kHud->IsCounterShown());
    EXPECT_EQ(m_kHud->GetCounterText(), ZrString16(u"+2"));
    EXPECT_EQ(m_kHud->GetToastSoundCount(), 1u) << "once for the new toasts";
    std::vector<ZrToast*> active;
    m_kToasts->GetActiveToasts(active);
    // Two go: three are left and the counter hides.
    for (u32 i = 0; i < 2; ++i)
        m_kToasts->m_kActive.pop_back();
    Settle();
    EXPECT_FALSE(m_kHud->IsCounterShown());
    Raise(1);
    Settle();
    EXPECT_EQ(m_kHud->GetToastSoundCount(), 2u);
}

TEST_F(HudToastTest, TheTimeFlowButtonStopsAndRestartsTheTime)
{
    EXPECT_TRUE(m_kHud->IsTimeFlowing());
    m_kHud->OnTimeFlowClicked();
    EXPECT_FALSE(m_kHud->IsTimeFlowing());
    m_kHud->OnTimeFlowClicked();
    EXPECT_TRUE(m_kHud->IsTimeFlowing());
}

TEST_F(HudToastTest, PlayAndFastRaiseTheirFactors)
{
    std::vector<u32> heard;
    m_kHud->m_TimeFactorRequested.Add(ZrDelegate(&heard, [](void* o, u32 f) { static_cast<std::vector<u32>*>(o)->push_back(f); }));
    m_kHud->OnFastClicked();
    m_kHud->OnPlayClicked();
    m_kHud->RequestNormalTime();
    EXPECT_EQ(heard, (std::vector<u32>{8, 1, 1}));
}

namespace
{
// The bundled HUD layouts and movies, opened through the interface manager as the club grounds open them.
class HudLayoutsTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGuiLayoutFixture::SetUp();
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/Gui/HUD/GuiHUDPhaseControl.xml", "Flash/GuiHUDPhaseControl.gfx",
                                 "Flash/Gui/HUD/GuiHUDPlayerPics.xml", "Flash/GuiHUDPlayerPics.gfx",
                                 "Flash/Gui/Common/ZrGuiPop-upNotificationPanel/ZrGuiPop-upNotification.xml",
                                 "Flash/ZrGuiPop-upNotification.gfx",
                                 "Flash/Gui/Common/ZrGuiPop-upNotificationPanel/ZrGuiRowTotPop-upNotification.xml",
                                 "Flash/ZrGuiRowTotPop-upNotification.gfx", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(source + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        if (m_kHud)
            ZrGuiManager::Get()->CloseInterface(m_kHud.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kHud = nullptr;
        ZrGuiManager::Destroy();
        m_kLevel = nullptr;
        ZrGuiLayoutFixture::TearDown();
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGuiInterfaceGameHUD> m_kHud;
};
} // namespace

TEST_F(HudLayoutsTest, TheBundledLayoutsBindEveryWidgetAndTheirButtonsReachTheHud)
{
    m_kHud = new ZrGuiInterfaceGameHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kHud.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    ASSERT_TRUE(m_kHud->GetPortraitBar()) << "the phase control and the portraits loaded";
    for (u32 i = 0; i < ZrGuiInterfaceGameHUD::NOTIFICATION_COUNT; ++i) {
        const ZrGuiInterfaceGameHUD::PopUp& popUp = m_kHud->GetPopUp(i);
        EXPECT_TRUE(popUp.m_kMovie && popUp.m_pAnimationManager && popUp.m_pIconButton && popUp.m_pCloseButton) << i;
    }
    // "FastBtn" and "PlayBtn", clicked as their movie sends it, raise their factors.
    std::vector<u32> heard;
    m_kHud->m_TimeFactorRequested.Add(ZrDelegate(&heard, [](void* o, u32 f) { static_cast<std::vector<u32>*>(o)->push_back(f); }));
    ZrGuiMovie* phase = m_kHud->GetMovie(ZrLabel8("GuiHUDPhaseControl"));
    ASSERT_TRUE(phase);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    for (const char* name : {"FastBtn", "PlayBtn"}) {
        auto* button = ZrRttiKindCast<ZrGuiButton>(phase->FindChildByName(ZrConstString8(name), true));
        ASSERT_TRUE(button) << name;
        button->SetDisabled(false);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    }
    EXPECT_EQ(heard, (std::vector<u32>{8, 1}));
    // "TimeFlowButton" stops the time.
    auto* flow = ZrRttiKindCast<ZrGuiButton>(phase->FindChildByName(ZrConstString8("TimeFlowButton"), true));
    ASSERT_TRUE(flow);
    flow->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_FALSE(m_kHud->IsTimeFlowing());
}
