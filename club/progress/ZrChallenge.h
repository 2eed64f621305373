// ZrChallenge: one goal of a challenge branch: a condition on a career statistic (compared with a target by an
// operator) or answered by a function of the challenge script, its progress, the texts that present it and its
// completed and awarded flags. The binding to the statistics tracker and the script is made again at every attach
// and is not copied by copy construction.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrScriptObject;
class ZrStatisticsTracker;

class ZrChallenge : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Stream form: a u32 count, then each challenge; reading empties the array first.
    class Array : public std::vector<ZrChallenge>
    {
    public:
        ZR_RTTI_DECLARE_GENERIC_CLASS();
    };

    ZrChallenge();
    // A statistic challenge.
    ZrChallenge(const ZrStringBase8& topic, const ZrStringBase8& description, const ZrStringBase8& award,
                const ZrStringBase8& trainingHint, const ZrStringBase8& stat, const ZrStringBase8& op, i32 value);
    // A script challenge.
    ZrChallenge(bool negate, i32 value, const ZrStringBase8& topic, const ZrStringBase8& description,
                const ZrStringBase8& award, const ZrStringBase8& trainingHint, const ZrStringBase8& condition,
                const ZrStringBase8& progress);
    // Copies the values but not the binding: the copy answers true and 0 until bound.
    ZrChallenge(const ZrChallenge& other);
    // Copies everything, the binding included (the script is shared).
    ZrChallenge& operator=(const ZrChallenge& other);
    ~ZrChallenge();

    // Chooses the condition and the progress. A challenge that cannot be checked (no tracker, or a script
    // challenge without its script) is completed at once so that it never blocks its branch.
    void Bind(ZrStatisticsTracker* tracker, const ZrPath& scriptPath);
    bool IsConditionMet() const;
    i32 GetProgress() const;
    bool operator==(const ZrChallenge& other) const { return m_kId == other.m_kId; }

    // "NE", "GT", "GE", "LT", "LE" in any letter case; anything else compares for equality.
    static bool Compare(const ZrStringBase8& op, i32 stat, i32 value);

    bool m_bCompleted = false;
    bool m_bAwarded = false;
    bool m_bNegateReturn = false;
    i32 m_iValue = 0;
    ZrLabel8 m_kId;
    ZrString8 m_strTopic;
    ZrString8 m_strDescription;
    ZrString8 m_strAward;
    ZrString8 m_strTrainingHint;
    ZrString8 m_strStat;
    ZrString8 m_strOperator;
    ZrString8 m_strFunctionCondition;
    ZrString8 m_strFunctionProgress;

private:
    enum EKind : u32
    {
        KIND_UNBOUND = 0, // true and 0
        KIND_STAT = 1,
        KIND_SCRIPT = 2,
    };
    // A script function by name with the tracker and the value; false when the call fails or the name is not
    // a function the challenge script itself defines.
    bool CallScript(const ZrString8& function, ZrRttiGenericType* resultType, ZrRttiArg* result) const;

    u32 m_eKind = KIND_UNBOUND;
    std::vector<ZrRttiArg> m_kScriptArguments;
    ZrStatisticsTracker* m_pStatisticsTracker = nullptr;
    ZrRefPtr<ZrScriptObject> m_kScript;
};
