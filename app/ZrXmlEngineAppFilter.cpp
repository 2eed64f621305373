// ZrXmlEngineAppFilter: the engine application's filter variables, copied from the settings.
#include "app/ZrXmlEngineAppFilter.h"

#include "core/ZrSettings.h"
#include "platform/ZrPlatformWindow.h"

ZR_SETTING_ASCII(g_kEngineInputDevice, "ZR_ENGINE_INPUT_DEVICE", ZrSettings::CATEGORY_STARTUP, "KEYBOARD_MOUSE");

ZrXmlEngineAppFilter::ZrXmlEngineAppFilter()
{
    AddEngineConditions(*this);
}

void ZrXmlEngineAppFilter::AddEngineConditions(ZrXmlConditionalFilter& filter)
{
    ZrXmlCoreAppFilter::AddCoreConditions(filter);
    filter.AddFloatCondition(ZrConstString16(u"aspect_ratio"), ZrSettings::GetFloatUnsafe("ZR_RENDERER_ASPECT_RATIO"));
    filter.AddIntCondition(ZrConstString16(u"width"), ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_WIDTH"));
    filter.AddIntCondition(ZrConstString16(u"height"), ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_HEIGHT"));
    // Name kept as the configuration files spell it.
    filter.AddBoolCondition(ZrConstString16(u"full_sreen"), ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN"));
    filter.AddListCondition(ZrConstString16(u"input"), ZrSettings::GetString8Unsafe("ZR_ENGINE_INPUT_DEVICE").CStr());
    filter.AddListCondition(ZrConstString16(u"one_phase_game_flow"), "true");
    filter.AddListCondition(ZrConstString16(u"debug_draw"), "false");
    filter.AddListCondition(ZrConstString16(u"debug_input"), "false");
    filter.AddListCondition(ZrConstString16(u"light_debug_input"), "false");
    // Whether a picture can be seen at all: headless runs leave out what only a viewer needs.
    filter.AddBoolCondition(ZrConstString16(u"display"), ZrPlatformHasDisplay());
}

void ZrXmlEngineAppFilter::AddStringVariable(const ZrStringBase16& name, const char* value)
{
    AddListCondition(name, value);
}
