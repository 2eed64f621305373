// The game's widget kinds registered from gui/ (the club crest, the honours cabinet and match result, the player
// icon): crests draw their colours and answer their functions, cabinets make their widgets, results show frames,
// texts and progress, player icons stand on their pitch and are dragged within it; relays send their events at their
// timelines' ends; slot cards, kit and crest buttons show their colours and maps their markers; competitions items
// make their multi-icon; the kit icons and the slot, kit and crest buttons act as radio buttons, the time-control
// button as a button, and the game's classes without behaviour of their own are known kinds.
#include "gui/ZrCrestOutline.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"
#include "tests/ZrFxWidgetKindFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  <style name="Strip" fill="#202020"/>
  <style name="Item" fill="#404040"/>
  <style name="Body" text="#FFFFFF" font="$NormalFont" size="16" align="left"/>
  <node name="Crest" kind="TeamLogoNew" x="400" y="10" w="100" h="100"/>
  <node name="Cabinet" kind="TeamHonours" x="400" y="200" w="240" h="240"/>
  <node name="Result" kind="MatchResult" x="10" y="130" w="200" h="50" frames="100" loop="false"/>
  <node name="Pitch" kind="Widget" x="10" y="300" w="300" h="200" style="Strip"/>
  <node name="Player" kind="PlayerIcon" x="0" y="0" w="20" h="20" style="Item"/>
  <node name="Map" kind="Map" x="650" y="110" w="140" h="140"/>
  <node name="Wish" kind="WishListAnimationManager" x="10" y="230" w="10" h="10" frames="5" loop="false"/>
  <node name="Sub" kind="MainMenuSubWindowManager" x="30" y="230" w="10" h="10" frames="5" loop="false"/>
  <node name="Slot" kind="LoadButton" x="650" y="10" w="140" h="40"/>
  <node name="Kit" kind="RadioKitIconButton" x="650" y="60" w="40" h="40"/>
  <node name="Logo" kind="RadioLogoButton" x="700" y="60" w="40" h="40"/>
  <node name="Cup" kind="CompetitionsItem" x="220" y="230" w="40" h="40"/>
  <node name="Entry" kind="CompetitionsItem" x="520" y="520" w="200" h="28" style="Body"/>
  <node name="Home" kind="KitIcon" x="10" y="520" w="40" h="40" style="Item"/>
  <node name="Away" kind="KitIcon" x="60" y="520" w="40" h="40" style="Item"/>
  <node name="Clock" kind="TimeControlButton" x="110" y="520" w="60" h="30" style="Item"/>
  <node name="Tips" kind="TrainingTips" x="180" y="520" w="60" h="30"/>
</movie>)");
    }
};
} // namespace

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


// The crest kind draws its shape's outline: a round crest's border bands are as wide as the circle at their middle
// rows, its field inside them, and a horizontal stripe of its pattern is cut to the field's outline, not a bar across
// the crest's square (the crest was a rectangle narrowed by its shape).
TEST_F(ZrFxWidgetKindTest, ACrestsBorderFieldAndPatternFollowItsShapesOutline)
{
    // Field red, pattern white, border blue, round; a horizontal stripe over the field's upper fifth.
    Method("Crest", 256, {Crest({1, 0, 0, 1, 1, 1, 0, 0, 1}, 1, 2, {0, 0, 0, 51})});
    const auto round = [](f32 t) { return 0.5f * std::sqrt(std::max(0.0f, 1 - (2 * t - 1) * (2 * t - 1))); };
    constexpr f32 X = 400, Y = 10, SIZE = 100, EDGE = 6;
    const f32 band = SIZE / ZrCrestOutline::BANDS, fieldBand = (SIZE - 2 * EDGE) / ZrCrestOutline::BANDS;
    for (u32 i = 0; i < ZrCrestOutline::BANDS; ++i) {
        SCOPED_TRACE(i);
        const std::string suffix = i ? std::to_string(i) : "";
        const ZrFxNodeInfo border = Info(("Crest.CrestBorder" + suffix).c_str());
        const f32 half = SIZE * round((i + 0.5f) / ZrCrestOutline::BANDS);
        EXPECT_NEAR(border.m_fX, X + SIZE / 2 - half, 1e-3);
        EXPECT_NEAR(border.m_fWidth, 2 * half, 1e-3);
        EXPECT_NEAR(border.m_fY, Y + band * f32(i), 1e-3);
        const ZrFxNodeInfo field = Info(("Crest.CrestField" + suffix).c_str());
        const f32 top = Y + EDGE + fieldBand * f32(i);
        const f32 fhalf = SIZE * round((top + fieldBand / 2 - Y) / SIZE) - EDGE;
        ASSERT_EQ(field.m_bVisible, fhalf > 0);
        if (fhalf > 0) {
            EXPECT_NEAR(field.m_fX, X + SIZE / 2 - fhalf, 1e-3);
            EXPECT_NEAR(field.m_fWidth, 2 * fhalf, 1e-3);
        }
        // The stripe: rows [16, 16 + 88 / 5) of the field's, as wide as the field's band where they meet.
        const ZrFxNodeInfo stripe = Info(("Crest.CrestPatternA" + suffix).c_str());
        const f32 stripeEnd = Y + EDGE + 88.0f * 51 / 255;
        const bool crosses = fhalf > 0 && top < stripeEnd;
        EXPECT_EQ(stripe.m_bVisible, crosses);
        if (crosses) {
            EXPECT_NEAR(stripe.m_fX, field.m_fX, 1e-3);
            EXPECT_NEAR(stripe.m_fWidth, field.m_fWidth, 1e-3);
            EXPECT_NEAR(stripe.m_fY, top, 1e-3);
            EXPECT_NEAR(stripe.m_fY + stripe.m_fHeight, std::min(top + fieldBand, stripeEnd), 1e-3);
        }
    }
    // The corner of the crest's square lies outside the circle: no part of the crest covers it.
    for (const char* part : {"Crest.CrestBorder", "Crest.CrestField", "Crest.CrestPatternA"}) {
        const ZrFxNodeInfo first = Info(part);
        EXPECT_GT(first.m_fX, X + 20) << part << " reaches the square's corner";
    }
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
    // Dragged past the pitch's corner it stops at the edge; the drag's end sends 513 with its centre's fractions of
    // the pitch ((300 - 10) / 300, (310 - 300) / 200).
    m_pDriver->Drag("Player", "Map");
    EXPECT_FLOAT_EQ(Info("Player").m_fX, 10 + 300 - 20);
    EXPECT_FLOAT_EQ(Info("Player").m_fY, 300);
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + id + ", 513, 0.966666639, 0.0500000007]"}));
    // 517 puts its centre at fractions of the pitch, kept whole on it; a value that is no number moves nothing.
    Method("Player", 517, {N(0.25), N(0.75)});
    EXPECT_FLOAT_EQ(Info("Player").m_fX, 10 + 75 - 10);
    EXPECT_FLOAT_EQ(Info("Player").m_fY, 300 + 150 - 10);
    Method("Player", 517, {N(0.0), N(1.5)});
    EXPECT_FLOAT_EQ(Info("Player").m_fX, 10);
    EXPECT_FLOAT_EQ(Info("Player").m_fY, 300 + 200 - 20);
    Method("Player", 517, {S("left"), N(0.5)});
    EXPECT_FLOAT_EQ(Info("Player").m_fX, 10);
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

TEST_F(ZrFxWidgetKindTest, SlotsKitsCrestsAndMapsShowWhatTheyAreGiven)
{
    ZrFxValue card = ZrFxValue::Array({Crest({0, 0, 1}, 0, 0, {})});
    for (const char* text : {"Riverside", "Day 12", "b", "c", "d", "e", "f"})
        card.GetArray().push_back(S(text));
    card.GetArray().push_back(ZrFxValue::Bool(true));
    Method("Slot", 768, {card});
    EXPECT_EQ(Info("Slot.SlotText0").m_strShownText, "Riverside");
    EXPECT_TRUE(Info("Slot.SlotCrest").m_bVisible);
    // The card's crest stands in a 32 px square at its left end in its shape's outline: a shield's (straight sides,
    // then a point) border bands fill the square's width at the top and narrow to its middle at the foot (it was a
    // square of the field's colour).
    const ZrFxNodeInfo top = Info("Slot.SlotCrestBorder");
    const ZrFxNodeInfo foot = Info(("Slot.SlotCrestBorder" + std::to_string(ZrCrestOutline::BANDS - 1)).c_str());
    EXPECT_NEAR(top.m_fX, 654, 1e-3);
    EXPECT_NEAR(top.m_fWidth, 32, 1e-3);
    EXPECT_NEAR(foot.m_fY + foot.m_fHeight, 14 + 32, 1e-3);
    EXPECT_LT(foot.m_fWidth, 4.0f);
    EXPECT_NEAR(foot.m_fX + foot.m_fWidth / 2, 670, 1e-3);
    EXPECT_NE(m_pDriver->DrawList().find("#0000FFFF"), std::string::npos) << "the field in the crest's first colour";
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
    // A crest button draws its crest's shape as the crest does: the border (blue) in the shape's outline, the field
    // (green) inside it, band by band (the shapes' buttons were eight like squares, then narrowed rectangles). The
    // crest stands in the button's middle 0.7 x 0.8: 28 x 32 pixels from (706, 64).
    const struct
    {
        f64 m_fShape;
        const char* m_pName;
        f32 (*m_pHalf)(f32 t); // the outline's half width at height t, a share of the width
    } shapes[] = {{2, "square", [](f32) { return 0.5f; }},
                  {1, "round", [](f32 t) { return 0.5f * std::sqrt(1 - (2 * t - 1) * (2 * t - 1)); }},
                  {3, "diamond", [](f32 t) { return 0.5f * (1 - std::fabs(2 * t - 1)); }}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.m_pName);
        Method("Logo", 520, {Crest({0, 1, 0, 0, 0, 0, 0, 0, 1}, shape.m_fShape, 0, {})});
        const std::string list = m_pDriver->DrawList();
        EXPECT_NE(list.find("#00FF00FF"), std::string::npos) << list;
        EXPECT_NE(list.find("#0000FFFF"), std::string::npos) << list;
        const f32 edge = 28 * 0.06f;
        u32 widest = 0;
        for (u32 i = 0; i < ZrCrestOutline::BANDS; ++i) {
            SCOPED_TRACE(i);
            const std::string suffix = i ? std::to_string(i) : "";
            const ZrFxNodeInfo border = Info(("Logo.LogoBorder" + suffix).c_str());
            const f32 top = 64 + 32.0f * f32(i) / ZrCrestOutline::BANDS, height = 32.0f / ZrCrestOutline::BANDS;
            const f32 half = 28 * shape.m_pHalf((top + height / 2 - 64) / 32);
            ASSERT_TRUE(border.m_bVisible);
            EXPECT_NEAR(border.m_fY, top, 1e-3);
            EXPECT_NEAR(border.m_fHeight, height, 1e-3);
            EXPECT_NEAR(border.m_fX, 720 - half, 1e-3);
            EXPECT_NEAR(border.m_fWidth, 2 * half, 1e-3);
            widest = std::max(widest, u32(std::lround(border.m_fWidth)));
            // The field's band of the same index: the outline's rows inside the border, narrowed by it.
            const ZrFxNodeInfo field = Info(("Logo.LogoSwatch" + suffix).c_str());
            const f32 ftop = 64 + edge + (32 - 2 * edge) * f32(i) / ZrCrestOutline::BANDS;
            const f32 fheight = (32 - 2 * edge) / ZrCrestOutline::BANDS;
            const f32 fhalf = 28 * shape.m_pHalf((ftop + fheight / 2 - 64) / 32) - edge;
            EXPECT_EQ(field.m_bVisible, fhalf > 0);
            if (fhalf > 0) {
                EXPECT_NEAR(field.m_fY, ftop, 1e-3);
                EXPECT_NEAR(field.m_fX, 720 - fhalf, 1e-3);
                EXPECT_NEAR(field.m_fWidth, 2 * fhalf, 1e-3);
            }
        }
        EXPECT_GE(widest, 27u) << "the outline's widest row fills the crest's width";
    }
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

TEST_F(ZrFxWidgetKindTest, CompetitionsItemsMakeTheirIconAndShowTheirText)
{
    // The competitions item's multi-icon, of the item's size.
    Method("Cup", 512, {S("CupComp")});
    EXPECT_EQ(Info("Cup.CupComp").m_strKind, "MultiIcon");
    EXPECT_FLOAT_EQ(Info("Cup.CupComp").m_fHeight, 40);
    // A wider item (a drop-down entry): the icon a square at its right end, its text property 512 shown.
    Method("Entry", 512, {S("EntryComp")});
    const ZrFxNodeInfo icon = Info("Entry.EntryComp");
    EXPECT_FLOAT_EQ(icon.m_fX, 692);
    EXPECT_FLOAT_EQ(icon.m_fWidth, 28);
    EXPECT_FLOAT_EQ(icon.m_fHeight, 28);
    Property("Entry", 512, S("Zedland"));
    EXPECT_EQ(Info("Entry").m_strShownText, "Zedland");
    // The text set 6 px in from the item's left edge.
    m_pView->Display();
    const ZrFxDrawItem* text = nullptr;
    for (const ZrFxDrawItem& item : m_pView->GetLastDrawList().m_aItems)
        if (item.m_eKind == ZrFxDrawItem::KIND_TEXT && item.GetText() == "Zedland")
            text = &item;
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->m_fX, 526);
}

TEST_F(ZrFxWidgetKindTest, TheGamesButtonClassesActAsTheirFamilies)
{
    // Kit icons are radio buttons: the second clicked is the one selected.
    Property("Home", 514, S("Kit"));
    Property("Away", 514, S("Kit"));
    Listen("Home", 512);
    m_pDriver->TakeCalls();
    m_pDriver->Click("Home");
    m_pDriver->Click("Away");
    EXPECT_EQ(Info("Home").m_kProperties[513], ZrFxValue::Bool(false));
    EXPECT_EQ(Info("Away").m_kProperties[513], ZrFxValue::Bool(true));
    // The slot, kit and crest buttons and the time-control button take the keys' focus; a kit icon and a class
    // without behaviour do not.
    const struct
    {
        const char* m_pPath;
        bool m_bFocusable;
    } rows[] = {{"Slot", true}, {"Kit", true}, {"Logo", true}, {"Clock", true}, {"Home", false}, {"Tips", false}};
    for (const char* kind : {"HUDPlayerPic", "DateOrResultLabel", "MainMenu", "TrainingTips", "KitIcon"})
        EXPECT_TRUE(ZrFxMovieDef::IsKnownKind(kind)) << kind;
    for (const auto& row : rows) {
        const i32 node = m_pView->FindPath(row.m_pPath);
        ASSERT_GE(node, 0) << row.m_pPath;
        EXPECT_EQ(m_pView->GetNode(static_cast<u32>(node)).m_bFocusable, row.m_bFocusable) << row.m_pPath;
    }
    // A time-control button shows its text and is clicked as a button.
    Property("Clock", 522, S("Play"));
    EXPECT_EQ(Info("Clock").m_strShownText, "Play");
    Listen("Clock", 516);
    m_pDriver->TakeCalls();
    EXPECT_TRUE(m_pDriver->Click("Clock"));
    EXPECT_EQ(m_pDriver->TakeCalls(), (std::vector<std::string>{"2 [" + IdOf("Clock") + ", 516, 0]"}));
}
