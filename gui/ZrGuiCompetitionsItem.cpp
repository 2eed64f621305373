// ZrGuiCompetitionsItem: the item's registration.
#include "gui/ZrGuiCompetitionsItem.h"

#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiMultiIcon.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCompetitionsItem, "ZrGuiCompetitionsItem", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiCompetitionsItem, 6, nullptr)

void ZrGuiCompetitionsItem::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (!first || m_kIcon)
        return;
    ZrString8 name(GetName());
    name.Append("Comp");
    m_kIcon = new ZrGuiMultiIcon();
    m_kIcon->SetName(name);
    m_kIcon->SetFramesPerIcon(ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON);
    AddChild(m_kIcon.Get());
    ZrFlashValue value;
    value.SetString(Descriptor::Widen(name));
    CallFlashMethod(METHOD_ICON_NAME, &value, 1);
}
