// ZrDialogManager: ranking by the sentences' scores for a subject.
#include "career/dialogue/ZrDialogManager.h"

#include "app/ZrGameClassIndex.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>

namespace
{
template <class Sentence>
void Rank(std::vector<Sentence>& list, ZrEntity* subject)
{
    struct Scored
    {
        f32 m_fScore;
        u32 m_uIndex;
    };
    ZrSentenceScorer scorer(subject);
    std::vector<Scored> order(list.size());
    for (u32 i = 0; i < list.size(); ++i) {
        scorer.Score(list[i]);
        order[i] = Scored{list[i].m_fScore, i};
    }
    // The order of equal scores is free: they keep their order, so a list ranked again for the same subject moves
    // nothing, and otherwise each sentence moves once instead of at every swap.
    std::stable_sort(order.begin(), order.end(),
                     [](const Scored& a, const Scored& b) { return a.m_fScore > b.m_fScore; });
    bool moved = false;
    for (u32 i = 0; i < order.size() && !moved; ++i)
        moved = order[i].m_uIndex != i;
    if (!moved)
        return;
    std::vector<Sentence> sorted;
    sorted.reserve(list.size());
    for (const Scored& entry : order)
        sorted.push_back(std::move(list[entry.m_uIndex]));
    list.swap(sorted);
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
