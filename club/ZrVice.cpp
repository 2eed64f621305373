// ZrVice: the vice names and the script-visible enumeration.
#include "club/ZrVice.h"

#include "career/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"

namespace
{
ZrRttiEnumeratorType s_kViceType("ZrVice", 4, RTTI_MODULE_GAME, CLASS_INDEX_ZrVice);

struct ViceName
{
    ZrVice m_eVice;
    const char* m_pName;
    const char* m_pConstant;
};
// In column order; the constants in registration order.
const ViceName VICE_NAMES[] = {
    {Vice_Food, "Food", "Vice_Food"},         {Vice_Alcohol, "Alcohol", "Vice_Alcohol"},
    {Vice_Sex, "Sex", "Vice_Sex"},            {Vice_Party, "Party", "Vice_Party"},
    {Vice_Gambling, "Gambling", "Vice_Gambling"}, {Vice_Ego, "Ego", "Vice_Ego"},
};
const ZrVice EMPTY_VICE = Vice_Empty;

void BuildViceConstants(ZrRttiGlobals* scope)
{
    for (const ViceName& row : VICE_NAMES)
        ZrRttiRegisterConstant(scope, row.m_pConstant, &row.m_eVice, &s_kViceType);
    ZrRttiRegisterConstant(scope, "Vice_Empty", &EMPTY_VICE, &s_kViceType);
}

ZrRttiScope s_kViceConstants(RTTI_MODULE_GAME, CLASS_INDEX_ZrVice_Constants, BuildViceConstants);

// Unit by unit, so that no wide unit narrows into a match.
bool IsName(const ZrStringBase16& text, const char* name)
{
    u32 i = 0;
    for (; name[i] != 0; ++i) {
        if (i >= text.Length() || text[i] != char16_t(u8(name[i])))
            return false;
    }
    return i == text.Length();
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrVice>::Get()
{
    return &s_kViceType;
}

ZrVice ZrParseViceName(const ZrStringBase16& name)
{
    for (const ViceName& row : VICE_NAMES) {
        if (IsName(name, row.m_pName))
            return row.m_eVice;
    }
    return Vice_Empty;
}

const char* ZrGetViceName(u32 vice)
{
    return IsVice(vice) ? VICE_NAMES[vice - VICE_FIRST].m_pName : "";
}
