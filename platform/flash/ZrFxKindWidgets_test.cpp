// Status, icon-button, header and palette kind tests: bars fill by their values, bars place their elements right to
// left, icon buttons scroll and fill, headers place items by index, crumbs draw their path, palettes report the
// swatch clicked.
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"
#include "tests/ZrFxWidgetKindFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class ZrFxWidgetKindTest : public ZrFxWidgetKindFixture
{
protected:
    void SetUp() override
    {
        OpenWidgets(R"(<movie width="800" height="600" fps="10">
  <style name="StatusFill" fill="#00FF00"/>
  <style name="Strip" fill="#202020"/>
  <style name="Body" text="#FFFFFF" font="$NormalFont" size="16" align="left"/>
  <style name="Item" fill="#404040"/>
  <style name="Projected" fill="#0000FF"/>
  <template name="StatusFill" kind="Shape" style="StatusFill"/>
  <template name="SecondGaugeFill" kind="Shape" style="Projected"/>
  <node name="Gauge" kind="StatusIndicator" x="10" y="10" w="200" h="20"/>
  <node name="SecondGauge" kind="StatusIndicator" x="10" y="560" w="100" h="10"/>
  <node name="Bar" kind="TooltipBar" x="10" y="40" w="300" h="30" style="Strip">
    <node name="A" kind="Widget" w="50" h="30"/><node name="B" kind="Widget" w="70" h="30"/>
  </node>
  <node name="Talk" kind="TextBalloon" x="10" y="80" w="200" h="40" style="Body"/>
  <node name="Ticker" kind="IconButton" x="10" y="190" w="100" h="30"/>
  <node name="Train" kind="StatusIconButton" x="120" y="190" w="100" h="30" style="Item"/>
  <node name="Pitch" kind="Widget" x="10" y="300" w="300" h="200" style="Strip"/>
  <node name="Head" kind="Header" x="400" y="460" w="400" h="40"><node name="H1" kind="HeaderItem" w="40" h="40"/>
    <node name="H2" kind="Widget" w="40" h="40"/></node>
  <node name="Path" kind="BreadcrumbLabel" x="400" y="510" w="300" h="20" style="Body"/>
  <node name="Palette" kind="ColorPicker" x="400" y="540" w="200" h="20"/>
</movie>)");
    }
};
} // namespace

TEST_F(ZrFxWidgetKindTest, StatusBarsFillBalloonsTalkAndTooltipBarsPlaceRightToLeft)
{
    Property("Gauge", 512, N(0));
    Property("Gauge", 513, N(10));
    Property("Gauge", 514, N(5));
    EXPECT_FLOAT_EQ(Info("Gauge.GaugeFill").m_fWidth, 100);
    EXPECT_TRUE(Info("Gauge.GaugeFill").m_bVisible);
    Property("Gauge", 514, N(12));
    EXPECT_FLOAT_EQ(Info("Gauge.GaugeFill").m_fWidth, 200);
    EXPECT_NE(m_pDriver->DrawList().find("RECT 10 10 200 20 #00FF00FF"), std::string::npos) << m_pDriver->DrawList();
    // A bar with a fill template of its own name fills in that one's colour.
    Property("SecondGauge", 512, N(0));
    Property("SecondGauge", 513, N(4));
    Property("SecondGauge", 514, N(1));
    EXPECT_NE(m_pDriver->DrawList().find("RECT 10 560 25 10 #0000FFFF"), std::string::npos) << m_pDriver->DrawList();
    // An empty range fills nothing.
    Property("Gauge", 513, N(0));
    EXPECT_FALSE(Info("Gauge.GaugeFill").m_bVisible);

    Method("Bar", 258, {S("A"), S("Item"), ZrFxValue()});
    Method("Bar", 258, {S("B"), S("nostyle"), ZrFxValue()});
    EXPECT_FLOAT_EQ(Info("Bar.A").m_fX, 10 + 300 - 50);
    EXPECT_FLOAT_EQ(Info("Bar.B").m_fX, 10 + 300 - 50 - 70);
    Method("Bar", 258, {S("Nobody"), S("Item"), ZrFxValue()});
    EXPECT_EQ(CountLog("tooltip bar \"Bar\" has no element Nobody"), 1u);
    Property("Bar", 256, S("Drag a player"));
    EXPECT_EQ(Info("Bar").m_strShownText, "Drag a player");
    Property("Talk", 512, S("Well played"));
    EXPECT_EQ(Info("Talk").m_strShownText, "Well played");
    // A text wider than the balloon goes on in a second line below the first, inside the balloon.
    Property("Talk", 512, S("Well played, lads, that was the best half of the season"));
    const std::string talk = m_pDriver->DrawList();
    const size_t first = talk.find("TEXT \"Well played,"), second = talk.find("TEXT \"", first + 1);
    ASSERT_NE(first, std::string::npos) << talk;
    ASSERT_NE(second, std::string::npos) << "one line only: " << talk;
    EXPECT_EQ(talk.find("TEXT \"Well played, lads, that was the best half of the season\""), std::string::npos) << talk;
}

TEST_F(ZrFxWidgetKindTest, IconButtonsScrollAfterTheirDelayAndStatusIconsFill)
{
    Method("Ticker", 768, {S("TickerIcon"), S("Ticker"), N(40), N(500), N(20)});
    ASSERT_EQ(Info("Ticker.TickerIcon").m_strKind, "MultiIcon");
    Property("Ticker", 768, ZrFxValue::Bool(true));
    m_pView->Advance(0.4f);
    EXPECT_FLOAT_EQ(Info("Ticker.TickerIcon").m_fX, 10) << "still within the delay";
    m_pView->Advance(1.0f);
    // 0.9 s of drift at 20 px/s: 18 px left.
    EXPECT_NEAR(Info("Ticker.TickerIcon").m_fX, 10 - 18, 0.01);
    m_pView->Advance(1.5f);
    // 48 px wrap within 40: 8 px.
    EXPECT_NEAR(Info("Ticker.TickerIcon").m_fX, 10 - 8, 0.01);
    Property("Ticker", 769, ZrFxValue::Bool(true));
    EXPECT_FLOAT_EQ(Info("Ticker.TickerIcon").m_fWidth, 100);

    Property("Train", 1024, N(1000));
    Listen("Train", 516);
    m_pDriver->TakeCalls();
    EXPECT_TRUE(m_pDriver->Click("Train"));
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + IdOf("Train") + ", 516, 0]"}));
    m_pView->Advance(0.5f);
    EXPECT_NEAR(Info("Train.TrainFill").m_fWidth, 50, 0.01);
    m_pView->Advance(1.0f);
    EXPECT_FLOAT_EQ(Info("Train.TrainFill").m_fWidth, 100);
}

TEST_F(ZrFxWidgetKindTest, HeadersPlaceTheirItemsByIndexAndCrumbsDrawThePath)
{
    Method("Head", 258, {S("HeadTitle"), S("Win")});
    EXPECT_EQ(Info("Head.HeadTitle").m_strKind, "HeaderTitle");
    Method("Head.HeadTitle", 256, {S("cup"), S("Players"), S("HeadTitleIcon")});
    EXPECT_EQ(Info("Head.HeadTitle").m_strShownText, "Players");
    EXPECT_TRUE(Exists("Head.HeadTitle.HeadTitleIcon"));
    Method("Head", 256, {S("H1"), N(0)});
    Method("Head", 259, {S("H2"), S("Item"), N(2)});
    EXPECT_FLOAT_EQ(Info("Head.H1").m_fX, 400 + 400.0f / 3);
    EXPECT_FLOAT_EQ(Info("Head.H2").m_fX, 400 + 400.0f / 3 + 100);
    Method("Head.H1", 513, {S("gear"), S("H1Icon")});
    EXPECT_EQ(Info("Head.H1.H1Icon").m_strKind, "Button");

    Method("Path", 257, {});
    Method("Path", 256, {S("Club")});
    Method("Path", 256, {S("Squad")});
    m_pView->Display();
    EXPECT_NE(m_pDriver->DrawList().find("\"Club \xE2\x80\xBA Squad\""), std::string::npos) << m_pDriver->DrawList();
    Method("Path", 257, {});
    m_pView->Display();
    EXPECT_EQ(m_pDriver->DrawList().find("Squad"), std::string::npos);
}

TEST_F(ZrFxWidgetKindTest, PalettesShowTheirSwatchesAndReportTheOneClicked)
{
    Method("Palette", 516, {S("0xFF0000,0xFF,-1")});
    EXPECT_TRUE(Info("Palette.PaletteSwatch0").m_bVisible);
    EXPECT_FLOAT_EQ(Info("Palette.PaletteSwatch1").m_fX, 420);
    EXPECT_FALSE(Info("Palette.PaletteSwatch2").m_bVisible);
    const std::string list = m_pDriver->DrawList();
    EXPECT_NE(list.find("RECT 400 540 20 20 #FF0000FF"), std::string::npos) << list;
    EXPECT_NE(list.find("RECT 420 540 20 20 #0000FFFF"), std::string::npos) << list;
    Method("Palette", 515, {N(1)});
    EXPECT_FLOAT_EQ(Info("Palette.PaletteMark").m_fX, 420);
    Listen("Palette", 518);
    m_pDriver->TakeCalls();
    EXPECT_TRUE(m_pDriver->Click("Palette.PaletteSwatch1"));
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + IdOf("Palette") + ", 518, 1]"}));
}

TEST_F(ZrFxWidgetKindTest, AClickSendsGenericEvent0AndARightClickEvent1WhenListened)
{
    Listen("Pitch", 0);
    m_pDriver->TakeCalls();
    f32 x = 0, y = 0;
    ASSERT_TRUE(m_pView->GetNodeCenter("Pitch", x, y));
    ZrFxEvent up;
    up.m_uType = ZrFxEvent::MOUSE_UP;
    up.m_fX = x;
    up.m_fY = y;
    up.m_uButton = 1;
    m_pView->HandleEvent(up);
    EXPECT_TRUE(m_pDriver->TakeCalls().empty()) << "1 is not listened to";
    Listen("Pitch", 1);
    m_pDriver->TakeCalls();
    m_pView->HandleEvent(up);
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + IdOf("Pitch") + ", 1]"}));
    m_pDriver->Click("Pitch");
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + IdOf("Pitch") + ", 0]"}));
}

// The runtime knows only its own kinds: the game's classes are known once gui/ registers them, which this binary
// does not link.
TEST(ZrFxNodeKindTest, TheGamesClassesAreNoKindsOfTheRuntime)
{
    for (const char* kind : {"CompetitionsItem", "MatchResult", "PlayerShortInfo", "TeamHonours", "TeamLogoNew",
                             "TimeControlButton", "WishListAnimationManager", "SlowMotionAnimationManager", "KitIcon",
                             "PlayerIcon", "TacticItem", "HUDPlayerPic", "HUDPlayerPicAnimationManager", "LoadButton",
                             "ClubInfoItem", "DateOrResultLabel", "MainMenu", "MainMenuAnimationManager",
                             "MainMenuSubWindowManager", "PopUpNotificationAnimationManager", "RadioKitIconButton",
                             "RadioLogoButton", "TrainingTips", "Map"}) {
        EXPECT_EQ(ZrFxNodeKind::Find(kind), nullptr) << kind;
        EXPECT_FALSE(ZrFxMovieDef::IsKnownKind(kind)) << kind;
    }
    EXPECT_TRUE(ZrFxMovieDef::IsKnownKind("ColorPicker"));
}
