// ZrDialogueRecords: the sentence classes that the dialogue files fill: comments a person says, questions whose
// answer is chosen by a computed value (also the newspaper lines), press questions whose answers carry a tone and a
// value, and judgements and promises with one variant per tone.
#pragma once

#include "club/sentences/ZrSentence.h"

#include <vector>

// One "answer" element.
struct ZrQuestionAnswer
{
    ZrString16 m_strText;
    f32 m_fMinValue = 0.0f;
    f32 m_fMaxValue = 0.0f;
    i32 m_eTone = ZrSentence::TONE_NORMAL;
    f32 m_fValue = 0.0f;
    std::vector<ZrString8> m_aCallStrings;
};

// A press question's answer: the file leaves the extra text empty.
struct ZrPressAnswer : ZrQuestionAnswer
{
    ZrString8 m_strExtra;
};

// One "judgement" element: the variant of its tone.
struct ZrJudgementVariant
{
    u32 m_uFlags = 0;
    u32 m_uExpiry = 0;
    f32 m_fValue = 0.0f;
    ZrString8 m_strPromiseFunction;
    ZrString16 m_strText;
};

class ZrDialogueComment : public ZrSentence
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrString16 m_strText;
    std::vector<ZrString8> m_aCallStrings;
};

class ZrQuestion : public ZrSentence
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The first answer, in list order, whose min <= the callback's value for the person <= max, with its call
    // functions' results in its placeholders; the empty text when no answer is in range.
    ZrString16 GetAnswerText(ZrEntity* person) const;
    // The question's own text with its call functions' results in its placeholders.
    ZrString16 GetFilledText(ZrEntity* person) const;

    ZrString16 m_strText;
    std::vector<ZrQuestionAnswer> m_aAnswers;
    std::vector<ZrString8> m_aCallStrings;
};

class ZrPressQuestion : public ZrSentence
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The entity the question is about: the name that the first answer's first call function (else the question's
    // first call function) gives for the person, among the people of the running level; null when none.
    ZrEntity* GetSubject(ZrEntity* person) const;
    // The answers of the tone, in list order; the list is emptied first.
    void GetAnswersOfTone(i32 tone, std::vector<const ZrPressAnswer*>& out) const;
    // The k-th answer of the tone runs the question's callback for the subject with the answer's value, both
    // promise parameters 0 and no promise; false when the tone has no k-th answer (nothing applied).
    bool ApplyAnswer(ZrEntity* person, i32 tone, u32 k) const;
    ZrString16 GetFilledText(ZrEntity* person) const;

    ZrString16 m_strText;
    std::vector<ZrPressAnswer> m_aAnswers;
    std::vector<ZrString8> m_aCallStrings;
};

class ZrJudgement : public ZrSentence
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The variant of the tone runs the callback with its value, its flags and expiry and its promise function;
    // a tone outside 0..2 does nothing.
    void ApplyTone(u32 tone, ZrEntity* person) const;

    ZrJudgementVariant m_aVariants[TONE_COUNT];
};
