// ZrPitchUtility tests: the derived points of a pitch, the two goal-line points per side, the weather fallback, the
// load's order and faults, and the bundled pitches file.
#include "match/ZrPitchUtility.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
const char* const kFullPitch = "box_width=\"40\" box_length=\"16\" six_yards_box_width=\"18\" six_yards_box_length=\"6\" "
                               "goal_width=\"8\" goal_length=\"2\" goal_high=\"2.5\" center_circle_radius=\"9\"";

std::string Pitch(const std::string& name, const std::string& extra)
{
    return "<pitch name=\"" + name + "\" physics_scene=\"Scene\" center_x=\"0\" center_y=\"0\" center_z=\"0\" "
           "width=\"68\" length=\"105\" " + extra + " />";
}

std::string Weather(const std::string& name, const std::string& value, u32 skip = ZrPitchWeather::VALUE_COUNT)
{
    std::string out = "<weather name=\"" + name + "\"";
    for (u32 i = 0; i < ZrPitchWeather::VALUE_COUNT; ++i)
        if (i != skip)
            out += " " + std::string(ZrNarrow(ZrString16(ZrPitchWeather::VALUE_NAMES[i])).CStr()) + "=\"" + value + "\"";
    return out + " />";
}

class PitchUtilityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ASSERT_TRUE(ZrXmlDocManager::Create());
    }
    void TearDown() override { ZrXmlDocManager::Destroy(); }

    bool Load(const std::string& children)
    {
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kFiles.Set(u"Pitches.xml", "<config>" + children + "</config>");
        return m_kPitches.LoadPitches(ZrPath(ZrConstString16(u"Scripts/PitchInfo/Pitches.xml")));
    }

    static void ExpectPoint(const ZrVec3& point, f32 x, f32 y, f32 z, const char* what)
    {
        EXPECT_FLOAT_EQ(point.m_fX, x) << what;
        EXPECT_FLOAT_EQ(point.m_fY, y) << what;
        EXPECT_FLOAT_EQ(point.m_fZ, z) << what;
    }

    ZrMemoryXmlFiles m_kFiles;
    ZrPitchUtility m_kPitches;
};
} // namespace

TEST_F(PitchUtilityTest, AnUnturnedPitchDerivesItsPointsFromTheCentreAndSizes)
{
    // Without "rotation_degree" and "penalty_spot_distance": the length runs along +x and the spots stand 11 in.
    ASSERT_TRUE(Load(Pitch("BigPitch", kFullPitch)));
    const ZrPitchInfo* pitch = m_kPitches.FindPitch(ZrLabel8("BigPitch"));
    ASSERT_NE(pitch, nullptr);
    EXPECT_STREQ(pitch->m_strName.CStr(), "BigPitch");
    EXPECT_STREQ(pitch->m_strPhysicsScene.CStr(), "Scene");
    EXPECT_FLOAT_EQ(pitch->m_afDimensions[ZrPitchInfo::ROTATION_DEGREE], 0.0f);
    const struct
    {
        u32 m_uPoint;
        f32 m_fX, m_fY;
        const char* m_pWhat;
    } cases[] = {
        {ZrPitchInfo::POINT_CENTRE, 0.0f, 0.0f, "centre"},
        {ZrPitchInfo::POINT_TOUCH_LINE_A, 0.0f, -34.0f, "touch line A"},
        {ZrPitchInfo::POINT_TOUCH_LINE_B, 0.0f, 34.0f, "touch line B"},
        {ZrPitchInfo::POINT_CORNER_1, -52.5f, -34.0f, "corner 1"},
        {ZrPitchInfo::POINT_CORNER_2, -52.5f, 34.0f, "corner 2"},
        {ZrPitchInfo::POINT_CORNER_3, 52.5f, 34.0f, "corner 3"},
        {ZrPitchInfo::POINT_CORNER_4, 52.5f, -34.0f, "corner 4"},
        {ZrPitchInfo::POINT_RESTART, 0.0f, 0.0f, "restart"},
        {u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_GOAL_LINE_CENTRE, -52.5f, 0.0f, "goal line 0"},
        {u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_DIRECTION, 1.0f, 0.0f, "direction 0"},
        {u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_RIGHT_POST, -52.5f, -4.0f, "right post 0"},
        {u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_PENALTY_SPOT, -41.5f, 0.0f, "penalty spot 0"},
        {u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_BOX_RIGHT_FRONT, -36.5f, -20.0f, "box right front 0"},
        {u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_BOX_FRONT_SIX_YARD_LEFT, -36.5f, 9.0f, "box front left 0"},
        {u32(ZrPitchInfo::POINT_SIDE_0) + ZrPitchInfo::SIDE_SIX_YARD_LEFT_FRONT, -46.5f, 9.0f, "six-yard left front 0"},
        // The mirror: side 1's right post lies on touch line B's side.
        {u32(ZrPitchInfo::POINT_SIDE_1) + ZrPitchInfo::SIDE_GOAL_LINE_CENTRE, 52.5f, 0.0f, "goal line 1"},
        {u32(ZrPitchInfo::POINT_SIDE_1) + ZrPitchInfo::SIDE_DIRECTION, -1.0f, 0.0f, "direction 1"},
        {u32(ZrPitchInfo::POINT_SIDE_1) + ZrPitchInfo::SIDE_RIGHT_POST, 52.5f, 4.0f, "right post 1"},
        {u32(ZrPitchInfo::POINT_SIDE_1) + ZrPitchInfo::SIDE_PENALTY_SPOT, 41.5f, 0.0f, "penalty spot 1"},
        {u32(ZrPitchInfo::POINT_SIDE_1) + ZrPitchInfo::SIDE_SIX_YARD_RIGHT_FRONT, 46.5f, 9.0f, "six-yard right front 1"},
    };
    for (const auto& c : cases)
        ExpectPoint(pitch->m_akPoints[c.m_uPoint], c.m_fX, c.m_fY, 0.0f, c.m_pWhat);

    const ZrLabel8 big("BigPitch");
    EXPECT_FLOAT_EQ(m_kPitches.GetPitchFloatA(big), -52.5f);
    EXPECT_FLOAT_EQ(m_kPitches.GetPitchFloatB(big), 52.5f);
    EXPECT_FLOAT_EQ(m_kPitches.GetPitchFloatG(big), 34.0f);
    EXPECT_FLOAT_EQ(m_kPitches.GetPitchFloatH(big), -34.0f);
}

TEST_F(PitchUtilityTest, PitchPointsAnswerEachSidesGoalLineCentre)
{
    // A pitch turned a quarter runs along y; its z is the centre's.
    ASSERT_TRUE(Load(Pitch("BigPitch", kFullPitch) +
                     "<pitch name=\"SmallPitch\" physics_scene=\"S\" center_x=\"-62\" center_y=\"48\" center_z=\"0.5\" "
                     "width=\"30\" length=\"42\" rotation_degree=\"90\" " + kFullPitch + " />"));
    const ZrLabel8 small("SmallPitch");
    const ZrVec3* a = ZrPitchUtility::GetPitchPointA(small, &m_kPitches);
    const ZrVec3* b = ZrPitchUtility::GetPitchPointB(small, &m_kPitches);
    EXPECT_NEAR(a->m_fX, -62.0f, 1e-4f);
    EXPECT_FLOAT_EQ(a->m_fY, 69.0f);
    EXPECT_FLOAT_EQ(a->m_fZ, 0.5f);
    EXPECT_NEAR(b->m_fX, -62.0f, 1e-4f);
    EXPECT_FLOAT_EQ(b->m_fY, 27.0f);
    EXPECT_FLOAT_EQ(m_kPitches.GetPitchFloatA(small), 69.0f);
    EXPECT_FLOAT_EQ(m_kPitches.GetPitchCenterX(small), -62.0f);
    EXPECT_FLOAT_EQ(m_kPitches.GetPitchCenterY(small), 48.0f);
    // The answer is the record's own point, not a copy.
    EXPECT_EQ(a, &m_kPitches.FindPitch(small)->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE));
    ExpectPoint(*ZrPitchUtility::GetPitchPointA(ZrLabel8("BigPitch"), &m_kPitches), -52.5f, 0.0f, 0.0f, "A");
    ExpectPoint(*ZrPitchUtility::GetPitchPointB(ZrLabel8("BigPitch"), &m_kPitches), 52.5f, 0.0f, 0.0f, "B");

    // An id the table lacks, or no utility, answers the origin instead of reading past the table.
    ExpectPoint(*ZrPitchUtility::GetPitchPointA(ZrLabel8("GoaliePitch"), &m_kPitches), 0.0f, 0.0f, 0.0f, "absent");
    ExpectPoint(*ZrPitchUtility::GetPitchPointB(small, nullptr), 0.0f, 0.0f, 0.0f, "no utility");

    m_kPitches.SetRestartPoint(small, ZrVec3(1.0f, 2.0f, 3.0f));
    m_kPitches.SetRestartPoint(ZrLabel8("GoaliePitch"), ZrVec3(9.0f, 9.0f, 9.0f));
    ExpectPoint(m_kPitches.FindPitch(small)->m_akPoints[ZrPitchInfo::POINT_RESTART], 1.0f, 2.0f, 3.0f, "restart");
    EXPECT_EQ(m_kPitches.GetPitchCount(), 2u);
}

TEST_F(PitchUtilityTest, PointsInsideThePitchAndTheBoxesByMargin)
{
    const std::string turnedPitch = Pitch("Turned", std::string(kFullPitch) + " rotation_degree=\"90\"");
    ASSERT_TRUE(Load(Pitch("BigPitch", kFullPitch) + turnedPitch));
    const ZrPitchInfo* pitch = m_kPitches.FindPitch(ZrLabel8("BigPitch"));
    const ZrPitchInfo* turned = m_kPitches.FindPitch(ZrLabel8("Turned"));
    ASSERT_NE(pitch, nullptr);
    ASSERT_NE(turned, nullptr);
    const struct
    {
        ZrVec3 m_kPoint;
        f32 m_fMargin;
        bool m_bPitch, m_bBox0, m_bBox1;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0.0f, true, false, false},
        {{52.5f, 34.0f, 0.0f}, 0.0f, true, false, false},  // on the corner
        {{53.0f, 0.0f, 0.0f}, 0.0f, false, false, false},  // behind a goal line
        {{53.0f, 0.0f, 0.0f}, 1.0f, true, false, true},    // within the grown pitch and box
        {{0.0f, -35.0f, 0.0f}, 0.0f, false, false, false},
        {{-40.0f, 10.0f, 5.0f}, 0.0f, true, true, false},  // the height plays no part
        {{-36.5f, 0.0f, 0.0f}, 0.0f, true, true, false},   // on the box's front line
        {{-36.5f, 0.0f, 0.0f}, -1.5f, true, false, false}, // a shrunk box
        {{45.0f, 21.0f, 0.0f}, 0.0f, true, false, false},  // beside the box
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZrPitchUtility::IsInsidePitch(*pitch, c.m_kPoint, c.m_fMargin), c.m_bPitch) << c.m_kPoint.m_fX;
        EXPECT_EQ(ZrPitchUtility::IsInsideBox(*pitch, 0, c.m_kPoint, c.m_fMargin), c.m_bBox0) << c.m_kPoint.m_fX;
        EXPECT_EQ(ZrPitchUtility::IsInsideBox(*pitch, 1, c.m_kPoint, c.m_fMargin), c.m_bBox1) << c.m_kPoint.m_fX;
    }
    // A pitch turned a quarter runs its length along y.
    EXPECT_TRUE(ZrPitchUtility::IsInsidePitch(*turned, ZrVec3(30.0f, 50.0f, 0.0f), 0.0f));
    EXPECT_FALSE(ZrPitchUtility::IsInsidePitch(*turned, ZrVec3(50.0f, 30.0f, 0.0f), 0.0f));
}

TEST_F(PitchUtilityTest, WeatherFallsBackToNormalThenToNothing)
{
    ASSERT_TRUE(Load(Weather("rainy", "2")));
    EXPECT_EQ(m_kPitches.GetWeather(ZrLabel8("stormy")), nullptr);
    ASSERT_TRUE(Load(Weather("rainy", "2") + Weather("normal", "1")));
    ASSERT_NE(m_kPitches.GetWeather(ZrLabel8("stormy")), nullptr);
    EXPECT_FLOAT_EQ(m_kPitches.GetWeather(ZrLabel8("stormy"))->m_afValues[17], 1.0f);
    EXPECT_FLOAT_EQ(m_kPitches.GetWeather(ZrLabel8("rainy"))->m_afValues[0], 2.0f);
}

TEST_F(PitchUtilityTest, TheEarlierOfTwoNamesakesWinsAndAFaultStopsTheLoad)
{
    ASSERT_TRUE(Load(Pitch("BigPitch", std::string(kFullPitch) + " penalty_spot_distance=\"12\"") +
                     Pitch("BigPitch", std::string(kFullPitch) + " penalty_spot_distance=\"9\"")));
    EXPECT_FLOAT_EQ(ZrPitchUtility::GetPitchPointA(ZrLabel8("BigPitch"), &m_kPitches)[ZrPitchInfo::SIDE_PENALTY_SPOT]
                        .m_fX,
                    -40.5f);

    // Visited last to first: the weather after the faulty one is stored, the pitch before it is not.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(Pitch("BigPitch", kFullPitch) + Weather("normal", "1", 4) + Weather("rainy", "1")));
    const std::string log = ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
    EXPECT_NE(log.find("Pitch has no ball_ground_pass_increasing_ratio_step2!"), std::string::npos) << log;
    EXPECT_NE(log.find("ZrPitchUtility::LoadPitches(), xml file not found!"), std::string::npos) << log;
    EXPECT_EQ(m_kPitches.GetPitchCount(), 0u);
    EXPECT_EQ(m_kPitches.GetWeatherCount(), 1u);

    // Each missing required key names itself; a number that does not parse keeps the field's value.
    const struct
    {
        const char* m_pElement;
        const char* m_pMessage;
    } faults[] = {
        {"<pitch physics_scene=\"S\" />", "Pitch has no name!"},
        {"<pitch name=\"P\" />", "Pitch has no physics scene!"},
        {"<pitch name=\"P\" physics_scene=\"S\" center_x=\"0\" center_y=\"0\" center_z=\"0\" length=\"1\" />",
         "Pitch has no width!"},
        {"<pitch name=\"P\" physics_scene=\"S\" center_x=\"0\" center_y=\"0\" center_z=\"0\" width=\"1\" length=\"1\" "
         "box_width=\"1\" />",
         "Pitch has no box_length!"},
        {"<other /><weather />", "Pitch has no name!"},
    };
    for (const auto& f : faults) {
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(Load(f.m_pElement)) << f.m_pElement;
        EXPECT_NE(ZrTestLogTextAfter(ZrLogger::ERROR, before).find(f.m_pMessage), std::string::npos)
            << f.m_pElement;
    }
    ASSERT_TRUE(Load(Pitch("BigPitch", std::string(kFullPitch) + " rotation_degree=\"abc\"")));
    EXPECT_FLOAT_EQ(m_kPitches.FindPitch(ZrLabel8("BigPitch"))->m_afDimensions[ZrPitchInfo::ROTATION_DEGREE], 0.0f);
    ASSERT_TRUE(Load(Pitch("BigPitch", std::string(kFullPitch) + " rotation_degree=\"nan\"")));
    EXPECT_FLOAT_EQ(m_kPitches.FindPitch(ZrLabel8("BigPitch"))->m_afDimensions[ZrPitchInfo::ROTATION_DEGREE], 0.0f);

    // A root other than "config", and a file that is not there, leave both tables empty.
    ZrXmlDocManager::GetInstance()->FlushCache();
    m_kFiles.Set(u"Pitches.xml", "<pitches>" + Pitch("BigPitch", kFullPitch) + "</pitches>");
    EXPECT_FALSE(m_kPitches.LoadPitches(ZrPath(ZrConstString16(u"Scripts/PitchInfo/Pitches.xml"))));
    EXPECT_FALSE(m_kPitches.LoadPitches(ZrPath(ZrConstString16(u"Scripts/PitchInfo/Absent.xml"))));
    EXPECT_EQ(m_kPitches.GetPitchCount(), 0u);
    EXPECT_TRUE(m_kPitches.IsInitialized());
}

TEST_F(PitchUtilityTest, BundledFileHoldsThePitchesAndWeathersTheMatchNames)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/PitchInfo/PitchesInfo.xml", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream bytes;
    bytes << file.rdbuf();
    m_kFiles.Set(u"PitchesInfo.xml", bytes.str());
    EXPECT_FALSE(m_kPitches.IsInitialized());
    ASSERT_TRUE(m_kPitches.LoadPitches());
    for (const char* name : {"BigPitch", "SmallPitch", "GoaliePitch"}) {
        const ZrLabel8 id(name);
        ASSERT_NE(m_kPitches.FindPitch(id), nullptr) << name;
        // The two goal lines lie a length apart.
        const ZrVec3& a = *ZrPitchUtility::GetPitchPointA(id, &m_kPitches);
        const ZrVec3& b = *ZrPitchUtility::GetPitchPointB(id, &m_kPitches);
        const f32 dx = a.m_fX - b.m_fX, dy = a.m_fY - b.m_fY;
        EXPECT_NEAR(dx * dx + dy * dy,
                    m_kPitches.FindPitch(id)->m_afDimensions[ZrPitchInfo::LENGTH] *
                        m_kPitches.FindPitch(id)->m_afDimensions[ZrPitchInfo::LENGTH],
                    1e-2f)
            << name;
    }
    // "BigPitch" runs along x, the others along y.
    EXPECT_FLOAT_EQ(m_kPitches.GetPitchFloatA(ZrLabel8("BigPitch")), -52.5f);
    EXPECT_LT(m_kPitches.GetPitchFloatB(ZrLabel8("SmallPitch")), m_kPitches.GetPitchFloatA(ZrLabel8("SmallPitch")));
    EXPECT_EQ(m_kPitches.GetWeatherCount(), 3u);
    for (const char* name : {"normal", "rainy", "stormy"})
        EXPECT_EQ(m_kPitches.GetWeather(ZrLabel8(name))->m_kId, ZrLabel8(name)) << name;
}
