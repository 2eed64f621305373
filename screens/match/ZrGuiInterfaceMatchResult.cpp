// ZrGuiInterfaceMatchResult: the 2D results interface's load, showing and closing.
#include "screens/match/ZrGuiInterfaceMatchResult.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrPath.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceMatchResult, "ZrGuiInterfaceMatchResult", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceMatchResult,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, nullptr)

ZrGuiInterfaceMatchResult::ZrGuiInterfaceMatchResult(u32 calendarMatch)
    : m_uMatch(calendarMatch),
      m_kContent(new ZrGuiMatchResultsContent(ZrPath(u"Flash\\Gui\\MatchResult\\ZrGuiMatchResult2d.xml"),
                                              ZrPath(u"Flash\\Gui\\MatchDetails\\ZrGuiMatchDetails2d.xml"), this,
                                              ZrDbRowRef::FromRecord(calendarMatch))),
      m_kLoadJob(m_kContent.Get(), &ZrGuiMatchResultsContent::Load)
{
    SetName(ZrString8("MatchResult"));
}

ZrGuiInterfaceMatchResult::~ZrGuiInterfaceMatchResult()
{
    // A job still running holds the content: it ends first.
    WaitLoadJob();
    m_kContent = nullptr;
}

bool ZrGuiInterfaceMatchResult::Initialise()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        ZrEventMessage message(&g_kEventGameMatchResultShown, nullptr);
        events->DispatchMessage(message);
    }
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfaceMatchResult::MarkCompleted()
{
    ZrGuiMovie* result = m_kContent->GetResultPage();
    ZrGuiMovie* details = m_kContent->GetDetailsPage();
    if (auto* cancel = result ? ZrRttiKindCast<ZrGuiButton>(result->FindChildByName(ZrString8("Cancel"), true))
                              : nullptr) {
        cancel->EnableEventHandler(ZrBind<&ZrGuiInterfaceMatchResult::OnCancel>(this), true);
        m_bCancelBound = true;
    }
    m_kContent->Show();
    for (ZrGuiMovie* page : {result, details})
        if (page)
            AddMovie(page);
    if (ZrFlashMovie* flash = result ? result->GetFlashMovie() : nullptr)
        flash->SetVisible(true);
    if (ZrFlashMovie* flash = details ? details->GetFlashMovie() : nullptr)
        flash->SetVisible(false);
    ResetScale();
    ZrGui2dInterface::MarkCompleted();
}

void ZrGuiInterfaceMatchResult::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    for (ZrGuiMovie* page : {m_kContent->GetResultPage(), m_kContent->GetDetailsPage()})
        if (page)
            page->SetViewportAligned(this, ALIGN_MIDDLE | ALIGN_CENTRE, 1.0f, 0.0f, 0.0f);
}

void ZrGuiInterfaceMatchResult::Detach()
{
    if (m_bDetached)
        return;
    m_bDetached = true;
    ZrGuiMovie* result = m_kContent->GetResultPage();
    if (auto* cancel = m_bCancelBound && result
                           ? ZrRttiKindCast<ZrGuiButton>(result->FindChildByName(ZrString8("Cancel"), true))
                           : nullptr)
        cancel->EnableEventHandler(ZrBind<&ZrGuiInterfaceMatchResult::OnCancel>(this), false);
    m_bCancelBound = false;
    m_kContent->Hide();
    m_kClosed.Invoke0();
}

void ZrGuiInterfaceMatchResult::Close()
{
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->IsOpen(this))
        manager->CloseInterface(this);
    else
        Detach();
}

void ZrGuiInterfaceMatchResult::OnCancel(ZrGuiWidget*, i32)
{
    Close();
}
