// ZrDialogManager: ranking by the sentences' scores for a subject.
#include "career/dialogue/ZrDialogManager.h"

#include "career/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

namespace
{
template <class Sentence>
void Rank(std::vector<Sentence>& list, ZrEntity* subject)
{
    for (Sentence& sentence : list)
        ZrSentence::ComputeScore(sentence, subject);
    std::sort(list.begin(), list.end(), [](const Sentence& a, const Sentence& b) { return a.m_fScore > b.m_fScore; });
}

bool IsPlayer(ZrEntity* subject)
{
    return ZrPlayerBaseEntity::DynamicCast(subject) != nullptr;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrDialogManager, "ZrDialogManager", ZrRttiObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrDialogManager, 0,
                     nullptr)

void ZrDialogManager::RankComments(ZrEntity* subject)
{
    Rank(m_aComments, subject);
}

void ZrDialogManager::RankQuestions(ZrEntity* subject)
{
    Rank(m_aQuestions, subject);
}

void ZrDialogManager::RankPressQuestions(ZrEntity* subject)
{
    Rank(m_aPressQuestions, subject);
}

void ZrDialogManager::RankNewspaperTitles()
{
    Rank(m_aNewspaperTitles, nullptr);
}

void ZrDialogManager::RankNewspaperSubTitles()
{
    Rank(m_aNewspaperSubTitles, nullptr);
}

void ZrDialogManager::RankJudgements(ZrEntity* subject)
{
    if (!subject || IsPlayer(subject))
        Rank(m_aJudgements, subject);
}

void ZrDialogManager::RankPromises(ZrEntity* subject)
{
    if (IsPlayer(subject))
        Rank(m_aPromises, subject);
}

void ZrDialogManager::BuildIssueOptions(ZrEntity* subject)
{
    m_aIssueOptions.clear();
    RankPromises(subject);
    RankJudgements(subject);
    const size_t promises = std::min<size_t>(ISSUE_OPTIONS_PER_LIST, m_aPromises.size());
    const size_t judgements = std::min<size_t>(ISSUE_OPTIONS_PER_LIST, m_aJudgements.size());
    m_aIssueOptions.insert(m_aIssueOptions.end(), m_aPromises.begin(), m_aPromises.begin() + promises);
    m_aIssueOptions.insert(m_aIssueOptions.end(), m_aJudgements.begin(), m_aJudgements.begin() + judgements);
    std::sort(m_aIssueOptions.begin(), m_aIssueOptions.end(),
              [](const ZrJudgement& a, const ZrJudgement& b) { return a.m_fScore > b.m_fScore; });
}
