// ZrGuiClubInfoItem: an item of the club information screen that builds a multi-icon, a status indicator and a
// label at its first registration. Beside it the small classes layouts name for screens to find: ZrGuiMap (a map
// with markers) and ZrGuiSandbox (no behaviour).
#pragma once

#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiClubInfoItem : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EClubInfoCode : u32
    {
        METHOD_ICON = 512,
        METHOD_INDICATOR = 513,
        METHOD_LABEL = 514,
    };
    // First registration: N"Comp1" (512), N"Comp2" (513), N"Comp3" (514).
    void OnRegisterInternal() override;

    ZrGuiMultiIcon* GetIcon() const { return m_kIcon.Get(); }
    ZrGuiStatusIndicator* GetIndicator() const { return m_kIndicator.Get(); }
    ZrGuiLabel* GetLabel() const { return m_kLabel.Get(); }
    // The name on the label and the fraction on the indicator, kept until each child has registered (an entry is
    // filled before its node exists) and sent again at each child's registration.
    void SetEntry(const ZrStringBase16& name, f32 fraction);

private:
    static void OnChildRegistered(void* item, ZrGuiObject* child);
    void SendEntry();
    bool m_bHasEntry = false;
    ZrString16 m_strName;
    f32 m_fFraction = 0;
    ZrRefPtr<ZrGuiLabel> m_kLabel;
    ZrRefPtr<ZrGuiMultiIcon> m_kIcon;
    ZrRefPtr<ZrGuiStatusIndicator> m_kIndicator;
};

class ZrGuiMap : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EMapCode : u32
    {
        METHOD_MARKER = 256,
    };
    // Method 256 [x, y, text].
    void SetMarker(f32 x, f32 y, const ZrStringBase16& text);
};

class ZrGuiSandbox : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

private:
    u32 m_auReserved[4] = {0, 0, 0, 0};
};
