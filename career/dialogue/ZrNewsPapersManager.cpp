// ZrNewsPapersManager: the issue written after each match of the user's squad.
#include "career/dialogue/ZrNewsPapersManager.h"

#include "app/ZrGameClassIndex.h"
#include "club/sentences/ZrDialogueSentenceFile.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 NEWS_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
constexpr i64 ONE_DAY = 86400;

void BuildNewsPapersManager(ZrRttiGenericClass* type)
{
    using N = ZrNewsPapersManager;
    ZrRttiRegisterField(type, "m_kLastUserMatchNewsDate", &N::m_kLastUserMatchNewsDate);
    ZrRttiRegisterMethod<N, &N::IsThereNewsToday>(type, "IsThereNewsToday");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNewsPapersManager, "ZrNewsPapersManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrNewsPapersManager, NEWS_FLAGS, BuildNewsPapersManager)

ZrNewsPapersManager::ZrNewsPapersManager()
{
    SetName(ZrString8("NewspapersManager"));
    // A file that fails is logged by the reader; the manager writes what the texts it has give.
    LoadDialogueSentences(ZrPath(u"Scripts\\NewsPaper\\newspaper.xml"), m_kTexts);
}

bool ZrNewsPapersManager::OnTargetAttach()
{
    CheckLatestUserMatch();
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrNewsPapersManager::CheckLatestUserMatch()
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    ZrDataTable* issues = ZrNewsPapersIssuesDataTable::GetBound();
    if (user.IsNull() || !issues)
        return false;
    const ZrSquadData squad = user.GetSquad();
    ZrDivisionData division;
    if (squad.IsNull() || !squad.GetDivisionOfLastMatch(&division))
        return false;
    ZrDate date;
    u8 day = 0;
    bool home = false;
    ZrCalendarMatchData match;
    if (!division.GetLastPlayedMatch(squad, &date, &day, &home, &match) || match.IsNull())
        return false;
    ZrDate newsDate = ZrCalendarMatchesDataTable::GetDate(match.GetRecord());
    newsDate.AddDifference(ZrDateDifference(ONE_DAY));
    if (!(newsDate > m_kLastUserMatchNewsDate))
        return false;
    m_kTexts.RankNewspaperTitles();
    m_kTexts.RankNewspaperSubTitles();
    const ZrString16 title = m_kTexts.m_aNewspaperTitles.empty() ? ZrString16()
                                                                  : m_kTexts.m_aNewspaperTitles.front().GetAnswerText(nullptr);
    const ZrString16 subTitle = m_kTexts.m_aNewspaperSubTitles.empty()
                                    ? ZrString16()
                                    : m_kTexts.m_aNewspaperSubTitles.front().GetAnswerText(nullptr);
    const ZrDbRowRef row = issues->CreateRow();
    if (!row.m_uRecord)
        return false;
    ZrNewsPapersIssuesDataTable::SetDate(row.m_uRecord, newsDate);
    ZrNewsPapersIssuesDataTable::SetTitle(row.m_uRecord, title);
    ZrNewsPapersIssuesDataTable::SetSubTitle(row.m_uRecord, subTitle);
    ZrNewsPapersIssuesDataTable::SetType(row.m_uRecord, ISSUE_TYPE_USER_MATCH);
    ZrNewsPapersIssuesDataTable::SetCalendarMatch(row.m_uRecord, match.GetRow());
    m_kLastUserMatchNewsDate = newsDate;
    m_bNewsToday = true;
    return true;
}
