// ZrSentence tests: the registered functions and the by-name call path, scores, conditions, asks, judgements,
// promises and texts read from a small user club, the question records, and the Lua view of the functions.
#include "club/sentences/ZrSentence.h"

#include "career/dialogue/ZrDialogManager.h"
#include "career/managers/ZrPromisesDirector.h"
#include "club/sentences/ZrDialogueRecords.h"
#include "core/ZrSettings.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPersonData.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptObject.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCareerClub.h"
#include "world/ZrPeopleEntities.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace
{
ZrSentenceCondition Term(const char* function, f32 min, f32 max, f32 whenTrue = 1.0f, f32 whenFalse = 0.0f)
{
    ZrSentenceCondition term;
    term.m_strFunction = ZrString8(function);
    term.m_fMinValue = min;
    term.m_fMaxValue = max;
    term.m_fTrueValue = whenTrue;
    term.m_fFalseValue = whenFalse;
    return term;
}

bool Holds(ZrEntity* subject, const char* function, f32 min = 0.0f, f32 max = 0.0f)
{
    return ZrSentence::EvaluateCondition(subject, Term(function, min, max)) == 1.0f;
}

f32 Ask(ZrEntity* subject, const char* function, u32 period = 0, u32 topic = 0, u32 division = 0)
{
    ZrSentence sentence;
    sentence.m_strFunction = ZrString8(function);
    sentence.m_uPeriod = period;
    sentence.m_uTopic = topic;
    sentence.m_uDivision = division;
    return ZrSentence::EvaluateAsk(subject, sentence);
}

std::string Text(ZrEntity* subject, const char* function)
{
    return ZrNarrow(ZrSentence::CallString(subject, ZrString8(function))).CStr();
}

TEST(SentenceRegistry, OneHundredFortyThreeFunctionsFoundOnlyByTheirExactNames)
{
    ZrStartObjectModelForTests();
    const ZrRttiGenericClass* type = ZrSentence::GetStaticRtti();
    EXPECT_EQ(type->m_uStaticFunctionCount, 143u);
    struct Kind
    {
        const char* m_pName;
        u32 m_uArgs;
        ZrRttiGenericType* m_pResult;
    };
    const Kind kinds[] = {{"ConditionIsNonplayer", 3, ZrRttiType<bool>::Get()},
                          {"IsNewPlayer", 3, ZrRttiType<bool>::Get()},
                          {"AskNull", 5, ZrRttiType<f32>::Get()},
                          {"GetLastResultPenaltyShootoutDifference", 5, ZrRttiType<f32>::Get()},
                          {"AskMatchResult", 5, ZrRttiType<i32>::Get()},
                          {"OpenInterfaceTrainingGroundRules", 6, ZrRttiType<void>::Get()},
                          {"MakePromise", 3, ZrRttiType<void>::Get()},
                          {"GetUserName", 1, ZrRttiType<ZrString16>::Get()}};
    for (const Kind& kind : kinds) {
        const ZrRttiFunction* f = ZrSentence::FindFunction(ZrString8(kind.m_pName));
        ASSERT_NE(f, nullptr) << kind.m_pName;
        EXPECT_EQ(f->m_uArgCount, kind.m_uArgs) << kind.m_pName;
        EXPECT_EQ(f->m_pResultType, kind.m_pResult) << kind.m_pName;
    }
    for (const char* missing : {"conditionIsNonplayer", "ConditionIsNonplayer ", "print", "", "GetStaticRtti"})
        EXPECT_EQ(ZrSentence::FindFunction(ZrString8(missing)), nullptr) << missing;

    // An unknown name scores as "does not hold", with one line; a function of another kind the same.
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrSentence::EvaluateCondition(nullptr, Term("print", 0, 0, 5, -3)), -3.0f);
    EXPECT_EQ(ZrSentence::EvaluateCondition(nullptr, Term("AskNull", 0, 0, 5, -3)), -3.0f);
    EXPECT_EQ(ZrTestCountLogAfter(2, before, "no sentence function is named 'print'"), 1u);
    EXPECT_EQ(Ask(nullptr, "ConditionIsNonplayer"), 0.0f);
    EXPECT_EQ(Text(nullptr, "AskNull"), "");
}

TEST(SentenceScore, SumsTermsInOrderAndCopiesKeepTheirOwnScore)
{
    ZrStartObjectModelForTests();
    ZrSentence empty;
    EXPECT_EQ(ZrSentence::ComputeScore(empty, nullptr), 0u);
    EXPECT_EQ(empty.m_fScore, 0.0f);

    ZrSentence sentence;
    sentence.m_aConditions = {Term("ConditionIsNonplayer", 0, 0, 2.5f, -1.0f), Term("IsPostMatch", 0, 0, 7.0f, 0.25f),
                              Term("ConditionAbsoluteValue", 0, 1, 9.0f, -0.5f)};
    EXPECT_EQ(ZrSentence::ComputeScore(sentence, nullptr), 3u);
    EXPECT_EQ(sentence.m_fScore, 2.25f);
    ZrSentence::ComputeScore(sentence, nullptr);
    EXPECT_EQ(sentence.m_fScore, 2.25f);

    ZrSentence copy = sentence;
    copy.m_aConditions[0].m_fTrueValue = 100.0f;
    ZrSentence::ComputeScore(copy, nullptr);
    EXPECT_EQ(copy.m_fScore, 99.75f);
    EXPECT_EQ(sentence.m_fScore, 2.25f);
    EXPECT_EQ(sentence.m_aConditions[0].m_fTrueValue, 2.5f);
    copy = copy;
    EXPECT_EQ(copy.m_aConditions.size(), 3u);
}

TEST(SentenceScore, ARenamedTermCallsItsNewFunction)
{
    ZrStartObjectModelForTests();
    ZrSentence sentence;
    sentence.m_aConditions = {Term("ConditionIsNonplayer", 0, 0, 2.5f, -1.0f)};
    ZrSentence::ComputeScore(sentence, nullptr);
    EXPECT_EQ(sentence.m_fScore, 2.5f);
    // Renamed once its function was found, and renamed back to the text that another string still shares.
    const ZrString8 kept = sentence.m_aConditions[0].m_strFunction;
    const struct
    {
        ZrString8 m_strName;
        f32 m_fScore;
    } cases[] = {{ZrString8("IsPostMatch"), -1.0f}, {kept, 2.5f}, {ZrString8("print"), -1.0f}, {kept, 2.5f}};
    for (const auto& c : cases) {
        sentence.m_aConditions[0].m_strFunction = c.m_strName;
        ZrSentence::ComputeScore(sentence, nullptr);
        EXPECT_EQ(sentence.m_fScore, c.m_fScore) << c.m_strName.CStr();
    }
}

// Subjects of every kind, with the neutral answers of a subject that lacks what a function reads.
TEST(SentenceSubjects, ClassTestsAndNeutralAnswers)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    ZrRefPtr<ZrSupporterEntity> supporter(new ZrSupporterEntity());
    ZrRefPtr<ZrPresidentEntity> president(new ZrPresidentEntity());
    ZrRefPtr<ZrPlayerBaseEntity> player(new ZrPlayerBaseEntity());
    struct Row
    {
        const char* m_pFunction;
        ZrEntity* m_pSubject;
        bool m_bHolds;
    };
    const Row rows[] = {
        {"ConditionIsNonplayer", nullptr, true},         {"ConditionIsNonplayer", supporter.Get(), true},
        {"ConditionIsNonplayer", player.Get(), false},   {"ConditionIsJournalist", journalist.Get(), true},
        {"ConditionIsJournalist", supporter.Get(), false}, {"ConditionIsPresident", president.Get(), true},
        {"ConditionIsPresident", nullptr, false},        {"ConditionAbsoluteValue", player.Get(), false},
        {"ConditionIsJournalistNeutral", journalist.Get(), false}, {"ConditionIsTeamDrawing", player.Get(), false},
        {"ConditionPlaceLockerRoom", player.Get(), false}, {"ConditionIssueReasonSpecific", nullptr, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Holds(row.m_pSubject, row.m_pFunction, -10.0f, 10.0f), row.m_bHolds) << row.m_pFunction;

    EXPECT_EQ(Ask(nullptr, "AskSatisfactionPresident"), 0.5f);
    EXPECT_EQ(Ask(supporter.Get(), "AskSatisfactionPresident"), 0.5f);
    EXPECT_EQ(Ask(nullptr, "AskSatisfactionPress"), 0.0f);
    EXPECT_EQ(Ask(player.Get(), "AskMatchResult"), 0.0f);
    EXPECT_EQ(Text(nullptr, "GetUserName"), "The Coach");
    EXPECT_EQ(Text(journalist.Get(), "GetUserName"), "The Coach");
    EXPECT_EQ(Text(nullptr, "AskstringBestFriend"), "");
}

class SentenceNoClubTest : public ZrTestUserClub
{
};

TEST_F(SentenceNoClubTest, ClubWideFunctionsAnswerTheirFallbacks)
{
    ZrStartObjectModelForTests();
    EXPECT_EQ(Ask(nullptr, "GetLastResultGoalsDifference"), FLT_MAX);
    EXPECT_EQ(Ask(nullptr, "AskFavourablePressReason"), FLT_MAX);
    EXPECT_FALSE(Holds(nullptr, "ConditionIsPostmatchPressDialogue"));
    EXPECT_FALSE(Holds(nullptr, "TeamAbsoluteValueDifference", -1.0f, 1.0f));
    EXPECT_EQ(Text(nullptr, "GetUserTeamString"), "");
    EXPECT_EQ(Text(nullptr, "MostLovedPlayerUserSquad"), "");
    // A club whose squad has played nothing yet has no last match.
    MakeClub(2);
    EXPECT_EQ(Text(nullptr, "GetUserTeamString"), "Varnholm");
    EXPECT_EQ(Text(nullptr, "GetLastMatchHomeTeamString"), "");
    EXPECT_EQ(Ask(nullptr, "GetLastResultGoalsDifference"), FLT_MAX);
}

TEST(SentenceScript, LuaSeesTheSameFunctions)
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrScriptObject> script(new ZrScriptObject("sentences"));
    const std::string text = "function Run() return ZrSentence!ConditionIsNonplayer(nil, 0, 0) end\n"
                             "function Name() return ZrSentence!GetUserName(nil) end\n";
    ASSERT_TRUE(script->LoadFromMemory(text.data(), u32(text.size()), "sentences.lua"));
    ZrRttiArg result;
    ASSERT_TRUE(script->CallFunction("Run", nullptr, 0, ZrRttiType<bool>::Get(), &result));
    ASSERT_EQ(result.GetType(), ZrRttiType<bool>::Get());
    EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
}

class SentenceClubTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        MakeSquad(3);
        ZrSentence::SetRunningLevel(m_kLevel.Get());
        m_pPlayer = Entity(0);
        m_kData = m_pPlayer->GetDataComponent()->GetUserPlayerData();
        ASSERT_FALSE(m_kData.IsNull());
        m_uRow = m_kData.GetRecord();
    }
    void TearDown() override
    {
        ZrSentence::SetRunningLevel(nullptr);
        ZrTestCareerClub::TearDown();
    }
    // A division with the user squad and an opponent and one played match, at the date given.
    u32 PlayMatch(bool userAway, u8 userGoals, u8 otherGoals, const ZrDate& date)
    {
        const u32 other = AddSquad(u"Ostmark");
        const u32 division = AddDivision();
        Enter(division, m_uSquad);
        Enter(division, other);
        const u32 calendar = AddCalendar(division, date.GetYear());
        return userAway ? AddMatch(calendar, date, 1, other, m_uSquad, otherGoals, userGoals)
                        : AddMatch(calendar, date, 1, m_uSquad, other, userGoals, otherGoals);
    }

    ZrPlayerBaseEntity* m_pPlayer = nullptr;
    ZrUserPlayerData m_kData;
    u32 m_uRow = 0;
};

TEST_F(SentenceClubTest, PlayerConditionsReadTheirColumns)
{
    ZrUserPlayersDataTable::SetAbsoluteValue(m_uRow, 0.6f);
    ZrUserPlayersDataTable::SetBehaviorShortMatch(m_uRow, 0.4f);
    ZrUserPlayersDataTable::SetBehaviorLongMatch(m_uRow, 0.9f);
    m_kData.SetMainIssueLevel(0);
    struct Row
    {
        const char* m_pFunction;
        f32 m_fMin;
        f32 m_fMax;
        bool m_bHolds;
    };
    const f32 delta = 0.4f - 0.6f;
    const Row rows[] = {
        {"ConditionAbsoluteValue", 0.6f, 0.6f, true},
        {"ConditionAbsoluteValue", 0.61f, 1.0f, false},
        {"ConditionAbsoluteValue", 1.0f, 0.0f, false}, // min > max
        {"ConditionBehaviorMatchDelta", delta, delta, true},
        {"ConditionBehaviorSeason", 0.8f, 1.0f, true},
        {"ConditionIssueReason", -1.0f, -1.0f, true}, // no issue tests -1
        {"ConditionIssuePresent", 5.0f, -5.0f, false},
        {"ConditionIssueReasonSpecific", -2.0f, 0.0f, true},
        {"ConditionIssueReasonSpecific", 0.0f, 1.0f, false},
        {"ConditionIsNonplayer", 1.0f, 0.0f, false},
        {"ConditionIsTeamDrawing", -1.0f, 1.0f, false},
        {"ConditionMoodNotNeutral", 1.0f, 0.0f, false},
        {"ConditionMoodReason", -1.0f, -1.0f, true}, // neutral mood tests -1
        {"ConditionLastTrainerInputType", 0.0f, 0.0f, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Holds(m_pPlayer, row.m_pFunction, row.m_fMin, row.m_fMax), row.m_bHolds)
            << row.m_pFunction << " " << row.m_fMin << ".." << row.m_fMax;

    m_kData.SetMainIssueLevel(2);
    m_kData.SetMainIssueIndex(1);
    EXPECT_TRUE(Holds(m_pPlayer, "ConditionIssuePresent", 5.0f, -5.0f));
    EXPECT_TRUE(Holds(m_pPlayer, "ConditionYellowIssuePresent"));
    EXPECT_FALSE(Holds(m_pPlayer, "ConditionIssueReason", -1.0f, -1.0f));
    EXPECT_TRUE(Holds(m_pPlayer, "ConditionIssueReason", 1.0f, 1.0f));
    EXPECT_EQ(Ask(m_pPlayer, "AskIssueReason"), 1.0f);
    m_kData.SetMainIssueIndex(2);
    EXPECT_EQ(Ask(m_pPlayer, "AskIssueReason"), 2.0f);
    m_kData.SetMainIssueLevel(0);
    EXPECT_EQ(Ask(m_pPlayer, "AskIssueReason"), 1.0f);

    // Satisfaction: exactly 0.5 is not positive.
    ZrUserPersonState* person = m_kData.GetUserPerson().GetState();
    ASSERT_NE(person, nullptr);
    person->m_fSatisfaction = 0.5f;
    EXPECT_FALSE(Holds(m_pPlayer, "ConditionHighestReasonPositive"));
    person->m_fSatisfaction = 0.75f;
    EXPECT_TRUE(Holds(m_pPlayer, "ConditionHighestReasonPositive"));
    EXPECT_TRUE(Holds(m_pPlayer, "ConditionSatisfactionOverall", 0.7f, 0.8f));
    EXPECT_EQ(Ask(m_pPlayer, "AskMoodReason"), -1.0f);
}

TEST_F(SentenceClubTest, AsksIndexByPeriodAndTopic)
{
    ZrUserPlayersDataTable::SetBehaviorShortMatch(m_uRow, 0.1f);
    ZrUserPlayersDataTable::SetBehaviorShortOther(m_uRow, 0.2f);
    ZrUserPlayersDataTable::SetBehaviorLongMatch(m_uRow, 0.3f);
    ZrUserPlayersDataTable::SetBehaviorLongOther(m_uRow, 0.4f);
    for (u32 period = 0; period < 2; ++period)
        for (u32 topic = 0; topic < 2; ++topic)
            m_kData.SetEmotion(topic, 0, period, f32(10 * period + topic));
    struct Row
    {
        const char* m_pFunction;
        u32 m_uPeriod;
        u32 m_uTopic;
        f32 m_fExpected;
    };
    const Row rows[] = {
        {"AskBehavior", 0, 0, 0.1f}, {"AskBehavior", 0, 1, 0.2f}, {"AskBehavior", 5, 0, 0.3f},
        {"AskBehavior", 1, 9, 0.4f}, {"AskEmotionBehavior", 1, 0, 10.0f}, {"AskEmotionBehavior", 0, 1, 1.0f},
        // Codes other than 0 and 1 count as 1 (mend: they read outside the four values).
        {"AskEmotionBehavior", 7, 0, 10.0f}, {"AskEmotionBehavior", 7, 3, 11.0f},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Ask(m_pPlayer, row.m_pFunction, row.m_uPeriod, row.m_uTopic), row.m_fExpected)
            << row.m_pFunction << " " << row.m_uPeriod << "/" << row.m_uTopic;

    // The mood-state class of a slot in both schemes.
    m_kData.SetMoodStateVector(0, ZrVec2(0.05f, 0.9f));
    ASSERT_TRUE(ZrSettings::SetBool("ZR_SIMULATION_MONODIMENSIONAL_MOOD", ZrSettings::RIGHTS_CONFIG, true));
    EXPECT_EQ(Ask(m_pPlayer, "AskMoodStateBehavior"), 3.0f);
    ASSERT_TRUE(ZrSettings::SetBool("ZR_SIMULATION_MONODIMENSIONAL_MOOD", ZrSettings::RIGHTS_CONFIG, false));
    EXPECT_EQ(Ask(m_pPlayer, "AskMoodStateBehavior"), 7.0f);
    ZrSettings::SetBool("ZR_SIMULATION_MONODIMENSIONAL_MOOD", ZrSettings::RIGHTS_CONFIG, true);
    EXPECT_EQ(Ask(m_pPlayer, "AskIssueReasonSpecific"), -1.0f);
}

TEST_F(SentenceClubTest, LastMatchTextsAndDifferences)
{
    // 1-3 away win of the user squad.
    PlayMatch(true, 3, 1, ZrDate(2031, 7, 30, 18, 0, 0));
    EXPECT_EQ(Ask(nullptr, "GetLastResultGoalsDifference"), 2.0f);
    EXPECT_TRUE(Holds(nullptr, "ConditionLastResultGoalsDifferenceInRange", 2.0f, 2.0f));
    EXPECT_EQ(Text(nullptr, "GetLastMatchWinningTeamString"), "Varnholm");
    EXPECT_EQ(Text(nullptr, "GetLastMatchLooserTeamResult"), "1");
    EXPECT_EQ(Text(nullptr, "GetLastMatchOpponentTeamString"), "Ostmark");
    EXPECT_EQ(Text(nullptr, "GetUserTeamString"), "Varnholm");
    EXPECT_FALSE(Holds(nullptr, "ConditionLastMatchHadPenaltyShootout"));
}

TEST_F(SentenceClubTest, DrawNamesTheHomeSquadAndPressDaysCountWholeDays)
{
    const ZrDate played(2031, 7, 31, 12, 0, 0);
    PlayMatch(true, 2, 2, played);
    EXPECT_EQ(Text(nullptr, "GetLastMatchWinningTeamResult"), "2");
    EXPECT_EQ(Text(nullptr, "GetLastMatchWinningTeamString"), "Ostmark");
    EXPECT_EQ(Text(nullptr, "GetLastMatchLooserTeamString"), "Varnholm");
    EXPECT_EQ(Ask(nullptr, "GetLastResultGoalsDifference"), 0.0f);

    Game()->m_kDate = ZrDate(2031, 8, 1, 11, 0, 0); // 23 h later
    EXPECT_TRUE(Holds(nullptr, "ConditionIsPostmatchPressDialogue"));
    Game()->m_kDate = ZrDate(2031, 8, 1, 12, 0, 0); // 24 h later
    EXPECT_FALSE(Holds(nullptr, "ConditionIsPostmatchPressDialogue"));
}

TEST_F(SentenceClubTest, JudgementsWriteTheLastTrainerInput)
{
    ZrSentence judge;
    judge.m_strFunction = ZrString8("JudgeAbsoluteValue");
    ZrSentence::ExecuteJudgement(m_pPlayer, 0.8f, 0, 0, ZrString8(), judge);
    EXPECT_EQ(m_kData.GetLastTrainerInputType(), 0);
    EXPECT_EQ(m_kData.GetLastTrainerInputValue(), 0.8f);
    EXPECT_TRUE(Holds(m_pPlayer, "ConditionLastTrainerInputValue", 0.8f, 0.8f));

    judge.m_strFunction = ZrString8("PromiseDecision");
    ZrSentence::ExecuteJudgement(m_pPlayer, 0.3f, 0, 0, ZrString8("NoSuchPromise"), judge);
    EXPECT_EQ(m_kData.GetLastTrainerInputType(), 1);
    EXPECT_EQ(m_kData.GetLastTrainerInputValue(), 0.3f);

    // A null subject and a journalist change nothing.
    ZrRefPtr<ZrJournalistEntity> journalist(new ZrJournalistEntity());
    judge.m_strFunction = ZrString8("JudgeAbsoluteValue");
    ZrSentence::ExecuteJudgement(nullptr, 0.1f, 0, 0, ZrString8(), judge);
    ZrSentence::ExecuteJudgement(journalist.Get(), 0.1f, 0, 0, ZrString8(), judge);
    EXPECT_EQ(m_kData.GetLastTrainerInputValue(), 0.3f);
}

TEST_F(SentenceClubTest, PromisesReachTheLevelsDirectorAndOpenersItsInterfaces)
{
    ZrRefPtr<ZrPromisesDirector> promises;
    Attach(promises);
    ZrRefPtr<ZrPlaygroundGuiManager> gui;
    Attach(gui);
    ZrJudgement judgement;
    judgement.m_strFunction = ZrString8("OpenInterfaceTacticalEditor");
    judgement.m_aVariants[2].m_fValue = 0.7f;
    judgement.m_aVariants[2].m_uFlags = 0x11000010u;
    judgement.m_aVariants[2].m_uExpiry = 0;
    judgement.m_aVariants[2].m_strPromiseFunction = ZrString8("MakePromise");
    judgement.ApplyTone(2, m_pPlayer);
    EXPECT_EQ(gui->m_uOpenTacticalEditorCalls, 1u);
    EXPECT_EQ(promises->m_kPromisesContainer.size(), 1u);
    judgement.ApplyTone(3, m_pPlayer); // no such tone
    EXPECT_EQ(gui->m_uOpenTacticalEditorCalls, 1u);
}

TEST_F(SentenceClubTest, QuestionsChooseTheFirstAnswerInRangeAndFillPlaceholders)
{
    ZrQuestion question;
    question.m_strFunction = ZrString8("AskAbsoluteValue");
    ZrQuestionAnswer low;
    low.m_strText = ZrString16(u"low %1 %2");
    low.m_fMinValue = 0.0f;
    low.m_fMaxValue = 0.5f;
    low.m_aCallStrings = {ZrString8("GetUserName")};
    ZrQuestionAnswer high = low;
    high.m_strText = ZrString16(u"high %2 %1");
    high.m_fMinValue = 0.5f;
    high.m_fMaxValue = 1.0f;
    high.m_aCallStrings = {ZrString8("GetUserName"), ZrString8("GetUserTeamString")};
    question.m_aAnswers = {low, high};
    ZrUserPlayersDataTable::SetAbsoluteValue(m_uRow, 0.5f);
    EXPECT_TRUE(question.GetAnswerText(m_pPlayer) == u"low The Coach %2");
    ZrUserPlayersDataTable::SetAbsoluteValue(m_uRow, 0.75f);
    EXPECT_TRUE(question.GetAnswerText(m_pPlayer) == u"high Varnholm The Coach");
    ZrUserPlayersDataTable::SetAbsoluteValue(m_uRow, 1.5f);
    EXPECT_EQ(question.GetAnswerText(m_pPlayer).Length(), 0u);
}

TEST(SentencePressQuestion, AnswersOfOneToneKeepTheirOrderAndATonelessCallEmptiesTheList)
{
    ZrPressQuestion question;
    for (i32 tone : {ZrSentence::TONE_GOOD, ZrSentence::TONE_BAD, ZrSentence::TONE_GOOD}) {
        ZrPressAnswer answer;
        answer.m_eTone = tone;
        question.m_aAnswers.push_back(answer);
    }
    std::vector<const ZrPressAnswer*> out;
    question.GetAnswersOfTone(ZrSentence::TONE_GOOD, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], &question.m_aAnswers[0]);
    EXPECT_EQ(out[1], &question.m_aAnswers[2]);
    question.GetAnswersOfTone(ZrSentence::TONE_NORMAL, out);
    EXPECT_TRUE(out.empty()) << "no answer of that tone: the earlier ones are gone";
    question.GetAnswersOfTone(3, out);
    EXPECT_TRUE(out.empty());
}
} // namespace
