// ZrWeatherLine and ZrSeasonLine tests: the variable attribute (exact texts, a capital refused, missing feeds 0), the
// save of a variable outside the four, each line reading only its own setting, and the month of the game date.
#include "world/ZrWeatherLine.h"

#include "app/ZrGameStream.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrDate.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDescriptorLoad.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class WeatherLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        Reset();
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        for (const char* key : {"ZR_WEATHER_LINE_RAIN", "ZR_WEATHER_LINE_FOG", "ZR_WEATHER_LINE_SNOW",
                                "ZR_WEATHER_LINE_CLOUDS"})
            ZrSettings::SetFloat(key, ~0u, 0.0f);
    }
    static ZrRefPtr<ZrWeatherLine> Line(i32 variable)
    {
        ZrRefPtr<ZrWeatherLine> line(new ZrWeatherLine());
        line->SetVariable(variable);
        return line;
    }
};
} // namespace

TEST_F(WeatherLineTest, TheVariableIsReadByItsExactTextAndAnythingElseFailsTheLoad)
{
    const struct
    {
        const char* m_pAttributes;
        bool m_bLoads;
        i32 m_eVariable;
    } rows[] = {
        {"variable=\"rain\"", true, ZrWeatherLine::Rain},   {"variable=\"fog\"", true, ZrWeatherLine::Fog},
        {"variable=\"snow\"", true, ZrWeatherLine::Snow},   {"variable=\"clouds\"", true, ZrWeatherLine::Clouds},
        {"variable=\"Rain\"", false, ZrWeatherLine::NONE},  {"variable=\"rain \"", false, ZrWeatherLine::NONE},
        {"variable=\"\"", false, ZrWeatherLine::NONE},      {"", true, ZrWeatherLine::NONE},
    };
    for (const auto& row : rows) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<ZrWeatherLine::Descriptor> descriptor =
            ZrTestLoadDescriptor<ZrWeatherLine::Descriptor>(stream, row.m_pAttributes);
        ASSERT_EQ(descriptor.Get() != nullptr, row.m_bLoads) << row.m_pAttributes;
        if (descriptor) {
            EXPECT_EQ(descriptor->m_eVariable, row.m_eVariable) << row.m_pAttributes;
        }
    }
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    EXPECT_FALSE(ZrTestLoadDescriptor<ZrWeatherLine::Descriptor>(stream, "variable=\"Rain\""));
    EXPECT_EQ(std::string(stream.GetLastErrorMessage().CStr()).find("Unknown weather line variable \"Rain\""), 0u)
        << stream.GetLastErrorMessage().CStr();
    // A missing variable is still reported by the stream, and a line made from that descriptor feeds 0 whatever the
    // weather.
    ZrGameStream missing(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrWeatherLine::Descriptor> bare = ZrTestLoadDescriptor<ZrWeatherLine::Descriptor>(missing, "");
    ASSERT_TRUE(bare);
    EXPECT_NE(std::string(missing.GetLastErrorMessage().CStr()).find("variable"), std::string::npos);
    ZrRefPtr<ZrWeatherLine> unset(new ZrWeatherLine());
    ASSERT_TRUE(unset->StreamInit(bare.Get(), nullptr));
    for (const char* key :
         {"ZR_WEATHER_LINE_RAIN", "ZR_WEATHER_LINE_FOG", "ZR_WEATHER_LINE_SNOW", "ZR_WEATHER_LINE_CLOUDS"})
        ASSERT_TRUE(ZrSettings::SetFloat(key, ~0u, 1.0f)) << key;
    ZrUpdateContext context;
    EXPECT_EQ(unset->ComputeValue(context), 0.0f);
    EXPECT_EQ(unset->GetValue(context), 0.0f);

    // A line made from the descriptor takes its variable.
    ZrGameStream fog(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrRefPtr<ZrWeatherLine::Descriptor> descriptor =
        ZrTestLoadDescriptor<ZrWeatherLine::Descriptor>(fog, "variable=\"fog\"");
    ZrRefPtr<ZrWeatherLine> line(new ZrWeatherLine());
    ASSERT_TRUE(line->StreamInit(descriptor.Get(), nullptr));
    EXPECT_EQ(line->GetVariable(), ZrWeatherLine::Fog);
}

TEST_F(WeatherLineTest, TheSaveWritesTheVariablesTextAndRefusesAnotherNumber)
{
    for (i32 variable = ZrWeatherLine::NONE; variable <= 4; ++variable) {
        ZrWeatherLine::Descriptor descriptor;
        descriptor.m_eVariable = variable;
        ZrRefPtr<ZrXmlNode> node = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"object"));
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_SAVE);
        stream.PushSaveNode(node.Get());
        const char* text = ZrWeatherLine::GetVariableText(variable);
        ASSERT_EQ(descriptor.StreamSave(stream), text != nullptr) << variable;
        if (!text) {
            EXPECT_EQ(std::string(stream.GetLastErrorMessage().CStr()).find("Unknown weather line variable " +
                                                                            std::to_string(variable)),
                      0u);
            continue;
        }
        ZrGameStream in(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        in.PushLoadNode(node.Get());
        ZrWeatherLine::Descriptor loaded;
        ASSERT_TRUE(loaded.StreamLoad(in));
        EXPECT_EQ(loaded.m_eVariable, variable);
    }
}

TEST_F(WeatherLineTest, EachLineReadsOnlyItsOwnSettingAndOtherVariablesFeedZero)
{
    ZrRefPtr<ZrWeatherLine> rain = Line(ZrWeatherLine::Rain), fog = Line(ZrWeatherLine::Fog),
                            snow = Line(ZrWeatherLine::Snow), clouds = Line(ZrWeatherLine::Clouds),
                            none = Line(ZrWeatherLine::NONE), stranger = Line(7);
    ZrUpdateContext context;
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_WEATHER_LINE_FOG", ~0u, 0.75f));
    EXPECT_EQ(fog->ComputeValue(context), 0.75f);
    for (ZrWeatherLine* other : {rain.Get(), snow.Get(), clouds.Get(), none.Get(), stranger.Get()})
        EXPECT_EQ(other->ComputeValue(context), 0.0f) << other->GetVariable();
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_WEATHER_LINE_RAIN", ~0u, 1.0f));
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_WEATHER_LINE_SNOW", ~0u, 0.5f));
    ASSERT_TRUE(ZrSettings::SetFloat("ZR_WEATHER_LINE_CLOUDS", ~0u, 0.25f));
    EXPECT_EQ(rain->ComputeValue(context), 1.0f);
    EXPECT_EQ(snow->ComputeValue(context), 0.5f);
    EXPECT_EQ(clouds->ComputeValue(context), 0.25f);
    EXPECT_EQ(fog->ComputeValue(context), 0.75f);
    EXPECT_EQ(none->ComputeValue(context), 0.0f);
    // The base's value: the setting as it is now.
    EXPECT_EQ(rain->GetValue(context), 1.0f);
}

TEST_F(WeatherLineTest, TheSeasonLineFeedsTheMonthOfTheGameDate)
{
    ZrRefPtr<ZrSeasonLine> line(new ZrSeasonLine());
    ZrUpdateContext context;
    EXPECT_EQ(line->ComputeValue(context), 0.0f); // no owner
    EXPECT_TRUE(line->IsCyclic());
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ASSERT_TRUE(level->AttachComponent(line.Get()));
    const struct
    {
        u32 m_uMonth, m_uDay;
        f32 m_fValue;
    } rows[] = {{1, 1, 1.0f / 12.0f}, {3, 1, 0.25f}, {3, 17, 0.25f}, {3, 31, 0.25f}, {12, 1, 1.0f}, {12, 31, 1.0f}};
    for (const auto& row : rows) {
        level->GetGameTimer()->SetDate(ZrDate(2027, row.m_uMonth, row.m_uDay, 12));
        EXPECT_EQ(line->ComputeValue(context), row.m_fValue) << row.m_uMonth << "/" << row.m_uDay;
    }
    ASSERT_TRUE(level->DetachComponent(line.Get()));
}
