// ZrPlayerDataHelper: re-types a two-word value for scripts as a non-player's data.
#include "data/ZrPlayerDataHelper.h"

#include "rtti/ZrRttiClass.h"

namespace
{
void BuildPlayerDataHelper(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrPlayerDataHelper, &ZrPlayerDataHelper::GetNonplayerData>(type, "GetNonplayerData");
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrPlayerDataHelper, "ZrPlayerDataHelper", 88, 0, BuildPlayerDataHelper)

ZrNonplayerData ZrPlayerDataHelper::GetNonplayerData() const
{
    return ZrNonplayerData::FromWords(m_pkRecord, m_pState);
}
