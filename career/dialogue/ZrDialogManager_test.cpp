// ZrDialogManager tests: ranking order and the subject rules of judgements and promises, and the issue options.
#include "career/dialogue/ZrDialogManager.h"

#include "career/entities/ZrPlayerBaseEntity.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A judgement worth nonplayer points for a subject that is not a player and player points for one, which its
// marker value tells apart after sorting.
ZrJudgement Judgement(f32 nonplayer, f32 player, f32 marker)
{
    ZrJudgement j;
    ZrSentenceCondition term;
    term.m_strFunction = ZrString8("ConditionIsNonplayer");
    term.m_fTrueValue = nonplayer;
    term.m_fFalseValue = player;
    j.m_aConditions.push_back(term);
    j.m_aVariants[1].m_fValue = marker;
    return j;
}

std::vector<f32> Markers(const std::vector<ZrJudgement>& list)
{
    std::vector<f32> markers;
    for (const ZrJudgement& j : list)
        markers.push_back(j.m_aVariants[1].m_fValue);
    return markers;
}

std::vector<f32> Scores(const std::vector<ZrJudgement>& list)
{
    std::vector<f32> scores;
    for (const ZrJudgement& j : list)
        scores.push_back(j.m_fScore);
    return scores;
}

class DialogManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_kPlayer = new ZrPlayerBaseEntity();
        m_kJournalist = new ZrJournalistEntity();
        m_kSupporter = new ZrSupporterEntity();
        m_kManager.m_aPromises = {Judgement(1, 10, 1), Judgement(2, 30, 2), Judgement(3, 20, 3), Judgement(4, 0, 4)};
        m_kManager.m_aJudgements = {Judgement(5, 15, 5), Judgement(9, 25, 6), Judgement(7, 5, 7)};
    }

    ZrDialogManager m_kManager;
    ZrRefPtr<ZrPlayerBaseEntity> m_kPlayer;
    ZrRefPtr<ZrJournalistEntity> m_kJournalist;
    ZrRefPtr<ZrSupporterEntity> m_kSupporter;
};

TEST_F(DialogManagerTest, RankingSortsBestFirstAndTwiceGivesTheSameScores)
{
    m_kManager.RankJudgements(m_kPlayer.Get());
    EXPECT_EQ(Markers(m_kManager.m_aJudgements), (std::vector<f32>{6, 5, 7}));
    EXPECT_EQ(Scores(m_kManager.m_aJudgements), (std::vector<f32>{25, 15, 5}));
    m_kManager.RankJudgements(m_kPlayer.Get());
    EXPECT_EQ(Scores(m_kManager.m_aJudgements), (std::vector<f32>{25, 15, 5}));
    // No subject: every condition sees none.
    m_kManager.RankJudgements(nullptr);
    EXPECT_EQ(Markers(m_kManager.m_aJudgements), (std::vector<f32>{6, 7, 5}));

    ZrDialogManager empty;
    empty.RankQuestions(nullptr);
    empty.RankNewspaperTitles();
    EXPECT_TRUE(empty.m_aQuestions.empty());
}

TEST_F(DialogManagerTest, EqualScoresKeepTheirOrderAcrossRankings)
{
    m_kManager.m_aJudgements = {Judgement(1, 4, 1), Judgement(1, 9, 2), Judgement(1, 4, 3), Judgement(1, 9, 4),
                                Judgement(1, 4, 5)};
    m_kManager.RankJudgements(m_kPlayer.Get());
    EXPECT_EQ(Markers(m_kManager.m_aJudgements), (std::vector<f32>{2, 4, 1, 3, 5}));
    // All equal for no subject: nothing moves.
    m_kManager.RankJudgements(nullptr);
    EXPECT_EQ(Markers(m_kManager.m_aJudgements), (std::vector<f32>{2, 4, 1, 3, 5}));
    m_kManager.RankJudgements(m_kPlayer.Get());
    EXPECT_EQ(Markers(m_kManager.m_aJudgements), (std::vector<f32>{2, 4, 1, 3, 5}));
}

TEST_F(DialogManagerTest, JudgementsAndPromisesRankOnlyForTheirSubjects)
{
    m_kManager.RankPromises(m_kPlayer.Get());
    const std::vector<f32> order = Markers(m_kManager.m_aPromises);
    const std::vector<f32> scores = Scores(m_kManager.m_aPromises);
    EXPECT_EQ(order, (std::vector<f32>{2, 3, 1, 4}));
    for (ZrEntity* subject : {static_cast<ZrEntity*>(nullptr), static_cast<ZrEntity*>(m_kJournalist.Get()),
                              static_cast<ZrEntity*>(m_kSupporter.Get())}) {
        m_kManager.RankPromises(subject);
        EXPECT_EQ(Markers(m_kManager.m_aPromises), order);
        EXPECT_EQ(Scores(m_kManager.m_aPromises), scores);
    }
    m_kManager.RankJudgements(m_kPlayer.Get());
    const std::vector<f32> judged = Scores(m_kManager.m_aJudgements);
    m_kManager.RankJudgements(m_kJournalist.Get());
    m_kManager.RankJudgements(m_kSupporter.Get());
    EXPECT_EQ(Scores(m_kManager.m_aJudgements), judged);
}

TEST_F(DialogManagerTest, IssueOptionsAreSixBestFirstAndStayPut)
{
    m_kManager.BuildIssueOptions(m_kPlayer.Get());
    ASSERT_EQ(m_kManager.m_aIssueOptions.size(), 6u);
    EXPECT_EQ(Scores(m_kManager.m_aIssueOptions), (std::vector<f32>{30, 25, 20, 15, 10, 5}));
    EXPECT_EQ(Markers(m_kManager.m_aIssueOptions), (std::vector<f32>{2, 6, 3, 5, 1, 7}));
    m_kManager.RankJudgements(nullptr);
    m_kManager.RankPromises(m_kPlayer.Get());
    m_kManager.m_aPromises.clear();
    EXPECT_EQ(Scores(m_kManager.m_aIssueOptions), (std::vector<f32>{30, 25, 20, 15, 10, 5}));

    // Shorter lists give what they have (mend: the first three of each were read regardless).
    m_kManager.BuildIssueOptions(m_kPlayer.Get());
    EXPECT_EQ(Markers(m_kManager.m_aIssueOptions), (std::vector<f32>{6, 5, 7}));
    // A journalist ranks nothing: the options come in the lists' latest order and scores.
    m_kManager.RankJudgements(nullptr);
    m_kManager.BuildIssueOptions(m_kJournalist.Get());
    EXPECT_EQ(Markers(m_kManager.m_aIssueOptions), (std::vector<f32>{6, 7, 5}));
}
} // namespace
