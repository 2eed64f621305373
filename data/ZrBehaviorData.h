// ZrBehaviorData: the user's ground rules against bad behaviour (a rule code per activity and kind in the Behavior
// table) and how serious a bad behaviour is.
#pragma once

#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiObject.h"

struct ZrBadBehavior;

class ZrBehaviorData : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum BadBehaviorActivity : i32
    {
        BADBEHA_ACTIVITY_MATCH = 0,
        BADBEHA_ACTIVITY_TRAINING = 1,
        BADBEHA_ACTIVITY_FREE = 2,
    };
    enum BadBehaviorType : i32
    {
        BADBEHA_TYPE_NONE = 0,
        BADBEHA_TYPE_VIOLENCE = 1,
        BADBEHA_TYPE_LATENESS = 2,
        BADBEHA_TYPE_NOCARE = 3,
        BADBEHA_TYPE_NORESPECT = 4,
    };
    static constexpr u32 ACTIVITY_COUNT = 3;
    static constexpr u32 TYPE_COUNT = 5;
    static bool IsValidActivity(i32 activity) { return activity >= 0 && activity < i32(ACTIVITY_COUNT); }
    // Kinds 1..4, the types that have a rule.
    static bool IsRuleKind(i32 kind) { return kind >= BADBEHA_TYPE_VIOLENCE && kind <= BADBEHA_TYPE_NORESPECT; }

    // A rule code: low four bits the response (1, 2, 4, 8), high four the level (16, 32, 64).
    struct Rule
    {
        u32 m_uResponse;
        u32 m_uLevel;
    };

    // Writes the default codes into the three activity rows, making missing rows.
    void ResetRules() const;
    // Kinds outside 1..4 and slots outside 0..2 write nothing.
    void SetRule(i32 activity, i32 kind, u8 code) const;
    void SetTrainingRule(u8 code, i32 kind) const { SetRule(BADBEHA_ACTIVITY_TRAINING, kind, code); }
    // The training row's code of the kind; 0 for another kind or without the row.
    u8 GetRule(i32 kind) const;
    // The code of any slot; 0 out of range or without the row.
    u8 GetRuleOf(i32 activity, i32 kind) const;

    static Rule DecodeRule(u32 code) { return {code & 15u, code & 240u}; }
    // 0 for response 1; else 1/3, 2/3 or 1 by level, 0 for another level.
    static f32 GetRuleWeight(const Rule& rule);
    // 0 for type NONE; out-of-range activities and types read 0.
    static f32 ComputeSeverity(const ZrBadBehavior& behavior);
};

// Script methods take the two enumerations as their reflected types.
ZR_RTTI_DECLARE_EXTERNAL(ZrBehaviorData::BadBehaviorActivity);
ZR_RTTI_DECLARE_EXTERNAL(ZrBehaviorData::BadBehaviorType);

// One bad behaviour of a user player, as UserPlayers stores it.
struct ZrBadBehavior
{
    ZrBadBehavior() = default;
    ZrBadBehavior(i32 activity, i32 type, f32 amount) : m_eActivity(activity), m_eType(type), m_fAmount(amount) {}

    i32 m_eActivity = ZrBehaviorData::BADBEHA_ACTIVITY_MATCH;
    i32 m_eType = ZrBehaviorData::BADBEHA_TYPE_NONE;
    f32 m_fAmount = 0.0f;
};
