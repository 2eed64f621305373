// ZrPitchUtility tests: the derived points of a pitch, the two goal-line points per side, the weather fallback, the
// load's order and faults, and the bundled pitches file.
#include "match/ZrPitchUtility.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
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
        ASSERT_TRUE(m_kDocuments.IsReady());
    }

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

    // The process's document manager stays for the later tests.
    ZrTestXmlDocumentsScope m_kDocuments;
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
        bool m_bPitch, m_bBox0, m_bBox1, m_bBehind;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, 0.0f, true, false, false, false},
        {{52.5f, 34.0f, 0.0f}, 0.0f, true, false, false, false},  // on the corner
        {{53.0f, 0.0f, 0.0f}, 0.0f, false, false, false, true},   // behind a goal line
        {{53.0f, 0.0f, 0.0f}, 1.0f, true, false, true, false},    // within the grown pitch and box
        {{-53.0f, 50.0f, 0.0f}, 0.18f, false, false, false, true}, // behind the other, however far across
        {{0.0f, -35.0f, 0.0f}, 0.0f, false, false, false, false},
        {{-40.0f, 10.0f, 5.0f}, 0.0f, true, true, false, false},  // the height plays no part
        {{-36.5f, 0.0f, 0.0f}, 0.0f, true, true, false, false},   // on the box's front line
        {{-36.5f, 0.0f, 0.0f}, -1.5f, true, false, false, false}, // a shrunk box
        {{45.0f, 21.0f, 0.0f}, 0.0f, true, false, false, false},  // beside the box
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZrPitchUtility::IsInsidePitch(*pitch, c.m_kPoint, c.m_fMargin), c.m_bPitch) << c.m_kPoint.m_fX;
        EXPECT_EQ(ZrPitchUtility::IsInsideBox(*pitch, 0, c.m_kPoint, c.m_fMargin), c.m_bBox0) << c.m_kPoint.m_fX;
        EXPECT_EQ(ZrPitchUtility::IsInsideBox(*pitch, 1, c.m_kPoint, c.m_fMargin), c.m_bBox1) << c.m_kPoint.m_fX;
        EXPECT_EQ(ZrPitchUtility::IsInsideRestrictedArea(*pitch, c.m_kPoint, c.m_fMargin), c.m_bBehind)
            << c.m_kPoint.m_fX;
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

// As a script calls them: the static "Instance" and the methods "IsInitialized" and "LoadPitches".
TEST_F(PitchUtilityTest, ScriptsReachTheInstanceAndLoadThePitchesFileThroughTheDescriptor)
{
    ZrStartObjectModelForTests();
    const ZrRttiGenericClass* type = ZrPitchUtility::GetStaticRtti();
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->GetName(), "ZrPitchUtility");
    const i32 instance =
        ZrRttiClass::FindMethodIndex(type->m_uStaticFunctionCount, type->m_pStaticFunctions, "Instance");
    const i32 initialized = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "IsInitialized");
    const i32 load = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, "LoadPitches");
    ASSERT_GE(instance, 0);
    ASSERT_GE(initialized, 0);
    ASSERT_GE(load, 0);
    const auto callInstance = [&] {
        ZrRttiArg result;
        type->m_pStaticFunctions[instance].m_pThunk(&result, nullptr, nullptr);
        return result.GetPointer();
    };
    const auto callMethod = [&](i32 index) {
        ZrRttiArg result;
        type->m_pMethods[index].m_pThunk(&result, &m_kPitches, nullptr);
        return ZrRttiArg::GetIntegerValue(&result) != 0;
    };
    // The singleton as the program holds it; made here only when no other test left one.
    ZrPitchUtility* made = ZrPitchUtility::CreateInstance();
    ASSERT_NE(ZrPitchUtility::Instance(), nullptr);
    EXPECT_EQ(callInstance(), ZrPitchUtility::Instance());
    if (made) {
        ZrPitchUtility::DestroyInstance();
        EXPECT_EQ(callInstance(), nullptr);
    }

    // "LoadPitches" reads the file of the path setting.
    EXPECT_FALSE(callMethod(initialized));
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/PitchInfo/PitchesInfo.xml", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream bytes;
    bytes << file.rdbuf();
    m_kFiles.Set(u"PitchesInfo.xml", bytes.str());
    EXPECT_TRUE(callMethod(load));
    EXPECT_TRUE(callMethod(initialized));
    EXPECT_NE(m_kPitches.FindPitch(ZrLabel8("BigPitch")), nullptr);
}

namespace
{
class PitchQueryTest : public PitchUtilityTest
{
protected:
    void SetUp() override
    {
        PitchUtilityTest::SetUp();
        ASSERT_TRUE(Load(Pitch("BigPitch", kFullPitch) +
                         "<pitch name=\"SmallPitch\" physics_scene=\"S\" center_x=\"0\" center_y=\"0\" center_z=\"0\" "
                         "width=\"30\" length=\"42\" " + kFullPitch + " />"));
    }

    const ZrLabel8 m_kBig = ZrLabel8("BigPitch");
    const ZrLabel8 m_kSmall = ZrLabel8("SmallPitch");
};
} // namespace

TEST_F(PitchQueryTest, ZonesRunFromTheAttackedBoxToTheOwnBox)
{
    // Side flag true defends side 0 (x = -52.5) and attacks side 1; exactly L/2 from a goal line is not near it.
    const struct
    {
        f32 m_fX, m_fY;
        u32 m_uZone;
    } cases[] = {
        {50.0f, 0.0f, 0}, {40.0f, 25.0f, 1}, {20.0f, 0.0f, 2}, {0.1f, 0.0f, 3},
        {0.0f, 0.0f, 4},  {-20.0f, 0.0f, 5}, {-40.0f, 25.0f, 6}, {-50.0f, 0.0f, 7},
    };
    for (const auto& c : cases) {
        const ZrVec3 p(c.m_fX, c.m_fY, 0.0f);
        EXPECT_EQ(m_kPitches.GetPitchZone(m_kBig, true, p), c.m_uZone) << c.m_fX;
        EXPECT_EQ(m_kPitches.GetPitchZone(m_kBig, false, ZrVec3(-c.m_fX, c.m_fY, 0.0f)), c.m_uZone) << c.m_fX;
    }
    EXPECT_TRUE(m_kPitches.IsInZoneZero(m_kBig, true, ZrVec3(50.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(m_kPitches.IsInZoneSeven(m_kBig, true, ZrVec3(-50.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(m_kPitches.IsInLowZone(true, ZrVec3(20.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(m_kPitches.IsInLowZone(true, ZrVec3(0.1f, 0.0f, 0.0f)));

    // A small pitch knows only its two boxes and two halves.
    std::set<u32> seen;
    for (f32 x = -22.0f; x <= 22.0f; x += 0.5f)
        for (f32 y = -16.0f; y <= 16.0f; y += 2.0f)
            seen.insert(m_kPitches.GetPitchZone(m_kSmall, true, ZrVec3(x, y, 0.0f)));
    EXPECT_EQ(seen, (std::set<u32>{0, 3, 4, 7}));
}

TEST_F(PitchQueryTest, RegionsLinesAndClampingByMargin)
{
    EXPECT_TRUE(m_kPitches.IsInsidePitch(m_kBig, ZrVec3(52.5f, 34.0f, 0.0f), 0.0f)); // the corner is inside
    EXPECT_TRUE(m_kPitches.IsInsidePitch(m_kBig, ZrVec3(-52.5f, -34.0f, 0.0f), 0.0f));
    EXPECT_FALSE(m_kPitches.IsInsidePitch(m_kBig, ZrVec3(52.6f, 0.0f, 0.0f), 0.0f));
    EXPECT_FALSE(m_kPitches.IsInsidePitch(m_kBig, ZrVec3(50.0f, 0.0f, 0.0f), -3.0f));
    EXPECT_TRUE(m_kPitches.IsInsideStadium(m_kBig, ZrVec3(62.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(m_kPitches.IsInsideStadium(m_kBig, ZrVec3(63.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(m_kPitches.IsInsideStadium(m_kSmall, ZrVec3(27.0f, 0.0f, 0.0f)));

    // Behind the goal line only when asked; the six-yard box is the smaller one.
    EXPECT_FALSE(m_kPitches.IsInsideBox(m_kBig, true, ZrVec3(-53.0f, 0.0f, 0.0f), 1.0f, false));
    EXPECT_TRUE(m_kPitches.IsInsideBox(m_kBig, true, ZrVec3(-53.0f, 0.0f, 0.0f), 1.0f, true));
    EXPECT_TRUE(m_kPitches.IsInsideBox(m_kBig, false, ZrVec3(40.0f, 19.0f, 0.0f), 0.0f, false));
    EXPECT_TRUE(m_kPitches.IsInsideAnySixYardBox(m_kBig, ZrVec3(47.0f, -8.0f, 0.0f), 0.0f, false));
    EXPECT_FALSE(m_kPitches.IsInsideSixYardBox(m_kBig, true, ZrVec3(47.0f, -8.0f, 0.0f), 0.0f, false));
    EXPECT_TRUE(m_kPitches.IsInCentralCorridor(m_kBig, ZrVec3(10.0f, 14.5f, 0.0f)));
    EXPECT_FALSE(m_kPitches.IsInCentralCorridor(m_kBig, ZrVec3(10.0f, 14.6f, 0.0f)));

    // Near is strict and measured in 3D; beyond holds on the line itself.
    EXPECT_TRUE(m_kPitches.IsNearGoalLine(m_kBig, true, ZrVec3(-51.0f, 3.0f, 0.0f), 2.0f));
    EXPECT_FALSE(m_kPitches.IsNearGoalLine(m_kBig, true, ZrVec3(-50.5f, 3.0f, 0.0f), 2.0f));
    EXPECT_FALSE(m_kPitches.IsNearGoalLine(m_kBig, true, ZrVec3(-51.0f, 3.0f, 2.0f), 2.0f));
    EXPECT_TRUE(m_kPitches.IsBeyondGoalLine(m_kBig, false, ZrVec3(52.5f, 0.0f, 0.0f), 0.0f));
    EXPECT_FALSE(m_kPitches.IsBeyondAnyGoalLine(m_kBig, ZrVec3(52.0f, 0.0f, 0.0f), 0.0f));
    EXPECT_TRUE(m_kPitches.IsBeyondTouchLine(m_kBig, true, ZrVec3(0.0f, 35.0f, 0.0f)));
    EXPECT_TRUE(m_kPitches.IsBeyondTouchLine(m_kBig, false, ZrVec3(0.0f, -35.0f, 0.0f)));
    EXPECT_FALSE(m_kPitches.IsBeyondTouchLine(m_kBig, false, ZrVec3(0.0f, 30.0f, 0.0f)));

    const struct
    {
        ZrVec3 m_kIn, m_kOut;
    } clamps[] = {
        {{60.0f, 40.0f, 1.0f}, {51.5f, 33.0f, 1.0f}},
        {{-52.0f, -33.5f, 0.0f}, {-51.5f, -33.0f, 0.0f}},
        {{10.0f, 5.0f, 0.0f}, {10.0f, 5.0f, 0.0f}},
    };
    for (const auto& c : clamps) {
        ZrVec3 p = c.m_kIn;
        m_kPitches.ClampInsidePitch(m_kBig, p, 1.0f);
        ExpectPoint(p, c.m_kOut.m_fX, c.m_kOut.m_fY, c.m_kOut.m_fZ, "clamp");
    }
    EXPECT_FLOAT_EQ(m_kPitches.GetCentralityFactor(m_kBig, ZrVec3(0.0f, 5.0f, 0.0f)), 1.0f);
    EXPECT_FLOAT_EQ(m_kPitches.GetCentralityFactor(m_kBig, ZrVec3(0.0f, 35.0f, 0.0f)), 0.0f);
    EXPECT_FLOAT_EQ(ZrPitchUtility::DistanceXY(ZrVec3(0.0f, 0.0f, 9.0f), ZrVec3(3.0f, 4.0f, 0.0f)), 5.0f);
    ZrVec3 out;

    // An id not in the table answers from a zero record and is logged once.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kPitches.IsInsidePitch(ZrLabel8("GoaliePitch"), ZrVec3(1.0f, 0.0f, 0.0f), 0.0f);
    m_kPitches.GetPitchZone(ZrLabel8("GoaliePitch"), true, ZrVec3(1.0f, 0.0f, 0.0f));
    m_kPitches.GetKickOffPosition(ZrLabel8("GoaliePitch"), out);
    ExpectPoint(out, 0.0f, 0.0f, 0.13f, "unknown id");
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "no pitch with id"), 1u);
}

TEST_F(PitchQueryTest, RestartPositionsFollowTheRestartPoint)
{
    const f32 r = 0.13f;
    ZrVec3 out;
    m_kPitches.GetKickOffPosition(m_kBig, out);
    ExpectPoint(out, 0.0f, 0.0f, r, "kick-off");
    m_kPitches.GetPenaltyKickPosition(m_kBig, true, out);
    ExpectPoint(out, -41.5f, 0.0f, r, "penalty 0");
    m_kPitches.GetPenaltyKickPosition(m_kBig, false, out);
    ExpectPoint(out, 41.5f, 0.0f, r, "penalty 1");

    const struct
    {
        ZrVec3 m_kRestart;
        f32 m_fCornerX, m_fCornerY, m_fGoalKickX, m_fGoalKickY;
    } cases[] = {
        // Equidistant from both touch lines counts on A's side (y = -34), from both ends at side 1.
        {{0.0f, 0.0f, 0.0f}, 52.25f, -33.5f, 46.5f, -9.0f},
        {{-30.0f, 20.0f, 0.0f}, -52.25f, 33.5f, -46.5f, 9.0f},
        {{-30.0f, -20.0f, 0.0f}, -52.25f, -33.5f, -46.5f, -9.0f},
        {{30.0f, 20.0f, 0.0f}, 52.25f, 33.5f, 46.5f, 9.0f},
    };
    for (const auto& c : cases) {
        m_kPitches.SetRestartPoint(m_kBig, c.m_kRestart);
        m_kPitches.GetCornerKickPosition(m_kBig, out);
        ExpectPoint(out, c.m_fCornerX, c.m_fCornerY, r, "corner");
        m_kPitches.GetGoalKickPosition(m_kBig, out);
        ExpectPoint(out, c.m_fGoalKickX, c.m_fGoalKickY, r, "goal kick");
    }

    // A throw-in stands 1.5 outside the nearer touch line; beyond an end it moves 2.5 back towards the centre.
    m_kPitches.SetRestartPoint(m_kBig, ZrVec3(10.0f, 36.0f, 0.0f));
    m_kPitches.GetThrowInPosition(m_kBig, out);
    ExpectPoint(out, 10.0f, 35.5f, r, "throw-in B");
    m_kPitches.SetRestartPoint(m_kBig, ZrVec3(60.0f, -36.0f, 0.0f));
    m_kPitches.GetThrowInPosition(m_kBig, out);
    ExpectPoint(out, 57.5f, -35.5f, r, "throw-in A beyond the end");

    // A free kick in a six-yard box moves the stored point onto its line; one near the lines stands 2 inside.
    m_kPitches.SetRestartPoint(m_kBig, ZrVec3(-50.0f, 2.0f, 0.0f));
    m_kPitches.GetFreeKickPosition(m_kBig, true, out);
    ExpectPoint(out, -46.5f, 2.0f, r, "free kick in the six-yard box");
    ExpectPoint(m_kPitches.FindPitch(m_kBig)->m_akPoints[ZrPitchInfo::POINT_RESTART], -46.5f, 2.0f, 0.0f, "moved");
    m_kPitches.SetRestartPoint(m_kBig, ZrVec3(51.0f, 33.0f, 0.0f));
    m_kPitches.GetFreeKickPosition(m_kBig, true, out);
    ExpectPoint(out, 50.5f, 32.0f, r, "free kick near the corner");
}

TEST_F(PitchQueryTest, AGoalIsTheWholeBallOverTheLineBetweenThePostsUnderTheBar)
{
    const f32 radius = 0.11f;
    const f32 behind = -52.5f - radius;
    const struct
    {
        ZrVec3 m_kPrevious, m_kCurrent;
        bool m_bSide0, m_bGoal;
        const char* m_pWhat;
    } cases[] = {
        {{-52.0f, 0.0f, 1.0f}, {-52.5f, 0.0f, 1.0f}, true, false, "centre on the line"},
        {{-52.0f, 0.0f, 0.0f}, {behind, 0.0f, 0.0f}, true, true, "r behind at height 0"},
        {{-52.0f, 3.9f, 2.5f}, {behind, 3.9f, 2.5f}, true, true, "r behind at the bar's height"},
        {{-52.0f, 0.0f, 2.6f}, {behind, 0.0f, 2.6f}, true, false, "over the bar"},
        {{-52.0f, 4.1f, 1.0f}, {behind, 4.1f, 1.0f}, true, false, "outside a post"},
        {{-53.0f, 0.0f, 1.0f}, {-52.0f, 0.0f, 1.0f}, true, false, "coming back in"},
        {{-52.0f, 0.0f, 1.0f}, {-53.0f, 0.0f, 1.0f}, false, false, "the other side's line"},
        {{52.0f, 0.0f, 1.0f}, {53.0f, 0.0f, 1.0f}, false, true, "side 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_kPitches.HasBallCrossedGoalLine(m_kBig, c.m_bSide0, c.m_kCurrent, c.m_kPrevious, radius),
                  c.m_bGoal)
            << c.m_pWhat;

    ZrVec3 out;
    EXPECT_EQ(m_kPitches.IntersectGoalMouth(m_kBig, ZrVec3(0.0f, 0.0f, 1.0f), ZrVec3(-1.0f, 0.0f, 0.0f), true, out), 1u);
    ExpectPoint(out, -52.5f, 0.0f, 1.0f, "mouth");
    EXPECT_EQ(m_kPitches.IntersectGoalMouth(m_kBig, ZrVec3(0.0f, 0.0f, 1.0f), ZrVec3(1.0f, 0.0f, 0.0f), true, out), 0u);
    EXPECT_EQ(m_kPitches.IntersectGoalMouth(m_kBig, ZrVec3(0.0f, 5.0f, 1.0f), ZrVec3(-1.0f, 0.0f, 0.0f), true, out), 2u);
    EXPECT_EQ(m_kPitches.IntersectGoalMouth(m_kBig, ZrVec3(0.0f, 0.0f, 3.0f), ZrVec3(-1.0f, 0.0f, 0.0f), true, out), 2u);
}
