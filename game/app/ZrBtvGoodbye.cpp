// ZrBtvGoodbye: loading the goodbye movie, its end and its skip.
#include "game/app/ZrBtvGoodbye.h"

#include "app/ZrInputTrigger.h"
#include "core/ZrSettings.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrBtvApp.h"
#include "gui/ZrFlashMovie.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

namespace
{
ZR_SETTING_BOOL(s_bGoodbyeSkipEnabled, "ZR_LAUNCHPAD_GOODBYE_SKIP_ENABLED", ZrSettings::CATEGORY_TUNABLE, true);
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBtvGoodbye, "ZrBtvGoodbye", ZrGui2dInterface, RTTI_MODULE_SCREENS,
                             CLASS_INDEX_ZrBtvGoodbye, 6, nullptr)

bool ZrBtvGoodbye::Initialise()
{
    if (!ZrGui2dInterface::Initialise())
        return false;
    m_kGui = LoadGuiFile(ZrPath(u"Flash\\Gui\\GuiGoodbyeScreen.xml"));
    ZrFlashMovie* movie = m_kGui ? m_kGui->GetFlashMovie() : nullptr;
    if (!movie)
        return false;
    // The panel's closing animation raises "OnEndGoodBye" when it ends.
    movie->AddFsCommandDelegate(ZrConstString16(u"OnEndGoodBye"), this, &ZrBtvGoodbye::OnEndCommand);
    ZrFlashValue label;
    label.SetString(ZrConstString16(u"GoodbyeFinal"));
    movie->Invoke(ZrConstString8("GoodbyePanel.gotoAndPlay"), &label, 1);
    return true;
}

void ZrBtvGoodbye::OnEndCommand(void* object, ZrFlashMovie*, const ZrString16&, const ZrString16&)
{
    static_cast<ZrBtvGoodbye*>(object)->OnEndGoodBye();
}

void ZrBtvGoodbye::Update()
{
    ZrGui2dInterface::Update();
    if (s_bGoodbyeSkipEnabled && g_kTriggerCancel.GetBoolValue())
        m_bEnded = true;
}

void ZrBtvGoodbye::Detach()
{
    if (ZrFlashMovie* movie = m_kGui ? m_kGui->GetFlashMovie() : nullptr)
        movie->RemoveFsCommandDelegate(ZrConstString16(u"OnEndGoodBye"), this, &ZrBtvGoodbye::OnEndCommand);
    m_kGui = nullptr;
}

void ZrBtvGoodbye::ResetScale()
{
    ZrGui2dInterface::ResetScale();
}
