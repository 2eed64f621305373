// ZrSceneNames tests: the names defined with the rendering code count their own units and compare unit by unit.
#include "scene/ZrSceneNames.h"

#include <gtest/gtest.h>

#include <string>

TEST(ZrSceneNames, RenderingNamesHaveTheirTextsLengths)
{
    struct Row
    {
        const ZrConstString16& m_kName;
        const char* m_pText;
    };
    using namespace ZrSceneNames;
    const Row rows[] = {{NAME_FOG, "fog"},       {NAME_FONT, "font"},
                        {NAME_FORCE_GOALKEEPER, "force_goalkeeper"},
                        {NAME_FORCE_PER_PIXEL_LIGHTING, "force_per_pixel_lighting"},
                        {NAME_SHOW_TAG, "show_tag"}, {NAME_SIZE_X, "sizeX"},
                        {NAME_SIZE_Y, "sizeY"},     {NAME_STREAM, "stream"},
                        {NAME_STYLE, "style"},      {NAME_SWF, "swf"}};
    for (const Row& row : rows) {
        const std::string text = row.m_pText;
        ASSERT_EQ(text.size(), row.m_kName.m_uLength) << text;
        for (u32 i = 0; i < row.m_kName.m_uLength; ++i)
            EXPECT_EQ(char16_t(text[i]), row.m_kName.m_pText[i]) << text;
        EXPECT_EQ(u'\0', row.m_kName.m_pText[row.m_kName.m_uLength]) << text;
    }
    EXPECT_EQ(24u, NAME_FORCE_PER_PIXEL_LIGHTING.m_uLength);
    EXPECT_EQ(3u, NAME_FOG.m_uLength);
    // Exact, unit by unit: another letter case is another name.
    EXPECT_TRUE(ZrSameText(NAME_FONT, ZrConstString16(u"font")));
    EXPECT_FALSE(ZrSameText(NAME_FONT, ZrConstString16(u"Font")));
    EXPECT_FALSE(ZrSameText(NAME_FOG, ZrConstString16(u"Fog")));
}
