// The GUI end to end on the OpenGL device offscreen at 1280 × 720: a screen's layout (a window holding a button, a
// status label and a one-column list of three rows) drawn through the Flash manager's overlay click; the mouse moved
// onto the button and clicked through the input system, the Flash manager's passes and the overlay router reaches
// the screen's click handler, which changes the label. The pictures show it: the label's inked columns span
// FreeType's ink of its text, the window, rows and button have their style colours.
#include "core/ZrSettings.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiWindow.h"
#include "platform/flash/ZrFxText.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrInkMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// The texts a movie may ask for are localised settings.
ZR_SETTING_UCS2(s_kEndToEndGo, "ZR_TEST_GO", ZrSettings::CATEGORY_LOCALISED, u"Go");
ZR_SETTING_UCS2(s_kEndToEndIdle, "ZR_TEST_IDLE", ZrSettings::CATEGORY_LOCALISED, u"Idle");

namespace
{
// Opaque styles, so that every pixel checked is a style colour; the row bars lie over their cells at half alpha.
const char* const STATUS_MOVIE = R"(<movie width="1280" height="720" fps="30" theme="ZrTheme">
  <style name="Win" fill="#203040"/>
  <style name="Go" fill="#2D6A4F" over="#52B788" down="#1B4332" text="#FFFFFF" font="$Body" size="18" align="left"/>
  <style name="Status" text="#FFFFFF" font="$Body" size="24" align="left"/>
  <style name="RowBack" fill="#5A6B7C80" over="#5A6B7C80" down="#5A6B7C80" selected="#5A6B7C80"/>
  <template name="RowBar" kind="ListSelection" style="RowBack" h="28"/>
  <node name="Win" kind="Window" x="0" y="0" w="1280" h="720" style="Win">
    <node name="Go" kind="Button" x="100" y="100" w="240" h="60" style="Go"/>
    <node name="Status" kind="Label" x="100" y="220" w="400" h="40" style="Status"/>
    <node name="Rows" kind="ListContainer" x="700" y="100" w="400" h="84">
      <node name="Names" kind="List" w="386"/>
    </node>
  </node>
</movie>)";
const char* const STATUS_LAYOUT = R"(<object class="ZrGuiMovie" name="Status" swf="Flash\Gui\ZrGuiStatusScreen.swf">
  <object class="ZrGuiWindow" name="Win">
    <object class="ZrGuiButton" name="Go" text="ZR_TEST_GO"/>
    <object class="ZrGuiLabel" name="Status" text="ZR_TEST_IDLE"/>
    <object class="ZrGuiListContainer" name="Rows" skinPrefix="RowBar" scrollBar="ScrollBar" maximum="3">
      <object class="ZrGuiList" name="Names" elementClass="ZrGuiLabel"/>
    </object>
  </object>
</object>)";

// The screen: its click handler on "Go" sets the status to "Clicked".
class StatusScreen : public ZrGui2dInterface
{
public:
    bool Initialise() override
    {
        ZrRefPtr<ZrGuiMovie> movie = LoadGuiFile(ZrPath(u"Flash\\Gui\\StatusScreen.xml"));
        if (!movie)
            return false;
        m_pStatus = ZrRttiKindCast<ZrGuiLabel>(movie->FindChildByName(ZrConstString8("Status"), true));
        auto* go = ZrRttiKindCast<ZrGuiButton>(movie->FindChildByName(ZrConstString8("Go"), true));
        if (!m_pStatus || !go)
            return false;
        go->AddEventHandler(ZrGuiHandler{this, &StatusScreen::OnGo}, ZrGuiButton::DEFAULT_CLICK_MASK);
        return true;
    }
    static void OnGo(void* self, ZrGuiWidget*, i32)
    {
        auto* screen = static_cast<StatusScreen*>(self);
        ++screen->m_uClicks;
        screen->m_pStatus->SetText(ZrConstString16(u"Clicked"));
    }
    ZrGuiLabel* m_pStatus = nullptr;
    u32 m_uClicks = 0;
};

class GuiEndToEndTest : public ZrGuiGameFixture
{
protected:
    GuiEndToEndTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/ZrTheme.gfx"));
        WriteMovieAndLayout("ZrGuiStatusScreen", STATUS_MOVIE, "StatusScreen", STATUS_LAYOUT);
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"")));
        ASSERT_TRUE(ZrGameInputState::Create());
        m_spFont = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    // FreeType's ink width of the text at the pixel size, through the player's text engine and the same font.
    u32 InkWidth(const std::u32string& text, u32 pixelSize)
    {
        return ZrTestInkWidth(m_kText, m_spFont, text, pixelSize);
    }
    static bool InkedColumns(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, u32 background, u32& first,
                             u32& last)
    {
        return ZrTestInkedColumns(picture, x0, x1, y0, y1, background, first, last);
    }
    // The status label's inked span, checked against the ink width of its text (±1 px).
    void ExpectStatusSpan(const EnPixelData* picture, const std::u32string& text, const char* what)
    {
        u32 first = 0, last = 0;
        ASSERT_TRUE(InkedColumns(picture, 100, 500, 220, 260, 0x203040, first, last)) << what;
        const u32 measured = last + 1 - first, expected = InkWidth(text, 24);
        EXPECT_LE(std::abs(static_cast<int>(measured) - static_cast<int>(expected)), 1)
            << what << ": inked " << first << ".." << last << ", FreeType's ink " << expected;
        EXPECT_LT(first, 104u) << what << ": left-aligned";
    }

    // The row bars' colour over the window's: 0x5A6B7C at 128/255 over 0x203040.
    static u32 RowColour()
    {
        u32 out = 0;
        for (u32 shift : {16u, 8u, 0u}) {
            const f32 bg = f32(0x203040u >> shift & 0xFF), fg = f32(0x5A6B7Cu >> shift & 0xFF);
            out |= static_cast<u32>(std::lround(bg + (fg - bg) * 128.0f / 255.0f)) << shift;
        }
        return out;
    }
    // Whether the rectangle holds the same pixels in both pictures.
    static bool SameRegion(const EnPixelData* a, const EnPixelData* b, u32 x0, u32 y0, u32 x1, u32 y1)
    {
        for (u32 y = y0; y < y1; ++y)
            for (u32 x = x0; x < x1; ++x)
                for (u32 c = 0; c < 3; ++c)
                    if (a->GetPixels()[(y * a->GetWidth() + x) * 4 + c] != b->GetPixels()[(y * b->GetWidth() + x) * 4 + c])
                        return false;
        return true;
    }

    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont;
};
} // namespace

TEST_F(GuiEndToEndTest, AScreenDrawnOnTheGlDeviceIsClickedAndSeenToChange)
{
    ZrGuiManager* manager = ZrGuiManager::Get();
    ZrRefPtr<StatusScreen> screen(new StatusScreen());
    manager->OpenInterface(screen.Get());
    manager->UpdateStep(0.04f);
    ASSERT_EQ(screen->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrGuiMovie* movie = screen->GetMovie(ZrLabel8("Status"));
    ASSERT_NE(movie, nullptr);
    ZrFxTestDriver driver(View(movie), Game());
    auto* rows = ZrRttiKindCast<ZrGuiListContainer>(movie->FindChildByName(ZrConstString8("Rows"), true));
    ASSERT_NE(rows, nullptr);
    rows->SetRowCount(3);
    for (u32 r = 0; r < 3; ++r) {
        const std::u16string text = std::u16string(1, static_cast<char16_t>(u'1' + r));
        ZrRttiKindCast<ZrGuiLabel>(rows->GetCellWidget(0, r))->SetText(ZrString16(text.c_str()));
    }
    // The pointer away from every widget; the passes announce the rows.
    driver.HoverPoint(1200, 700);
    Pass();
    Pass();

    EnPointer<EnPixelData> before = Frame("gui_end_to_end_before.png");
    ASSERT_NE(before.Get(), nullptr);
    ASSERT_EQ(before->GetWidth(), 1280u);
    ASSERT_EQ(before->GetHeight(), 720u);
    ExpectStatusSpan(before.Get(), U"Idle", "before");
    EXPECT_TRUE(PixelIs(before.Get(), 640, 500, 0x203040)) << "the window's fill";
    const u32 rowCentres[3] = {114, 142, 170};
    for (u32 y : rowCentres)
        EXPECT_TRUE(PixelIs(before.Get(), 900, y, RowColour())) << "row at " << y;
    // Each row shows its cell's text under the bar.
    for (u32 r = 0; r < 3; ++r) {
        u32 first = 0, last = 0;
        EXPECT_TRUE(InkedColumns(before.Get(), 700, 760, 100 + 28 * r, 128 + 28 * r, RowColour(), first, last)) << r;
    }
    EXPECT_TRUE(PixelIs(before.Get(), 220, 130, 0x2D6A4F)) << "Go at rest";

    // The mouse onto Go's centre and clicked: the handler runs once and the status reads "Clicked".
    ASSERT_TRUE(driver.Click("Win.Go"));
    EXPECT_EQ(screen->m_uClicks, 1u);
    Pass();
    EnPointer<EnPixelData> after = Frame("gui_end_to_end_after.png");
    ASSERT_NE(after.Get(), nullptr);
    ExpectStatusSpan(after.Get(), U"Clicked", "after");
    EXPECT_TRUE(PixelIs(after.Get(), 220, 130, 0x52B788)) << "Go under the pointer";
    EXPECT_TRUE(SameRegion(before.Get(), after.Get(), 700, 100, 1100, 184)) << "the rows unchanged";
    EXPECT_TRUE(PixelIs(after.Get(), 640, 500, 0x203040)) << "the window's fill";
    EXPECT_GT(InkWidth(U"Clicked", 24), InkWidth(U"Idle", 24) + 20);
}
