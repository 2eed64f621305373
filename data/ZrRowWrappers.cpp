// ZrRowWrappers: the one-word row wrappers that carry no rules of their own (groups, nations, rounds, player history,
// competition rules) and the reflected holder of the preferred-foot enumeration.
#include "data/ZrRowWrappers.h"

#include "data/ZrDataTables.h"
#include "rtti/ZrRttiEnumeratorType.h"

ZR_DATA_DEFINE_VALUE_CLASS(ZrGroupData, "ZrGroupData", 101, 0, nullptr)
ZR_DATA_DEFINE_VALUE_CLASS(ZrNationData, "ZrNationData", 108, 0, nullptr)
ZR_DATA_DEFINE_VALUE_CLASS(ZrRoundData, "ZrRoundData", 104, 0, nullptr)
ZR_DATA_DEFINE_VALUE_CLASS(ZrPlayerHistoryData, "ZrPlayerHistoryData", 133, 0, nullptr)
ZR_DATA_DEFINE_VALUE_CLASS(ZrCompetitionRuleData, "ZrCompetitionRuleData", 102, 0, nullptr)

namespace
{
ZrRttiEnumeratorType s_kPreferredFootType("ZrPlayersDataTypes::PreferredFoot", 4, RTTI_MODULE_DATABASE, 127);

const ZrPlayersDataTypes::PreferredFoot kFeet[] = {ZrPlayersDataTypes::LEFT_FOOT, ZrPlayersDataTypes::RIGHT_FOOT,
                                                   ZrPlayersDataTypes::BOTH_FEET};
const char* const kFootNames[] = {"LEFT_FOOT", "RIGHT_FOOT", "BOTH_FEET"};

void BuildPlayersDataTypes(ZrRttiGenericClass* type)
{
    for (u32 i = 0; i < 3; ++i)
        ZrRttiRegisterConstant(type, kFootNames[i], &kFeet[i], &s_kPreferredFootType);
}
} // namespace

// No parent and no members: a holder of constants that nothing creates.
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrPlayersDataTypes, "ZrPlayersDataTypes", RTTI_MODULE_DATABASE, 128,
                                  ZR_RTTI_FLAGS_NEVER_CREATED, BuildPlayersDataTypes)

void ZrNationData::GetDivisions(ZrDbRowVector& out) const
{
    out.clear();
    if (m_pkRecord)
        ZrDataTable::SelectEqualIn(ZrDivisionsDataTable::GetBound(), ZrDivisionsDataTable::COLUMN_NATION,
                                   ZrDataKey::Row(GetRow()), &out);
}
