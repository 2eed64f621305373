// ZrFormationInformation tests: reading the boxes file (once, through the document manager, with broken children
// and attributes), the role of a place, and whether a box can take one more player.
#include "data/ZrFormationInformation.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestDataWorld.h"

#include <cmath>
#include <limits>

namespace
{
class FormationInformationTest : public ZrTestDataWorld
{
protected:
    // Parses the document from a fresh object, read through the document manager under the path setting.
    bool ParseFile(ZrFormationInformation* boxes, const char* xml)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        if (xml)
            m_kFiles.Set(u"Boxes.xml", xml);
        else
            m_kFiles.Remove(u"Boxes.xml");
        EXPECT_TRUE(ZrSettings::SetString16Value("ZR_SIMULATION_FORMATION_INFORMATION_PATH", ZrSettings::RIGHTS_CONFIG,
                                                 ZrConstString16(u"./Scripts/Formation/Boxes.xml")));
        return boxes->Parse();
    }

    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(FormationInformationTest, TheGameLayoutCoversThePitch)
{
    const ZrFormationInformation& boxes = *ZrFormationInformation::Instance();
    ASSERT_EQ(boxes.GetBoxCount(), 16u);
    // Every point of a grid over the pitch, edges included, has a role; the goalkeeper's place is the goalkeeper's.
    for (u32 i = 0; i <= 40; ++i) {
        for (u32 j = 0; j <= 40; ++j)
            ASSERT_NE(boxes.GetRoleFromPosition(f32(i) / 40.0f, f32(j) / 40.0f), 0u) << i << " " << j;
    }
    EXPECT_EQ(boxes.GetRoleFromPosition(0.01f, 0.5f), 64u);
    EXPECT_EQ(WarningsSinceStart(), "");
}

TEST_F(FormationInformationTest, TheFirstBoxHoldingAPlaceGivesItsRole)
{
    ZrFormationInformation boxes;
    ASSERT_TRUE(ZrTestParseBoxes(&boxes, R"(<b>
<box role="STRIKER" minX="0.5" maxX="0.7" minY="0.2" maxY="0.4" numPlayersAllowed="1"/>
<box role="WINGER_LEFT" minX="0.6" maxX="0.9" minY="0.3" maxY="0.6" numPlayersAllowed="2"/>
<box role="NO_SUCH_ROLE" minX="0" maxX="0.1" minY="0" maxY="0.1" numPlayersAllowed="1"/>
</b>)"));
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const struct
    {
        f32 m_fX, m_fY;
        u32 m_uRole;
    } cases[] = {
        {0.65f, 0.35f, 99},  // in both: the earlier wins
        {0.7f, 0.4f, 99},    // on the corner of the first
        {0.7f, 0.5f, 102},   // x equal to maxX of the first, outside it in y
        {0.9f, 0.6f, 102},   // the far corner of the second
        {0.05f, 0.05f, 0},   // an unknown role text
        {0.95f, 0.5f, 0},    // in no box
        {nan, 0.3f, 0},      // not a number
    };
    for (const auto& c : cases)
        EXPECT_EQ(boxes.GetRoleFromPosition(c.m_fX, c.m_fY), c.m_uRole) << c.m_fX << " " << c.m_fY;
    EXPECT_EQ(ZrTestCountIn(WarningsSinceStart(), "GetRoleFromPosition called with a wrong position"), 2u);
    const char* wrong = "GetRoleFromPosition called with a wrong position 0.950000 0.500000\n";
    EXPECT_EQ(ZrTestCountIn(WarningsSinceStart(), wrong), 1u);
}

TEST_F(FormationInformationTest, BrokenChildrenAndAttributes)
{
    ZrFormationInformation boxes;
    // A child other than "box" fails the parse and the others are still read; a box with a missing or unreadable
    // coordinate holds no point; a missing, negative or too large count stores 0.
    EXPECT_FALSE(ZrTestParseBoxes(&boxes, R"(<b>
<boxes role="STRIKER" minX="0" maxX="1" minY="0" maxY="1" numPlayersAllowed="1"/>
<box role="STRIKER" maxX="0.2" minY="0" maxY="1" numPlayersAllowed="1"/>
<box role="FORWARD" minX="0" maxX="0.2x" minY="0" maxY="1" numPlayersAllowed="1"/>
<box role="WINGER_RIGHT" minX="0" maxX="0.2" minY="0" maxY="1"/>
<box role="WINGER_LEFT" minX="0" maxX="0.4" minY="0" maxY="1" numPlayersAllowed="-1"/>
<box role="GOALKEEPER" minX="0" maxX="0.4" minY="0" maxY="1" numPlayersAllowed="4294967296"/>
<box role="DEFENDER_LEFT" minX="0" maxX="1" minY="0" maxY="1" numPlayersAllowed="4294967295"/>
</b>)"));
    ASSERT_EQ(boxes.GetBoxCount(), 6u);
    EXPECT_EQ(boxes.GetBox(0).m_uRole, 99u);
    EXPECT_TRUE(std::isnan(boxes.GetBox(0).m_fMinX));
    EXPECT_TRUE(std::isnan(boxes.GetBox(1).m_fMaxX));
    EXPECT_EQ(boxes.GetBox(2).m_uNumPlayersAllowed, 0u);
    EXPECT_EQ(boxes.GetBox(3).m_uNumPlayersAllowed, 0u);
    EXPECT_EQ(boxes.GetBox(4).m_uNumPlayersAllowed, 0u);
    EXPECT_EQ(boxes.GetBox(5).m_uNumPlayersAllowed, 4294967295u);
    // The first two hold nothing, so the third box answers.
    EXPECT_EQ(boxes.GetRoleFromPosition(0.1f, 0.5f), 106u);
}

TEST_F(FormationInformationTest, ParsedOnceFromTheSettingsPath)
{
    ZrFormationInformation boxes;
    ASSERT_TRUE(ParseFile(&boxes, R"(<boxes>
<box role="GOALKEEPER" minX="0" maxX="1" minY="0" maxY="1" numPlayersAllowed="1"/>
</boxes>)"));
    EXPECT_EQ(boxes.GetRoleFromPosition(0.3f, 0.3f), 64u);
    EXPECT_TRUE(ParseFile(&boxes, R"(<boxes/>)"));
    EXPECT_EQ(Errors("Formation Information already parsed"), 1u);
    EXPECT_EQ(boxes.GetBoxCount(), 1u);

    // A missing file: false, one line, and every lookup then answers 0 with its warning.
    ZrFormationInformation missing;
    EXPECT_FALSE(ParseFile(&missing, nullptr));
    EXPECT_EQ(Errors("Xml error on file ./Scripts/Formation/Boxes.xml. Last error: "), 1u);
    EXPECT_TRUE(missing.IsParsed());
    EXPECT_EQ(missing.GetRoleFromPosition(0.01f, 0.5f), 0u);
    const char* wrong = "GetRoleFromPosition called with a wrong position 0.010000 0.500000\n";
    EXPECT_EQ(ZrTestCountIn(WarningsSinceStart(), wrong), 1u);
    EXPECT_FALSE(missing.IsBoxAvailable(ZrVec2(0.5f, 0.5f), ZrFormationData(), 0, nullptr, 0));
}

TEST_F(FormationInformationTest, ABoxTakesItsCountOfPitchPlayers)
{
    ZrFormationInformation boxes;
    ASSERT_TRUE(ZrTestParseBoxes(&boxes, R"(<b>
<box role="DEFENDER_CENTRAL" minX="0.15" maxX="0.3" minY="0.25" maxY="0.75" numPlayersAllowed="1"/>
<box role="MIDFIELDER_CENTRAL" minX="0.45" maxX="0.65" minY="0.25" maxY="0.75" numPlayersAllowed="0"/>
</b>)"));
    ZrFormationData f = AddFormation(1, Places442());
    u32 a = AddPlayer(1), b = AddPlayer(2), c = AddPlayer(3), benched = AddPlayer(4);
    f.SetPlayerOfPosition(2, a); // a centre-back at (0.2, 0.4)
    f.SetPlayerOfPosition(6, b); // a central midfielder at (0.55, 0.4)
    f.SetPlayerOfPosition(7, c); // another at (0.55, 0.6)
    f.SetPlayerOfPosition(12, benched);
    // The bench stands in the centre-backs' box too (0.2, 0.5), but only pitch players count.
    const ZrVec2 back(0.2f, 0.6f), middle(0.5f, 0.5f);
    EXPECT_FALSE(boxes.IsBoxAvailable(back, f, 0, nullptr, 0));
    EXPECT_TRUE(boxes.IsBoxAvailable(back, f, a, nullptr, 0));
    EXPECT_FALSE(boxes.IsBoxAvailable(back, f, b, nullptr, 0));
    const u32 ignored[] = {c, a};
    EXPECT_TRUE(boxes.IsBoxAvailable(back, f, 0, ignored, 2));
    EXPECT_FALSE(boxes.IsBoxAvailable(back, f, 0, ignored, 1));
    // A count of 0 never refuses, however many stand inside.
    EXPECT_TRUE(boxes.IsBoxAvailable(middle, f, 0, nullptr, 0));
    // No box holds the place.
    EXPECT_FALSE(boxes.IsBoxAvailable(ZrVec2(0.9f, 0.9f), f, 0, nullptr, 0));
}

TEST_F(FormationInformationTest, ABoxesFileWithoutAUsableBoxIsSaid)
{
    struct Case
    {
        const char* m_pXml;
        bool m_bWarned;
    };
    const Case cases[] = {
        {R"(<b><box role="STRIKER" minX="0" maxX="1" minY="0" maxY="1" numPlayersAllowed="1"/></b>)", false},
        // One usable box among unusable ones is enough.
        {R"(<b><box role="STRIKER" minX="nan" maxX="1" minY="0" maxY="1" numPlayersAllowed="1"/>
            <box role="FORWARD" minX="0" maxX="1" minY="0" maxY="1" numPlayersAllowed="1"/></b>)", false},
        {R"(<b></b>)", true},
        {R"(<config><parameters><symbol name="A" value="1"/></parameters></config>)", true},
        {R"(<b><box role="STRIKER" minX="nan" maxX="nan" minY="nan" maxY="nan" numPlayersAllowed="1"/></b>)", true},
        {R"(<b><box role="STRIKER" minX="0" maxX="1" minY="0" numPlayersAllowed="1"/></b>)", true},
    };
    for (const Case& row : cases) {
        ZrFormationInformation boxes;
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ParseFile(&boxes, row.m_pXml);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "give no usable box"), row.m_bWarned ? 1u : 0u)
            << row.m_pXml;
        if (row.m_bWarned) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "Boxes.xml give no usable box"), 1u);
        }
    }
}
