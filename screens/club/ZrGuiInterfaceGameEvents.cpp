// ZrGuiInterfaceGameEvents: the queue of pop-ups, what holds them back, and their pages.
#include "screens/club/ZrGuiInterfaceGameEvents.h"

#include "app/ZrGameClassIndex.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "gui/ZrGuiManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneNames.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceGameEvents, "ZrGuiInterfaceGameEvents", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceGameEvents, 6, nullptr)

namespace
{
const char16_t* const WIDE_MOVIE = u"Flash\\Gui\\Common\\Pop-upBox\\WideTutorialMessage.xml";
const char16_t* const SQUARED_MOVIE = u"Flash\\Gui\\Common\\Pop-upBox\\SquaredIntro.xml";
} // namespace

ZrGuiInterfaceGameEvents::ZrGuiInterfaceGameEvents() = default;

ZrGuiInterfaceGameEvents::~ZrGuiInterfaceGameEvents()
{
    Unsubscribe();
}

void ZrGuiInterfaceGameEvents::Unsubscribe()
{
    if (!m_bSubscribed)
        return;
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Unsubscribe(&g_kEventEngineLevelLoaded, ZrEventDelegate{this, &OnLevelLoadedEvent});
    m_bSubscribed = false;
}

void ZrGuiInterfaceGameEvents::OnLevelLoadedEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrGuiInterfaceGameEvents*>(object)->OnLevelLoaded();
}

bool ZrGuiInterfaceGameEvents::Initialise()
{
    m_kSquaredMovie = LoadGuiFile(ZrPath(SQUARED_MOVIE));
    m_kWideMovie = LoadGuiFile(ZrPath(WIDE_MOVIE));
    m_bLoaded = m_kSquaredMovie.Get() != nullptr;
    if (ZrEventsManager* events = ZrEventsManager::Instance(); events && !m_bSubscribed) {
        events->Subscribe(&g_kEventEngineLevelLoaded, ZrEventDelegate{this, &OnLevelLoadedEvent});
        m_bSubscribed = true;
    }
    m_uState = STATE_OPEN;
    SetVisible(false);
    return true;
}

void ZrGuiInterfaceGameEvents::Detach()
{
    if (IsPopUpShown())
        Close();
    m_kSquaredMovie = nullptr;
    m_kWideMovie = nullptr;
    m_bLoaded = false;
    Unsubscribe();
    m_uState = 0;
}

void ZrGuiInterfaceGameEvents::Queue(u32 kind, const ZrGameEventInfo* event)
{
    if (event)
        m_kQueue.push_back(Entry{kind, event});
}

bool ZrGuiInterfaceGameEvents::IsBlocked() const
{
    const ZrGuiManager* manager = ZrGuiManager::Get();
    if (!manager)
        return false;
    const ZrGuiInterface* legend = manager->FindInterface(ZrGuiInterfaceLegend::GetStaticRtti());
    return (legend && legend->IsVisible()) || manager->HasModal();
}

void ZrGuiInterfaceGameEvents::Update()
{
    ZrGui2dInterface::Update();
    if (m_kQueue.empty() || !m_bLoaded || !m_bLevelLoaded || IsPopUpShown() || IsBlocked())
        return;
    const Entry entry = m_kQueue.front();
    m_kQueue.pop_front();
    Show(entry);
}

void ZrGuiInterfaceGameEvents::Show(const Entry& entry)
{
    ZrGuiMovie* movie = entry.m_uKind == KIND_TUTORIAL_TIP ? m_kWideMovie.Get() : m_kSquaredMovie.Get();
    if (!movie)
        return;
    m_pEvent = entry.m_pEvent;
    m_uPage = 0;
    m_bCancelEnabled = false;
    SetButtons();
    m_kShownMovie = movie;
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->SetModal(this, true);
    SetVisible(true);
    m_kPopupOpened.Invoke0();
}

void ZrGuiInterfaceGameEvents::SetButtons()
{
    // Cancel stays as it was on the pages before the last.
    if (!IsForwardEnabled())
        m_bCancelEnabled = true;
}

void ZrGuiInterfaceGameEvents::NextPage()
{
    if (IsPopUpShown() && IsForwardEnabled()) {
        ++m_uPage;
        SetButtons();
    }
}

void ZrGuiInterfaceGameEvents::PreviousPage()
{
    if (IsPopUpShown() && IsBackEnabled()) {
        --m_uPage;
        SetButtons();
    }
}

void ZrGuiInterfaceGameEvents::Close()
{
    if (!IsPopUpShown())
        return;
    SetVisible(false);
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->GetTopModal() == this)
        manager->SetModal(this, false);
    m_kShownMovie = nullptr;
    m_pEvent = nullptr;
    m_kPopupClosed.Invoke0();
    if (m_kQueue.empty())
        m_kQueueEmptied.Invoke0();
}
