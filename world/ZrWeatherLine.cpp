// ZrWeatherLine, ZrSeasonLine: the four weather settings, the variable attribute and the two input values.
#include "world/ZrWeatherLine.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrDate.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <cstring>

ZR_SETTING_FLOAT(g_fWeatherLineRain, "ZR_WEATHER_LINE_RAIN", ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fWeatherLineFog, "ZR_WEATHER_LINE_FOG", ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fWeatherLineSnow, "ZR_WEATHER_LINE_SNOW", ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fWeatherLineClouds, "ZR_WEATHER_LINE_CLOUDS", ZrSettings::CATEGORY_TUNABLE, 0.0f);

namespace
{
constexpr u16 LINE_FLAGS = 6;
const ZrConstString16 ATTRIBUTE_VARIABLE(u"variable");
const char* const VARIABLE_TEXTS[] = {"rain", "fog", "snow", "clouds"};
constexpr u32 VARIABLE_COUNT = 4;

const i32 VARIABLE_VALUES[] = {ZrWeatherLine::Rain, ZrWeatherLine::Fog, ZrWeatherLine::Snow, ZrWeatherLine::Clouds};

void BuildWeatherLine(ZrRttiGenericClass* type)
{
    // Scripts name the variables as the class's constants (ZrWeatherLine!Rain...).
    const char* const names[] = {"Rain", "Fog", "Snow", "Clouds"};
    for (u32 i = 0; i < VARIABLE_COUNT; ++i)
        ZrRttiRegisterConstant(type, names[i], &VARIABLE_VALUES[i], ZrRttiType<i32>::Get());
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrWeatherLine, "ZrWeatherLine", ZrKeyFrameLine, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrWeatherLine, LINE_FLAGS, BuildWeatherLine)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrWeatherLine::Descriptor, "ZrWeatherLine::Descriptor", ZrKeyFrameLine::Descriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrWeatherLine_Descriptor, LINE_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSeasonLine, "ZrSeasonLine", ZrKeyFrameLine, RTTI_MODULE_GAME, CLASS_INDEX_ZrSeasonLine,
                             LINE_FLAGS, nullptr)

//-----------------------------------------------------------------------------
// ZrWeatherLine
//-----------------------------------------------------------------------------

const char* ZrWeatherLine::GetVariableText(i32 variable)
{
    return variable >= 0 && u32(variable) < VARIABLE_COUNT ? VARIABLE_TEXTS[variable] : nullptr;
}

bool ZrWeatherLine::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrKeyFrameLine::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    m_eVariable = NONE;
    ZrString8 text;
    // A missing variable is reported by the stream but leaves a line that feeds 0.
    if (!stream.ReadStringAttribute(node, ATTRIBUTE_VARIABLE, text))
        return true;
    for (u32 i = 0; i < VARIABLE_COUNT; ++i) {
        if (std::strcmp(text.CStr(), VARIABLE_TEXTS[i]) == 0) {
            m_eVariable = i32(i);
            return true;
        }
    }
    stream.ReportError(ZrString8("Unknown weather line variable \"%1\"").Arg(text));
    return false;
}

bool ZrWeatherLine::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrKeyFrameLine::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    const char* text = GetVariableText(m_eVariable);
    if (!text) {
        stream.ReportError(ZrString8("Unknown weather line variable %1").Arg(m_eVariable));
        return false;
    }
    ZrGameStream::WriteStringAttribute(node, ATTRIBUTE_VARIABLE, ZrString8(text));
    return true;
}

bool ZrWeatherLine::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrKeyFrameLine::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_eVariable = static_cast<Descriptor*>(descriptor)->m_eVariable;
    return true;
}

void ZrWeatherLine::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

f32 ZrWeatherLine::ComputeValue(ZrUpdateContext&)
{
    switch (m_eVariable) {
    case Rain:
        return g_fWeatherLineRain;
    case Fog:
        return g_fWeatherLineFog;
    case Snow:
        return g_fWeatherLineSnow;
    case Clouds:
        return g_fWeatherLineClouds;
    default:
        return 0.0f;
    }
}

//-----------------------------------------------------------------------------
// ZrSeasonLine
//-----------------------------------------------------------------------------

f32 ZrSeasonLine::ComputeValue(ZrUpdateContext&)
{
    const ZrLevel* level = GetLevel();
    ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    if (!timer)
        return 0.0f;
    // GetMonth is 1 for January: (month index + 1) / 12.
    return f32(u32(timer->GetDate().GetMonth())) / 12.0f;
}
