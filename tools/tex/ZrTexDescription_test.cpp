// ZrTexDescription tests: layers paint the texels they promise (a strip's frames their own colours and numbers),
// files read back through the engine's DDS reader with their mip chains, broken descriptions are refused with their
// reason, and the game's own description paints every texture the hand-written data files name.
#include "tools/tex/ZrTexDescription.h"

#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnMemoryByteStream.h"
#include "tests/EnTestEngineScope.h"
#include "tools/ZrToolFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace ZrTexDescriptionTest
{
class ZrTexDescriptionTest : public testing::Test
{
protected:
    bool Read(const std::string& text, std::vector<ZrTexDescription::Texture>& out, std::string& error)
    {
        return ZrTexDescription::Read(reinterpret_cast<const u8*>(text.data()), u32(text.size()), out, error);
    }
    // One texture of the given size and format with the layers inside.
    static std::string One(const std::string& layers, const char* size = "width=\"8\" height=\"8\"",
                           const char* format = "BGRA")
    {
        return std::string("<textures><texture name=\"A\\B.dds\" ") + size + " format=\"" + format + "\">" + layers +
               "</texture></textures>";
    }
    static const u8* Texel(const ZrTexDescription::Texture& t, u32 x, u32 y)
    {
        return t.m_kPixels.data() + (size_t(y) * t.m_uWidth + x) * 4;
    }

    EnTestEngineScope m_kEngine;
};

TEST_F(ZrTexDescriptionTest, LayersPaintWhatTheyPromise)
{
    std::vector<ZrTexDescription::Texture> textures;
    std::string error;
    ASSERT_TRUE(Read(One("<fill colour=\"10 20 30\"/>"
                         "<stripes axis=\"x\" period=\"4\" width=\"0.5\" colour=\"200 100 0\"/>"
                         "<rect x=\"0\" y=\"6\" width=\"8\" height=\"2\" colour=\"0 0 255 128\"/>"
                         "<ring x=\"4\" y=\"4\" radius=\"1\" width=\"0\" colour=\"255 255 255\"/>"),
                     textures, error))
        << error;
    ASSERT_EQ(textures.size(), 1u);
    const ZrTexDescription::Texture& t = textures[0];
    EXPECT_EQ(t.m_strName, "A\\B.dds");
    EXPECT_EQ(ZrTexDescription::OutputPath(t.m_strName), "A/B.dds");
    const struct
    {
        u32 x, y;
        u8 r, g, b;
    } akCases[] = {
        {0, 0, 200, 100, 0}, {1, 0, 200, 100, 0}, {2, 0, 10, 20, 30}, {7, 2, 10, 20, 30}, // stripes of period 4
        {0, 7, 100, 50, 128}, {2, 6, 5, 10, 143},                                           // half-blended rectangle
        {4, 4, 255, 255, 255}, {3, 3, 255, 255, 255},                                       // the disc's texels
    };
    for (const auto& k : akCases) {
        const u8* p = Texel(t, k.x, k.y);
        EXPECT_NEAR(p[0], k.r, 1) << k.x << "," << k.y;
        EXPECT_NEAR(p[1], k.g, 1) << k.x << "," << k.y;
        EXPECT_NEAR(p[2], k.b, 1) << k.x << "," << k.y;
        EXPECT_EQ(p[3], 255);
    }

    // A gradient reaches both ends; noise and bands only darken or lighten within their amount.
    ASSERT_TRUE(Read(One("<gradient axis=\"y\" from=\"0 0 0\" to=\"255 255 255\"/>"), textures, error)) << error;
    EXPECT_EQ(Texel(textures[0], 3, 0)[0], 0);
    EXPECT_EQ(Texel(textures[0], 3, 7)[1], 255);
    ASSERT_TRUE(Read(One("<fill colour=\"100 100 100\"/><noise cells=\"2\" octaves=\"2\" amount=\"0.2\" seed=\"3\"/>"
                         "<bands axis=\"x\" count=\"2\" variation=\"0.1\"/>"),
                     textures, error))
        << error;
    std::set<u8> values;
    for (u32 i = 0; i < 64; ++i) {
        const u8 v = textures[0].m_kPixels[i * 4];
        EXPECT_GE(v, 71);
        EXPECT_LE(v, 133);
        values.insert(v);
    }
    EXPECT_GT(values.size(), 4u) << "noise that paints one value is no noise";

    // Bricks: mortar on the joints, brick colour inside; odd rows shift by half a brick.
    ASSERT_TRUE(Read(One("<bricks rows=\"2\" columns=\"2\" mortar=\"1\" colour=\"150 60 40\" "
                         "mortar_colour=\"200 200 200\"/>"),
                     textures, error))
        << error;
    EXPECT_EQ(Texel(textures[0], 0, 0)[0], 200);
    EXPECT_EQ(Texel(textures[0], 2, 2)[0], 150);
    EXPECT_EQ(Texel(textures[0], 4, 2)[0], 200);
    EXPECT_EQ(Texel(textures[0], 4, 6)[0], 150);
    EXPECT_EQ(Texel(textures[0], 2, 6)[0], 200);
}

TEST_F(ZrTexDescriptionTest, AStripPaintsEachFrameInItsOwnFlatColourWithItsNumberInTheCorner)
{
    std::vector<ZrTexDescription::Texture> textures;
    std::string error;
    // Four frames of 64 by 64: digit cells of 4 texels, one cell in from the frame's corner.
    ASSERT_TRUE(Read(One("<strip frames=\"4\"/>", "width=\"256\" height=\"64\""), textures, error)) << error;
    const ZrTexDescription::Texture& t = textures[0];
    std::set<u32> colours;
    for (u32 frame = 0; frame < 4; ++frame) {
        u8 rgb[3];
        ZrTexDescription::StripColour(frame, rgb);
        colours.insert(u32(rgb[0]) << 16 | u32(rgb[1]) << 8 | rgb[2]);
        // The frame's centre and its far corner are its flat colour.
        const u32 points[2][2] = {{frame * 64 + 32, 40}, {frame * 64 + 63, 63}};
        for (const auto& at : points) {
            const u8* p = Texel(t, at[0], at[1]);
            EXPECT_EQ(p[0], rgb[0]) << frame;
            EXPECT_EQ(p[1], rgb[1]) << frame;
            EXPECT_EQ(p[2], rgb[2]) << frame;
            EXPECT_EQ(p[3], 255);
        }
    }
    EXPECT_EQ(colours.size(), 4u) << "every frame its own colour";
    // The digits' top rows: "0" is three cells of ink, "1" only its middle cell.
    const struct
    {
        u32 x, y;
        bool ink;
    } cells[] = {{4, 4, true}, {8, 4, true}, {12, 4, true}, {8, 8, false}, {64 + 4, 4, false}, {64 + 8, 4, true},
                 {64 + 12, 4, false}, {64 + 2, 2, false}};
    for (const auto& c : cells)
        EXPECT_EQ(Texel(t, c.x, c.y)[0] == 0 && Texel(t, c.x, c.y)[1] == 0, c.ink) << c.x << "," << c.y;
    // Without digits every texel of a frame is its colour; many frames keep distinct colours.
    ASSERT_TRUE(Read(One("<strip frames=\"64\" digits=\"false\"/>", "width=\"256\" height=\"4\""), textures, error))
        << error;
    colours.clear();
    for (u32 frame = 0; frame < 64; ++frame) {
        const u8* p = Texel(textures[0], frame * 4, 0);
        colours.insert(u32(p[0]) << 16 | u32(p[1]) << 8 | p[2]);
    }
    EXPECT_EQ(colours.size(), 64u);
    // The blank frame is clear, its number too; the others keep their colours.
    ASSERT_TRUE(Read(One("<strip frames=\"4\" blank=\"0\"/>", "width=\"256\" height=\"64\""), textures, error))
        << error;
    for (u32 y : {4u, 32u, 63u})
        for (u32 x : {4u, 32u, 63u})
            EXPECT_EQ(Texel(textures[0], x, y)[3], 0) << x << "," << y;
    EXPECT_EQ(Texel(textures[0], 64 + 32, 40)[3], 255);
}

TEST_F(ZrTexDescriptionTest, FilesReadBackWithTheirMipChains)
{
    std::vector<ZrTexDescription::Texture> textures;
    std::string error;
    EnDdsImageFileReader kReader;
    EnPointer<EnDevImageConverter> spConverter(new EnDevImageConverter);
    const struct
    {
        const char* pcFormat;
        u32 eFormat;
        int iTolerance;
    } akCases[] = {
        {"BGRA", EnPixelFormat::FORMAT_RGBA, 0},
        {"DXT1", EnPixelFormat::FORMAT_DXT1, 8},
        {"DXT5", EnPixelFormat::FORMAT_DXT5, 8},
    };
    for (const auto& k : akCases) {
        ASSERT_TRUE(Read(One("<fill colour=\"0 0 0\"/><rect x=\"0\" y=\"0\" width=\"8\" height=\"4\" "
                             "colour=\"240 120 40\"/>",
                             "width=\"16\" height=\"4\"", k.pcFormat),
                         textures, error))
            << error;
        const std::vector<u8> kFile = ZrTexDescription::BuildFile(textures[0]);
        ASSERT_FALSE(kFile.empty());
        EnMemoryByteStream kStream(kFile.data(), u32(kFile.size()));
        EnPointer<EnPixelData> spRead(kReader.ReadFile(kStream, nullptr));
        ASSERT_TRUE(spRead) << k.pcFormat;
        EXPECT_EQ(spRead->GetPixelFormat().m_eFormat, k.eFormat) << k.pcFormat;
        ASSERT_EQ(spRead->GetNumMipmapLevels(), 5u); // 16x4, 8x2, 4x1, 2x1, 1x1
        EnPointer<EnPixelData> spRgba(spConverter->ConvertPixelData(*spRead, EnPixelFormat::RGBA32, nullptr, false));
        ASSERT_TRUE(spRgba);
        // Level 0: left half orange, right half black. Level 3 (2x1) keeps the halves; level 4 is their mean.
        EXPECT_NEAR(spRgba->GetPixels(0)[0], 240, k.iTolerance) << k.pcFormat;
        EXPECT_NEAR(spRgba->GetPixels(0)[4 * 12], 0, k.iTolerance) << k.pcFormat;
        EXPECT_NEAR(spRgba->GetPixels(3)[0], 240, k.iTolerance) << k.pcFormat;
        EXPECT_NEAR(spRgba->GetPixels(3)[4], 0, k.iTolerance) << k.pcFormat;
        EXPECT_NEAR(spRgba->GetPixels(4)[1], 60, k.iTolerance) << k.pcFormat;
    }
    // Without mipmaps one level.
    ASSERT_TRUE(Read("<textures><texture name=\"X.dds\" width=\"4\" height=\"4\" mipmaps=\"false\">"
                     "<fill colour=\"1 2 3\"/></texture></textures>",
                     textures, error))
        << error;
    const std::vector<u8> kFile = ZrTexDescription::BuildFile(textures[0]);
    EnMemoryByteStream kStream(kFile.data(), u32(kFile.size()));
    EnPointer<EnPixelData> spRead(kReader.ReadFile(kStream, nullptr));
    ASSERT_TRUE(spRead);
    EXPECT_EQ(spRead->GetNumMipmapLevels(), 1u);
}

TEST_F(ZrTexDescriptionTest, BrokenDescriptionsAreRefusedWithTheirReason)
{
    const struct
    {
        std::string strText;
        const char* pcReason;
    } akCases[] = {
        {One("<blob/>"), "unknown layer \"blob\""},
        {One("<fill colour=\"1 2 3\"/>", "width=\"12\" height=\"8\""), "powers of two"},
        {One("<fill colour=\"1 2 3\"/>", "width=\"-8\" height=\"8\""), "powers of two"},
        {One("<fill colour=\"1 2 3\"/>", "width=\"4096\" height=\"8\""), "powers of two"},
        {One("<fill colour=\"1 2 3\"/>", "width=\"8\" height=\"8\"", "PNG"), "unknown format"},
        {One("<fill colour=\"1 2 300\"/>"), "between 0 and 255"},
        {One("<fill colour=\"1 2\"/>"), "needs 3 numbers"},
        {One("<fill colour=\"1 2 3 4 5\"/>"), "too many numbers"},
        {One("<fill colour=\"1 2 x\"/>"), "not a number"},
        {One("<fill colour=\"1 2 3\" shade=\"1\"/>"), "unknown attribute \"shade\""},
        {One("<stripes period=\"0\" colour=\"1 2 3\"/>"), "\"period\" must lie between"},
        {One("<bricks rows=\"1.5\" columns=\"2\" mortar=\"1\" colour=\"1 1 1\" mortar_colour=\"1 1 1\"/>"),
         "whole number"},
        {One("<dots count=\"3\" radius=\"1\" palette=\"1 2 3 4\"/>"), "triples"},
        {One(""), "at least one layer"},
        {One("<strip frames=\"3\"/>"), "no whole number of frames"},
        {One("<strip frames=\"0\"/>"), "\"frames\" must lie between"},
        {One("<strip frames=\"2\" digits=\"yes\"/>"), "true or false"},
        {One("<strip frames=\"2\" blank=\"2\"/>"), "no frame of the strip"},
        {"<textures><texture name=\"..\\Up.dds\" width=\"4\" height=\"4\"><fill colour=\"1 1 1\"/></texture>"
         "</textures>",
         "not a relative path"},
        {"<textures><texture name=\"/abs.dds\" width=\"4\" height=\"4\"><fill colour=\"1 1 1\"/></texture>"
         "</textures>",
         "not a relative path"},
        {"<textures><texture name=\"A.png\" width=\"4\" height=\"4\"><fill colour=\"1 1 1\"/></texture>"
         "</textures>",
         "not a relative path"},
        {"<textures><texture name=\"A\\B.dds\" width=\"4\" height=\"4\"><fill colour=\"1 1 1\"/></texture>"
         "<texture name=\"a/b.DDS\" width=\"4\" height=\"4\"><fill colour=\"1 1 1\"/></texture></textures>",
         "not a relative path"}, // ".DDS" is not ".dds"
        {"<textures><texture name=\"A\\B.dds\" width=\"4\" height=\"4\"><fill colour=\"1 1 1\"/></texture>"
         "<texture name=\"a/b.dds\" width=\"4\" height=\"4\"><fill colour=\"1 1 1\"/></texture></textures>",
         "appears twice"},
        {"<textures><texture width=\"4\" height=\"4\"><fill colour=\"1 1 1\"/></texture></textures>",
         "missing \"name\""},
        {"<texture/>", "root element"},
        {"<textures><texture", "not well-formed"},
        {"<textures>\xc3\xa9</textures>", "plain ASCII"},
    };
    for (const auto& k : akCases) {
        std::vector<ZrTexDescription::Texture> textures;
        std::string error;
        EXPECT_FALSE(Read(k.strText, textures, error)) << k.strText;
        EXPECT_NE(error.find(k.pcReason), std::string::npos) << k.strText << " gave: " << error;
        EXPECT_TRUE(textures.empty());
    }
}

TEST_F(ZrTexDescriptionTest, TheGameDescriptionPaintsEveryTextureTheDataNames)
{
    const std::filesystem::path art(BTV_ART_DIR);
    // The game's textures, the trees' (their atlas of grass blades among them) and the icon strips.
    std::set<std::string> painted;
    for (const char* description : {"Textures.xml", "TreeTextures.xml", "Strips.xml"}) {
        std::string text;
        ASSERT_TRUE(ZrToolReadFile((art / description).string().c_str(), &text)) << description;
        std::vector<ZrTexDescription::Texture> textures;
        std::string error;
        ASSERT_TRUE(Read(text, textures, error)) << description << ": " << error;
        for (const ZrTexDescription::Texture& t : textures) {
            painted.insert(ZrTexDescription::OutputPath(t.m_strName));
            EXPECT_FALSE(ZrTexDescription::BuildFile(t).empty()) << t.m_strName;
        }
    }
    // Every "*.dds" a hand-written data file names (settings, level documents, scripts) is among them.
    const std::regex named("\"([A-Za-z0-9_\\\\/]+\\.dds)\"");
    u32 found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(art.parent_path())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".xml" || entry.path().parent_path() == art)
            continue;
        std::ifstream file(entry.path());
        std::stringstream content;
        content << file.rdbuf();
        const std::string body = content.str();
        for (std::sregex_iterator it(body.begin(), body.end(), named), end; it != end; ++it) {
            ++found;
            EXPECT_TRUE(painted.count(ZrTexDescription::OutputPath((*it)[1]))) << (*it)[1] << " named in "
                                                                                << entry.path();
        }
    }
    EXPECT_GT(found, 0u);
}

TEST_F(ZrTexDescriptionTest, EachBuildingsButtonFrameCarriesItsPictureAndKeepsItsColourWhereTheDrawnTestsReadIt)
{
    std::string text;
    ASSERT_TRUE(ZrToolReadFile((std::filesystem::path(BTV_ART_DIR) / "Strips.xml").string().c_str(), &text));
    std::vector<ZrTexDescription::Texture> textures;
    std::string error;
    ASSERT_TRUE(Read(text, textures, error)) << error;
    const ZrTexDescription::Texture* strip = nullptr;
    for (const ZrTexDescription::Texture& t : textures)
        if (t.m_strName == "Flash\\Strips\\BuildingButton.dds")
            strip = &t;
    ASSERT_NE(strip, nullptr);
    // The buildings' and pitches' frames (the world icons' frame settings); the others stay plain.
    for (u32 frame : {1u, 2u, 3u, 4u, 5u, 6u, 9u, 10u, 11u, 12u, 13u}) {
        u8 rgb[3];
        ZrTexDescription::StripColour(frame, rgb);
        const auto flat = [&](u32 x, u32 y) {
            const u8* p = Texel(*strip, frame * 64 + x, y);
            return p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2];
        };
        // The centre texel, the middle column and the rows between the number and the picture stay flat.
        for (u32 y = 0; y < 64; ++y)
            EXPECT_TRUE(flat(32, y)) << "frame " << frame << " column 32 row " << y;
        for (u32 x = 0; x < 64; ++x)
            EXPECT_TRUE(flat(x, 31) && flat(x, 33)) << "frame " << frame << " column " << x;
        // The picture: over a fifth of its quarter is ink other than the frame's colour.
        u32 inked = 0;
        for (u32 y = 34; y < 64; ++y)
            for (u32 x = 34; x < 64; ++x)
                inked += !flat(x, y);
        EXPECT_GT(inked, 30u * 30u / 5u) << "frame " << frame;
    }
    // No two buildings' pictures are alike.
    for (u32 a : {1u, 4u, 6u, 12u, 13u})
        for (u32 b : {1u, 4u, 6u, 12u, 13u}) {
            if (a >= b)
                continue;
            u32 differing = 0;
            for (u32 y = 34; y < 64; ++y)
                for (u32 x = 34; x < 64; ++x)
                    differing += std::memcmp(Texel(*strip, a * 64 + x, y), Texel(*strip, b * 64 + x, y), 3) != 0;
            EXPECT_GT(differing, 100u) << a << " and " << b;
        }
}
} // namespace ZrTexDescriptionTest
