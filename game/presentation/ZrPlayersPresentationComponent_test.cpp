// ZrPlayersPresentationComponent tests: the scene combinations' definitions (skipped with their warning, the default
// lighting set), the least-used choice of costume, background and props, and the motto keys.
#include "game/presentation/ZrPlayersPresentationComponent.h"

#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
ZrRefPtr<ZrXmlNode> ParseCombinations(const std::string& text)
{
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
}

std::string PresentationText(const ZrStringBase16& text)
{
    return ZrToUtf8(text).CStr();
}
} // namespace

TEST(ZrPlayersPresentationComponentTest, DefinitionsSkipIncompleteTraitsAndDefaultTheLightingSet)
{
    ZrTestStartSceneFramework();
    const std::string whole = "<player dress=\"D\" animation=\"A\"/><prop path=\"P\"/><background path=\"B\"/>";
    const struct
    {
        std::string m_strElement;
        const char* m_pWarning; // null: read
    } cases[] = {
        {"<trait name=\"SHY\">" + whole + "</trait>", nullptr},
        {"<stage name=\"SHY\">" + whole + "</stage>", "Invalid top-level node 'stage'."},
        {"<trait>" + whole + "</trait>", "Trait node is missing the name attribute."},
        {"<trait name=\"BRAVE\">" + whole + "</trait>", "Invalid trait name 'BRAVE'."},
        {"<trait name=\"SHY\"><prop path=\"P\"/><background path=\"B\"/></trait>", "Trait 'SHY': player node is missing."},
        {"<trait name=\"SHY\"><player dress=\"D\"/><prop path=\"P\"/><background path=\"B\"/></trait>",
         "Trait 'SHY': player node is missing mandatory animation attribute."},
        {"<trait name=\"SHY\"><player dress=\"D\" animation=\"A\"/><background path=\"B\"/></trait>",
         "Trait 'SHY': prop node is missing."},
        {"<trait name=\"SHY\"><player dress=\"D\" animation=\"A\"/><prop path=\"P\"/><background/></trait>",
         "Trait 'SHY': background node is missing the mandatory path attribute."},
    };
    for (const auto& c : cases) {
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrPlayersPresentationComponent::TraitDefinitions definitions;
        const u32 read = ZrPlayersPresentationComponent::ReadTraitDefinitions(
            ParseCombinations("<combinations>" + c.m_strElement + "</combinations>").Get(), definitions);
        EXPECT_EQ(read, c.m_pWarning ? 0u : 1u) << c.m_strElement;
        if (c.m_pWarning) {
            EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, sequence), c.m_pWarning), 1u) << c.m_pWarning;
        }
    }

    ZrPlayersPresentationComponent::TraitDefinitions definitions;
    ASSERT_EQ(ZrPlayersPresentationComponent::ReadTraitDefinitions(
                  ParseCombinations("<c><trait name=\"SHY\">" + whole + "</trait><trait name=\"miser\">"
                                    "<player dress=\"M\" animation=\"A\" animation_state=\"Idle\" snapshot_time=\"1.5\"/>"
                                    "<prop path=\"P\"/><background path=\"B\" light_set=\"Sets\\Night.xml\"/></trait></c>")
                      .Get(),
                  definitions),
              2u);
    const auto& shy = definitions.at(14);
    EXPECT_EQ(PresentationText(shy.m_kLightSetPath.ToString16()),
              PresentationText(ZrPath(ZrPlayersPresentationComponent::DEFAULT_LIGHT_SET).ToString16()));
    EXPECT_EQ(shy.m_fSnapshotTime, 0.0f);
    const auto& miser = definitions.at(9);
    EXPECT_EQ(PresentationText(miser.m_strAnimationState), "Idle");
    EXPECT_EQ(miser.m_fSnapshotTime, 1.5f);
    EXPECT_NE(PresentationText(miser.m_kLightSetPath.ToString16()).find("Night.xml"), std::string::npos);
}

TEST(ZrPlayersPresentationComponentTest, TheLeastUsedChoiceWinsAndTiesKeepTheTraitOrder)
{
    using C = ZrPlayersPresentationComponent;
    const u8 traits[3] = {5, 9, 14};
    const struct
    {
        const char* m_pCase;
        u32 m_uCostumeOf5;
        u32 m_uBackgroundOf9;
        u32 m_uPropsOf14;
        u8 m_aExpected[3];
    } cases[] = {
        {"equal usage", 0, 0, 0, {5, 9, 14}},
        {"trait 5 worn often", 3, 0, 0, {9, 5, 14}},
        {"every first choice used", 1, 1, 1, {9, 14, 5}},
    };
    for (const auto& c : cases) {
        C::TraitUsage usage = {};
        usage[5][0] = c.m_uCostumeOf5;
        usage[9][1] = c.m_uBackgroundOf9;
        usage[14][2] = c.m_uPropsOf14;
        u8 chosen[3] = {};
        ASSERT_TRUE(C::ChooseTraits(usage, traits, chosen)) << c.m_pCase;
        EXPECT_EQ(std::string(chosen, chosen + 3), std::string(c.m_aExpected, c.m_aExpected + 3)) << c.m_pCase;
    }
    const u8 repeated[3] = {5, 5, 9};
    u8 chosen[3] = {};
    C::TraitUsage usage = {};
    EXPECT_FALSE(C::ChooseTraits(usage, repeated, chosen)) << "three distinct traits are needed";
}

TEST(ZrPlayersPresentationComponentTest, MottoKeysNameTheTraitAndANumberBelowThree)
{
    ZrTestStartSceneFramework();
    const struct
    {
        u32 m_uTrait;
        u32 m_uNumber;
        const char* m_pKey;
    } cases[] = {{14, 0, "ZR_PLAYERS_PRESENTATION_MOTTO_SHY_01"},
                 {1, 2, "ZR_PLAYERS_PRESENTATION_MOTTO_WARM_HEARTED_03"},
                 {14, 3, ""},
                 {25, 0, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(ZrPlayersPresentationComponent::MakeMottoKey(c.m_uTrait, c.m_uNumber).CStr(), c.m_pKey)
            << c.m_uTrait << " " << c.m_uNumber;
}
