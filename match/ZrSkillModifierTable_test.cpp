// ZrSkillModifierTable tests: the five response functions at their edges, the inputs of energy and vices, a file
// read once (also after a failed first load), the undefined pairs named, and the shipped file complete.
#include "match/ZrSkillModifierTable.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "io/ZrFileSystem.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace
{
const char* const kConfiguration = R"(<Configuration>
    <Threshold X0="0.25" X1="0.75"/>
    <ThresholdExtended X0="0.0" X1="0.1" X2="0.2" X3="0.3" X4="0.4" X5="0.5" X6="0.6" X7="0.7" X8="0.8" X9="0.9"/>
    <SweetSpot X="0.5" Delta="0.1"/>
    <CpuHomeAwayModifier Home="1.1" Away="0.9"/>
  </Configuration>)";

std::string File(const std::string& body)
{
    return std::string("<GameplaySpecs>") + kConfiguration + body + "</GameplaySpecs>";
}

class SkillModifierTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ASSERT_TRUE(m_kDocuments.IsReady());
    }
    // A table loaded from a file of that name and text.
    bool Load(ZrSkillModifierTable& table, const std::u16string& name, const std::string& text)
    {
        m_kFiles.Set(name, text);
        return table.LoadSkillsModifiers(ZrPath(name.c_str()));
    }
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
};
} // namespace

TEST_F(SkillModifierTableTest, TheResponseFunctionsGiveTheirValuesAtTheEdges)
{
    ZrSkillModifierTable table;
    ASSERT_TRUE(Load(table, u"Functions.xml", File(R"(<Strength>
      <Energy Function="Linear" Delta="0.2"/>
      <Mood Function="SweetSpot2" LeftMultiplier="-0.4" RightMultiplier="-0.2"/>
      <Alcohol Function="SweetSpot" LeftMultiplier="-0.3" RightMultiplier="0.5"/>
      <Ego Function="Threshold" Step0="0.5" Step1="1.0" Step2="2.0"/>
      <Food Function="ThresholdExtended" Step0="1" Step1="2" Step2="3" Step3="4" Step4="5" Step5="6" Step6="7"
            Step7="8" Step8="9"/>
    </Strength>)")));
    const ZrSkillModifierTable::Descriptor& energy = table.GetDescriptor(0, ZrSkillModifierTable::INFLUENCE_ENERGY);
    const ZrSkillModifierTable::Descriptor& mood = table.GetDescriptor(0, ZrSkillModifierTable::INFLUENCE_MOOD);
    const ZrSkillModifierTable::Descriptor& sweet = table.GetDescriptor(0, ZrSkillModifierTable::INFLUENCE_ALCOHOL);
    const ZrSkillModifierTable::Descriptor& steps = table.GetDescriptor(0, ZrSkillModifierTable::INFLUENCE_EGO);
    const ZrSkillModifierTable::Descriptor& extended = table.GetDescriptor(0, ZrSkillModifierTable::INFLUENCE_FOOD);
    struct Row
    {
        const ZrSkillModifierTable::Descriptor* m_pDescriptor;
        f32 m_fInput;
        f32 m_fExpected;
    };
    const f32 justAboveHi = std::nextafter(0.6f, 1.0f);
    const Row rows[] = {
        {&energy, 0.5f, 1.1f},
        {&mood, 0.0f, 0.6f},
        {&mood, 0.4f, 1.0f},
        {&mood, 0.5f, 1.0f},
        {&mood, 0.6f, 1.0f},
        {&mood, 1.0f, 0.8f},
        {&sweet, 0.4f, 0.7f},
        {&sweet, 0.6f, 0.7f},
        {&sweet, justAboveHi, 1.0f},
        {&steps, 0.2f, 0.5f},
        {&steps, 0.25f, 1.0f},
        {&steps, 0.75f, 2.0f},
        // At or below the first extended threshold the first step, above the last the last.
        {&extended, -1.0f, 1.0f},
        {&extended, 0.0f, 1.0f},
        {&extended, 0.05f, 1.0f},
        {&extended, 0.1f, 1.0f},
        {&extended, 0.15f, 2.0f},
        {&extended, 0.85f, 9.0f},
        {&extended, 0.95f, 9.0f},
        {&extended, 5.0f, 9.0f},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(table.Evaluate(*row.m_pDescriptor, row.m_fInput), row.m_fExpected, 2e-6f) << row.m_fInput;
    EXPECT_FLOAT_EQ(table.GetHomeAwayModifier(true), 1.1f);
    EXPECT_FLOAT_EQ(table.GetHomeAwayModifier(false), 0.9f);
    f32 first = 0.0f, second = 0.0f;
    ASSERT_TRUE(table.GetThresholds(&first, &second));
    EXPECT_FLOAT_EQ(first, 0.25f);
    EXPECT_FLOAT_EQ(second, 0.75f);
}

TEST_F(SkillModifierTableTest, TheInputsReadEnergyMoodAndVicesAndTheMultiplierIsTheProduct)
{
    const f32 low[6] = {-100, -100, -100, -100, -100, -100};
    const f32 high[6] = {100, 100, 100, 100, 100, 100};
    const ZrSkillModifierTable::Inputs a = ZrSkillModifierTable::MakeInputs(50.0f, true, 0.3f, low);
    const ZrSkillModifierTable::Inputs b = ZrSkillModifierTable::MakeInputs(50.0f, true, 0.3f, high);
    const ZrSkillModifierTable::Inputs none = ZrSkillModifierTable::MakeInputs(80.0f, false, 0.3f, high);
    EXPECT_FLOAT_EQ(a.m_afValues[ZrSkillModifierTable::INFLUENCE_ENERGY], 0.5f);
    EXPECT_FLOAT_EQ(a.m_afValues[ZrSkillModifierTable::INFLUENCE_MOOD], 0.3f);
    for (u32 k = ZrSkillModifierTable::INFLUENCE_ALCOHOL; k < ZrSkillModifierTable::INFLUENCE_COUNT; ++k) {
        EXPECT_FLOAT_EQ(a.m_afValues[k], 0.0f);
        EXPECT_FLOAT_EQ(b.m_afValues[k], 1.0f);
        EXPECT_FLOAT_EQ(none.m_afValues[k], 0.0f);
    }
    EXPECT_FLOAT_EQ(none.m_afValues[ZrSkillModifierTable::INFLUENCE_MOOD], 0.0f);

    ZrSkillModifierTable table;
    ASSERT_TRUE(Load(table, u"Product.xml", File(R"(<Speed>
      <Energy Function="Linear" Delta="0.2"/><Mood Function="Linear" Delta="1"/>
      <Alcohol Function="Threshold" Step0="2" Step1="2" Step2="0.5"/><Ego Function="Linear" Delta="0"/>
      <Food Function="Linear" Delta="0"/><Gambling Function="Linear" Delta="0"/>
      <Party Function="Linear" Delta="0"/><Sex Function="Linear" Delta="0"/>
    </Speed>)")));
    EXPECT_NEAR(table.GetSkillModifier(a, 1), 1.1f * 1.3f * 2.0f, 1e-5f);
    EXPECT_NEAR(table.GetSkillModifier(b, 1), 1.1f * 1.3f * 0.5f, 1e-5f);
    // Strength is left undefined: its multiplier is 0. An index out of range answers 1.
    EXPECT_FLOAT_EQ(table.GetSkillModifier(a, 0), 0.0f);
    EXPECT_FLOAT_EQ(table.GetSkillModifier(a, 16), 1.0f);
}

TEST_F(SkillModifierTableTest, TheFileIsReadOnceAlsoAfterAFailedFirstLoad)
{
    ZrSkillModifierTable table;
    f32 first = 0.0f, second = 0.0f;
    EXPECT_FALSE(table.GetThresholds(&first, &second));
    m_kFiles.ResetReads();
    // A descriptor without its step fails the load; what was read before stays.
    EXPECT_FALSE(Load(table, u"Broken.xml", File(R"(<Speed><Energy Function="Threshold" Step0="1"/></Speed>)")));
    const int reads = m_kFiles.Reads();
    EXPECT_GE(reads, 1);
    ASSERT_TRUE(table.GetThresholds(&first, &second));
    EXPECT_FLOAT_EQ(second, 0.75f);
    EXPECT_TRUE(Load(table, u"Broken.xml", File("")));
    EXPECT_TRUE(table.LoadSkillsModifiers());
    EXPECT_EQ(m_kFiles.Reads(), reads);
}

TEST_F(SkillModifierTableTest, BadNumbersFailTheirElement)
{
    struct Row
    {
        const char16_t* m_pName;
        const char* m_pBody;
    };
    const Row rows[] = {
        {u"Decreasing.xml",
         R"(<Configuration><ThresholdExtended X0="0.5" X1="0.1" X2="0.2" X3="0.3" X4="0.4" X5="0.5" X6="0.6" X7="0.7"
            X8="0.8" X9="0.9"/></Configuration>)"},
        {u"NoFunction.xml", R"(<Speed><Energy Delta="0.1"/></Speed>)"},
        {u"NoHome.xml", R"(<Configuration><CpuHomeAwayModifier Away="1"/></Configuration>)"},
    };
    for (const Row& row : rows) {
        ZrSkillModifierTable table;
        EXPECT_FALSE(Load(table, row.m_pName, File(row.m_pBody))) << row.m_pBody;
    }
    // Another function name is passed over; the pair stays undefined and is named once.
    ZrSkillModifierTable table;
    const u32 before = ZrTestCountLog(ZrLogger::WARNING, "Skills modifiers: Speed has no function for Energy, Mood, Alcohol, Ego, Food, Gambling, Party, Sex;");
    EXPECT_TRUE(Load(table, u"Unknown.xml", File(R"(<Speed><Energy Function="Cubic" Delta="0.1"/></Speed>)")));
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "Skills modifiers: Speed has no function for Energy, Mood, Alcohol, Ego, Food, Gambling, Party, Sex;") - before, 1u) << ZrTestLogText(ZrLogger::WARNING);
    EXPECT_EQ(table.GetUndefinedCount(), 128u);
}

TEST(SkillModifierTableDataTest, TheShippedFileDefinesEverySkillAndInfluence)
{
    ZrLogger::Create();
    ZrTestXmlDocumentsScope documents;
    ASSERT_TRUE(documents.IsReady());
    ZrPath folder;
    ASSERT_TRUE(ZrFileSystem::InitDrives());
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(folder));
    ZrString16 data;
    data.FromUtf8(BTV_GAMEDATA_BUILD_DIR);
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(data.CStr()), true));
    ZrSkillModifierTable table;
    const bool loaded = table.LoadSkillsModifiers();
    ZrFileSystem::SetCurrentDir(folder, true);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(table.GetUndefinedCount(), 0u);
    // A fresh, content player without vices is not weakened.
    const f32 none[6] = {-100, -100, -100, -100, -100, -100};
    const ZrSkillModifierTable::Inputs fresh = ZrSkillModifierTable::MakeInputs(100.0f, true, 0.5f, none);
    for (u32 skill = 0; skill < ZrSkillModifierTable::SKILL_COUNT; ++skill) {
        EXPECT_GE(table.GetSkillModifier(fresh, skill), 1.0f) << skill;
        EXPECT_LT(table.GetSkillModifier(fresh, skill), 1.3f) << skill;
    }
}
