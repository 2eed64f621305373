// ZrGuiInterfaceTeamsPresentation drawn on the OpenGL device offscreen (1280 x 720): the home side's rows are filled
// at once and the away side's at the movie's "FillAwaySquad"; every row is inked inside its own label, as wide as
// FreeType inks its text at the drawn size, the home rows from the left edge and the away rows up to the right one,
// no two rows' ink sharing a line of pixels; the movie's "EndMovie" hides it and the presentation has finished.
#include "screens/match/ZrGuiInterfaceTeamsPresentation.h"

#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrPlayerData.h"
#include "engine/frame/EnPixelData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "tests/ZrGuiDrawnFixture.h"
#include "tests/ZrInkMeasure.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The sides' ground under the rows and the rows' text colour (ZrGuiTeamspresentation.gfx); the rows' glyph size.
constexpr u32 SIDE_BACK = 0x15212D, ROW_TEXT = 0xF2F5F7, ROW_SIZE = 18;
// Role codes of a 4-4-2 in position order.
constexpr i32 ROLES[11] = {64, 69, 65, 65, 73, 70, 66, 66, 74, 67, 99};

class TeamsPresentationDrawnTest : public ZrGuiDrawnFixture<ZrGuiInterfaceTeamsPresentation>
{
protected:
    void SetUp() override
    {
        ZrGuiDrawnFixture::SetUp();
        ASSERT_TRUE(ZrTestBindEmptyDatabases());
        CopyGameData({"Flash/ZrGuiTeamspresentation.gfx", "Flash/Gui/PreMatch/ZrGuiTeamspresentation.xml"});
        // The role labels are the language's texts.
        LoadLanguageTexts();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ASSERT_NO_FATAL_FAILURE(StartTextures());
        m_kScreen = new ZrScreen();
        m_kLevel = new ZrLevel(m_kScreen.Get());
        m_spFont = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    void TearDown() override
    {
        CloseGui();
        m_kLevel = nullptr;
        m_kSetup = nullptr;
        ZrGuiDrawnFixture::TearDown();
        ZrDataCacheRegistry::Flush();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
    }
    // A squad with its coach and eleven starters (shirt numbers from the table) as the side's line-up.
    void MakeSide(u32 side, const char16_t* name, const char16_t* coach, const char16_t* const (&surnames)[11],
                  const u8 (&shirts)[11])
    {
        ZrDataDatabase* data = ZrDataDatabase::Instance();
        const u32 squad = data->GetSquadsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetName(squad, ZrString16(name));
        ZrSquadsDataTable::SetCoachName(squad, ZrString16(coach));
        ZrSquadsDataTable::SetDataValidated(squad, 1);
        ZrMatchSetup::Side& entry = m_kSetup->GetSide(side);
        entry.m_kSquad = ZrSquadData(squad);
        for (u32 i = 0; i < 11; ++i) {
            const u32 player = data->GetPlayersTable()->CreateRow().m_uRecord;
            ZrPlayersDataTable::SetFirstName(player, ZrString16(side ? u"Lars" : u"Erik"));
            ZrPlayersDataTable::SetSurname(player, ZrString16(surnames[i]));
            ZrPlayersDataTable::SetShirtNumber(player, shirts[i]);
            entry.m_vEntries.push_back(ZrMatchLineUpEntry(player, 0, 0, 0, 0, ROLES[i]));
        }
    }
    // The screen rectangle of a node of the movie.
    void ToScreen(const ZrFxNodeInfo& node, u32& x0, u32& y0, u32& x1, u32& y1) const
    {
        const MoviePlace place = PlaceOfMovie();
        x0 = u32(place.m_fLeft + node.m_fX * place.m_fScaleX);
        y0 = u32(place.m_fTop + node.m_fY * place.m_fScaleY);
        x1 = u32(place.m_fLeft + (node.m_fX + node.m_fWidth) * place.m_fScaleX);
        y1 = u32(place.m_fTop + (node.m_fY + node.m_fHeight) * place.m_fScaleY);
    }
    static std::string Narrow(const ZrStringBase16& text)
    {
        std::string out;
        for (u32 i = 0; i < text.Length(); ++i)
            out += char(text.CStr()[i]);
        return out;
    }
    static std::u32string Wide(const ZrStringBase16& text)
    {
        std::u32string out;
        for (u32 i = 0; i < text.Length(); ++i)
            out += char32_t(text.CStr()[i]);
        return out;
    }
    // The row text the side's player i should show.
    ZrString16 Expected(u32 side, u32 i) const
    {
        const ZrMatchLineUpEntry& entry = m_kSetup->GetSide(side).m_vEntries[i];
        const ZrPlayerData player(entry.m_pkPlayer);
        return ZrGuiInterfaceTeamsPresentation::RowText(side, ZrPlayerData::GetRoleLabel(u32(entry.m_iRole)),
                                                        player.GetShirtNumber(), player.GetDisplayShortName());
    }
    std::string Shown(const char* node) { return Node(m_kGui->GetLayout(), node).m_strShownText; }
    // Opens the presentation through the GUI manager and lays it out for the window.
    void Open()
    {
        m_kGui = new ZrGuiInterfaceTeamsPresentation(m_kLevel.Get(), m_kSetup.Get());
        ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
        Pass();
        ASSERT_EQ(m_kGui->GetStatus(), ZrGuiInterface::COMPLETED);
        ASSERT_NE(m_kGui->GetLayout(), nullptr);
        m_kGui->SetScreen(1280, 720, 1280.0f / 720.0f);
        m_kGui->ResetScale();
        m_kGui->SetVisible(true);
        Pass();
    }
    // Passes until the condition holds; false after a hundred.
    template <typename F>
    bool PassUntil(F&& condition)
    {
        for (u32 i = 0; i < 100; ++i) {
            if (condition())
                return true;
            Pass();
        }
        return condition();
    }

    ZrRefPtr<ZrScreen> m_kScreen;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchSetup> m_kSetup;
    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont;
};
} // namespace

TEST_F(TeamsPresentationDrawnTest, BothLineUpsRowsAreInkedInTheirOwnLabelsAndTheMovieEnds)
{
    m_kSetup = new ZrMatchSetup();
    const char16_t* const home[11] = {u"Halvik", u"Strand", u"Moen", u"Aasland", u"Berget", u"Dorvald",
                                      u"Tennfjord", u"Lie", u"Vekmar", u"Halnor", u"Oyen"};
    const char16_t* const away[11] = {u"Brekke", u"Sund", u"Falk", u"Nygaard", u"Rud", u"Kvamme",
                                      u"Aune", u"Solheim", u"Fjeld", u"Dahle", u"Varg"};
    const u8 homeShirts[11] = {1, 2, 4, 5, 3, 7, 50, 8, 14, 9, 11};
    const u8 awayShirts[11] = {12, 22, 6, 15, 3, 17, 10, 21, 7, 19, 99};
    MakeSide(0, u"Varnholm Rovers", u"Ivar Lunde", home, homeShirts);
    MakeSide(1, u"Kestrel Valley", u"Olaf Rise", away, awayShirts);
    ASSERT_NO_FATAL_FAILURE(Open());

    // The home side at once, the away side only when the movie asks for it.
    EXPECT_EQ(Shown("TeamsPresentation.Side1.textTeam1"), "Varnholm Rovers");
    EXPECT_EQ(Shown("TeamsPresentation.Side1.coachName1"), "Ivar Lunde");
    EXPECT_EQ(Shown("TeamsPresentation.Side2.textTeam2"), "");
    EXPECT_EQ(Shown("TeamsPresentation.Side2.team2Player1"), "");
    // The movie's clock is the wall's: the test takes its timeline to the away side's call and its fade's end.
    ZrFlashMovie* flash = m_kGui->GetLayout()->GetFlashMovie();
    flash->GotoFrame(59);
    ASSERT_TRUE(PassUntil([&] { return !Shown("TeamsPresentation.Side2.textTeam2").empty(); }))
        << "the movie never asked for the away side";
    ZrFlashValue faded;
    faded.SetNumber(75.0f);
    flash->Invoke(ZrConstString8("TeamsPresentation.Side2.gotoAndStop"), &faded, 1);
    Pass();
    ASSERT_GE(Node(m_kGui->GetLayout(), "TeamsPresentation.Side2").m_uFrame, 75u) << "the away side's fade";
    EXPECT_FALSE(m_kGui->IsFinished());
    EXPECT_EQ(Shown("TeamsPresentation.Side2.textTeam2"), "Kestrel Valley");
    EXPECT_EQ(Shown("TeamsPresentation.Side2.coachName2"), "Olaf Rise");
    // Shirt numbers with no padding, role first at home and last away.
    const ZrString16 gk = ZrPlayerData::GetRoleLabel(64), sixth = ZrPlayerData::GetRoleLabel(70);
    EXPECT_GT(gk.Length(), 0u);
    EXPECT_EQ(Shown("TeamsPresentation.Side1.team1Player6"), Narrow(sixth) + "  7  E. Dorvald");
    EXPECT_EQ(Shown("TeamsPresentation.Side1.team1Player7"),
              Narrow(ZrPlayerData::GetRoleLabel(66)) + "  50  E. Tennfjord");
    EXPECT_EQ(Shown("TeamsPresentation.Side2.team2Player1"), "L. Brekke  12  " + Narrow(gk));

    EnPointer<EnPixelData> picture = Frame("teams_presentation.png");
    ASSERT_NE(picture.Get(), nullptr);
    const u32 drawnSize = u32(std::lround(f32(ROW_SIZE) * PlaceOfMovie().m_fScaleY));
    for (u32 side = 0; side < 2; ++side) {
        u32 previousLast = 0;
        for (u32 i = 0; i < 11; ++i) {
            const std::string path = "TeamsPresentation.Side" + std::to_string(side + 1) + ".team" +
                                     std::to_string(side + 1) + "Player" + std::to_string(i + 1);
            SCOPED_TRACE(path);
            const ZrString16 text = Expected(side, i);
            EXPECT_EQ(Shown(path.c_str()), Narrow(text));
            const ZrFxNodeInfo row = Node(m_kGui->GetLayout(), path.c_str());
            ASSERT_TRUE(row.m_bVisible);
            u32 x0, y0, x1, y1;
            ToScreen(row, x0, y0, x1, y1);
            u32 first = 0, last = 0;
            ASSERT_TRUE(ZrTestInkedColumns(picture.Get(), x0 - 2, x1 + 2, y0 + 1, y1 - 1, SIDE_BACK, first, last))
                << "no ink";
            const u32 measured = last + 1 - first, expected = ZrTestInkWidth(m_kText, m_spFont, Wide(text), drawnSize);
            EXPECT_GT(expected, 0u);
            // Within its own label, uncut: as wide as FreeType inks it.
            EXPECT_GE(first + 1, x0);
            EXPECT_LE(last, x1);
            EXPECT_LE(std::abs(int(measured) - int(expected)), 1) << "inked " << first << ".." << last << ", FreeType's " << expected;
            // Aligned to the side's outer edge: the ink starts (home) or ends (away) within the label's padding of it.
            if (side == 0)
                EXPECT_LE(first, x0 + 16);
            else
                EXPECT_GE(last + 17, x1);
            // The ink lies within the row's own lines, below the row above.
            u32 top = 0, bottom = 0;
            ASSERT_TRUE(ZrTestInkedLines(picture.Get(), x0 + 1, x1 - 1, y0, y1, SIDE_BACK, top, bottom));
            EXPECT_GT(top, y0);
            EXPECT_LT(bottom + 1, y1);
            if (i > 0)
            {
                EXPECT_GT(top, previousLast) << "overlaps the row above";
            }
            previousLast = bottom;
            EXPECT_GT(ZrTestCountNear(picture.Get(), x0, x1, y0, y1, ROW_TEXT), 4u) << "the glyphs' own colour";
        }
    }

    // The movie asking twice fills the same texts.
    const std::string before = Shown("TeamsPresentation.Side2.team2Player9");
    m_kGui->OnFillAwaySquad();
    EXPECT_EQ(Shown("TeamsPresentation.Side2.team2Player9"), before);
    EXPECT_EQ(before, "L. Fjeld  7  " + Narrow(ZrPlayerData::GetRoleLabel(74)));

    // The movie's end: hidden and finished.
    flash->GotoFrame(239);
    ASSERT_TRUE(PassUntil([&] { return m_kGui->IsFinished(); })) << "the movie never ended";
    EXPECT_FALSE(m_kGui->GetLayout()->GetFlashMovie()->IsVisible());
    EnPointer<EnPixelData> after = Frame("teams_presentation_ended.png");
    ASSERT_NE(after.Get(), nullptr);
    EXPECT_TRUE(PixelIs(after.Get(), 640, 360, 0x000000));
    EXPECT_TRUE(PixelIs(after.Get(), 300, 400, 0x000000));
}

TEST_F(TeamsPresentationDrawnTest, WithoutASetupNothingIsFilledAndTheMovieStillEnds)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Shown("TeamsPresentation.Side1.textTeam1"), "");
    EXPECT_EQ(Shown("TeamsPresentation.Side1.team1Player1"), "");
    m_kGui->GetLayout()->GetFlashMovie()->GotoFrame(239);
    ASSERT_TRUE(PassUntil([&] { return m_kGui->IsFinished(); })) << "the movie never ended";
    EXPECT_EQ(Shown("TeamsPresentation.Side2.team2Player1"), "");
    EXPECT_FALSE(m_kGui->GetLayout()->GetFlashMovie()->IsVisible());
}
