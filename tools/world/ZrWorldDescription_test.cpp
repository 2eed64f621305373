// ZrWorldDescription tests: scaling a description repeats its nations under numbered names and labels, and refuses
// scales whose labels or continental cup would not fit.
#include "tools/world/ZrWorldDescription.h"

#include "core/ZrLogger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace
{
bool ReadDefault(ZrWorldDescription* description)
{
    std::ifstream in(std::string(BTV_WORLD_DIR) + "/Default.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return description->Parse(reinterpret_cast<const u8*>(text.data()), u32(text.size()));
}
} // namespace

TEST(WorldDescription, ScalingRepeatsTheNationsUnderTheirOwnLabels)
{
    ZrLogger::Create();
    const struct
    {
        u32 m_uScale;
        bool m_bAccepted;
    } cases[] = {{1, true}, {2, true}, {4, true}, {0, false}, {20, false}};
    for (const auto& c : cases) {
        ZrWorldDescription description;
        ASSERT_TRUE(ReadDefault(&description));
        const size_t nations = description.m_vNations.size();
        ASSERT_EQ(description.Scale(c.m_uScale), c.m_bAccepted) << c.m_uScale;
        if (!c.m_bAccepted)
            continue;
        ASSERT_EQ(description.m_vNations.size(), nations * c.m_uScale);
        std::set<std::u16string> labels;
        for (const ZrWorldNationDesc& n : description.m_vNations) {
            EXPECT_TRUE(labels.insert(n.m_strLabel).second);
            EXPECT_TRUE(labels.insert(n.m_kCup.m_strLabel).second);
            for (const ZrWorldCompetition& league : n.m_vLeagues)
                EXPECT_TRUE(labels.insert(league.m_strLabel).second);
        }
    }
}

TEST(WorldDescription, EveryCompetitionNamesABundledScript)
{
    ZrLogger::Create();
    for (const char* file : {"/Default.xml", "/Small.xml"}) {
        std::ifstream in(std::string(BTV_WORLD_DIR) + file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ZrWorldDescription description;
        ASSERT_TRUE(description.Parse(reinterpret_cast<const u8*>(text.data()), u32(text.size()))) << file;
        std::vector<const ZrWorldCompetition*> competitions = {&description.m_kContinentalCup,
                                                               &description.m_kFriendly};
        for (const ZrWorldNationDesc& n : description.m_vNations) {
            competitions.push_back(&n.m_kCup);
            for (const ZrWorldCompetition& league : n.m_vLeagues)
                competitions.push_back(&league);
        }
        for (const ZrWorldCompetition* c : competitions) {
            if (c->m_strLabel.empty())
                continue; // a world without this competition
            ASSERT_FALSE(c->m_strScript.empty()) << file;
            std::string name;
            for (char16_t unit : c->m_strScript)
                name += static_cast<char>(unit);
            std::ifstream script(std::string(BTV_WORLD_DIR) + "/../Scripts/Simulation/" + name);
            EXPECT_TRUE(script.good()) << file << ": " << name;
        }
    }
}
