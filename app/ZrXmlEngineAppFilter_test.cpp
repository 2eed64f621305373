// ZrXmlEngineAppFilter tests: the engine application's conditions against texts, as configuration documents use them.
#include "app/ZrXmlEngineAppFilter.h"

#include "core/ZrSettings.h"
#include "platform/ZrPlatformWindow.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

TEST(ZrXmlEngineAppFilterTest, ConditionsOnTheEngineVariables)
{
    ZrTestStartSystem({});
    const bool fullscreen = ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN");
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_FULLSCREEN", true);
    ZrXmlEngineAppFilter filter;
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_FULLSCREEN", fullscreen);
    filter.AddStringVariable(ZrConstString16(u"empty"), "");
    struct Row
    {
        const char16_t* m_pName;
        const char16_t* m_pText;
        bool m_bHolds;
    };
    const Row rows[] = {
        {u"input", u"JOYPAD|KEYBOARD_MOUSE", true},
        {u"input", u"JOYPAD", false},
        {u"full_sreen", u"true", true},
        {u"full_sreen", u"TrUe", true},
        {u"full_sreen", u"false", false},
        {u"debug_draw", u"false", true},
        {u"one_phase_game_flow", u"false", false},
        {u"one_phase_game_flow", u"true", true},
        {u"width", u"4294967295", true},
        {u"aspect_ratio", u">1.3", true},
        {u"language", u"EN", true}, // the core's conditions come along
        {u"debug_input", u"", false}, // an empty condition never holds
        {u"empty", u"", false},       // nor does an empty value
        {u"empty", u"|", false},
    };
    for (const Row& r : rows) {
        const ZrXmlConditionalFilter::Condition* condition = filter.FindCondition(ZrConstString16(r.m_pName));
        ASSERT_NE(condition, nullptr);
        EXPECT_EQ(ZrXmlConditionalFilter::Test(*condition, ZrConstString16(r.m_pText)), r.m_bHolds)
            << ZrToUtf8(ZrConstString16(r.m_pName)).CStr() << " " << ZrToUtf8(ZrConstString16(r.m_pText)).CStr();
    }
    // Tests run without a display: what only a viewer needs is left out.
    const ZrXmlConditionalFilter::Condition* display = filter.FindCondition(ZrConstString16(u"display"));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->m_bValue, ZrPlatformHasDisplay());
    EXPECT_EQ(ZrXmlConditionalFilter::Test(*display, ZrConstString16(u"true")), ZrPlatformHasDisplay());
    // Copied at construction: a later change does not reach it.
    EXPECT_TRUE(filter.FindCondition(ZrConstString16(u"full_sreen"))->m_bValue);
    EXPECT_EQ(filter.FindCondition(ZrConstString16(u"fullscreen")), nullptr);
}
