// ZrSentence: the reflection of the sentence base with its static functions, and the evaluation operations that
// call them by name through the generic call path.
#include "club/sentences/ZrSentence.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiStaticFunctionIndex.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <cstring>

namespace
{
void BuildSentence(ZrRttiGenericClass* type)
{
#define ZR_SENTENCE_REGISTER(name) ZrRttiRegisterStaticFunction<&ZrSentence::name>(type, #name);
    ZR_SENTENCE_CONDITIONS(ZR_SENTENCE_REGISTER)
    ZR_SENTENCE_ASKS(ZR_SENTENCE_REGISTER)
    ZrRttiRegisterStaticFunction<&ZrSentence::AskMatchResult>(type, "AskMatchResult");
    ZR_SENTENCE_JUDGEMENTS(ZR_SENTENCE_REGISTER)
    ZrRttiRegisterStaticFunction<&ZrSentence::MakePromise>(type, "MakePromise");
    ZR_SENTENCE_TEXTS(ZR_SENTENCE_REGISTER)
#undef ZR_SENTENCE_REGISTER
}

// A function of the expected form; logs a name that names none (data never should), and answers null.
const ZrRttiFunction* FindCallable(const ZrStringBase8& name, u32 argCount)
{
    // A sentence without a callback names nothing: nothing to call, nothing to say.
    if (name.Length() == 0)
        return nullptr;
    const ZrRttiFunction* function = ZrSentence::FindFunction(name);
    if (!function) {
        ZR_LOG_WARNING("ZrSentence: no sentence function is named '%s'\n", ZrString8(name).CStr());
        return nullptr;
    }
    if (function->m_uArgCount != argCount) {
        ZR_LOG_WARNING("ZrSentence: '%s' is not a function of this kind\n", ZrString8(name).CStr());
        return nullptr;
    }
    return function;
}

void SetSubject(ZrRttiArg& arg, ZrEntity* subject)
{
    arg.Set<ZrEntity*>(ZrRttiType<ZrEntity*>::Get(), subject);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSentence, "ZrSentence", ZrRttiVirtualObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrSentence,
                             0, BuildSentence)

const ZrRttiFunction* ZrSentence::FindFunction(const ZrStringBase8& name)
{
    return ZrRttiFindStaticFunction<ZrSentence>(name);
}

u32 ZrSentence::ComputeScore(ZrSentence& sentence, ZrEntity* subject)
{
    return ZrSentenceScorer(subject).Score(sentence);
}

f32 ZrSentence::EvaluateCondition(ZrEntity* subject, const ZrSentenceCondition& term)
{
    return ZrSentenceScorer(subject).Evaluate(term);
}

ZrSentenceScorer::ZrSentenceScorer(ZrEntity* subject)
{
    SetSubject(m_akArgs[0], subject);
    m_akArgs[1].Set<f32>(ZrRttiType<f32>::Get(), 0.0f);
    m_akArgs[2].Set<f32>(ZrRttiType<f32>::Get(), 0.0f);
}

f32 ZrSentenceScorer::Evaluate(const ZrSentenceCondition& term)
{
    const ZrRttiFunction* function = term.m_pResolved;
    if (!function || term.m_strFunction.CStr() != term.m_strResolvedName.CStr() ||
        term.m_strFunction.Length() != term.m_strResolvedName.Length()) {
        function = FindCallable(term.m_strFunction, 3);
        if (!function || function->m_pResultType != ZrRttiType<bool>::Get())
            return term.m_fFalseValue;
        term.m_pResolved = function;
        term.m_strResolvedName = term.m_strFunction;
    }
    // The holders keep their types from the constructor: the bounds are written in place.
    *static_cast<f32*>(ZrRttiArg::GetData(&m_akArgs[1])) = term.m_fMinValue;
    *static_cast<f32*>(ZrRttiArg::GetData(&m_akArgs[2])) = term.m_fMaxValue;
    function->m_pThunk(&m_kResult, nullptr, m_akArgs);
    const bool holds =
        m_kResult.GetType() == ZrRttiType<bool>::Get() && *static_cast<bool*>(ZrRttiArg::GetData(&m_kResult));
    return holds ? term.m_fTrueValue : term.m_fFalseValue;
}

u32 ZrSentenceScorer::Score(ZrSentence& sentence)
{
    f32 score = 0.0f;
    for (const ZrSentenceCondition& term : sentence.m_aConditions)
        score += Evaluate(term);
    sentence.m_fScore = score;
    return static_cast<u32>(sentence.m_aConditions.size());
}

f32 ZrSentence::EvaluateAsk(ZrEntity* subject, const ZrSentence& sentence)
{
    const ZrRttiFunction* function = FindCallable(sentence.m_strFunction, 5);
    if (!function)
        return 0.0f;
    ZrRttiArg args[5];
    SetSubject(args[0], subject);
    const u32 parameters[4] = {sentence.m_uPeriod, sentence.m_uTopic, sentence.m_uDivision, sentence.m_uSituation};
    for (u32 i = 0; i < 4; ++i)
        args[i + 1].Set<u32>(ZrRttiType<u32>::Get(), parameters[i]);
    ZrRttiArg result;
    function->m_pThunk(&result, nullptr, args);
    if (result.GetType() == ZrRttiType<f32>::Get())
        return *static_cast<f32*>(ZrRttiArg::GetData(&result));
    // AskMatchResult answers an int32: its number.
    if (result.GetType() == ZrRttiType<i32>::Get())
        return static_cast<f32>(*static_cast<i32*>(ZrRttiArg::GetData(&result)));
    return 0.0f;
}

void ZrSentence::ExecuteJudgement(ZrEntity* subject, f32 value, u32 promise1, u32 promise2,
                                  const ZrStringBase8& promiseFunction, const ZrSentence& sentence)
{
    if (const ZrRttiFunction* function = FindCallable(sentence.m_strFunction, 6)) {
        ZrRttiArg args[6];
        SetSubject(args[0], subject);
        const u32 parameters[4] = {sentence.m_uPeriod, sentence.m_uTopic, sentence.m_uDivision,
                                   sentence.m_uSituation};
        for (u32 i = 0; i < 4; ++i)
            args[i + 1].Set<u32>(ZrRttiType<u32>::Get(), parameters[i]);
        args[5].Set<f32>(ZrRttiType<f32>::Get(), value);
        ZrRttiArg result;
        function->m_pThunk(&result, nullptr, args);
    }
    const ZrRttiFunction* promise = promiseFunction.Length() ? FindFunction(promiseFunction) : nullptr;
    if (!promise || promise->m_uArgCount != 3)
        return;
    ZrRttiArg args[3];
    SetSubject(args[0], subject);
    args[1].Set<u32>(ZrRttiType<u32>::Get(), promise1);
    args[2].Set<u32>(ZrRttiType<u32>::Get(), promise2);
    ZrRttiArg result;
    promise->m_pThunk(&result, nullptr, args);
}

ZrString16 ZrSentence::CallString(ZrEntity* subject, const ZrStringBase8& name)
{
    const ZrRttiFunction* function = FindCallable(name, 1);
    if (!function || function->m_pResultType != ZrRttiType<ZrString16>::Get())
        return ZrString16();
    ZrRttiArg args[1];
    SetSubject(args[0], subject);
    ZrRttiArg result;
    function->m_pThunk(&result, nullptr, args);
    if (result.GetType() != ZrRttiType<ZrString16>::Get())
        return ZrString16();
    return *static_cast<ZrString16*>(ZrRttiArg::GetData(&result));
}

ZrString16 ZrSentence::FillCallStrings(const ZrString16& text, const std::vector<ZrString8>& callStrings,
                                       ZrEntity* subject)
{
    ZrString16 filled = text;
    for (const ZrString8& name : callStrings)
        filled = filled.Arg(CallString(subject, name));
    return filled;
}
