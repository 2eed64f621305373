// ZrBtvGoodbye: loading the goodbye movie, its end and its skip.
#include "game/app/ZrBtvGoodbye.h"

#include "app/ZrInputTrigger.h"
#include "core/ZrSettings.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrBtvApp.h"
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
    // The movie's draw order, its "OnEndGoodBye" delegate and the closing animation follow the movie itself.
    return m_kGui.Get() != nullptr;
}

void ZrBtvGoodbye::Update()
{
    ZrGui2dInterface::Update();
    if (s_bGoodbyeSkipEnabled && g_kTriggerCancel.GetBoolValue())
        m_bEnded = true;
}

void ZrBtvGoodbye::Detach()
{
    m_kGui = nullptr;
}

void ZrBtvGoodbye::ResetScale()
{
    ZrGui2dInterface::ResetScale();
}
