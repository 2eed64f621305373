// ZrGuiInterfaceNewspaper: the latest newspaper issue with the score of its match.
#include "screens/club/ZrGuiInterfaceNewspaper.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMatchResult.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"

#include <string>

namespace
{
ZrInputTriggerName s_kNewspaperPadB("PAD_B");
ZR_SETTING_UCS2(s_strNewspaperNoNews, "ZR_GUI_NEWSPAPER_NO_NEWS", ZrSettings::CATEGORY_LOCALISED, u"No news today");

template <class T>
T* NewspaperAs(ZrGuiWidget* widget)
{
    return widget ? ZrRttiKindCast<T>(widget) : nullptr;
}

ZrString16 NewspaperDecimal(u64 value)
{
    const std::string digits = std::to_string(value);
    const std::u16string wide(digits.begin(), digits.end());
    return ZrString16(wide.c_str());
}

struct IssueSearch
{
    u32 m_uToday;
    u32 m_uBestDay = 0;
    u32 m_uBest = 0;
};
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceNewspaper, "ZrGuiInterfaceNewspaper", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceNewspaper, 6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR,
                             nullptr)

ZrGuiInterfaceNewspaper::ZrGuiInterfaceNewspaper(ZrLevel* level)
{
    SetName(ZrString8("Newspaper"));
    SetLevel(level);
}

ZrGuiInterfaceNewspaper::~ZrGuiInterfaceNewspaper()
{
    WaitLoadJob();
    Unbind();
}

bool ZrGuiInterfaceNewspaper::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return HasLoadJob() || m_kLoaded;
}

void ZrGuiInterfaceNewspaper::LoadLayoutJob()
{
    m_kLoaded = LoadGuiFile(ZrPath(u"Flash/Gui/Newspaper/ZrGuiNewspaper.xml"));
    m_bLayoutMissing = !m_kLoaded;
    if (!m_kLoaded || !m_kLoaded->GetWindow())
        m_kLoaded = nullptr;
    else
        Bind(m_kLoaded->GetWindow());
    SetStatus(LOADED);
}

void ZrGuiInterfaceNewspaper::OnLoadJobEnded()
{
    if (!m_kLoaded)
        return;
    if (AddOnPickModel(m_kLoaded.Get(), nullptr, 1))
        SetCancelDelegate(m_kLoaded.Get(), &OnBack, this);
    Fill(Today());
}

void ZrGuiInterfaceNewspaper::MarkCompleted()
{
    ZrGui3dInterface::MarkCompleted();
    ZrGuiGeneric3dWindow::ShowAtCompletion(*this);
}

u32 ZrGuiInterfaceNewspaper::Today() const
{
    if (m_uToday != 0xFFFFFFFFu)
        return m_uToday;
    const ZrTimeManagementComponent* time = ZrTimeManagementComponent::FindInLevel(GetLevel());
    ZrGameTimer* timer = time ? time->GetGameTimer() : nullptr;
    return timer ? timer->GetDate().Date() : 0;
}

void ZrGuiInterfaceNewspaper::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pModel = GetItemCount() ? GetItem(0).m_kModel->GetSceneGraphRoot() : nullptr;
    placement.m_pVolume = "NewspaperPanelVolume";
    placement.m_pCamera = "NewspaperPanelCamera";
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
}

void ZrGuiInterfaceNewspaper::Update()
{
    ZrGui3dInterface::Update();
    if (ZrGuiGeneric3dWindow::RefuseWithoutLayout(*this, m_bLayoutMissing, "Flash/Gui/Newspaper/ZrGuiNewspaper.xml"))
        return;
    if (!IsPaused() && s_kNewspaperPadB.GetBoolValue())
        Close();
}

void ZrGuiInterfaceNewspaper::Detach()
{
    SetVisible(false);
    ZrGuiGeneric3dWindow::FinishClose(*this);
    m_bShown = false;
    Unbind();
    ZrGui3dInterface::Detach();
}

void ZrGuiInterfaceNewspaper::Close()
{
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
    else
        Detach();
}

ZrGuiWidget* ZrGuiInterfaceNewspaper::Find(const char* name) const
{
    return m_kRoot ? m_kRoot->FindChild(ZrString8(name)) : nullptr;
}

void ZrGuiInterfaceNewspaper::Bind(ZrGuiWidget* root)
{
    Unbind();
    m_kRoot = root;
    if (!root)
        return;
    m_pCancel = NewspaperAs<ZrGuiButton>(Find("Cancel"));
    if (m_pCancel)
        m_pCancel->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceNewspaper::OnCancel>(this));
    else
        ZR_LOG_ERROR("%s", "Unable to find Cancel GUI widget\n");
}

void ZrGuiInterfaceNewspaper::Unbind()
{
    if (m_pCancel)
        m_pCancel->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceNewspaper::OnCancel>(this));
    m_pCancel = nullptr;
    m_kRoot = nullptr;
}

bool ZrGuiInterfaceNewspaper::FindIssue(u32 dayIndex, Issue& out)
{
    out = Issue();
    ZrNewsPapersIssuesDataTable* table = ZrNewsPapersIssuesDataTable::GetBound();
    if (!table)
        return false;
    IssueSearch search{dayIndex};
    table->ForEachRow(
        [](const ZrDbRowRef& row, void* user) {
            auto* s = static_cast<IssueSearch*>(user);
            const u32 day = ZrNewsPapersIssuesDataTable::GetDate(row.m_uRecord).Date();
            if (day <= s->m_uToday && (s->m_uBest == 0 || day >= s->m_uBestDay)) {
                s->m_uBest = row.m_uRecord;
                s->m_uBestDay = day;
            }
            return true;
        },
        &search);
    if (!search.m_uBest)
        return false;
    using N = ZrNewsPapersIssuesDataTable;
    out.m_uRecord = search.m_uBest;
    out.m_strTitle = N::GetTitle(search.m_uBest);
    out.m_strSubTitle = N::GetSubTitle(search.m_uBest);
    const u32 day = search.m_uBestDay;
    const std::u16string date = std::u16string(NewspaperDecimal(day % 31 + 1).CStr()) + u"/" +
                                NewspaperDecimal(day / 31 % 12 + 1).CStr() + u"/" + NewspaperDecimal(day / 372).CStr();
    out.m_strDate = ZrString16(date.c_str());
    const ZrDbRowRef match = N::GetCalendarMatch(search.m_uBest);
    if (!match.IsEmpty() && ZrCalendarMatchesDataTable::GetBound()) {
        using M = ZrCalendarMatchesDataTable;
        const ZrDbRowRef home = M::GetSquadHome(match.m_uRecord), away = M::GetSquadAway(match.m_uRecord);
        out.m_bMatch = true;
        out.m_strHome = home.IsEmpty() ? ZrString16() : ZrSquadsDataTable::GetName(home.m_uRecord);
        out.m_strAway = away.IsEmpty() ? ZrString16() : ZrSquadsDataTable::GetName(away.m_uRecord);
        out.m_uHomeScore = M::GetHomeScore(match.m_uRecord);
        out.m_uAwayScore = M::GetAwayScore(match.m_uRecord);
    }
    return true;
}

void ZrGuiInterfaceNewspaper::Fill(u32 dayIndex)
{
    m_bNews = FindIssue(dayIndex, m_kShown);
    auto label = [this](const char* name, const ZrStringBase16& text) {
        if (ZrGuiLabel* widget = NewspaperAs<ZrGuiLabel>(Find(name))) {
            widget->SetText(text);
            widget->SetVisible(m_bNews);
        }
    };
    label("TitleLabel", m_kShown.m_strTitle);
    label("SubTitleLabel", m_kShown.m_strSubTitle);
    label("DateLabel", m_kShown.m_strDate);
    // The title's strip goes with it: a day without an issue shows no empty band.
    if (ZrGuiWidget* strip = Find("TitleStrip"))
        strip->SetVisible(m_bNews);
    if (ZrGuiLabel* none = NewspaperAs<ZrGuiLabel>(Find("NoNewsLabel")))
        none->SetVisible(!m_bNews);
    if (auto* row = NewspaperAs<ZrGuiMatchResult>(Find("MatchRow"))) {
        // The row's texts: 0 away score, 1 away, 2 home, 3 home score.
        row->SetDisplayText(2, m_kShown.m_strHome);
        row->SetDisplayText(1, m_kShown.m_strAway);
        row->SetDisplayText(3, m_kShown.m_bMatch ? NewspaperDecimal(m_kShown.m_uHomeScore) : ZrString16());
        row->SetDisplayText(0, m_kShown.m_bMatch ? NewspaperDecimal(m_kShown.m_uAwayScore) : ZrString16());
        row->SetVisible(m_kShown.m_bMatch);
    }
}

void ZrGuiInterfaceNewspaper::OnCancel(ZrGuiWidget*, i32)
{
    Close();
}

void ZrGuiInterfaceNewspaper::OnBack(void* self, ZrGuiMovie*)
{
    static_cast<ZrGuiInterfaceNewspaper*>(self)->Close();
}
