#include "screens/club/ZrTutorialTipRelay.h"

#include "app/ZrLevel.h"
#include "club/progress/ZrTutorialTipManager.h"
#include "core/ZrDelegateList.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrPlaygroundGuiManager.h"

ZrTutorialTipRelay::ZrTutorialTipRelay() = default;

ZrTutorialTipRelay::~ZrTutorialTipRelay()
{
    Connect(nullptr);
}

void ZrTutorialTipRelay::Connect(ZrLevel* level)
{
    if (level && !m_kTips) {
        m_pLevel = level;
        m_kTips = static_cast<ZrTutorialTipManager*>(level->GetComponentByRtti(ZrTutorialTipManager::GetStaticRtti()));
        if (m_kTips)
            m_kTips->m_kTipOpenedDelegates.Add(ZrDelegate(this, &OnTipOpened));
    } else if (!level && m_kTips) {
        m_kTips->m_kTipOpenedDelegates.Remove(ZrDelegate(this, &OnTipOpened));
        m_kTips = nullptr;
        m_pLevel = nullptr;
    }
}

void ZrTutorialTipRelay::OnTipOpened(void* object, void* tip, void*)
{
    auto* relay = static_cast<ZrTutorialTipRelay*>(object);
    auto* gui = relay->m_pLevel ? static_cast<ZrCommonGuiManager*>(
                                      relay->m_pLevel->GetComponentByRtti(ZrCommonGuiManager::GetStaticRtti()))
                                : nullptr;
    if (ZrGuiInterfaceGameEvents* events = gui && tip ? gui->GetGameEvents() : nullptr)
        events->Queue(ZrGuiInterfaceGameEvents::KIND_TUTORIAL_TIP,
                      ZrGameEventInfo::FromTip(*static_cast<const ZrTutorialTip*>(tip)));
}
