// ZrBehaviorData: the user's ground rules against bad behaviour (a rule code per activity and kind in the Behavior
// table) and how serious a bad behaviour is.
#include "data/ZrBehaviorData.h"

#include "data/ZrDataTables.h"
#include "data/ZrDataWrapper.h"
#include "rtti/ZrRttiEnumeratorType.h"

namespace
{
ZrRttiEnumeratorType s_kActivityType("ZrBehaviorData::BadBehaviorActivity", 4, RTTI_MODULE_DATABASE, 112);
ZrRttiEnumeratorType s_kTypeType("ZrBehaviorData::BadBehaviorType", 4, RTTI_MODULE_DATABASE, 113);

struct BehaviorConstant
{
    const char* m_pName;
    u32 m_uValue;
    ZrRttiEnumeratorType* m_pType;
};
const BehaviorConstant s_akBehaviorConstants[] = {
    {"BADBEHA_ACTIVITY_MATCH", 0, &s_kActivityType},  {"BADBEHA_ACTIVITY_TRAINING", 1, &s_kActivityType},
    {"BADBEHA_ACTIVITY_FREE", 2, &s_kActivityType},   {"BADBEHA_TYPE_NONE", 0, &s_kTypeType},
    {"BADBEHA_TYPE_VIOLENCE", 1, &s_kTypeType},       {"BADBEHA_TYPE_LATENESS", 2, &s_kTypeType},
    {"BADBEHA_TYPE_NOCARE", 3, &s_kTypeType},         {"BADBEHA_TYPE_NORESPECT", 4, &s_kTypeType},
};

void BuildBehaviorData(ZrRttiGenericClass* type)
{
    for (const BehaviorConstant& c : s_akBehaviorConstants)
        ZrRttiRegisterConstant(type, c.m_pName, &c.m_uValue, c.m_pType);
}

} // namespace

ZrRttiGenericType* ZrRttiType<ZrBehaviorData::BadBehaviorActivity>::Get()
{
    return &s_kActivityType;
}

ZrRttiGenericType* ZrRttiType<ZrBehaviorData::BadBehaviorType>::Get()
{
    return &s_kTypeType;
}

namespace
{
// Kinds 1..4 live in the columns 0, 1, 3 and 4; column 2 (missed sessions) has no rule here.
const u32 s_auKindColumn[ZrBehaviorData::TYPE_COUNT] = {0, 0, 1, 3, 4};

const u8 s_auDefaultRules[ZrBehaviorData::ACTIVITY_COUNT][4] = {
    {72, 68, 68, 68},
    {66, 17, 18, 34},
    {72, 65, 65, 65},
};

const f32 s_afActivityLow[ZrBehaviorData::ACTIVITY_COUNT] = {0.2f, 0.1f, 0.0f};
const f32 s_afActivityHigh[ZrBehaviorData::ACTIVITY_COUNT] = {1.0f, 0.9f, 0.8f};
const f32 s_afTypeLow[ZrBehaviorData::TYPE_COUNT] = {0.0f, 0.5f, 0.0f, 0.13f, 0.37f};
const f32 s_afTypeHigh[ZrBehaviorData::TYPE_COUNT] = {0.0f, 1.0f, 0.5f, 0.63f, 0.87f};

// The row of an activity slot: the slot-th live row; made (with the rows before it) when asked to.
u32 BehaviorRow(i32 activity, bool create)
{
    ZrBehaviorDataTable* table = ZrBehaviorDataTable::GetBound();
    if (!table || !ZrBehaviorData::IsValidActivity(activity))
        return 0;
    i32 seen = 0;
    for (u32 slot = 0, n = table->GetRowCount(); slot < n; ++slot) {
        ZrDbRowRef row = table->GetRowAt(slot);
        if (row.IsEmpty())
            continue;
        if (seen++ == activity)
            return row.m_uRecord;
    }
    if (!create)
        return 0;
    u32 record = 0;
    for (; seen <= activity; ++seen) {
        record = table->CreateRow().m_uRecord;
        if (!record)
            return 0;
    }
    return record;
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrBehaviorData, "ZrBehaviorData", 21, 0, BuildBehaviorData)

void ZrBehaviorData::ResetRules() const
{
    for (i32 activity = 0; activity < i32(ACTIVITY_COUNT); ++activity)
        for (i32 kind = BADBEHA_TYPE_VIOLENCE; kind <= BADBEHA_TYPE_NORESPECT; ++kind)
            SetRule(activity, kind, s_auDefaultRules[activity][kind - 1]);
}

void ZrBehaviorData::SetRule(i32 activity, i32 kind, u8 code) const
{
    if (!IsRuleKind(kind) || !IsValidActivity(activity))
        return;
    u32 record = BehaviorRow(activity, true);
    if (record)
        ZrDataTable::WriteUint(ZrBehaviorDataTable::GetBound()->GetColumn(s_auKindColumn[kind]), record, code);
}

u8 ZrBehaviorData::GetRuleOf(i32 activity, i32 kind) const
{
    if (!IsRuleKind(kind))
        return 0;
    u32 record = BehaviorRow(activity, false);
    if (!record)
        return 0;
    return ZrDataTable::ReadField<u8>(ZrBehaviorDataTable::GetBound()->GetColumn(s_auKindColumn[kind]), record);
}

u8 ZrBehaviorData::GetRule(i32 kind) const
{
    return GetRuleOf(BADBEHA_ACTIVITY_TRAINING, kind);
}

f32 ZrBehaviorData::GetRuleWeight(const Rule& rule)
{
    if (rule.m_uResponse == 1)
        return 0.0f;
    switch (rule.m_uLevel) {
    case 16: return 1.0f / 3.0f;
    case 32: return 2.0f / 3.0f;
    case 64: return 1.0f;
    default: return 0.0f;
    }
}

f32 ZrBehaviorData::ComputeSeverity(const ZrBadBehavior& behavior)
{
    const i32 a = behavior.m_eActivity;
    const i32 t = behavior.m_eType;
    // Script and stored values become indexes here: anything outside the tables reads 0.
    if (!IsValidActivity(a) || !IsRuleKind(t))
        return 0.0f;
    const f32 inner = s_afTypeLow[t] + (s_afTypeHigh[t] - s_afTypeLow[t]) * behavior.m_fAmount;
    return s_afActivityLow[a] + (s_afActivityHigh[a] - s_afActivityLow[a]) * inner;
}
