// The load and save pages' cards in the bundled movies: each card's four lines of text (the player's "MenuText",
// the theme's 12 px "Small", four rows over the card's height) hold their glyphs whole at the window sizes a person
// picks, 800 x 600 included: FreeType's glyph boxes, laid out by the player's own text engine at the drawn size in
// the line's drawn rectangle, stay inside it (the player clips a text to its rectangle). At 800 x 600 the cards'
// lines cut their letters' tops and tails.
#include "platform/flash/ZrFxText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::string ReadCardMovieText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
} // namespace

TEST(SaveCardLayoutTest, EachCardsFourLinesHoldTheirGlyphsWholeAtEveryWindowSize)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    ZrFxTextEngine engine;
    const auto font = std::make_shared<const std::string>(ReadCardMovieText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_FALSE(font->empty());
    const i32 face = engine.GetFace("DejaVuSans", font);
    ASSERT_GE(face, 0);
    // The card's texts are "Small" (the theme's "MenuText" template).
    const std::string theme = ReadCardMovieText(data + "/Flash/ZrTheme.gfx");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(theme, found, std::regex(R"re(<template name="MenuText" kind="Text" style="(\w+)")re")));
    ASSERT_TRUE(std::regex_search(theme, found, std::regex("<style name=\"" + found[1].str() + "\"[^>]*size=\"(\\d+)\"")));
    const f32 size = std::stof(found[1]);
    // Capitals with accents, descenders and a date, as a card shows them.
    const std::u32string text = U"\u00C9\u00C5gjy Mayfield 30/12/2026";
    static const std::regex card(R"re(<node name="(\w+)" kind="LoadButton"[^>]*\bh="(\d+)")re");
    u32 checked = 0;
    for (const char* movie : {"/Flash/ZrGuiMainMenuCareerPages.gfx", "/Flash/KitEditor.gfx"}) {
        const std::string bytes = ReadCardMovieText(data + movie);
        for (std::sregex_iterator it(bytes.begin(), bytes.end(), card), end; it != end; ++it) {
            const f32 cardHeight = std::stof((*it)[2]);
            // The 1024 x 576 stage shown whole in the window.
            for (const auto& [width, height] : {std::pair<f32, f32>{800, 600}, {1024, 576}, {1280, 720}}) {
                const f32 scale = std::min(width / 1024.0f, height / 576.0f);
                const f32 line = cardHeight / 4.0f * scale;
                const u32 pixels = static_cast<u32>(std::lround(size * scale));
                ZrFxDrawItem item;
                std::vector<ZrFxGlyphQuad> quads;
                engine.LayoutRun(face, false, pixels, text, 0.0f, 0.0f, 400.0f * scale, line,
                                 ZrFxTextEngine::ALIGN_LEFT, item, quads);
                ASSERT_FALSE(quads.empty());
                f32 top = quads[0].m_fY, bottom = top;
                for (const ZrFxGlyphQuad& quad : quads) {
                    top = std::min(top, quad.m_fY);
                    bottom = std::max(bottom, quad.m_fY + quad.m_fHeight);
                }
                EXPECT_GE(top, 0.0f) << movie << " " << (*it)[1] << " at " << width << " x " << height
                                     << ": the letters' tops cut (line " << line << " px)";
                EXPECT_LE(bottom, line) << movie << " " << (*it)[1] << " at " << width << " x " << height
                                        << ": the letters' tails cut (line " << line << " px)";
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 2u * 10u * 3u);
}
