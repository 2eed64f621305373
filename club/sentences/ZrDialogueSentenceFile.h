// ZrDialogueSentenceFile: the one reader of dialogue sentence files ("config" root with comments, questions, press
// questions, judges, promises and newspaper lines): it appends new sentences to a dialog manager's seven loaded
// lists, children taken from the last to the first. Sentence files are outside input: counts and numbers are
// bounded, and a text key only ever reads a localised text.
#pragma once

#include "club/sentences/ZrDialogueRecords.h"
#include "core/ZrPath.h"

#include <vector>

class ZrDialogManager;
class ZrXmlNode;

// The seven lists one file fills, in the order of the file's kinds.
struct ZrDialogueSentenceLists
{
    std::vector<ZrDialogueComment>* m_pComments;
    std::vector<ZrQuestion>* m_pQuestions;
    std::vector<ZrPressQuestion>* m_pPressQuestions;
    std::vector<ZrJudgement>* m_pJudgements;
    std::vector<ZrJudgement>* m_pPromises;
    std::vector<ZrQuestion>* m_pNewspaperTitles;
    std::vector<ZrQuestion>* m_pNewspaperSubTitles;

    // The loaded lists of a dialog manager (every list but the issue options).
    static ZrDialogueSentenceLists Of(ZrDialogManager& manager);
};

// Most entries one element keeps; more are logged once and dropped.
constexpr u32 ZR_DIALOGUE_MAX_CONDITIONS = 64;
constexpr u32 ZR_DIALOGUE_MAX_ANSWERS = 64;
constexpr u32 ZR_DIALOGUE_MAX_CALL_STRINGS = 16;
// Most sentences one manager's lists hold together; a file beyond it stops with its failure line.
constexpr u32 ZR_DIALOGUE_MAX_SENTENCES = 8192;

// True when the whole file was read; false when it cannot be read, its root is not "config" or one top-level
// element failed (the sentences appended before stay).
bool LoadDialogueSentences(const ZrPath& path, const ZrDialogueSentenceLists& lists);
bool LoadDialogueSentences(const ZrPath& path, ZrDialogManager& manager);
// The same on a parsed document (the fuzz target and tests hand in their own).
bool LoadDialogueSentencesFromRoot(const ZrXmlNode* root, const ZrDialogueSentenceLists& lists);

// The attribute readers, exposed for their tests: a decimal float (0 when it is not one or not finite), an expiry
// (radix from its prefix; 0 for "POSTMATCH", a minus sign, junk or more than 32 bits), the judgement flags.
f32 ZrDialogueParseFloat(const ZrString16& text);
u32 ZrDialogueParseExpiry(const ZrString16& text);
u32 ZrDialogueJudgementFlags(const ZrString16* topic, const ZrString16* period, const ZrString16* action,
                             const ZrString16* promise);
