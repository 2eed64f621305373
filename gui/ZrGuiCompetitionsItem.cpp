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
    if (!first || m_kIcon) {
        SendEntry();
        return;
    }
    ZrString8 name(GetName());
    name.Append("Comp");
    m_kIcon = new ZrGuiMultiIcon();
    m_kIcon->SetName(name);
    m_kIcon->SetFramesPerIcon(ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON);
    AddChild(m_kIcon.Get());
    ZrFlashValue value;
    value.SetString(Descriptor::Widen(name));
    CallFlashMethod(METHOD_ICON_NAME, &value, 1);
    SendEntry();
}

void ZrGuiCompetitionsItem::SetEntry(const ZrStringBase16* text, i32 icon)
{
    if (text) {
        m_strText = ZrString16(*text);
        m_bHasText = true;
    }
    m_iIcon = icon;
    SendEntry();
}

void ZrGuiCompetitionsItem::SendEntry()
{
    if (m_bHasText)
        SetPropertyString(PROPERTY_TEXT, m_strText);
    // The icon keeps the index and shows it when its own node asks for its content.
    if (m_kIcon && m_iIcon >= 0)
        m_kIcon->SetIcon(m_iIcon);
}
