// ZrDialogueSentenceFile tests: reading order, answers, judgement variants and flags, expiry, the failures that stop
// a file, bounded input, and the bundled sentence files.
#include "club/sentences/ZrDialogueSentenceFile.h"

#include "career/dialogue/ZrDialogManager.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "rtti/ZrRttiGenericType.h"
#include "tests/ZrLanguageFilterScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestFileBytes.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
ZR_SETTING_UCS2(s_kTextA, "ZR_TEST_DIALOGUE_A", ZrSettings::CATEGORY_LOCALISED, u"Alpha");
ZR_SETTING_UCS2(s_kTextB, "ZR_TEST_DIALOGUE_B", ZrSettings::CATEGORY_LOCALISED, u"Bravo");
ZR_SETTING_UCS2(s_kTextC, "ZR_TEST_DIALOGUE_C", ZrSettings::CATEGORY_LOCALISED, u"Charlie %1");
ZR_SETTING_UINT(s_uNotAText, "ZR_TEST_DIALOGUE_NOT_A_TEXT", ZrSettings::CATEGORY_TUNABLE, 7u);

class DialogueSentenceFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_pDocuments = std::make_unique<ZrTestXmlDocumentsScope>();
        ASSERT_TRUE(m_pDocuments->IsReady());
    }
    void TearDown() override { m_pDocuments.reset(); }
    bool Load(const std::string& body)
    {
        m_kFiles.Set(u"Sentences.xml", body);
        ZrXmlDocManager::GetInstance()->FlushCache();
        return LoadDialogueSentences(ZrPath(u"Sentences.xml"), m_kManager);
    }
    static std::string Config(const std::string& children) { return "<config>" + children + "</config>"; }

    ZrMemoryXmlFiles m_kFiles;
    ZrDialogManager m_kManager;
    std::unique_ptr<ZrTestXmlDocumentsScope> m_pDocuments;
};

TEST_F(DialogueSentenceFileTest, ChildrenAreReadFromTheLastToTheFirst)
{
    ASSERT_TRUE(Load(Config("<comment name='ZR_TEST_DIALOGUE_A'/><comment name='ZR_TEST_DIALOGUE_B'/>"
                            "<comment name='ZR_TEST_DIALOGUE_C'><check_no_param function='IsPostMatch' true='1' "
                            "false='-2'/><check_range function='ConditionAbsoluteValue' true='3' false='4' "
                            "minvalue='0.25' maxvalue='1e0'/></comment>")));
    ASSERT_EQ(m_kManager.m_aComments.size(), 3u);
    EXPECT_TRUE(m_kManager.m_aComments[0].m_strText == u"Charlie %1");
    EXPECT_TRUE(m_kManager.m_aComments[1].m_strText == u"Bravo");
    EXPECT_TRUE(m_kManager.m_aComments[2].m_strText == u"Alpha");
    // The terms too are appended last to first.
    const std::vector<ZrSentenceCondition>& terms = m_kManager.m_aComments[0].m_aConditions;
    ASSERT_EQ(terms.size(), 2u);
    EXPECT_TRUE(terms[0].m_strFunction == "ConditionAbsoluteValue");
    EXPECT_EQ(terms[0].m_fMinValue, 0.25f);
    EXPECT_EQ(terms[0].m_fMaxValue, 1.0f);
    EXPECT_EQ(terms[0].m_fTrueValue, 3.0f);
    EXPECT_TRUE(terms[1].m_strFunction == "IsPostMatch");
    EXPECT_EQ(terms[1].m_fFalseValue, -2.0f);
    EXPECT_EQ(terms[1].m_fMinValue, 0.0f);
}

TEST_F(DialogueSentenceFileTest, AnswersTakeToneAndValueOnlyTogether)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(Config("<question name='ZR_TEST_DIALOGUE_A'>"
                            "<answer text='ZR_TEST_DIALOGUE_B' value='0.7' min='0.5' max='1'/>"
                            "<answer text='ZR_TEST_DIALOGUE_B' id='TONE_GOOD'/>"
                            "<answer text='ZR_TEST_DIALOGUE_C' id='TONE_NORMAL' value='-0.5'>"
                            "<callstring function='GetUserName'/><callstring/></answer>"
                            "<callstring function='GetUserTeamString'/>"
                            "<callback function='AskNull' period='PERIOD_LONG' topic='TOPIC_OTHER' "
                            "division='DIVISION_LEAGUE' situation='FEEDSITUATION_PRESS'/>"
                            "</question>")));
    ASSERT_EQ(m_kManager.m_aQuestions.size(), 1u);
    const ZrQuestion& q = m_kManager.m_aQuestions[0];
    EXPECT_EQ(ZrTestCountLogAfter(3, before, "answer with tone but without value\n"), 1u);
    ASSERT_EQ(q.m_aAnswers.size(), 2u);
    // Visited backwards: the toned answer first, then the one without "id".
    EXPECT_EQ(q.m_aAnswers[0].m_eTone, ZrSentence::TONE_NORMAL);
    EXPECT_EQ(q.m_aAnswers[0].m_fValue, -0.5f);
    ASSERT_EQ(q.m_aAnswers[0].m_aCallStrings.size(), 2u);
    EXPECT_TRUE(q.m_aAnswers[0].m_aCallStrings[0] == "GetUserName");
    EXPECT_EQ(q.m_aAnswers[0].m_aCallStrings[1].Length(), 0u);
    EXPECT_EQ(q.m_aAnswers[1].m_eTone, ZrSentence::TONE_BAD);
    EXPECT_EQ(q.m_aAnswers[1].m_fValue, 0.0f);
    EXPECT_EQ(q.m_aAnswers[1].m_fMinValue, 0.5f);
    ASSERT_EQ(q.m_aCallStrings.size(), 1u);
    EXPECT_TRUE(q.m_strFunction == "AskNull");
    EXPECT_EQ(q.m_uPeriod, 1u);
    EXPECT_EQ(q.m_uTopic, 1u);
    EXPECT_EQ(q.m_uDivision, 1u);
    EXPECT_EQ(q.m_uSituation, 2u);
}

TEST_F(DialogueSentenceFileTest, JudgementVariantsByTone)
{
    ASSERT_TRUE(Load(Config("<judge><judgement text='ZR_TEST_DIALOGUE_A' value='0.1' id='TONE_GOOD'/>"
                            "<judgement text='ZR_TEST_DIALOGUE_B' value='0.9' id='TONE_GOOD'>"
                            "<callback function='MakePromise' topic='MATCH' period='LONG' promise='PUNISHMENTS' "
                            "expiry='0x10'/><other/></judgement></judge>"
                            "<promise><judgement text='ZR_TEST_DIALOGUE_A' value='1' id='SOMETHING'/></promise>")));
    ASSERT_EQ(m_kManager.m_aJudgements.size(), 1u);
    const ZrJudgement& j = m_kManager.m_aJudgements[0];
    // Children backwards: the first element is read last and overwrites variant 2.
    EXPECT_TRUE(j.m_aVariants[2].m_strText == u"Alpha");
    EXPECT_EQ(j.m_aVariants[2].m_fValue, 0.1f);
    EXPECT_EQ(j.m_aVariants[2].m_uFlags, 0u);
    for (u32 tone = 0; tone < 2; ++tone) {
        EXPECT_EQ(j.m_aVariants[tone].m_uFlags, 0u);
        EXPECT_EQ(j.m_aVariants[tone].m_fValue, 0.0f);
        EXPECT_EQ(j.m_aVariants[tone].m_strText.Length(), 0u);
    }
    ASSERT_EQ(m_kManager.m_aPromises.size(), 1u);
    EXPECT_EQ(m_kManager.m_aPromises[0].m_aVariants[0].m_fValue, 1.0f);

    ZrDialogManager second;
    m_kFiles.Set(u"Flags.xml", Config("<judge><judgement text='ZR_TEST_DIALOGUE_A' value='0.9' id='TONE_GOOD'>"
                                      "<callback function='MakePromise' topic='MATCH' period='LONG' "
                                      "promise='PUNISHMENTS' expiry='0x10'/></judgement></judge>"));
    ASSERT_TRUE(LoadDialogueSentences(ZrPath(u"Flags.xml"), second));
    const ZrJudgementVariant& v = second.m_aJudgements[0].m_aVariants[2];
    EXPECT_EQ(v.m_uFlags, 0x12000040u);
    EXPECT_EQ(v.m_uExpiry, 16u);
    EXPECT_TRUE(v.m_strPromiseFunction == "MakePromise");
}

TEST_F(DialogueSentenceFileTest, NumbersAndFlags)
{
    struct Expiry
    {
        const char16_t* m_pText;
        u32 m_uExpected;
    };
    const Expiry expiries[] = {{u"0x10", 16},       {u"POSTMATCH", 0}, {u"-3", 0},         {u"", 0},
                               {u"010", 8},         {u"12", 12},       {u"12days", 0},     {u"4294967295", 0xFFFFFFFFu},
                               {u"4294967296", 0}, {u"0xFFFFFFFFF", 0}, {u"99999999999999999999999", 0}};
    for (const Expiry& row : expiries)
        EXPECT_EQ(ZrDialogueParseExpiry(ZrString16(row.m_pText)), row.m_uExpected) << ZrNarrow(ZrString16(row.m_pText)).CStr();

    struct Float
    {
        const char16_t* m_pText;
        f32 m_fExpected;
    };
    const Float floats[] = {{u"0.5", 0.5f}, {u" -2.5e1", -25.0f}, {u"+.25", 0.25f}, {u"inf", 0.0f},
                            {u"nan", 0.0f}, {u"1e400", 0.0f},     {u"0x10", 0.0f},  {u"word", 0.0f}};
    for (const Float& row : floats)
        EXPECT_EQ(ZrDialogueParseFloat(ZrString16(row.m_pText)), row.m_fExpected) << ZrNarrow(ZrString16(row.m_pText)).CStr();

    const ZrString16 match(u"MATCH"), other(u"OTHER"), shortPeriod(u"SHORT"), better(u"BETTER"),
        speak(u"SPEAK_PLAYER"), unknown(u"SOMETIMES");
    EXPECT_EQ(ZrDialogueJudgementFlags(&other, &shortPeriod, &better, &speak), 0x21020400u);
    EXPECT_EQ(ZrDialogueJudgementFlags(&match, &unknown, nullptr, &unknown), 0x10000000u);
    EXPECT_EQ(ZrDialogueJudgementFlags(nullptr, nullptr, nullptr, nullptr), 0u);
}

TEST_F(DialogueSentenceFileTest, FailuresStopTheFile)
{
    struct Case
    {
        const char* m_pName;
        std::string m_strBody;
        const char* m_pLine;
        u32 m_uComments; // loaded before the failure
    };
    const Case cases[] = {
        {"news with a callstring",
         Config("<newspaperTitle><callstring function='GetUserName'/></newspaperTitle><comment name='ZR_TEST_DIALOGUE_A'/>"),
         "Unable to parse news file\n", 1},
        {"comment with a callback",
         Config("<comment name='ZR_TEST_DIALOGUE_A'/><comment name='ZR_TEST_DIALOGUE_B'><callback function='AskNull' "
                "period='PERIOD_SHORT' topic='TOPIC_MATCH' division='DIVISION_MATCH' situation='X'/></comment>"),
         "invalid chindren tag for comment! \n", 0},
        {"comment without a name", Config("<comment/>"), "Comment has no name!\n", 0},
        {"question with a stray child", Config("<question name='ZR_TEST_DIALOGUE_A'><judgement/></question>"),
         "invalid chindren tag for question! \n", 0},
        {"wrong root", "<dialogue><comment name='ZR_TEST_DIALOGUE_A'/></dialogue>",
         "Unexpected tag dialogue looking for <config />\n", 0},
        {"unreadable", "<config><comment", "Error parsing", 0},
    };
    for (const Case& c : cases) {
        m_kManager = ZrDialogManager();
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(Load(c.m_strBody)) << c.m_pName;
        EXPECT_EQ(ZrTestCountLogAfter(3, before, c.m_pLine), 1u) << c.m_pName;
        EXPECT_EQ(m_kManager.m_aComments.size(), c.m_uComments) << c.m_pName;
    }
    // Only the last line of the comment failure names the comment file.
    m_kManager = ZrDialogManager();
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(Config("<comment name='ZR_TEST_DIALOGUE_B'><answer text='x'/></comment>")));
    EXPECT_EQ(ZrTestCountLogAfter(3, before, "Unable to parse comment file\n"), 1u);
}

TEST_F(DialogueSentenceFileTest, BadPartsAreSkippedAndInputIsBounded)
{
    std::string many;
    for (u32 i = 0; i < ZR_DIALOGUE_MAX_CONDITIONS + 5; ++i)
        many += "<check_no_param function='IsPostMatch' true='1' false='0'/>";
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(Config("<question name='ZR_TEST_DIALOGUE_NOT_A_TEXT'>" + many +
                            "<check_range function='IsPostMatch' true='1' false='0' minvalue='0'/>"
                            "<callback function='AskNull'/><answer/></question>")));
    const ZrQuestion& q = m_kManager.m_aQuestions[0];
    EXPECT_EQ(q.m_aConditions.size(), ZR_DIALOGUE_MAX_CONDITIONS);
    EXPECT_EQ(q.m_strText.Length(), 0u);
    EXPECT_TRUE(q.m_aAnswers.empty());
    EXPECT_EQ(q.m_strFunction.Length(), 0u);
    EXPECT_EQ(ZrTestCountLogAfter(3, before, "condition has no maxvalue attribute!\n"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(3, before, "callback has no period attribute!\n"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(3, before, "answer has no text!\n"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(2, before, "is not a text"), 1u);
}

// Every bundled sentence file loads whole, and every function it names is a sentence function of its kind.
TEST_F(DialogueSentenceFileTest, BundledFilesLoadAndNameRealFunctions)
{
    auto read = [](const std::string& relative) {
        return ZrTestReadFileBytes(std::string(BTV_GAMEDATA_SOURCE_DIR) + relative);
    };
    m_kFiles.Set(u"LanguageDialogues.xml", read("/Settings/Language/Dialogues.xml"));
    // The file holds both languages' blocks, filtered as the game filters it.
    const ZrLanguageFilterScope filter;
    ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(u"LanguageDialogues.xml"), ZrSettings::RIGHTS_LANGUAGE));
    struct File
    {
        const char* m_pRelative;
        const char16_t* m_pName;
    };
    const File files[] = {{"/Scripts/PressConference/PressDialogue.xml", u"PressDialogue.xml"},
                          {"/Scripts/Dialogue/Dialogue.xml", u"Dialogue.xml"},
                          {"/Scripts/NewsPaper/newspaper.xml", u"newspaper.xml"},
                          {"/Scripts/StadiumLockers/StadiumLockersDialogue.xml", u"StadiumLockersDialogue.xml"},
                          {"/Scripts/MeetTheManager/SupporterDialogue.xml", u"SupporterDialogue.xml"}};
    for (const File& file : files) {
        m_kFiles.Set(file.m_pName, read(file.m_pRelative));
        ZrDialogManager manager;
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_TRUE(LoadDialogueSentences(ZrPath(file.m_pName), manager)) << file.m_pRelative;
        EXPECT_EQ(ZrTestLogTextAfter(2, before), "") << file.m_pRelative;
        EXPECT_EQ(ZrTestLogTextAfter(3, before), "") << file.m_pRelative;
        auto checkTerms = [&](const ZrSentence& s, u32 callbackArgs) {
            for (const ZrSentenceCondition& term : s.m_aConditions) {
                const ZrRttiFunction* f = ZrSentence::FindFunction(term.m_strFunction);
                EXPECT_TRUE(f && f->m_uArgCount == 3) << term.m_strFunction.CStr();
            }
            if (s.m_strFunction.Length()) {
                const ZrRttiFunction* f = ZrSentence::FindFunction(s.m_strFunction);
                EXPECT_TRUE(f && f->m_uArgCount == callbackArgs) << s.m_strFunction.CStr();
            }
        };
        auto checkCalls = [&](const std::vector<ZrString8>& names) {
            for (const ZrString8& name : names) {
                const ZrRttiFunction* f = ZrSentence::FindFunction(name);
                EXPECT_TRUE(f && f->m_uArgCount == 1) << name.CStr();
            }
        };
        for (const ZrDialogueComment& s : manager.m_aComments) {
            checkTerms(s, 0);
            EXPECT_GT(s.m_strText.Length(), 0u);
        }
        for (const std::vector<ZrQuestion>* list :
             {&manager.m_aQuestions, &manager.m_aNewspaperTitles, &manager.m_aNewspaperSubTitles}) {
            for (const ZrQuestion& s : *list) {
                checkTerms(s, 5);
                checkCalls(s.m_aCallStrings);
                for (const ZrQuestionAnswer& a : s.m_aAnswers) {
                    checkCalls(a.m_aCallStrings);
                    EXPECT_GT(a.m_strText.Length(), 0u);
                }
            }
        }
        for (const ZrPressQuestion& s : manager.m_aPressQuestions) {
            checkTerms(s, 6);
            checkCalls(s.m_aCallStrings);
            EXPECT_GT(s.m_strText.Length(), 0u);
            for (i32 tone = 0; tone < 3; ++tone) {
                std::vector<const ZrPressAnswer*> answers;
                s.GetAnswersOfTone(tone, answers);
                EXPECT_GE(answers.size(), 1u) << "tone " << tone;
            }
        }
        for (const std::vector<ZrJudgement>* list : {&manager.m_aJudgements, &manager.m_aPromises}) {
            for (const ZrJudgement& s : *list) {
                checkTerms(s, 6);
                for (const ZrJudgementVariant& v : s.m_aVariants) {
                    EXPECT_GT(v.m_strText.Length(), 0u);
                    if (v.m_strPromiseFunction.Length()) {
                        const ZrRttiFunction* f = ZrSentence::FindFunction(v.m_strPromiseFunction);
                        EXPECT_TRUE(f && f->m_uArgCount == 3) << v.m_strPromiseFunction.CStr();
                    }
                }
            }
        }
        if (file.m_pName == std::u16string(u"PressDialogue.xml")) {
            EXPECT_GE(manager.m_aPressQuestions.size(), 3u);
            EXPECT_FALSE(manager.m_aJudgements.empty());
            EXPECT_FALSE(manager.m_aPromises.empty());
        } else if (file.m_pName == std::u16string(u"Dialogue.xml")) {
            EXPECT_FALSE(manager.m_aComments.empty());
            EXPECT_FALSE(manager.m_aQuestions.empty());
            EXPECT_GE(manager.m_aJudgements.size(), 3u);
            EXPECT_GE(manager.m_aPromises.size(), 3u);
        } else if (file.m_pName == std::u16string(u"StadiumLockersDialogue.xml")) {
            // One team talk for each moment of the match.
            EXPECT_EQ(manager.m_aJudgements.size(), 3u);
        } else if (file.m_pName == std::u16string(u"SupporterDialogue.xml")) {
            EXPECT_EQ(manager.m_aQuestions.size(), 2u);
        } else {
            EXPECT_FALSE(manager.m_aNewspaperTitles.empty());
            EXPECT_FALSE(manager.m_aNewspaperSubTitles.empty());
        }
    }
}
} // namespace
