// The match commands bar drawn on the OpenGL device offscreen (1280 x 720), opened through the GUI manager over the
// shipped command definitions: the bar stands at the bottom centre with nothing drawn above it; each of the eight
// buttons shows its slot command's icon frame (the strip's texel of that command's icon setting) beside its state's
// colour (without a match only the eighth, a player's command, in normal play; all but the offside trap in command
// mode); the charge bar
// fills to the charge and the projected bar to the projected charge, both reading apart once command mode keeps
// the projected charge while the charge falls; the play/pause box is checked in normal play and clicking it opens
// command mode and clears it.
#include "screens/match/commands/ZrGuiMatchCommands.h"

#include "app/ZrTextureManager.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/frame/EnPixelData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "match/ZrMatchCommandDefinitions.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrMatchSlowMotionManager.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrGuiDrawnFixture.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrStripTexel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace
{
// The bars' fill and track colours (the movie's charge fill and the theme's status track).
constexpr u32 CHARGE_FILL = 0xF4A261, PROJECTED_FILL = 0x4EA8DE, TRACK = 0x0E141A, CHECK_MARK = 0x52B788;
// A command button's state strip (its right third): pressable, or not.
constexpr u32 BUTTON_ENABLED = 0x2D6A4F, BUTTON_DISABLED = 0x3A4148;

class MatchCommandsDrawnTest : public ZrGuiDrawnFixture<ZrGuiMatchCommands>
{
protected:
    void SetUp() override
    {
        ZrGuiDrawnFixture::SetUp();
        CopyGameData({"Flash/ZrGui2DMatchUserInterface.gfx",
                      "Flash/Gui/3DMatchUserInterface/ZrGui2DMatchUserInterface.xml",
                      "Scripts/Match/MatchCommands.xml"});
        WriteFile(Work() / STRIP, ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/" + STRIP));
        LoadLanguageTexts();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ASSERT_TRUE(ZrMatchCommandDefinitions::CreateInstance()->Load(
            ZrPath(ZrConstString16(u"Scripts/Match/MatchCommands.xml"))));
        m_kManager = new ZrMatchCommandManager();
        m_kSlowMotion = new ZrMatchSlowMotionManager();
        // The icons' strip is a texture.
        ASSERT_NO_FATAL_FAILURE(StartTextures());
    }
    void TearDown() override
    {
        CloseGui();
        ZrMatchCommandDefinitions::DestroyInstance();
        ZrGuiDrawnFixture::TearDown();
    }
    // The screen box of a node of the bar, its edges two pixels in.
    void Box(const char* node, u32& x0, u32& y0, u32& x1, u32& y1) const
    {
        const MoviePlace at = PlaceOfMovie();
        const ZrFxNodeInfo info = Node(m_kGui->GetLayout(), node);
        x0 = u32(at.m_fLeft + info.m_fX * at.m_fScaleX) + 2;
        y0 = u32(at.m_fTop + info.m_fY * at.m_fScaleY) + 2;
        x1 = u32(at.m_fLeft + (info.m_fX + info.m_fWidth) * at.m_fScaleX) - 2;
        y1 = u32(at.m_fTop + (info.m_fY + info.m_fHeight) * at.m_fScaleY) - 2;
    }
    static u32 Rgb(const EnPixelData* picture, u32 x, u32 y)
    {
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        return u32(p[2]) << 16 | u32(p[1]) << 8 | p[0];
    }
    static bool Near(u32 a, u32 b)
    {
        for (u32 shift : {0u, 8u, 16u})
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 12)
                return false;
        return true;
    }
    // The share of a bar's middle row in the colour, from its left end.
    f32 Filled(const EnPixelData* picture, const char* bar, u32 rgb) const
    {
        u32 x0, y0, x1, y1;
        Box(bar, x0, y0, x1, y1);
        const u32 y = (y0 + y1) / 2;
        u32 filled = 0;
        for (u32 x = x0; x < x1; ++x)
            filled += Near(Rgb(picture, x, y), rgb);
        return f32(filled) / f32(x1 - x0);
    }
    u32 CountIn(const EnPixelData* picture, const char* node, u32 rgb) const
    {
        u32 x0, y0, x1, y1, count = 0;
        Box(node, x0, y0, x1, y1);
        for (u32 y = y0; y < y1; ++y)
            for (u32 x = x0; x < x1; ++x)
                count += Near(Rgb(picture, x, y), rgb);
        return count;
    }
    void Open()
    {
        m_kGui = new ZrGuiMatchCommands();
        ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
        Pass();
        ASSERT_EQ(m_kGui->GetStatus(), ZrGuiInterface::COMPLETED);
        ASSERT_NE(m_kGui->GetLayout(), nullptr);
        ASSERT_TRUE(m_kGui->Setup(m_kManager.Get(), m_kSlowMotion.Get(), nullptr));
        m_kGui->SetScreen(1280, 720, 1280.0f / 720.0f);
        m_kGui->ResetScale();
        m_kGui->SetVisible(true);
        Pass();
        Pass();
    }

    static constexpr const char* STRIP = "Flash/Strips/MatchCommand.dds";
    ZrRefPtr<ZrMatchCommandManager> m_kManager;
    ZrRefPtr<ZrMatchSlowMotionManager> m_kSlowMotion;
};
} // namespace

TEST_F(MatchCommandsDrawnTest, TheBarShowsEachSlotsIconTheChargesAndThePlayPauseBoxAtTheBottomCentre)
{
    m_kSlowMotion->SetBar(75.0f);
    Open();
    EnPointer<EnPixelData> picture = Frame("match_commands.png");
    ASSERT_NE(picture.Get(), nullptr);

    // At the bottom centre; nothing drawn above it.
    i32 left = 0, top = 0, w = 0, h = 0, bw = 0, bh = 0;
    f32 alpha = 0;
    u32 flags = 0;
    m_kGui->GetLayout()->GetFlashMovie()->GetViewport(left, top, w, h, alpha, flags, bw, bh);
    EXPECT_NEAR(f32(left) + f32(w) / 2.0f, 640.0f, 1.0f);
    EXPECT_GT(top, 360);
    EXPECT_LE(top + h, 720);
    // Below the radar's frame as the radar's default layout places it (20 % of the height centred at 75 %, a frame
    // 1.25 % of the height wide): the radar at the bottom right stays whole.
    EXPECT_GT(top, i32(720.0f * (0.75f + 0.1f + 0.0125f)) + 1);
    u32 above = 0;
    for (u32 y = 0; y < u32(top) - 1; y += 3)
        for (u32 x = 0; x < 1280; x += 3)
            above += Rgb(picture.Get(), x, y) != 0;
    EXPECT_EQ(above, 0u);

    // A button's state strip: the middle of its right sixth.
    auto strip = [&](const EnPixelData* picture, u32 slot) {
        const std::string name = "Button" + std::to_string(slot + 1);
        u32 x0, y0, x1, y1;
        Box(name.c_str(), x0, y0, x1, y1);
        return Rgb(picture, x1 - (x1 - x0) / 12, (y0 + y1) / 2);
    };
    // Each button's icon on its left two thirds: its command's icon frame, eight frames apart.
    const std::string strips = std::string(BTV_GAMEDATA_BUILD_DIR) + "/" + STRIP;
    std::set<u32> icons;
    for (u32 slot = 0; slot < ZrGuiMatchCommands::SLOT_COUNT; ++slot) {
        const u32 icon = m_kGui->GetCommandIconIndex(m_kGui->GetSlotCommand(slot));
        EXPECT_GT(icon, 0u) << "slot " << slot;
        icons.insert(icon);
        ASSERT_NE(m_kGui->GetButton(slot), nullptr);
        EXPECT_EQ(m_kGui->GetButton(slot)->GetIconIndex(), icon);
        const std::string name = "Button" + std::to_string(slot + 1);
        u32 x0, y0, x1, y1;
        Box(name.c_str(), x0, y0, x1, y1);
        const u32 expected = ZrStripTexel(strips, 32, icon);
        const u32 x = x0 + (x1 - x0) / 3, y = (y0 + y1) / 2;
        EXPECT_TRUE(Near(Rgb(picture.Get(), x, y), expected))
            << name << " reads " << std::hex << Rgb(picture.Get(), x, y) << " for " << expected;
        // In normal play only the eighth slot may be pressable: its command goes to a player and is within the
        // charge; the offside trap's team conditions do not hold without a match; the others wait for command mode.
        EXPECT_TRUE(Near(strip(picture.Get(), slot), slot == 7 ? BUTTON_ENABLED : BUTTON_DISABLED)) << name;
    }
    EXPECT_EQ(icons.size(), 8u);
    // Each slot's command has its name in the language files (the context texts show it).
    for (u32 slot = 0; slot < ZrGuiMatchCommands::SLOT_COUNT; ++slot) {
        ZrString8 text;
        ASSERT_TRUE(m_kManager->GetCommandText(m_kGui->GetSlotCommand(slot), text)) << "slot " << slot;
        EXPECT_NE(ZrSettings::GetType(text.CStr()), 0u) << text.CStr();
    }

    // Both bars at three quarters, each in its own colour; the box checked.
    EXPECT_NEAR(Filled(picture.Get(), "orangeIndicator", CHARGE_FILL), 0.75f, 0.02f);
    EXPECT_NEAR(Filled(picture.Get(), "orangeIndicator", TRACK), 0.25f, 0.02f);
    EXPECT_NEAR(Filled(picture.Get(), "BlueIndicator", PROJECTED_FILL), 0.75f, 0.02f);
    EXPECT_NEAR(Filled(picture.Get(), "BlueIndicator", CHARGE_FILL), 0.0f, 0.02f);
    EXPECT_GT(CountIn(picture.Get(), "playPauseButton", CHECK_MARK), 40u);

    // Clicking the box opens command mode: slow motion, the box cleared; the charge falling leaves the projection.
    ZrGuiCheckBox* box = ZrRttiKindCast<ZrGuiCheckBox>(
        m_kGui->GetLayout()->FindChildByName(ZrConstString8("playPauseButton"), true));
    ASSERT_NE(box, nullptr);
    box->OnEvent(ZrGuiCheckBox::EVENT_CLICK, nullptr, 0);
    EXPECT_TRUE(m_kGui->IsCommandModeOpen());
    EXPECT_TRUE(m_kSlowMotion->IsActive());
    m_kSlowMotion->SetBar(25.0f);
    Pass();
    Pass();
    EnPointer<EnPixelData> open = Frame("match_commands_open.png");
    ASSERT_NE(open.Get(), nullptr);
    EXPECT_NEAR(Filled(open.Get(), "orangeIndicator", CHARGE_FILL), 0.25f, 0.02f);
    EXPECT_NEAR(Filled(open.Get(), "BlueIndicator", PROJECTED_FILL), 0.75f, 0.02f);
    EXPECT_EQ(CountIn(open.Get(), "playPauseButton", CHECK_MARK), 0u);
    // In command mode slots 1 to 6 turn pressable too; the offside trap stays as it was.
    for (u32 slot = 0; slot < ZrGuiMatchCommands::SLOT_COUNT; ++slot)
        EXPECT_TRUE(Near(strip(open.Get(), slot), slot == 0 ? BUTTON_DISABLED : BUTTON_ENABLED))
            << "slot " << slot << " reads " << std::hex << strip(open.Get(), slot);

    // Hidden, it leaves command mode and draws nothing.
    m_kGui->SetVisible(false);
    EXPECT_FALSE(m_kGui->IsCommandModeOpen());
    Pass();
    EnPointer<EnPixelData> hidden = Frame("match_commands_hidden.png");
    ASSERT_NE(hidden.Get(), nullptr);
    u32 lit = 0;
    for (u32 y = u32(top); y < u32(top + h) && y < 720; y += 2)
        for (u32 x = u32(left); x < u32(left + w) && x < 1280; x += 2)
            lit += Rgb(hidden.Get(), x, y) != 0;
    EXPECT_EQ(lit, 0u);
}
