// EnVSMBlurFragments_test: the blur material's fragments as text: the library order, the two blur axes, the depth
// writers, and a model of the blur loop that follows the fragment's statements line by line.
#include "engine/material/EnVSMBlurFragments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Tap
{
    double m_dOffset; // texels from the pixel
    double m_dWeight; // before the 1 / N^2 scale
};

// Runs the statements of the blur fragment's code for kernel size n: guards, taps, steps and weight changes.
std::vector<Tap> ModelBlur(const char* code, const char* axis, u32 n)
{
    std::vector<Tap> taps;
    const double half = n * 0.5;
    double offset = 0.0, weight = 0.0, i = 0.0;
    bool active = true;
    std::istringstream lines(code);
    std::string line;
    const std::string step = std::string("vTexCoord.") + axis + " += fInvTexSize;";
    const std::string start = std::string("vTexCoord.") + axis + " -= fInvTexSize * fHalfBlurKernelSize;";
    while (std::getline(lines, line)) {
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        line = line.substr(first);
        double value = 0.0;
        if (std::sscanf(line.c_str(), "if (%lf <= KernelSize)", &value) == 1)
            active = value <= n;
        else if (line == "}")
            active = true;
        else if (!active || line == "{")
            continue;
        else if (line == "float fBlurWeight = 2.0;")
            weight = 2.0;
        else if (line == start)
            offset -= half;
        else if (line.find("fTotalColor += tex2D(Sampler, vTexCoord) * fBlurWeight * fInvTotalWeights;") == 0)
            taps.push_back({offset, weight});
        else if (line == step)
            offset += 1.0;
        else if (std::sscanf(line.c_str(), "fBlurWeight -= sign(i + %lf - fHalfBlurKernelSize) * 4.0;", &value) == 1)
            weight -= 4.0 * ((i + value - half) > 0 ? 1.0 : (i + value - half) < 0 ? -1.0 : 0.0);
        else if (line == "i += 2.0;")
            i += 2.0;
    }
    return taps;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool SameResource(const EnFragmentResourceText& a, const EnFragmentResourceText& b)
{
    auto same = [](const char* x, const char* y) { return (!x && !y) || (x && y && std::strcmp(x, y) == 0); };
    return same(a.m_pcType, b.m_pcType) && same(a.m_pcVariable, b.m_pcVariable) &&
           same(a.m_pcSemantic, b.m_pcSemantic) && same(a.m_pcLabel, b.m_pcLabel) &&
           same(a.m_pcDefault, b.m_pcDefault) && a.m_uCount == b.m_uCount;
}
} // namespace

TEST(EnVSMBlurFragments, TheLibraryHoldsFortyFourNodesInOrder)
{
    u32 shared = 0, own = 0;
    for (u32 i = 0; i < EnVSMBlurFragments::NODE_COUNT; ++i) {
        const char* name = EnVSMBlurFragments::GetNodeName(i);
        ASSERT_NE(name, nullptr);
        if (EnVSMBlurFragments::IsShared(i)) {
            ++shared;
            EXPECT_EQ(EnVSMBlurFragments::Find(name), nullptr) << name;
            continue;
        }
        // The own fragments stand in the library's order.
        EXPECT_STREQ(EnVSMBlurFragments::GetOwn(own).m_pcName, name);
        const EnFragmentText* fragment = EnVSMBlurFragments::Find(name);
        ASSERT_NE(fragment, nullptr) << name;
        EXPECT_GE(fragment->m_uCode, 1u);
        // The six the standard library shares keep its framing: a line break and four blanks first.
        const char* description = fragment->m_pcDescription;
        if (std::strncmp(description, "\n    ", 5) == 0)
            description += 5;
        EXPECT_EQ(std::strncmp(description, "This fragment", 13), 0) << name;
        for (u32 c = 0; c < fragment->m_uCode; ++c) {
            const std::string text = fragment->m_akCode[c].m_pcText;
            EXPECT_EQ(text.substr(0, 5), "\n    ") << name;
            EXPECT_EQ(text.substr(text.size() - 5), "\n    ") << name;
        }
        ++own;
    }
    EXPECT_EQ(shared, 9u);
    EXPECT_EQ(own, EnVSMBlurFragments::OWN_COUNT);
    EXPECT_EQ(EnVSMBlurFragments::GetNodeName(44), nullptr);
    EXPECT_STREQ(EnVSMBlurFragments::GetNodeName(0), "TransformPosition");
    EXPECT_STREQ(EnVSMBlurFragments::GetNodeName(4), "CalculateViewVector");
    EXPECT_STREQ(EnVSMBlurFragments::GetNodeName(35), "TeeFloat4");
    EXPECT_STREQ(EnVSMBlurFragments::GetNodeName(43), "VertBlurSample");
    EXPECT_EQ(EnVSMBlurFragments::LIBRARY_VERSION, 2u);
}

TEST(EnVSMBlurFragments, TheTwoBlurAxesDifferOnlyInTheAxis)
{
    const EnFragmentText* horizontal = EnVSMBlurFragments::Find("HorzBlurSample");
    const EnFragmentText* vertical = EnVSMBlurFragments::Find("VertBlurSample");
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_STREQ(horizontal->m_pcNodeType, "Pixel");
    ASSERT_EQ(horizontal->m_uInputs, 5u);
    ASSERT_EQ(horizontal->m_uInputs, vertical->m_uInputs);
    ASSERT_EQ(horizontal->m_uOutputs, vertical->m_uOutputs);
    for (u32 i = 0; i < horizontal->m_uInputs; ++i)
        EXPECT_TRUE(SameResource(horizontal->m_akInputs[i], vertical->m_akInputs[i])) << i;
    EXPECT_TRUE(SameResource(horizontal->m_akOutputs[0], vertical->m_akOutputs[0]));
    EXPECT_STREQ(horizontal->m_akInputs[2].m_pcDefault, "(false)");
    EXPECT_STREQ(horizontal->m_akInputs[3].m_pcSemantic, "TexSizeBase");
    ASSERT_EQ(horizontal->m_uCode, 1u);
    EXPECT_STREQ(horizontal->m_akCode[0].m_pcTargets, "ps_2_0/vs_4_0/ps_4_0");
    const std::string text = horizontal->m_akCode[0].m_pcText;
    EXPECT_NE(text, vertical->m_akCode[0].m_pcText);
    EXPECT_EQ(Replace(Replace(text, "MapSize.x", "MapSize.y"), "vTexCoord.x", "vTexCoord.y"),
              vertical->m_akCode[0].m_pcText);
    // The Saturate input is declared but not read.
    EXPECT_EQ(text.find("Saturate"), std::string::npos);
}

TEST(EnVSMBlurFragments, DepthWritersFillTheirChannels)
{
    const std::pair<const char*, const char*> cases[] = {
        {"WriteVSMDepthToColor", "OutputColor = float4(Depth, Depth * Depth, 1.0, 1.0);"},
        {"WriteDepthToColor", "OutputColor = Depth;"},
        {"BlurColor", "OutputColor = Depth;"},
    };
    for (const auto& [name, statement] : cases) {
        const EnFragmentText* fragment = EnVSMBlurFragments::Find(name);
        ASSERT_NE(fragment, nullptr) << name;
        const std::string text = fragment->m_akCode[0].m_pcText;
        EXPECT_NE(text.find("float Depth = WorldPosProjected.z / WorldPosProjected.w;"), std::string::npos) << name;
        EXPECT_NE(text.find(statement), std::string::npos) << name;
        EXPECT_STREQ(fragment->m_akCode[0].m_pcTargets, "ps_2_0/ps_4_0") << name;
    }
    EXPECT_EQ(EnVSMBlurFragments::Find("BlurColor")->m_uInputs, 1u);
    EXPECT_EQ(EnVSMBlurFragments::Find("WriteDepthToColor")->m_uInputs, 2u);
}

TEST(EnVSMBlurFragments, TheBlurLoopGivesTheKernelsTaps)
{
    struct Case
    {
        u32 m_uSize;
        std::vector<Tap> m_kTaps;
    };
    const Case cases[] = {
        {4, {{-2, 2}, {-1, 6}, {0, 6}, {1, 2}}},
        {3, {{-1.5, 2}, {-0.5, 6}}},
        {2, {{-1, 2}, {0, 2}}},
        {1, {}},
    };
    const char* axes[][2] = {{"HorzBlurSample", "x"}, {"VertBlurSample", "y"}};
    for (const auto& axis : axes)
        for (const Case& k : cases) {
            const std::vector<Tap> taps = ModelBlur(EnVSMBlurFragments::Find(axis[0])->m_akCode[0].m_pcText, axis[1],
                                                    k.m_uSize);
            ASSERT_EQ(taps.size(), k.m_kTaps.size()) << axis[0] << " N = " << k.m_uSize;
            for (size_t i = 0; i < taps.size(); ++i) {
                EXPECT_EQ(taps[i].m_dOffset, k.m_kTaps[i].m_dOffset) << axis[0] << " N = " << k.m_uSize;
                EXPECT_EQ(taps[i].m_dWeight, k.m_kTaps[i].m_dWeight) << axis[0] << " N = " << k.m_uSize;
            }
        }
    // Every even kernel's weights add up to N^2, so the blur keeps the brightness.
    for (u32 n = 2; n <= 16; n += 2) {
        double sum = 0.0;
        for (const Tap& tap : ModelBlur(EnVSMBlurFragments::Find("HorzBlurSample")->m_akCode[0].m_pcText, "x", n))
            sum += tap.m_dWeight;
        EXPECT_EQ(sum, double(n * n)) << n;
    }
}
