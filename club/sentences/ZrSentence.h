// ZrSentence: the base of every dialogue sentence (its condition terms, its callback and its score) and the library
// of script-visible static functions with which a sentence looks at its subject. Sentence data names the functions;
// they are found by name among ZrSentence's own registered functions only, and Lua sees the same ones.
//
// Sections: 1. the function lists  2. ZrSentenceCondition  3. ZrSentence  4. ZrSentenceScorer
#pragma once

#include "core/ZrString.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiObject.h"

#include <vector>

class ZrEntity;
class ZrLevel;
struct ZrRttiFunction;

//-----------------------------------------------------------------------------
// 1. The function lists
//-----------------------------------------------------------------------------
// In registration order: the by-name search walks them so.

// (subject, min, max) -> bool
#define ZR_SENTENCE_CONDITIONS(X)                                                                                     \
    X(ConditionAbsoluteValue) X(ConditionRelativeValue) X(ConditionSatisfactionOverall) X(ConditionBehaviorMatch)     \
    X(ConditionBehaviorMatchDelta) X(ConditionBehaviorSeason) X(ConditionBehaviorSeasonDelta)                         \
    X(ConditionLastTrainerInputType) X(ConditionLastTrainerInputValue) X(ConditionLastTrainerInputReaction)           \
    X(ConditionJudgementLastMatch) X(ConditionFeedbackReactionLastMatch) X(ConditionPromiseNextMatch)                 \
    X(ConditionPromiseLongMatch) X(ConditionPromiseReactionNextMatch) X(ConditionPromiseReactionLongMatch)            \
    X(ConditionIssuePresent) X(ConditionGreenIssuePresent) X(ConditionYellowIssuePresent)                             \
    X(ConditionRedIssuePresent) X(ConditionIssueReason) X(ConditionIssueReasonSpecific) X(ConditionMoodNotNeutral)    \
    X(ConditionMoodReason) X(ConditionMoodChangeReason) X(ConditionHighestReasonPositive) X(ConditionBadBehavior)     \
    X(ConditionPlacePitch) X(ConditionPlaceLockerRoom) X(ConditionIsNonplayer) X(ConditionIsJournalist)               \
    X(ConditionIsJournalistFavourable) X(ConditionIsJournalistNeutral) X(ConditionIsJournalistUnFavourable)           \
    X(ConditionIsPresident) X(ConditionIsPrematchLockersTeamDialogue) X(ConditionIsHalftimeLockersTeamDialogue)       \
    X(ConditionIsPostmatchLockersTeamDialogue) X(ConditionIsPrematchPressDialogue)                                    \
    X(ConditionIsPostmatchPressDialogue) X(ConditionIsHomeMatch) X(ConditionIsFirstMatch) X(ConditionIsTeamWinning)   \
    X(ConditionIsTeamLosing) X(ConditionIsTeamDrawing) X(TeamAbsoluteValueDifference)                                 \
    X(SeasonalGoalLeaguePositionDifference) X(ConditionLastResultGoalsDifferenceInRange)                              \
    X(ConditionLastResultPenaltyShootoutDifferenceInRange) X(ConditionLastMatchHadPenaltyShootout) X(IsPostMatch)     \
    X(IsPreSeason) X(IsNewPlayer)

// (subject, period, topic, division, situation) -> f32
#define ZR_SENTENCE_ASKS(X)                                                                                           \
    X(AskNull) X(AskAbsoluteValue) X(AskRelativeValue) X(AskBehavior) X(AskExpectation) X(AskEmotionBehavior)         \
    X(AskEmotionFact) X(AskEmotionFeedback) X(AskEmotionNeeds) X(AskEmotionPromise) X(AskEmotionPunishment)           \
    X(AskEmotionRulesCoherence) X(AskEmotionRulesSeverity) X(AskEmotionTactics) X(AskEmotionTrainingCondition)        \
    X(AskEmotionTrainingIntensity) X(AskEmotionTrainingVariability) X(AskEmotionKeepPromises)                         \
    X(AskEmotionChangePromises) X(AskEmotionTalk) X(AskEmotionEnforceRules) X(AskStateApproach) X(AskIssueReason)     \
    X(AskIssueReasonSpecific) X(AskMoodStateApproach) X(AskMoodStateBehavior) X(AskMoodStateFact)                     \
    X(AskMoodStateFeedback) X(AskMoodStateNeeds) X(AskMoodStatePromise) X(AskMoodStatePunishment)                    \
    X(AskMoodStateRulesCoherence) X(AskMoodStateRulesSeverity) X(AskMoodStateTactics)                                 \
    X(AskMoodStateTrainerCondition) X(AskMoodStateTrainerIntensity) X(AskMoodStateTrainerVariability)                 \
    X(AskMoodReason) X(AskMoodReasonSpecific) X(AskAttitude) X(AskTeamAvailableValue) X(AskTeamTrainerValue)          \
    X(AskTeamRelativeValue) X(AskTeamAbsoluteBehavior) X(AskTeamRelativeBehavior) X(AskTeamResultExpectation)         \
    X(AskTeamNextMatchResultExpectation) X(AskTeamResultReaction) X(AskTeamResultSatisfaction)                        \
    X(AskTeamResultReason) X(AskTeamAbsoluteValue) X(AskTeamResultMoodState) X(AskTeamResultOverallSatisfaction)     \
    X(AskSatisfactionPlayers) X(AskSatisfactionSupporters) X(AskSatisfactionPress) X(AskSatisfactionPresident)        \
    X(AskSatisfactionTactics) X(AskSatisfactionAchievements) X(AskSatisfactionOverall) X(AskSatisfactionReason)       \
    X(AskMeanFriendship) X(AskNumBigFriends) X(AskFavourablePressReason) X(GetLastResultGoalsDifference)              \
    X(GetLastResultPenaltyShootoutDifference)

// (subject, period, topic, division, situation, value) -> nothing
#define ZR_SENTENCE_JUDGEMENTS(X)                                                                                     \
    X(JudgeRelativeValue) X(JudgeAbsoluteValue) X(JudgeBehavior) X(PromiseDecision) X(PromiseMethodsSeverity)         \
    X(PromiseMethodsCoherence) X(OpenInterfaceTacticalEditor) X(OpenInterfaceTrainingGroundRules)

// (subject) -> ZrString16
#define ZR_SENTENCE_TEXTS(X)                                                                                          \
    X(AskstringBestFriend) X(AskstringWorseEnemy) X(GetLastMatchHomeTeamString) X(GetLastMatchAwayTeamString)         \
    X(GetLastMatchHomeTeamResult) X(GetLastMatchAwayTeamResult) X(GetLastMatchWinningTeamString)                      \
    X(GetLastMatchLooserTeamString) X(GetLastMatchWinningTeamResult) X(GetLastMatchLooserTeamResult)                  \
    X(GetLastMatchOpponentTeamString) X(MostLovedPlayerUserSquad) X(GetUserTeamString) X(GetUserName)

//-----------------------------------------------------------------------------
// 2. ZrSentenceCondition
//-----------------------------------------------------------------------------
// One condition term, held by value.
struct ZrSentenceCondition
{
    ZrString8 m_strFunction;
    f32 m_fMinValue = 0.0f;
    f32 m_fMaxValue = 0.0f;
    f32 m_fTrueValue = 0.0f;
    f32 m_fFalseValue = 0.0f;
    // The function the name was last found to name, and the name's text as it was then: rankings evaluate every
    // term again and again. The held copy shares the name's buffer and keeps it from being reused or changed in
    // place, so the same buffer means the same name, and a renamed term is looked up afresh.
    mutable const ZrRttiFunction* m_pResolved = nullptr;
    mutable ZrString8 m_strResolvedName;
};

//-----------------------------------------------------------------------------
// 3. ZrSentence
//-----------------------------------------------------------------------------
class ZrSentence : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The tones of answers and judgement variants.
    enum ETone : i32
    {
        TONE_BAD = 0,
        TONE_NORMAL = 1,
        TONE_GOOD = 2,
    };
    static constexpr u32 TONE_COUNT = 3;

    ZrSentence() = default;
    ~ZrSentence() override = default;
    ZrSentence(const ZrSentence&) = default;
    ZrSentence& operator=(const ZrSentence&) = default;
    // Ranking sorts the lists in place: a sentence moves its conditions, answers and texts instead of copying them.
    ZrSentence(ZrSentence&&) noexcept = default;
    ZrSentence& operator=(ZrSentence&&) noexcept = default;

    //--- evaluation (main thread; nothing here logs except an unknown function name, once per call)
    // Score := the sum of each term's weight for the subject; answers the number of terms.
    static u32 ComputeScore(ZrSentence& sentence, ZrEntity* subject);
    // The term's true or false weight as its condition answers; an unknown name answers as false.
    static f32 EvaluateCondition(ZrEntity* subject, const ZrSentenceCondition& term);
    // The callback, an ask, with the sentence's four parameters; an int32 ask is read as a number; 0 when unknown.
    static f32 EvaluateAsk(ZrEntity* subject, const ZrSentence& sentence);
    // The callback, a judgement-family function, with the value; then the promise function when its name is a
    // registered function (an empty or unknown promise name is skipped silently).
    static void ExecuteJudgement(ZrEntity* subject, f32 value, u32 promise1, u32 promise2,
                                 const ZrStringBase8& promiseFunction, const ZrSentence& sentence);
    // The named text function's text; the empty text when the name is unknown.
    static ZrString16 CallString(ZrEntity* subject, const ZrStringBase8& name);
    // The text with each call function's result, in list order, in place of its lowest placeholder.
    static ZrString16 FillCallStrings(const ZrString16& text, const std::vector<ZrString8>& callStrings,
                                      ZrEntity* subject);
    // A static function of ZrSentence by exact name (first match in registration order); null when none.
    static const ZrRttiFunction* FindFunction(const ZrStringBase8& name);

    //--- where the club-wide functions look: the level that runs the dialogues (the club grounds). Held, not
    // counted; the owner of the level clears it when the level goes.
    static void SetRunningLevel(ZrLevel* level) { s_pRunningLevel = level; }
    static ZrLevel* GetRunningLevel() { return s_pRunningLevel; }

    //--- the script-visible static functions
#define ZR_SENTENCE_DECLARE_CONDITION(name) static bool name(ZrEntity* subject, f32 min, f32 max);
#define ZR_SENTENCE_DECLARE_ASK(name)                                                                                 \
    static f32 name(ZrEntity* subject, u32 period, u32 topic, u32 division, u32 situation);
#define ZR_SENTENCE_DECLARE_JUDGEMENT(name)                                                                           \
    static void name(ZrEntity* subject, u32 period, u32 topic, u32 division, u32 situation, f32 value);
#define ZR_SENTENCE_DECLARE_TEXT(name) static ZrString16 name(ZrEntity* subject);
    ZR_SENTENCE_CONDITIONS(ZR_SENTENCE_DECLARE_CONDITION)
    ZR_SENTENCE_ASKS(ZR_SENTENCE_DECLARE_ASK)
    static i32 AskMatchResult(ZrEntity* subject, u32 period, u32 topic, u32 division, u32 situation);
    ZR_SENTENCE_JUDGEMENTS(ZR_SENTENCE_DECLARE_JUDGEMENT)
    static void MakePromise(ZrEntity* subject, u32 flags, u32 expiry);
    ZR_SENTENCE_TEXTS(ZR_SENTENCE_DECLARE_TEXT)
#undef ZR_SENTENCE_DECLARE_CONDITION
#undef ZR_SENTENCE_DECLARE_ASK
#undef ZR_SENTENCE_DECLARE_JUDGEMENT
#undef ZR_SENTENCE_DECLARE_TEXT

    std::vector<ZrSentenceCondition> m_aConditions;
    ZrString8 m_strFunction;
    u32 m_uPeriod = 0;
    u32 m_uTopic = 0;
    u32 m_uDivision = 0;
    u32 m_uSituation = 0;
    f32 m_fScore = 0.0f;

private:
    static inline ZrLevel* s_pRunningLevel = nullptr;
};

//-----------------------------------------------------------------------------
// 4. ZrSentenceScorer
//-----------------------------------------------------------------------------
// Condition calls for one subject.
// The subject is held once and the argument holders are reused, so ranking a list pays the generic call itself
// rather than setting up and releasing holders (and the subject's count) for every term.
class ZrSentenceScorer
{
public:
    explicit ZrSentenceScorer(ZrEntity* subject);
    ZrSentenceScorer(const ZrSentenceScorer&) = delete;
    ZrSentenceScorer& operator=(const ZrSentenceScorer&) = delete;

    // As ZrSentence::EvaluateCondition and ZrSentence::ComputeScore.
    f32 Evaluate(const ZrSentenceCondition& term);
    u32 Score(ZrSentence& sentence);

private:
    ZrRttiArg m_akArgs[3];
    ZrRttiArg m_kResult;
};
