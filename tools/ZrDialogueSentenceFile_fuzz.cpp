// ZrDialogueSentenceFile_fuzz: libFuzzer target for dialogue sentence files. Text keys may name settings of any kind
// (open ones only the installation wrote, numbers, unknown keys) and conditions any name; no input may end the
// process, the lists stay within their bounds, and ranking and applying every sentence is safe.
#include "career/dialogue/ZrDialogManager.h"
#include "club/sentences/ZrDialogueSentenceFile.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <cmath>
#include <cstddef>

namespace
{
bool Start()
{
    ZrStartObjectModelForTests();
    ZrSettings::SetString16Value("ZR_FUZZ_DIALOGUE_LANGUAGE", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"%1 %2"));
    ZrSettings::SetString16Value("ZR_FUZZ_DIALOGUE_INSTALL", ZrSettings::RIGHTS_INSTALL, ZrConstString16(u"text"));
    ZrSettings::SetUint("ZR_FUZZ_DIALOGUE_NUMBER", ZrSettings::RIGHTS_INSTALL, 3);
    return true;
}

template <class List>
void CheckBounds(const List& list)
{
    for (const auto& sentence : list)
        ZR_FUZZ_CHECK(sentence.m_aConditions.size() <= ZR_DIALOGUE_MAX_CONDITIONS);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    ZrDialogManager manager;
    LoadDialogueSentencesFromRoot(root.Get(), ZrDialogueSentenceLists::Of(manager));
    CheckBounds(manager.m_aComments);
    CheckBounds(manager.m_aQuestions);
    CheckBounds(manager.m_aPressQuestions);
    CheckBounds(manager.m_aJudgements);
    CheckBounds(manager.m_aPromises);
    for (const ZrQuestion& q : manager.m_aQuestions) {
        ZR_FUZZ_CHECK(q.m_aAnswers.size() <= ZR_DIALOGUE_MAX_ANSWERS);
        ZR_FUZZ_CHECK(q.m_aCallStrings.size() <= ZR_DIALOGUE_MAX_CALL_STRINGS);
        ZR_FUZZ_CHECK(q.m_uPeriod <= 1 && q.m_uTopic <= 1 && q.m_uDivision <= 1 && q.m_uSituation <= 2);
        for (const ZrQuestionAnswer& a : q.m_aAnswers)
            ZR_FUZZ_CHECK(a.m_eTone >= 0 && a.m_eTone <= 2 && std::isfinite(a.m_fValue));
        q.GetAnswerText(nullptr);
        q.GetFilledText(nullptr);
    }
    manager.RankComments(nullptr);
    manager.RankQuestions(nullptr);
    manager.RankPressQuestions(nullptr);
    manager.BuildIssueOptions(nullptr);
    manager.RankNewspaperTitles();
    manager.RankNewspaperSubTitles();
    ZR_FUZZ_CHECK(manager.m_aIssueOptions.size() <= 2 * ZrDialogManager::ISSUE_OPTIONS_PER_LIST);
    for (const ZrPressQuestion& q : manager.m_aPressQuestions)
        q.ApplyAnswer(nullptr, 1, 0);
    for (const ZrJudgement& j : manager.m_aJudgements)
        for (u32 tone = 0; tone < 3; ++tone)
            j.ApplyTone(tone, nullptr);
    return 0;
}
