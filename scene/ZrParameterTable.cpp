// ZrParameterTable: storage and ${name} expansion of description parameters.
#include "scene/ZrParameterTable.h"

#include "app/ZrErrorContext.h"
#include "core/ZrLabel.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstring>

ZR_SETTING_UINT(g_uParameterTableMaxRecursion, "ZR_PARAMETER_TABLE_MAX_RECURSION", ZrSettings::CATEGORY_TUNABLE, 32);

namespace
{
void BuildParameterTable(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrParameterTable, &ZrParameterTable::SetParam>(type, "SetParam");
}

void Report(ZrErrorContext* context, const ZrString8& text)
{
    if (context)
        context->ReportError(text);
    else
        ZR_LOG_WARNING("%s\n", text.CStr());
}

constexpr u32 NOT_FOUND = ~0u;

u32 FindUnit(const ZrString16& text, char16_t unit, u32 from)
{
    for (u32 i = from; i < text.Length(); ++i) {
        if (text.CStr()[i] == unit)
            return i;
    }
    return NOT_FOUND;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrParameterTable, "ZrParameterTable", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrParameterTable, 6, BuildParameterTable)

bool ZrParameterTable::NameEqual::operator()(const ZrStringBase8& a, const ZrStringBase8& b) const
{
    return a.Length() == b.Length() && std::memcmp(a.CStr(), b.CStr(), a.Length()) == 0;
}

ZrParameterTable::ZrParameterTable(const ZrParameterTable& other) : ZrRefObject(other), m_kParams(other.m_kParams) {}

ZrParameterTable& ZrParameterTable::operator=(const ZrParameterTable& other)
{
    m_kParams = other.m_kParams;
    return *this;
}

void ZrParameterTable::SetParam(const ZrString8& name, const ZrString16& value)
{
    m_kParams[name] = value;
}

bool ZrParameterTable::GetParam(const ZrStringBase8& name, ZrString16* value, ZrErrorContext* context) const
{
    auto it = m_kParams.find(name);
    if (it == m_kParams.end()) {
        Report(context, ZrString8("Cannot find the parameter \"%1\"").Arg(name));
        return false;
    }
    *value = it->second;
    return true;
}

bool ZrParameterTable::Expand(ZrString16& text, ZrErrorContext* context, ZrString16* unexpanded) const
{
    u32 position = 0;
    u32 substitutions = 0;
    for (;;) {
        u32 dollar = FindUnit(text, u'$', position);
        if (dollar == NOT_FOUND)
            return true;
        if (unexpanded && substitutions == 0)
            *unexpanded = text;
        u32 close = FindUnit(text, u'}', dollar + 1);
        if (close == NOT_FOUND || close < dollar + 3 || text.CStr()[dollar + 1] != u'{') {
            position = dollar + 1;
            continue;
        }
        // At or above rather than equal: a limit of 0 would otherwise never stop a value that refers to itself.
        if (++substitutions >= g_uParameterTableMaxRecursion) {
            Report(context, ZrString8("Exceeded the maximum recursion limit (%1)").Arg(g_uParameterTableMaxRecursion));
            return false;
        }
        // The name as FromString16 makes it (up to a NUL, each unit cut to 8 bits), on the stack when short.
        const char16_t* units = text.CStr() + dollar + 2;
        u32 length = 0;
        while (length < close - dollar - 2 && units[length] != 0)
            ++length;
        char shortName[64];
        ZrString8 longName;
        ZrStringBase8 name;
        if (length < sizeof(shortName)) {
            for (u32 i = 0; i < length; ++i)
                shortName[i] = static_cast<char>(units[i] & 0xFF);
            shortName[length] = 0;
            name = ZrStringBase8(shortName, length);
        } else {
            longName.FromString16(ZrStringBase16(units, length));
            name = longName;
        }
        auto found = m_kParams.find(name);
        if (found == m_kParams.end()) {
            Report(context, ZrString8("Cannot find the parameter \"%1\"").Arg(name));
            return false;
        }
        // The text before the reference, the value, the rest: one new buffer.
        const ZrString16& value = found->second;
        ZrString16 expanded;
        expanded.Reserve(text.Length() - (close - dollar + 1) + value.Length() + 1);
        expanded.Append(text.CStr(), dollar);
        expanded.Append(value.CStr(), value.Length());
        expanded.Append(text.CStr() + close + 1, text.Length() - close - 1);
        text = static_cast<ZrString16&&>(expanded);
        position = dollar;
    }
}
