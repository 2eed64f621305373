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

    // Later registrations make nothing: the item keeps one icon.
    void OnRegisterInternal() override;
    ZrGuiMultiIcon* GetIcon() const { return m_kIcon.Get(); }

private:
    ZrRefPtr<ZrGuiMultiIcon> m_kIcon;
};
