// ZrVice: the vice names and the script-visible enumeration.
#include "club/ZrVice.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

namespace
{
ZrRttiEnumeratorType s_kViceType("ZrVice", 4, RTTI_MODULE_GAME, CLASS_INDEX_ZrVice);

struct ViceName
{
    ZrVice m_eVice;
    const char* m_pName;
    const char16_t* m_pWideName;
    const char* m_pConstant;
};
// In column order; the constants in registration order.
const ViceName VICE_NAMES[] = {
    {Vice_Food, "Food", u"Food", "Vice_Food"},
    {Vice_Alcohol, "Alcohol", u"Alcohol", "Vice_Alcohol"},
    {Vice_Sex, "Sex", u"Sex", "Vice_Sex"},
    {Vice_Party, "Party", u"Party", "Vice_Party"},
    {Vice_Gambling, "Gambling", u"Gambling", "Vice_Gambling"},
    {Vice_Ego, "Ego", u"Ego", "Vice_Ego"},
};
const ZrVice EMPTY_VICE = Vice_Empty;

void BuildViceConstants(ZrRttiGlobals* scope)
{
    for (const ViceName& row : VICE_NAMES)
        ZrRttiRegisterConstant(scope, row.m_pConstant, &row.m_eVice, &s_kViceType);
    ZrRttiRegisterConstant(scope, "Vice_Empty", &EMPTY_VICE, &s_kViceType);
}

ZrRttiScope s_kViceConstants(RTTI_MODULE_GAME, CLASS_INDEX_ZrVice_Constants, BuildViceConstants);
} // namespace

ZrRttiGenericType* ZrRttiType<ZrVice>::Get()
{
    return &s_kViceType;
}

ZrVice ZrParseViceName(const ZrStringBase16& name)
{
    const ZrString16 text(name);
    for (const ViceName& row : VICE_NAMES) {
        if (text == row.m_pWideName)
            return row.m_eVice;
    }
    return Vice_Empty;
}

const char* ZrGetViceName(u32 vice)
{
    return IsVice(vice) ? VICE_NAMES[vice - VICE_FIRST].m_pName : "";
}
