// ZrGuiClubInfoItem and ZrGuiMap: the item's three children and the map's markers.
#include "gui/ZrGuiClubInfoItem.h"

#include "gui/ZrGuiChildren.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiClubInfoItem, "ZrGuiClubInfoItem", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiClubInfoItem, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMap, "ZrGuiMap", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMap, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiSandbox, "ZrGuiSandbox", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiSandbox, 6,
                             nullptr)

namespace
{
void ClubInfoAnnounce(ZrGuiWidget* item, u32 code, const ZrGuiObject* child)
{
    ZrFlashValue name;
    name.SetString(ZrGuiWidget::Descriptor::Widen(child->GetName()));
    item->CallFlashMethod(code, &name, 1);
}
} // namespace

void ZrGuiClubInfoItem::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (!first || m_kIcon)
        return;
    m_kIcon = ZrGuiMakeChild<ZrGuiMultiIcon>(this, ZrGuiChildName(this, "Comp1"));
    m_kIcon->SetFramesPerIcon(ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON);
    ClubInfoAnnounce(this, METHOD_ICON, m_kIcon.Get());
    m_kIndicator = ZrGuiMakeChild<ZrGuiStatusIndicator>(this, ZrGuiChildName(this, "Comp2"));
    ClubInfoAnnounce(this, METHOD_INDICATOR, m_kIndicator.Get());
    m_kLabel = ZrGuiMakeChild<ZrGuiLabel>(this, ZrGuiChildName(this, "Comp3"));
    m_kIndicator->AddRegisteredHandler(this, &OnChildRegistered);
    m_kLabel->AddRegisteredHandler(this, &OnChildRegistered);
    ClubInfoAnnounce(this, METHOD_LABEL, m_kLabel.Get());
}

void ZrGuiClubInfoItem::SetEntry(const ZrStringBase16& name, f32 fraction)
{
    m_bHasEntry = true;
    m_strName = ZrString16(name);
    m_fFraction = fraction;
    SendEntry();
}

void ZrGuiClubInfoItem::OnChildRegistered(void* item, ZrGuiObject*)
{
    static_cast<ZrGuiClubInfoItem*>(item)->SendEntry();
}

void ZrGuiClubInfoItem::SendEntry()
{
    if (!m_bHasEntry)
        return;
    if (m_kLabel && m_kLabel->GetPrimaryGuiId() != NO_GUI_ID)
        m_kLabel->SetText(m_strName);
    if (m_kIndicator && m_kIndicator->GetPrimaryGuiId() != NO_GUI_ID)
        m_kIndicator->SetValueFraction(m_fFraction);
}

void ZrGuiMap::SetMarker(f32 x, f32 y, const ZrStringBase16& text)
{
    ZrFlashValue args[3];
    args[0].SetNumber(x);
    args[1].SetNumber(y);
    args[2].SetString(text);
    CallFlashMethod(METHOD_MARKER, args, 3);
}
