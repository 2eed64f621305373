// Club information widget tests: the crest value from a logo description (5-6-5 colours, measures, nibbles), the
// honours cabinet's 24 children and its one announcement, the player card's two children, and the match result's
// icon frames, progress clamping, re-sending and its descriptor's refusals.
#include "gui/ZrGuiTeamHonours.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiMatchResult.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "tests/ZrGuiScriptedFixture.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
class GuiClubWidgetsTest : public ZrGuiScriptedFixture
{
protected:
    void SetUp() override
    {
        ZrGuiScriptedFixture::SetUp();
        WriteMovie("ZrGuiClub", {Scripted("Crest"), Scripted("Cabinet"), Scripted("Card"), Scripted("Result"),
                                 Scripted("Quarter")});
    }
};

std::vector<f64> Numbers(const ZrFlashValue& array)
{
    std::vector<f64> out;
    for (const ZrFlashValue& v : array.GetArray())
        out.push_back(v.GetNumber());
    return out;
}
} // namespace

TEST_F(GuiClubWidgetsTest, TheCrestValueReadsColoursMeasuresAndNibbles)
{
    u8 logo[48] = {};
    const u8 colours[3][2] = {{0xF8, 0x00}, {0x07, 0xE0}, {0x00, 0x1F}};
    std::memcpy(logo + 2, colours, sizeof(colours));
    for (u32 i = 0; i < 14; ++i)
        logo[32 + i] = static_cast<u8>(i * 10);
    logo[46] = 0x3A;
    ZrFlashValue crest;
    ZrGuiTeamLogoNew::BuildLogoValue(logo, crest);
    ASSERT_EQ(crest.GetArray().size(), 3u);
    const std::vector<f64> rgb = Numbers(crest.GetArray()[0]);
    ASSERT_EQ(rgb.size(), 45u);
    // Pure red, green and blue, then black.
    EXPECT_EQ(std::vector<f64>(rgb.begin(), rgb.begin() + 12),
              (std::vector<f64>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    const std::vector<f64> measures = Numbers(crest.GetArray()[1]);
    ASSERT_EQ(measures.size(), 14u);
    EXPECT_EQ(measures[13], 130);
    EXPECT_EQ(Numbers(crest.GetArray()[2]), (std::vector<f64>{3, 10}));
    // The copying entry point answers the same.
    ZrFlashValue copy;
    ZrGuiTeamLogoNew::BuildLogoValueCopy(logo, copy);
    EXPECT_EQ(Numbers(copy.GetArray()[2]), (std::vector<f64>{3, 10}));

    m_kMovie = Load(Layout("ZrGuiClub", R"(<object class="ZrGuiTeamLogoNew" name="Crest"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* widget = Find<ZrGuiTeamLogoNew>("Crest");
    widget->SetLogoData(logo);
    widget->ClearFlag();
    const std::vector<std::string> methods = TakeMethods("Crest");
    ASSERT_EQ(methods.size(), 2u);
    EXPECT_EQ(methods[0].rfind("256 [[[1, 0, 0, 0, 1, 0, 0, 0, 1,", 0), 0u) << methods[0];
    EXPECT_NE(methods[0].find("[3, 10]]]"), std::string::npos) << methods[0];
    EXPECT_EQ(methods[1], "257 [false]");
}

TEST_F(GuiClubWidgetsTest, TheCabinetAndTheCardBuildTheirChildrenOnce)
{
    m_kMovie = Load(Layout("ZrGuiClub", R"(<object class="ZrGuiTeamHonours" name="Cabinet"/>
        <object class="ZrGuiPlayerShortInfo" name="Card"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* cabinet = Find<ZrGuiTeamHonours>("Cabinet");
    EXPECT_EQ(cabinet->GetChildCount(), 24u);
    EXPECT_EQ(TakeMethods("Cabinet"), (std::vector<std::string>{"514 [\"CabinetTitle\", \"CabinetBgName\", "
                                                                "\"CabinetIconName\", \"CabinetLabel\", \"CabinetNum\"]"}));
    const char* names[] = {"CabinetTitle", "CabinetNum", "CabinetLabel0", "CabinetLabel9", "CabinetBgName",
                           "CabinetIconName", "CabinetIconName0", "CabinetIconName9"};
    for (const char* name : names)
        EXPECT_NE(cabinet->FindChildByName(ZrConstString8(name), false), nullptr) << name;
    ASSERT_NE(cabinet->GetTrophy(9), nullptr);
    EXPECT_EQ(cabinet->GetTrophy(9)->GetFramesPerIcon(), 10u);
    EXPECT_EQ(cabinet->GetTrophy(10), nullptr);
    Reannounce(cabinet, u"Cabinet");
    EXPECT_EQ(cabinet->GetChildCount(), 24u);
    EXPECT_TRUE(TakeMethods("Cabinet").empty());

    auto* card = Find<ZrGuiPlayerShortInfo>("Card");
    EXPECT_EQ(TakeMethods("Card"), (std::vector<std::string>{"513 [\"CardRole\"]", "512 [\"CardFatigue\"]"}));
    ASSERT_NE(card->GetFatigue(), nullptr);
    EXPECT_EQ(card->GetFatigue()->GetMaximum(), 100);
    EXPECT_EQ(card->GetRole()->GetFramesPerIcon(), 10u);
}

TEST_F(GuiClubWidgetsTest, AMatchResultSendsFramesProgressAndItsTextsAgain)
{
    ASSERT_TRUE(ZrSettings::SetUint("ZR_TEST_RESULT_ICON", ZrSettings::RIGHTS_CONFIG, 2));
    m_kMovie = Load(Layout("ZrGuiClub", R"(<object class="ZrGuiMatchResult" name="Result"/>
        <object class="ZrGuiMatchResult" name="Quarter" framesPerIcon="4" startingIcon="ZR_TEST_RESULT_ICON"/>)"));
    ASSERT_TRUE(m_kMovie);
    auto* result = Find<ZrGuiMatchResult>("Result");
    auto* quarter = Find<ZrGuiMatchResult>("Quarter");
    // Registration: no icon without a starting one, the range reset; the node's request (256) that listening
    // brings, before any icon: 100 × 10.
    EXPECT_EQ(TakeMethods("Result"), (std::vector<std::string>{"256 [1000]"}));
    EXPECT_EQ(Property("Result", ZrGuiMatchResult::PROPERTY_RANGE_MAXIMUM), ZrFxValue::Number(10));
    EXPECT_EQ(Property("Result", ZrGuiMatchResult::PROPERTY_RANGE_MINIMUM), ZrFxValue::Number(0));
    EXPECT_TRUE(Listens("Result", ZrGuiMatchResult::EVENT_CONTENT_REQUEST));
    Event(result, 256);
    EXPECT_EQ(TakeMethods("Result"), (std::vector<std::string>{"256 [1000]"}));
    // The starting icon from its setting, 2 × 4 (and again for the request); then icon 3 sends 12.
    EXPECT_EQ(TakeMethods("Quarter"), (std::vector<std::string>{"256 [8]", "256 [8]"}));
    quarter->SetIcon(3);
    EXPECT_EQ(TakeMethods("Quarter"), (std::vector<std::string>{"256 [12]"}));
    const struct
    {
        f32 m_fProgress;
        f64 m_dSent;
    } progress[] = {{1.5f, 10}, {-2.0f, 0}, {0.55f, 5}, {0.99f, 9}};
    for (const auto& p : progress) {
        result->SetProgress(p.m_fProgress);
        EXPECT_EQ(Property("Result", ZrGuiMatchResult::PROPERTY_PROGRESS), ZrFxValue::Number(p.m_dSent))
            << p.m_fProgress;
    }
    // A request re-sends the icon and the texts in the order 258, 257, 259, 256, 260.
    const char16_t* texts[] = {u"a", u"b", u"c", u"d", u"e"};
    for (u32 i = 0; i < 5; ++i)
        quarter->SetDisplayText(i, ZrConstString16(texts[i]));
    quarter->SetPropertyString(ZrGuiMatchResult::PROPERTY_TEXT_0, ZrConstString16(u"x"));
    Event(quarter, 256);
    EXPECT_EQ(TakeMethods("Quarter"), (std::vector<std::string>{"256 [12]"}));
    EXPECT_EQ(Property("Quarter", ZrGuiMatchResult::PROPERTY_TEXT_0), ZrFxValue::String("a"));
    EXPECT_EQ(Property("Quarter", ZrGuiMatchResult::PROPERTY_TEXT_4), ZrFxValue::String("e"));
    // A later registration shows the current icon.
    Reannounce(quarter, u"Quarter");
    EXPECT_EQ(TakeMethods("Quarter"), (std::vector<std::string>{"256 [12]"}));
}

TEST_F(GuiClubWidgetsTest, AMatchResultRefusesAMissingSettingAndBadFrames)
{
    const struct
    {
        const char* m_pAttributes;
        const char* m_pMessage;
    } cases[] = {
        {R"(startingIcon="ZR_TEST_NO_SUCH_ICON")",
         "ZrGuiMatchResult::Descriptor::StreamLoad() Value 'ZR_TEST_NO_SUCH_ICON' is not valid for attribute "
         "'startingIcon'"},
        {R"(framesPerIcon="-1")",
         "ZrGuiMatchResult::Descriptor::StreamLoad() Value '-1' is not valid for attribute 'framesPerIcon'"},
    };
    for (const auto& c : cases) {
        const u32 before = ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage);
        EXPECT_FALSE(Load(Layout("ZrGuiClub", std::string(R"(<object class="ZrGuiMatchResult" name="Result" )") +
                                                  c.m_pAttributes + "/>")));
        EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, c.m_pMessage), before + 1) << c.m_pMessage;
    }
    ZrGuiMatchResult::Descriptor saved;
    ASSERT_TRUE(LoadDescriptor(saved, {{u"framesPerIcon", "4"}, {u"startingIcon", "7"}}));
    EXPECT_EQ(Saved(saved, {u"framesPerIcon", u"startingIcon"}), "framesPerIcon=4 startingIcon=7");
}

TEST_F(GuiClubWidgetsTest, TheChildrenThatTheWidgetsMakeAreRegisteredByTheirNodes)
{
    WriteMovie("ZrGuiClubKinds", {R"(<node name="Cabinet" kind="TeamHonours" w="240" h="240"/>)",
                                  R"(<node name="Card" kind="PlayerShortInfo" y="250" w="240" h="40"/>)",
                                  R"(<node name="Info" kind="ClubInfoItem" y="300" w="240" h="40"/>)"});
    m_kMovie = Load(Layout("ZrGuiClubKinds", R"(<object class="ZrGuiTeamHonours" name="Cabinet"/>
        <object class="ZrGuiPlayerShortInfo" name="Card"/><object class="ZrGuiClubInfoItem" name="Info"/>)"));
    ASSERT_TRUE(m_kMovie);
    // The nodes the kinds made are announced at the next advance and find their objects.
    View(m_kMovie.Get())->Advance(0.0f);
    View(m_kMovie.Get())->Advance(0.0f);
    for (const char* owner : {"Cabinet", "Card", "Info"}) {
        ZrGuiObject* widget = m_kMovie->FindChildByName(ZrConstString8(owner), true);
        ASSERT_NE(widget, nullptr);
        for (u32 i = 0; i < widget->GetChildCount(); ++i)
            EXPECT_NE(widget->GetChild(i)->GetPrimaryGuiId(), ZrGuiObject::NO_GUI_ID)
                << widget->GetChild(i)->GetName().CStr();
    }
    EXPECT_EQ(m_kMovie->FindChildByName(ZrConstString8("Cabinet"), true)->GetChildCount(), 24u);
    // The card's gauge has its maximum on its node.
    EXPECT_EQ(Property("Card.CardFatigue", 513), ZrFxValue::Number(100));
}
