// ZrDialogueRecords: the reflection of the sentence classes and what their owners ask of them.
#include "club/sentences/ZrDialogueRecords.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "game/flow/ZrGameDirector.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDialogueComment, "ZrDialogueComment", ZrSentence, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDialogueComment, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrQuestion, "ZrQuestion", ZrSentence, RTTI_MODULE_GAME, CLASS_INDEX_ZrQuestion, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPressQuestion, "ZrPressQuestion", ZrSentence, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPressQuestion, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrJudgement, "ZrJudgement", ZrSentence, RTTI_MODULE_GAME, CLASS_INDEX_ZrJudgement, 0,
                             nullptr)

ZrString16 ZrQuestion::GetAnswerText(ZrEntity* person) const
{
    const f32 value = EvaluateAsk(person, *this);
    for (const ZrQuestionAnswer& answer : m_aAnswers) {
        if (answer.m_fMinValue <= value && value <= answer.m_fMaxValue)
            return FillCallStrings(answer.m_strText, answer.m_aCallStrings, person);
    }
    return ZrString16();
}

ZrString16 ZrQuestion::GetFilledText(ZrEntity* person) const
{
    return FillCallStrings(m_strText, m_aCallStrings, person);
}

ZrEntity* ZrPressQuestion::GetSubject(ZrEntity* person) const
{
    ZrString16 name;
    if (!m_aAnswers.empty() && !m_aAnswers.front().m_aCallStrings.empty())
        name = CallString(person, m_aAnswers.front().m_aCallStrings.front());
    else if (!m_aCallStrings.empty() && m_aCallStrings.front().Length())
        name = CallString(person, m_aCallStrings.front());
    const ZrGameDirector* director = ZrGameDirector::FindInLevel(GetRunningLevel());
    if (!name.Length() || !director)
        return nullptr;
    ZrString8 narrow;
    narrow.FromString16(name);
    for (ZrEntity* entity : director->GetActiveEntities()) {
        if (entity && entity->GetName() == narrow)
            return entity;
    }
    return nullptr;
}

void ZrPressQuestion::GetAnswersOfTone(i32 tone, std::vector<const ZrPressAnswer*>& out) const
{
    // The options are taken by their position in this list: nothing of an earlier call may stay in it.
    out.clear();
    for (const ZrPressAnswer& answer : m_aAnswers) {
        if (answer.m_eTone == tone)
            out.push_back(&answer);
    }
}

bool ZrPressQuestion::ApplyAnswer(ZrEntity* person, i32 tone, u32 k) const
{
    std::vector<const ZrPressAnswer*> offered;
    GetAnswersOfTone(tone, offered);
    if (k >= offered.size())
        return false;
    ExecuteJudgement(GetSubject(person), offered[k]->m_fValue, 0, 0, ZrString8(), *this);
    return true;
}

ZrString16 ZrPressQuestion::GetFilledText(ZrEntity* person) const
{
    return FillCallStrings(m_strText, m_aCallStrings, person);
}

void ZrJudgement::ApplyTone(u32 tone, ZrEntity* person) const
{
    if (tone >= TONE_COUNT)
        return;
    const ZrJudgementVariant& variant = m_aVariants[tone];
    ExecuteJudgement(person, variant.m_fValue, variant.m_uFlags, variant.m_uExpiry, variant.m_strPromiseFunction,
                     *this);
}
