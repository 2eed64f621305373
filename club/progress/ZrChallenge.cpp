// ZrChallenge: construction, the binding and the two kinds of evaluation.
#include "club/progress/ZrChallenge.h"

#include "ai/ZrGameplayScriptCall.h"
#include "app/ZrGameClassIndex.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiProcess.h"
#include "rtti/ZrScriptObject.h"

#include <strings.h>

namespace
{
void BuildChallenge(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_kId", &ZrChallenge::m_kId);
    ZrRttiRegisterField(type, "m_strTopic", &ZrChallenge::m_strTopic);
    ZrRttiRegisterField(type, "m_strDescription", &ZrChallenge::m_strDescription);
    ZrRttiRegisterField(type, "m_strAward", &ZrChallenge::m_strAward);
    ZrRttiRegisterField(type, "m_bCompleted", &ZrChallenge::m_bCompleted);
    ZrRttiRegisterField(type, "m_bAwarded", &ZrChallenge::m_bAwarded);
    ZrRttiRegisterField(type, "m_strStat", &ZrChallenge::m_strStat);
    ZrRttiRegisterField(type, "m_strOperator", &ZrChallenge::m_strOperator);
    ZrRttiRegisterField(type, "m_strFunctionCondition", &ZrChallenge::m_strFunctionCondition);
    ZrRttiRegisterField(type, "m_strFunctionProgress", &ZrChallenge::m_strFunctionProgress);
    ZrRttiRegisterField(type, "m_bNegateReturn", &ZrChallenge::m_bNegateReturn);
    ZrRttiRegisterField(type, "m_iValue", &ZrChallenge::m_iValue);
}

void WriteChallengeArrays(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* arrays = static_cast<const ZrChallenge::Array*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = u32(arrays[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const ZrChallenge& challenge : arrays[i])
            writer->WriteObject(ZrChallenge::GetStaticRtti(), &challenge, 1);
    }
}

// Reading clears each array first and stops at the first challenge the stream cannot give; a count larger than
// the stream could hold is refused by the stream's own checks as the challenges are read one by one.
void ReadChallengeArrays(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* arrays = static_cast<ZrChallenge::Array*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        arrays[i].clear();
        u32 size = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &size, 1);
        for (u32 n = 0; n < size && !reader->HasFailed(); ++n) {
            ZrChallenge challenge;
            reader->ReadObject(ZrChallenge::GetStaticRtti(), &challenge, 1);
            // A label streams as nothing: the id comes back from the topic it is made from.
            challenge.m_kId = ZrLabel8(challenge.m_strTopic);
            if (!reader->HasFailed())
                arrays[i].push_back(challenge);
        }
    }
}

void BuildChallengeArray(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteChallengeArrays;
    type->m_pReadWalker = ReadChallengeArrays;
}

bool SameText(const ZrStringBase8& text, const char* word)
{
    return strcasecmp(ZrString8(text).CStr(), word) == 0;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrChallenge, "ZrChallenge", ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrChallenge, 0,
                     BuildChallenge)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrChallenge::Array, "ZrChallenge::Array", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrChallenge_Array, 0, BuildChallengeArray)

ZrChallenge::ZrChallenge() : m_kId(ZrLabel8(""))
{
}

ZrChallenge::ZrChallenge(const ZrStringBase8& topic, const ZrStringBase8& description, const ZrStringBase8& award,
                         const ZrStringBase8& trainingHint, const ZrStringBase8& stat, const ZrStringBase8& op,
                         i32 value)
    : m_iValue(value), m_kId(ZrString8(topic)), m_strTopic(topic), m_strDescription(description), m_strAward(award),
      m_strTrainingHint(trainingHint), m_strStat(stat), m_strOperator(op)
{
}

ZrChallenge::ZrChallenge(bool negate, i32 value, const ZrStringBase8& topic, const ZrStringBase8& description,
                         const ZrStringBase8& award, const ZrStringBase8& trainingHint, const ZrStringBase8& condition,
                         const ZrStringBase8& progress)
    : m_bNegateReturn(negate), m_iValue(value), m_kId(ZrString8(topic)), m_strTopic(topic),
      m_strDescription(description), m_strAward(award), m_strTrainingHint(trainingHint),
      m_strFunctionCondition(condition), m_strFunctionProgress(progress)
{
}

ZrChallenge::ZrChallenge(const ZrChallenge& other)
    : ZrRttiObject(), m_bCompleted(other.m_bCompleted), m_bAwarded(other.m_bAwarded),
      m_bNegateReturn(other.m_bNegateReturn), m_iValue(other.m_iValue), m_kId(other.m_kId),
      m_strTopic(other.m_strTopic), m_strDescription(other.m_strDescription), m_strAward(other.m_strAward),
      m_strTrainingHint(other.m_strTrainingHint), m_strStat(other.m_strStat), m_strOperator(other.m_strOperator),
      m_strFunctionCondition(other.m_strFunctionCondition), m_strFunctionProgress(other.m_strFunctionProgress)
{
}

ZrChallenge& ZrChallenge::operator=(const ZrChallenge& other) = default;

ZrChallenge::~ZrChallenge() = default;

bool ZrChallenge::Compare(const ZrStringBase8& op, i32 stat, i32 value)
{
    if (SameText(op, "NE"))
        return stat != value;
    if (SameText(op, "GT"))
        return stat > value;
    if (SameText(op, "GE"))
        return stat >= value;
    if (SameText(op, "LT"))
        return stat < value;
    if (SameText(op, "LE"))
        return stat <= value;
    return stat == value;
}

void ZrChallenge::Bind(ZrStatisticsTracker* tracker, const ZrPath& scriptPath)
{
    m_pStatisticsTracker = tracker;
    m_kScript = LoadGameplayScript(scriptPath);
    m_eKind = KIND_UNBOUND;
    m_kScriptArguments.clear();
    if (m_bCompleted)
        return;
    if (!tracker) {
        m_bCompleted = true;
        return;
    }
    if (!m_strStat.IsEmpty() && !m_strOperator.IsEmpty()) {
        m_eKind = KIND_STAT;
        return;
    }
    if (m_kScript && !m_strFunctionCondition.IsEmpty() && !m_strFunctionProgress.IsEmpty()) {
        m_eKind = KIND_SCRIPT;
        m_kScriptArguments.resize(2);
        m_kScriptArguments[0].Set<ZrStatisticsTracker*>(ZrRttiType<ZrStatisticsTracker*>::Get(), tracker);
        m_kScriptArguments[1].Set<i32>(ZrRttiType<i32>::Get(), m_iValue);
        return;
    }
    m_bCompleted = true;
}

bool ZrChallenge::CallScript(const ZrString8& function, ZrRttiGenericType* resultType, ZrRttiArg* result) const
{
    // Only functions the challenge script defines: a data file never reaches the library's functions.
    if (!m_kScript || !m_kScript->HasScriptFunction(function.CStr())) {
        ZR_LOG_ERROR("Lua returned an error.\nFunction Name: %s\nError: %s\n", function.CStr(),
                     "not a function of the challenge script");
        return false;
    }
    std::vector<ZrRttiArg> args(m_kScriptArguments);
    return m_kScript->CallFunction(function.CStr(), args.data(), u32(args.size()), resultType, result);
}

bool ZrChallenge::IsConditionMet() const
{
    if (m_eKind == KIND_STAT)
        return Compare(m_strOperator, m_pStatisticsTracker->GetStat(m_strStat), m_iValue);
    if (m_eKind == KIND_SCRIPT) {
        ZrRttiArg result;
        if (!CallScript(m_strFunctionCondition, ZrRttiType<bool>::Get(), &result))
            return false;
        return *static_cast<const bool*>(ZrRttiArg::GetData(&result)) != m_bNegateReturn;
    }
    return true;
}

i32 ZrChallenge::GetProgress() const
{
    if (m_eKind == KIND_STAT)
        return m_pStatisticsTracker->GetStat(m_strStat);
    if (m_eKind == KIND_SCRIPT) {
        ZrRttiArg result;
        if (!CallScript(m_strFunctionProgress, ZrRttiType<i32>::Get(), &result))
            return 0;
        return i32(ZrRttiArg::GetIntegerValue(&result));
    }
    return 0;
}
