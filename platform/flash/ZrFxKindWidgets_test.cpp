// Status, club, icon-button, relay, player-icon, header and menu kind tests: bars fill by their values, bars place
// their elements right to left, crests draw their colours and answer their functions, cabinets and items make their
// widgets, icon buttons scroll and fill, relays send their events at their timelines' ends, player icons drag within
// their pitch, headers place items by index, crumbs draw their path, palettes report the swatch clicked, slot cards,
// kit and crest buttons show their colours and maps their markers.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxTestDriver.h"
#include "tests/ZrFxMovieFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class ZrFxWidgetKindTest : public ZrFxMovieTest
{
protected:
    void SetUp() override
    {
        m_pView = Open("Widgets", R"(<movie width="800" height="600" fps="10">
  <style name="StatusFill" fill="#00FF00"/>
  <style name="Strip" fill="#202020"/>
  <style name="Body" text="#FFFFFF" font="$NormalFont" size="16" align="left"/>
  <style name="Item" fill="#404040"/>
  <template name="StatusFill" kind="Shape" style="StatusFill"/>
  <node name="Gauge" kind="StatusIndicator" x="10" y="10" w="200" h="20"/>
  <node name="Bar" kind="TooltipBar" x="10" y="40" w="300" h="30" style="Strip">
    <node name="A" kind="Widget" w="50" h="30"/><node name="B" kind="Widget" w="70" h="30"/>
  </node>
  <node name="Talk" kind="TextBalloon" x="10" y="80" w="200" h="40" style="Body"/>
  <node name="Crest" kind="TeamLogoNew" x="400" y="10" w="100" h="100"/>
  <node name="Cabinet" kind="TeamHonours" x="400" y="200" w="240" h="240"/>
  <node name="Result" kind="MatchResult" x="10" y="130" w="200" h="50" frames="100" loop="false"/>
  <node name="Ticker" kind="IconButton" x="10" y="190" w="100" h="30"/>
  <node name="Train" kind="StatusIconButton" x="120" y="190" w="100" h="30" style="Item"/>
  <node name="Wish" kind="WishListAnimationManager" x="10" y="230" w="10" h="10" frames="5" loop="false"/>
  <node name="Sub" kind="MainMenuSubWindowManager" x="30" y="230" w="10" h="10" frames="5" loop="false"/>
  <node name="Pitch" kind="Widget" x="10" y="300" w="300" h="200" style="Strip"/>
  <node name="Player" kind="PlayerIcon" x="0" y="0" w="20" h="20" style="Item"/>
  <node name="Head" kind="Header" x="400" y="460" w="400" h="40"><node name="H1" kind="HeaderItem" w="40" h="40"/>
    <node name="H2" kind="Widget" w="40" h="40"/></node>
  <node name="Path" kind="BreadcrumbLabel" x="400" y="510" w="300" h="20" style="Body"/>
  <node name="Palette" kind="ColorPicker" x="400" y="540" w="200" h="20"/>
  <node name="Slot" kind="LoadButton" x="650" y="10" w="140" h="40"/>
  <node name="Kit" kind="RadioKitIconButton" x="650" y="60" w="40" h="40"/>
  <node name="Logo" kind="RadioLogoButton" x="700" y="60" w="40" h="40"/>
  <node name="Map" kind="Map" x="650" y="110" w="140" h="140"/>
</movie>)");
        ASSERT_NE(m_pView, nullptr);
        m_pDriver = std::make_unique<ZrFxTestDriver>(m_pView);
        m_pView->Advance(0.0f);
        m_pDriver->TakeCalls();
    }
    void TearDown() override { m_pDriver.reset(); }
    ZrFxNodeInfo Info(const char* path)
    {
        ZrFxNodeInfo info;
        EXPECT_TRUE(m_pDriver->Node(path, info)) << path;
        return info;
    }
    bool Exists(const char* path)
    {
        ZrFxNodeInfo info;
        return m_pDriver->Node(path, info);
    }
    std::string IdOf(const char* path) { return std::to_string(Info(path).m_uGuiId); }
    void Method(const char* path, u32 code, std::vector<ZrFxValue> args)
    {
        args.insert(args.begin(), {N(Info(path).m_uGuiId), N(code)});
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComMeth", args));
    }
    void Property(const char* path, u32 code, const ZrFxValue& value)
    {
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComPrpS", {N(Info(path).m_uGuiId), N(code), value}));
    }
    void Listen(const char* path, u32 code)
    {
        EXPECT_TRUE(Call(m_pView, "ZrWidgetComLstn", {N(Info(path).m_uGuiId), N(code), ZrFxValue::Bool(true)}));
    }
    // A crest value: field, pattern and border colours, the measures and the nibbles.
    static ZrFxValue Crest(std::vector<f64> first9, f64 shape, f64 pattern, std::vector<f64> measures)
    {
        ZrFxValue colours = ZrFxValue::Array();
        for (u32 i = 0; i < 45; ++i)
            colours.GetArray().push_back(N(i < first9.size() ? first9[i] : 0));
        ZrFxValue bytes = ZrFxValue::Array();
        for (u32 i = 0; i < 14; ++i)
            bytes.GetArray().push_back(N(i < measures.size() ? measures[i] : 0));
        return ZrFxValue::Array({colours, bytes, ZrFxValue::Array({N(shape), N(pattern)})});
    }

    ZrFxMovieView* m_pView = nullptr;
    std::unique_ptr<ZrFxTestDriver> m_pDriver;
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

TEST_F(ZrFxWidgetKindTest, CrestsDrawTheirColoursAndAnswerTheirFunctions)
{
    // Field red, pattern white, border blue; a vertical stripe from 0.5 of the field, 0.2 wide.
    Method("Crest", 256, {Crest({1, 0, 0, 1, 1, 1, 0, 0, 1}, 0, 1, {127.5, 51})});
    const std::string list = m_pDriver->DrawList();
    EXPECT_NE(list.find("#0000FFFF"), std::string::npos) << list;
    EXPECT_NE(list.find("#FF0000FF"), std::string::npos) << list;
    EXPECT_NE(list.find("#FFFFFFFF"), std::string::npos) << list;
    const ZrFxNodeInfo field = Info("Crest.CrestField");
    EXPECT_FLOAT_EQ(field.m_fX, 406);
    EXPECT_FLOAT_EQ(field.m_fWidth, 88);
    EXPECT_FLOAT_EQ(Info("Crest.CrestPatternA").m_fX, 406 + 88.0f * 127 / 255);
    EXPECT_FLOAT_EQ(Info("Crest.CrestPatternA").m_fWidth, 88.0f * 51 / 255);
    EXPECT_TRUE(Info("Crest.CrestBackground").m_bVisible);
    Method("Crest", 257, {ZrFxValue::Bool(false)});
    EXPECT_FALSE(Info("Crest.CrestBackground").m_bVisible);
    // A wrong value changes nothing and says so.
    Method("Crest", 256, {ZrFxValue::Array({N(1)})});
    EXPECT_EQ(CountLog("crest \"Crest\": a crest value of the wrong shape"), 1u);
    EXPECT_TRUE(Info("Crest.CrestField").m_bVisible);
    // The movie's functions act on its crest: placed and sized anew, the background back in its colour.
    ZrFxValue result;
    const ZrFxValue params[] = {Crest({0, 1, 0}, 2, 0, {}), N(500), N(300), N(50), N(60), N(0)};
    ASSERT_TRUE(m_pView->Invoke("ZrGuiTeamLogoSetLogoWithParams", &result, params, 6));
    EXPECT_EQ(result, ZrFxValue::Bool(true));
    EXPECT_FLOAT_EQ(Info("Crest").m_fX, 500);
    EXPECT_FLOAT_EQ(Info("Crest").m_fHeight, 60);
    EXPECT_FALSE(Info("Crest.CrestPatternA").m_bVisible);
    const ZrFxValue background[] = {N(0x123456)};
    ASSERT_TRUE(m_pView->Invoke("ZrGuiTeamLogoSetBackground", &result, background, 1));
    EXPECT_TRUE(Info("Crest.CrestBackground").m_bVisible);
    EXPECT_NE(m_pDriver->DrawList().find("RECT 500 300 50 60 #123456FF"), std::string::npos);
    ASSERT_TRUE(m_pView->Invoke("ZrGuiTeamLogoHideBackground", &result, nullptr, 0));
    EXPECT_FALSE(Info("Crest.CrestBackground").m_bVisible);
    // The shade darkens the crest and leaves it opaque; no shade (the kit editor's 0) keeps its colours.
    const struct
    {
        f64 m_fShade;
        const char* m_pField;
    } shades[] = {{0.5, "#008000FF"}, {1.0, "#000000FF"}, {0.0, "#00FF00FF"}};
    for (const auto& row : shades) {
        const ZrFxValue shade[] = {N(row.m_fShade)};
        ASSERT_TRUE(m_pView->Invoke("ZrGuiTeamLogoSetShadeAlpha", &result, shade, 1));
        EXPECT_NE(m_pDriver->DrawList().find(row.m_pField), std::string::npos)
            << row.m_fShade << ": " << m_pDriver->DrawList();
    }
    EXPECT_FALSE(m_pView->Invoke("ZrGuiTeamLogoSetShadeAlpha", &result, nullptr, 0));
    // The kit editor's form: one array of the six values; 0.5, 0.5, 1, 1 fill the crest's layout rectangle, a
    // quarter size stays centred on it, and a wrong crest in it changes nothing.
    const struct
    {
        f64 m_afPlace[4];
        f32 m_afRect[4];
    } forms[] = {{{0.5, 0.5, 1, 1}, {400, 10, 100, 100}}, {{0.5, 0.5, 0.25, 0.5}, {437.5, 35, 25, 50}}};
    for (const auto& form : forms) {
        const ZrFxValue one[] = {ZrFxValue::Array({Crest({0, 0, 1}, 0, 0, {}), N(form.m_afPlace[0]),
                                                   N(form.m_afPlace[1]), N(form.m_afPlace[2]),
                                                   N(form.m_afPlace[3]), N(0)})};
        ASSERT_TRUE(m_pView->Invoke("ZrGuiTeamLogoSetLogoWithParams", &result, one, 1));
        const ZrFxNodeInfo crest = Info("Crest");
        EXPECT_FLOAT_EQ(crest.m_fX, form.m_afRect[0]);
        EXPECT_FLOAT_EQ(crest.m_fY, form.m_afRect[1]);
        EXPECT_FLOAT_EQ(crest.m_fWidth, form.m_afRect[2]);
        EXPECT_FLOAT_EQ(crest.m_fHeight, form.m_afRect[3]);
    }
    EXPECT_NE(m_pDriver->DrawList().find("#0000FF"), std::string::npos) << "the field in the crest's first colour";
    const ZrFxValue wrong[] = {ZrFxValue::Array({N(1), N(0.5), N(0.5), N(1), N(1), N(0)})};
    EXPECT_FALSE(m_pView->Invoke("ZrGuiTeamLogoSetLogoWithParams", &result, wrong, 1));
    EXPECT_FLOAT_EQ(Info("Crest").m_fWidth, 25);
}

TEST_F(ZrFxWidgetKindTest, CabinetsMakeTheirWidgetsAndResultsShowFramesTextsAndProgress)
{
    Method("Cabinet", 514, {S("CTitle"), S("CBg"), S("CIcon"), S("CLabel"), S("CNum")});
    for (const char* path : {"Cabinet.CTitle", "Cabinet.CNum", "Cabinet.CBg", "Cabinet.CIcon", "Cabinet.CLabel0",
                             "Cabinet.CLabel9", "Cabinet.CIcon0", "Cabinet.CIcon9"})
        EXPECT_NE(Info(path).m_uGuiId, 0u) << path;
    EXPECT_EQ(Info("Cabinet.CLabel3").m_strKind, "Label");
    EXPECT_EQ(Info("Cabinet.CIcon3").m_strKind, "MultiIcon");
    // The 24 are announced at the next advance.
    m_pView->Advance(0.0f);
    u32 announced = 0;
    for (const std::string& call : m_pDriver->TakeCalls())
        announced += call.rfind("0 [", 0) == 0;
    EXPECT_EQ(announced, 24u);

    Method("Result", 256, {N(12)});
    EXPECT_EQ(Info("Result").m_uFrame, 13u);
    Property("Result", 258, S("2 - 1"));
    EXPECT_EQ(Info("Result.ResultText2").m_strShownText, "2 - 1");
    Property("Result", 261, N(0));
    Property("Result", 262, N(10));
    Property("Result", 263, N(5));
    EXPECT_FLOAT_EQ(Info("Result.ResultProgress").m_fWidth, 100);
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

TEST_F(ZrFxWidgetKindTest, RelaysSendTheirEventsWhenTheirTimelinesEnd)
{
    Listen("Wish", 512);
    Listen("Wish", 513);
    Listen("Sub", 257);
    m_pDriver->TakeCalls();
    // Five frames at 10 a second.
    for (u32 i = 0; i < 6; ++i)
        m_pView->Advance(0.1f);
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + IdOf("Wish") + ", 512]",
                                                                 "2 [" + IdOf("Wish") + ", 513]"}));
    // 257 [2] plays from frame 3: three steps to its end.
    Method("Sub", 257, {N(2)});
    m_pView->Advance(0.1f);
    m_pView->Advance(0.1f);
    EXPECT_TRUE(m_pDriver->TakeCalls().empty());
    m_pView->Advance(0.1f);
    m_pView->Advance(0.1f);
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + IdOf("Sub") + ", 257]"}));
}

TEST_F(ZrFxWidgetKindTest, PlayerIconsStandOnTheirPitchAndAreDraggedWithinIt)
{
    Method("Player", 513, {S("PlayerDropdown"), S("orders")});
    Method("Player", 514, {S("PlayerMultiIcon")});
    EXPECT_EQ(Info("Player.PlayerDropdown").m_strKind, "DropdownMenu");
    EXPECT_EQ(Info("Player.PlayerMultiIcon").m_strKind, "MultiIcon");
    Method("Player", 516, {S("Pitch"), ZrFxValue::Bool(true)});
    EXPECT_FLOAT_EQ(Info("Player").m_fX, 10 + 150 - 10);
    EXPECT_FLOAT_EQ(Info("Player").m_fY, 300 + 100 - 10);
    Listen("Player", 512);
    Listen("Player", 513);
    m_pDriver->TakeCalls();
    const std::string id = IdOf("Player");
    EXPECT_TRUE(m_pDriver->Click("Player"));
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + id + ", 512]"}));
    // Dragged past the pitch's corner it stops at the edge; the drag's end sends 513.
    m_pDriver->Drag("Player", "Map");
    EXPECT_FLOAT_EQ(Info("Player").m_fX, 10 + 300 - 20);
    EXPECT_FLOAT_EQ(Info("Player").m_fY, 300);
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + id + ", 513]"}));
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

TEST_F(ZrFxWidgetKindTest, PalettesSlotsKitsCrestsAndMapsShowWhatTheyAreGiven)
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

    ZrFxValue card = ZrFxValue::Array({Crest({0, 0, 1}, 0, 0, {})});
    for (const char* text : {"Riverside", "Day 12", "b", "c", "d", "e", "f"})
        card.GetArray().push_back(S(text));
    card.GetArray().push_back(ZrFxValue::Bool(true));
    Method("Slot", 768, {card});
    EXPECT_EQ(Info("Slot.SlotText0").m_strShownText, "Riverside");
    EXPECT_TRUE(Info("Slot.SlotCrest").m_bVisible);
    Method("Slot", 769, {});
    EXPECT_EQ(Info("Slot.SlotText0").m_strShownText, "");
    EXPECT_FALSE(Info("Slot.SlotCrest").m_bVisible);
    // A blank card with a caption reads it where its first text stands.
    Method("Slot", 769, {S("New save")});
    EXPECT_EQ(Info("Slot.SlotText0").m_strShownText, "New save");
    EXPECT_EQ(Info("Slot.SlotText1").m_strShownText, "");
    Method("Slot", 768, {S("nonsense")});
    EXPECT_EQ(CountLog("load button \"Slot\": a slot card of the wrong shape"), 1u);

    Method("Kit", 520, {N(0), S(("0x12AB34" + std::string(122, '0')).c_str())});
    EXPECT_NE(m_pDriver->DrawList().find("#12AB34FF"), std::string::npos);
    Method("Kit", 520, {N(0), S("0x12")});
    EXPECT_FALSE(Info("Kit.KitSwatch").m_bVisible);
    Method("Logo", 520, {Crest({0, 1, 0}, 0, 0, {})});
    EXPECT_TRUE(Info("Logo.LogoSwatch").m_bVisible);
    Method("Map", 256, {N(20), N(30), S("Training ground")});
    EXPECT_EQ(Info("Map.MapMarker0").m_strShownText, "Training ground");
    EXPECT_FLOAT_EQ(Info("Map.MapMarker0").m_fX, 670);
    // A second call moves the one marker; a point past the map's edges stands it inside the map.
    Method("Map", 256, {N(400), N(300), S("Harbour")});
    EXPECT_EQ(Info("Map.MapMarker0").m_strShownText, "Harbour");
    ZrFxNodeInfo second;
    EXPECT_FALSE(m_pDriver->Node("Map.MapMarker1", second)) << "no second marker";
    const ZrFxNodeInfo marker = Info("Map.MapMarker0"), map = Info("Map");
    EXPECT_GE(marker.m_fX, map.m_fX);
    EXPECT_LE(marker.m_fX + marker.m_fWidth, map.m_fX + map.m_fWidth);
    EXPECT_LE(marker.m_fY + marker.m_fHeight, map.m_fY + map.m_fHeight);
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
