// ZrGuiCompetitionsItem: an entry of the competitions screens: on its first registration it makes its multi-icon
// child (name + "Comp", ten frames per icon) and names it to its node.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiMultiIcon;

class ZrGuiCompetitionsItem : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ECompetitionsCode : u32
    {
        METHOD_ICON_NAME = 512,
    };

    // Later registrations make nothing: the item keeps one icon. The entry set before a registration is sent then.
    void OnRegisterInternal() override;
    ZrGuiMultiIcon* GetIcon() const { return m_kIcon.Get(); }

    // The entry's text (property 512; null keeps the text) and icon, kept so that an entry filled before its node
    // registered shows them once it does.
    void SetEntry(const ZrStringBase16* text, i32 icon);
    const ZrString16& GetEntryText() const { return m_strText; }
    i32 GetEntryIcon() const { return m_iIcon; }

private:
    void SendEntry();

    ZrRefPtr<ZrGuiMultiIcon> m_kIcon;
    ZrString16 m_strText;
    bool m_bHasText = false;
    i32 m_iIcon = -1;
};
