// ZrSentence benchmarks (by hand): ranking a 200-question list of about four condition terms each for a journalist
// through the by-name generic call path (RankQuestions), against the same static functions called directly through
// C++ pointers summing the same weights and sorting the same way; the ranking should cost at most 5 times it.
#include "career/dialogue/ZrDialogManager.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "world/ZrPeopleEntities.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr u32 QUESTION_COUNT = 200;

using Condition = bool (*)(ZrEntity*, f32, f32);
struct Named
{
    const char* m_pName;
    Condition m_pFunction;
};
const Named CONDITIONS[] = {{"ConditionIsJournalist", &ZrSentence::ConditionIsJournalist},
                            {"ConditionIsNonplayer", &ZrSentence::ConditionIsNonplayer},
                            {"ConditionIsPresident", &ZrSentence::ConditionIsPresident},
                            {"ConditionAbsoluteValue", &ZrSentence::ConditionAbsoluteValue},
                            {"ConditionIsJournalistFavourable", &ZrSentence::ConditionIsJournalistFavourable}};

struct Workload
{
    Workload()
    {
        ZrStartObjectModelForTests();
        m_kSubject = new ZrJournalistEntity();
        for (u32 i = 0; i < QUESTION_COUNT; ++i) {
            ZrQuestion question;
            std::vector<u32> terms;
            // Three to five terms, about four on average.
            for (u32 t = 0; t < 3 + i % 3; ++t) {
                const u32 which = (i * 7 + t * 3) % 5;
                ZrSentenceCondition term;
                term.m_strFunction = ZrString8(CONDITIONS[which].m_pName);
                term.m_fMinValue = 0.0f;
                term.m_fMaxValue = 1.0f;
                term.m_fTrueValue = f32((i + t) % 11);
                term.m_fFalseValue = -f32(t);
                question.m_aConditions.push_back(term);
                terms.push_back(which);
            }
            m_kManager.m_aQuestions.push_back(question);
            m_kReference.push_back(question.m_aConditions);
            m_kTerms.push_back(terms);
        }
    }
    ZrRefPtr<ZrJournalistEntity> m_kSubject;
    ZrDialogManager m_kManager;
    // The reference's own copy: ranking reorders the manager's list.
    std::vector<std::vector<ZrSentenceCondition>> m_kReference;
    std::vector<std::vector<u32>> m_kTerms;
};

Workload& GetWorkload()
{
    static Workload s_kWorkload;
    return s_kWorkload;
}

void BM_SentenceRankQuestions(benchmark::State& state)
{
    Workload& w = GetWorkload();
    for (auto _ : state) {
        w.m_kManager.RankQuestions(w.m_kSubject.Get());
        benchmark::DoNotOptimize(w.m_kManager.m_aQuestions.front().m_fScore);
    }
}
BENCHMARK(BM_SentenceRankQuestions);

// The reference: the same functions through C++ pointers, the same weights, the same sort.
void BM_SentenceRankDirect(benchmark::State& state)
{
    Workload& w = GetWorkload();
    struct Scored
    {
        f32 m_fScore;
        u32 m_uIndex;
    };
    std::vector<Scored> scored(QUESTION_COUNT);
    for (auto _ : state) {
        for (u32 i = 0; i < QUESTION_COUNT; ++i) {
            const std::vector<ZrSentenceCondition>& terms = w.m_kReference[i];
            f32 score = 0.0f;
            for (u32 t = 0; t < terms.size(); ++t) {
                const bool holds = CONDITIONS[w.m_kTerms[i][t]].m_pFunction(w.m_kSubject.Get(), terms[t].m_fMinValue,
                                                                         terms[t].m_fMaxValue);
                score += holds ? terms[t].m_fTrueValue : terms[t].m_fFalseValue;
            }
            scored[i] = Scored{score, i};
        }
        std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.m_fScore > b.m_fScore; });
        benchmark::DoNotOptimize(scored.front().m_fScore);
    }
}
BENCHMARK(BM_SentenceRankDirect);
} // namespace
