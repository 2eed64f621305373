// ZrDialogueSentenceFile: the dialogue sentence file reader, with every message of its format.
#include "club/sentences/ZrDialogueSentenceFile.h"

#include "career/dialogue/ZrDialogManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
u32 TotalSentences(const ZrDialogueSentenceLists& l)
{
    return u32(l.m_pComments->size() + l.m_pQuestions->size() + l.m_pPressQuestions->size() +
               l.m_pJudgements->size() + l.m_pPromises->size() + l.m_pNewspaperTitles->size() +
               l.m_pNewspaperSubTitles->size());
}

bool Is(const ZrXmlNode* node, const char16_t* tag)
{
    return node->GetName() == tag;
}

ZrString8 Narrow(const ZrStringBase16& text)
{
    ZrString8 narrow;
    narrow.FromString16(text);
    return narrow;
}

// The localised text of a key; a key the settings do not know gives their warning and the empty text, a key of
// another kind one warning of ours (never a read of the wrong type, never the fatal rights path).
ZrString16 LookUpText(const ZrStringBase16& key)
{
    const ZrString8 narrow = Narrow(key);
    const u32 type = ZrSettings::GetType(narrow.CStr());
    if (type != ZrSettings::TYPE_UCS2 && type != ZrSettings::TYPE_NONE) {
        ZR_LOG_WARNING("ZrDialogueSentenceFile: '%s' is not a text\n", narrow.CStr());
        return ZrString16();
    }
    ZrStringBase16 view(u"", 0);
    if (!ZrSettings::GetValue64(narrow.CStr(), ZrSettings::RIGHTS_MASK, &view))
        return ZrString16();
    return ZrString16(view);
}

u32 Enumerated(const ZrString16& value, const char16_t* const* names, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        if (value == names[i])
            return i;
    }
    return 0;
}

const char16_t* const PERIODS[] = {u"PERIOD_SHORT", u"PERIOD_LONG"};
const char16_t* const TOPICS[] = {u"TOPIC_MATCH", u"TOPIC_OTHER"};
const char16_t* const DIVISIONS[] = {u"DIVISION_MATCH", u"DIVISION_LEAGUE"};
const char16_t* const SITUATIONS[] = {u"FEEDSITUATION_PLAYER", u"FEEDSITUATION_TEAM", u"FEEDSITUATION_PRESS"};
const char16_t* const TONES[] = {u"TONE_BAD", u"TONE_NORMAL", u"TONE_GOOD"};

bool IsCondition(const ZrXmlNode* node)
{
    return Is(node, u"check_no_param") || Is(node, u"check_range");
}

// A condition element appends one term; a missing attribute logs its line and adds none.
void ParseCondition(const ZrXmlNode* node, ZrSentence& sentence)
{
    const bool range = Is(node, u"check_range");
    ZrString16 function, whenTrue, whenFalse, minValue, maxValue;
    if (!node->GetAttribute(u"function", function)) {
        ZR_LOG_ERROR("%s", "condition has no function attribute!\n");
        return;
    }
    if (!node->GetAttribute(u"true", whenTrue)) {
        ZR_LOG_ERROR("%s", "condition has no true attribute!\n");
        return;
    }
    if (!node->GetAttribute(u"false", whenFalse)) {
        ZR_LOG_ERROR("%s", "condition has no false attribute!\n");
        return;
    }
    if (range && !node->GetAttribute(u"minvalue", minValue)) {
        ZR_LOG_ERROR("%s", "condition has no minvalue attribute!\n");
        return;
    }
    if (range && !node->GetAttribute(u"maxvalue", maxValue)) {
        ZR_LOG_ERROR("%s", "condition has no maxvalue attribute!\n");
        return;
    }
    if (sentence.m_aConditions.size() >= ZR_DIALOGUE_MAX_CONDITIONS) {
        ZR_LOG_WARNING("%s", "ZrDialogueSentenceFile: too many conditions in one sentence\n");
        return;
    }
    ZrSentenceCondition term;
    term.m_strFunction = Narrow(function);
    term.m_fMinValue = range ? ZrDialogueParseFloat(minValue) : 0.0f;
    term.m_fMaxValue = range ? ZrDialogueParseFloat(maxValue) : 0.0f;
    term.m_fTrueValue = ZrDialogueParseFloat(whenTrue);
    term.m_fFalseValue = ZrDialogueParseFloat(whenFalse);
    sentence.m_aConditions.push_back(term);
}

// The sentence callback; a missing attribute leaves the sentence as it was. A later callback overwrites.
void ParseCallback(const ZrXmlNode* node, ZrSentence& sentence)
{
    ZrString16 function, period, topic, division, situation;
    if (!node->GetAttribute(u"function", function)) {
        ZR_LOG_ERROR("%s", "callback has no function attribute!\n");
        return;
    }
    if (!node->GetAttribute(u"period", period)) {
        ZR_LOG_ERROR("%s", "callback has no period attribute!\n");
        return;
    }
    if (!node->GetAttribute(u"topic", topic)) {
        ZR_LOG_ERROR("%s", "callback has no topic attribute!\n");
        return;
    }
    if (!node->GetAttribute(u"division", division)) {
        ZR_LOG_ERROR("%s", "callback has no division attribute!\n");
        return;
    }
    if (!node->GetAttribute(u"situation", situation)) {
        ZR_LOG_ERROR("%s", "callback has no situation attribute!\n");
        return;
    }
    sentence.m_strFunction = Narrow(function);
    sentence.m_uPeriod = Enumerated(period, PERIODS, 2);
    sentence.m_uTopic = Enumerated(topic, TOPICS, 2);
    sentence.m_uDivision = Enumerated(division, DIVISIONS, 2);
    sentence.m_uSituation = Enumerated(situation, SITUATIONS, 3);
}

void AppendCallString(const ZrXmlNode* node, std::vector<ZrString8>& callStrings)
{
    if (callStrings.size() >= ZR_DIALOGUE_MAX_CALL_STRINGS) {
        ZR_LOG_WARNING("%s", "ZrDialogueSentenceFile: too many call strings\n");
        return;
    }
    ZrString16 function;
    node->GetAttribute(u"function", function);
    callStrings.push_back(Narrow(function));
}

// An answer is appended before its children are read: a bad child ends the parse and the answer stays.
template <class Answer>
void ParseAnswer(const ZrXmlNode* node, std::vector<Answer>& answers)
{
    ZrString16 text, minValue(u"0.0"), maxValue(u"0.0"), tone, value;
    if (!node->GetAttribute(u"text", text)) {
        ZR_LOG_ERROR("%s", "answer has no text!\n");
        return;
    }
    Answer answer;
    answer.m_strText = LookUpText(text);
    node->GetAttribute(u"max", maxValue);
    node->GetAttribute(u"min", minValue);
    answer.m_fMaxValue = ZrDialogueParseFloat(maxValue);
    answer.m_fMinValue = ZrDialogueParseFloat(minValue);
    answer.m_eTone = ZrSentence::TONE_BAD;
    answer.m_fValue = 0.0f;
    if (node->GetAttribute(u"id", tone)) {
        answer.m_eTone = i32(Enumerated(tone, TONES, 3));
        if (!node->GetAttribute(u"value", value)) {
            ZR_LOG_ERROR("%s", "answer with tone but without value\n");
            return;
        }
        answer.m_fValue = ZrDialogueParseFloat(value);
    }
    if (answers.size() >= ZR_DIALOGUE_MAX_ANSWERS) {
        ZR_LOG_WARNING("%s", "ZrDialogueSentenceFile: too many answers in one question\n");
        return;
    }
    answers.push_back(answer);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!Is(child, u"callstring")) {
            ZR_LOG_ERROR("%s", "invalid child, should be callstring!\n");
            return;
        }
        AppendCallString(child, answers.back().m_aCallStrings);
    }
}

bool ParseComment(const ZrXmlNode* node, ZrDialogueComment& comment)
{
    ZrString16 name;
    if (!node->GetAttribute(u"name", name)) {
        ZR_LOG_ERROR("%s", "Comment has no name!\n");
        return false;
    }
    comment.m_strText = LookUpText(name);
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!IsCondition(child)) {
            ZR_LOG_ERROR("%s", "invalid chindren tag for comment! \n");
            return false;
        }
        ParseCondition(child, comment);
    }
    return true;
}

// Questions, press questions and newspaper lines (which read no name and take no call strings).
template <class Question>
bool ParseQuestion(const ZrXmlNode* node, Question& question, bool newspaper)
{
    if (!newspaper) {
        ZrString16 name;
        if (!node->GetAttribute(u"name", name)) {
            ZR_LOG_ERROR("%s", "Question has no name!\n");
            return false;
        }
        question.m_strText = LookUpText(name);
    }
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = node->GetChild(i);
        if (IsCondition(child))
            ParseCondition(child, question);
        else if (Is(child, u"callback"))
            ParseCallback(child, question);
        else if (Is(child, u"answer"))
            ParseAnswer(child, question.m_aAnswers);
        else if (!newspaper && Is(child, u"callstring"))
            AppendCallString(child, question.m_aCallStrings);
        else {
            ZR_LOG_ERROR("%s", "invalid chindren tag for question! \n");
            return false;
        }
    }
    return true;
}

void ParseJudgementVariant(const ZrXmlNode* node, ZrJudgement& judgement)
{
    ZrString16 text, value, tone;
    if (!node->GetAttribute(u"text", text)) {
        ZR_LOG_ERROR("%s", "judgment has no text!\n");
        return;
    }
    if (!node->GetAttribute(u"value", value)) {
        ZR_LOG_ERROR("%s", "judgment has no fValue attribute!\n");
        return;
    }
    if (!node->GetAttribute(u"id", tone)) {
        ZR_LOG_ERROR("%s", "judgment has no id  attribute!\n");
        return;
    }
    ZrString16 function, period, action, topic, promise, expiry;
    bool hasPeriod = false, hasAction = false, hasTopic = false, hasPromise = false;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (!Is(child, u"callback"))
            continue;
        child->GetAttribute(u"function", function);
        hasPeriod |= child->GetAttribute(u"period", period);
        hasAction |= child->GetAttribute(u"action", action);
        hasTopic |= child->GetAttribute(u"topic", topic);
        hasPromise |= child->GetAttribute(u"promise", promise);
        child->GetAttribute(u"expiry", expiry);
    }
    ZrJudgementVariant& variant = judgement.m_aVariants[Enumerated(tone, TONES, 3)];
    variant.m_strText = LookUpText(text);
    variant.m_fValue = ZrDialogueParseFloat(value);
    variant.m_strPromiseFunction = Narrow(function);
    variant.m_uFlags = ZrDialogueJudgementFlags(hasTopic ? &topic : nullptr, hasPeriod ? &period : nullptr,
                                                hasAction ? &action : nullptr, hasPromise ? &promise : nullptr);
    variant.m_uExpiry = ZrDialogueParseExpiry(expiry);
}

bool ParseJudge(const ZrXmlNode* node, ZrJudgement& judgement)
{
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = node->GetChild(i);
        if (IsCondition(child))
            ParseCondition(child, judgement);
        else if (Is(child, u"callback"))
            ParseCallback(child, judgement);
        else if (Is(child, u"judgement"))
            ParseJudgementVariant(child, judgement);
        else {
            ZR_LOG_ERROR("%s", "invalid chindren tag for question! \n");
            return false;
        }
    }
    return true;
}

// Builds, parses and appends one element's sentence; false (with its kind's line) when the parse failed.
template <class Sentence, class Parse>
bool AppendParsed(std::vector<Sentence>& list, const char* failure, Parse parse)
{
    Sentence sentence;
    if (!parse(sentence)) {
        ZR_LOG_ERROR("%s", failure);
        return false;
    }
    list.push_back(std::move(sentence));
    return true;
}

bool ParseTopLevel(const ZrXmlNode* node, const ZrDialogueSentenceLists& l)
{
    if (Is(node, u"comment"))
        return AppendParsed(*l.m_pComments, "Unable to parse comment file\n",
                            [&](ZrDialogueComment& s) { return ParseComment(node, s); });
    if (Is(node, u"question"))
        return AppendParsed(*l.m_pQuestions, "Unable to parse question file\n",
                            [&](ZrQuestion& s) { return ParseQuestion(node, s, false); });
    if (Is(node, u"press_question"))
        return AppendParsed(*l.m_pPressQuestions, "Unable to parse question file\n",
                            [&](ZrPressQuestion& s) { return ParseQuestion(node, s, false); });
    if (Is(node, u"judge"))
        return AppendParsed(*l.m_pJudgements, "Unable to parse judgment file\n",
                            [&](ZrJudgement& s) { return ParseJudge(node, s); });
    if (Is(node, u"promise"))
        return AppendParsed(*l.m_pPromises, "Unable to parse promise file\n",
                            [&](ZrJudgement& s) { return ParseJudge(node, s); });
    if (Is(node, u"newspaperTitle"))
        return AppendParsed(*l.m_pNewspaperTitles, "Unable to parse news file\n",
                            [&](ZrQuestion& s) { return ParseQuestion(node, s, true); });
    if (Is(node, u"newspaperSubTitle"))
        return AppendParsed(*l.m_pNewspaperSubTitles, "Unable to parse news file\n",
                            [&](ZrQuestion& s) { return ParseQuestion(node, s, true); });
    return true;
}
} // namespace

ZrDialogueSentenceLists ZrDialogueSentenceLists::Of(ZrDialogManager& m)
{
    return ZrDialogueSentenceLists{&m.m_aComments,   &m.m_aQuestions,       &m.m_aPressQuestions,
                                   &m.m_aJudgements, &m.m_aPromises,        &m.m_aNewspaperTitles,
                                   &m.m_aNewspaperSubTitles};
}

f32 ZrDialogueParseFloat(const ZrString16& text)
{
    const ZrString8 narrow = Narrow(text);
    const char* start = narrow.CStr();
    char* end = nullptr;
    const f32 value = std::strtof(start, &end);
    // Hexadecimal floats, infinities and not-a-numbers are not decimal numbers.
    const char* first = start + std::strspn(start, " \t\r\n");
    if (*first == '+' || *first == '-')
        ++first;
    const bool decimal = (*first >= '0' && *first <= '9') || *first == '.';
    const bool hex = first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    if (end == start || !decimal || hex || !std::isfinite(value))
        return 0.0f;
    return value;
}

u32 ZrDialogueParseExpiry(const ZrString16& text)
{
    if (!text.Length() || text == u"POSTMATCH")
        return 0;
    const ZrString8 narrow = Narrow(text);
    const char* start = narrow.CStr();
    if (std::strchr(start, '-') || std::strlen(start) != narrow.Length())
        return 0;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(start, &end, 0);
    if (end == start || *end != '\0' || errno == ERANGE || value > 0xFFFFFFFFull)
        return 0;
    return u32(value);
}

u32 ZrDialogueJudgementFlags(const ZrString16* topic, const ZrString16* period, const ZrString16* action,
                             const ZrString16* promise)
{
    struct Bit
    {
        const char16_t* m_pName;
        u32 m_uBits;
    };
    static const Bit TOPIC_BITS[] = {{u"MATCH", 0x10000000}, {u"OTHER", 0x20000000}};
    static const Bit PERIOD_BITS[] = {{u"SHORT", 0x01000000}, {u"LONG", 0x02000000}};
    static const Bit ACTION_BITS[] = {
        {u"CHANGE", 0x00010000}, {u"BETTER", 0x00020000}, {u"WORSE", 0x00040000}, {u"NOCHANGES", 0x00080000}};
    static const Bit PROMISE_BITS[] = {
        {u"FEEDBACK", 0x00000002},           {u"PROMISES_CHANGE", 0x00000008},   {u"PROMISES_MADE", 0x00000010},
        {u"PROMISES_KEEP", 0x00000020},      {u"PUNISHMENTS", 0x00000040},       {u"RULES_CONSISTENCY", 0x00000080},
        {u"RULES_RESPECT", 0x00000100},      {u"RULES_SERIOUSNESS", 0x00000200}, {u"SPEAK_PLAYER", 0x00000400},
        {u"TRAINING_INTENSITY", 0x00000800}, {u"TRAINING_VARIETY", 0x00001000},  {u"TACTICS_CHOICES", 0x00002000},
        {u"TACTICS_USED", 0x00004000},       {u"TRAINING_CONDITION", 0x00008000},
    };
    auto bits = [](const ZrString16* value, const Bit* table, u32 count) -> u32 {
        if (!value)
            return 0;
        for (u32 i = 0; i < count; ++i) {
            if (*value == table[i].m_pName)
                return table[i].m_uBits;
        }
        return 0;
    };
    return bits(topic, TOPIC_BITS, 2) | bits(period, PERIOD_BITS, 2) | bits(action, ACTION_BITS, 4) |
           bits(promise, PROMISE_BITS, sizeof(PROMISE_BITS) / sizeof(PROMISE_BITS[0]));
}

bool LoadDialogueSentencesFromRoot(const ZrXmlNode* root, const ZrDialogueSentenceLists& lists)
{
    if (!root)
        return false;
    if (!Is(root, u"config")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <config />\n", Narrow(root->GetName()).CStr());
        return false;
    }
    for (u32 i = root->GetChildCount(); i-- > 0;) {
        if (TotalSentences(lists) >= ZR_DIALOGUE_MAX_SENTENCES) {
            ZR_LOG_ERROR("%s", "ZrDialogueSentenceFile: too many sentences\n");
            return false;
        }
        if (!ParseTopLevel(root->GetChild(i), lists))
            return false;
    }
    return true;
}

bool LoadDialogueSentences(const ZrPath& path, const ZrDialogueSentenceLists& lists)
{
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Error = %s\n", Narrow(path.ToString16()).CStr(),
                     documents ? "the document could not be read" : "no XML document manager");
        return false;
    }
    return LoadDialogueSentencesFromRoot(root.Get(), lists);
}

bool LoadDialogueSentences(const ZrPath& path, ZrDialogManager& manager)
{
    return LoadDialogueSentences(path, ZrDialogueSentenceLists::Of(manager));
}
