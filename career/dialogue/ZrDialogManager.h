// ZrDialogManager: the sentence bank of one dialogue scene, embedded by every dialogue owner: its seven loaded lists
// and the issue options, and the rankings that put the best sentence for the current subject first. It keeps no
// subject, reads no file and logs nothing.
#pragma once

#include "club/sentences/ZrDialogueRecords.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrDialogManager : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // How many promises and judgements the issue options take, each.
    static constexpr u32 ISSUE_OPTIONS_PER_LIST = 3;

    // Each ranks its list for the subject (none allowed) and sorts it, best first.
    void RankComments(ZrEntity* subject);
    void RankQuestions(ZrEntity* subject);
    void RankPressQuestions(ZrEntity* subject);
    void RankNewspaperTitles();
    void RankNewspaperSubTitles();
    // None or a player entity; any other subject leaves the list as it was.
    void RankJudgements(ZrEntity* subject);
    // A player entity only; none or any other subject leaves the list as it was.
    void RankPromises(ZrEntity* subject);
    // The issue options: copies of the first three promises and the first three judgements after ranking both,
    // best first; a shorter list gives what it has.
    void BuildIssueOptions(ZrEntity* subject);

    std::vector<ZrDialogueComment> m_aComments;
    std::vector<ZrQuestion> m_aQuestions;
    std::vector<ZrPressQuestion> m_aPressQuestions;
    std::vector<ZrJudgement> m_aJudgements;
    std::vector<ZrJudgement> m_aPromises;
    std::vector<ZrJudgement> m_aIssueOptions;
    std::vector<ZrQuestion> m_aNewspaperTitles;
    std::vector<ZrQuestion> m_aNewspaperSubTitles;
};
