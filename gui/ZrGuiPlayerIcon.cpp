// ZrGuiPlayerIcon and ZrGuiTacticItem: attributes checked twice (loading, initialisation), the children they build
// and the player icon's events.
#include "gui/ZrGuiPlayerIcon.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiChildren.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiLabel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiPlayerIcon, "ZrGuiPlayerIcon", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiPlayerIcon, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiPlayerIcon::Descriptor, "ZrGuiPlayerIcon::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiPlayerIcon_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTacticItem, "ZrGuiTacticItem", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiTacticItem, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiHUDPlayerPic, "ZrGuiHUDPlayerPic", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiHUDPlayerPic, 6, nullptr)

namespace
{
const char* const PLAYER_ICON_INVALID =
    "ZrGuiPlayerIcon::Descriptor::StreamLoad() Value '%s' is not valid for attribute '%s'\n";

ZrString16 PlayerIconDecimal(u32 value)
{
    return ZrGuiWidget::Descriptor::Widen(ZrString8(std::to_string(value).c_str()));
}

bool PlayerIconNumber(const ZrString8& text, bool settingAllowed, u32& out)
{
    if (ZrGuiLabel::Descriptor::ParseUnsigned(text, out))
        return true;
    if (!settingAllowed)
        return false;
    const ZrSettingsRecord* record = ZrSettings::Find(text.CStr());
    return record && (record->m_uFlags & ZrSettings::TYPE_MASK) == ZrSettings::TYPE_UINT &&
           ZrSettings::GetValue32(text.CStr(), ZrSettings::RIGHTS_MASK, &out);
}

ZrFlashValue PlayerIconText(const ZrStringBase8& text)
{
    ZrFlashValue value;
    value.SetString(ZrGuiWidget::Descriptor::Widen(text));
    return value;
}
} // namespace

//-----------------------------------------------------------------------------
// Player icon
//-----------------------------------------------------------------------------
bool ZrGuiPlayerIcon::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiPlayerIcon::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    ZrString8 text;
    const struct
    {
        const char16_t* m_pName;
        const char* m_pLabel;
        u32 m_uFlag;
        u32* m_pValue;
        bool m_bSetting;
    } numbers[] = {{u"framesPerIcon", "framesPerIcon", GIVEN_FRAMES_PER_ICON, &m_uFramesPerIcon, false},
                   {u"startingIcon", "startingIcon", GIVEN_STARTING_ICON, &m_uStartingIcon, true}};
    for (const auto& n : numbers)
        if (ReadTextAttribute(stream, node, n.m_pName, text)) {
            if (!PlayerIconNumber(text, n.m_bSetting, *n.m_pValue)) {
                ZR_LOG_WARNING(PLAYER_ICON_INVALID, text.CStr(), n.m_pLabel);
                return false;
            }
            m_uIconFlags |= n.m_uFlag;
        }
    const struct
    {
        const char16_t* m_pName;
        u32 m_uFlag;
        ZrString8* m_pValue;
        const char* m_pMissing; // null: optional
    } texts[] = {
        {u"skinPrefix", GIVEN_SKIN, &m_strSkin, "ZrGuiPlayerIcon::Descriptor::StreamLoad() Missing 'skin' attribute\n"},
        {u"scrollBar", GIVEN_SCROLL_BAR, &m_strScrollBar,
         "ZrGuiPlayerIcon::Descriptor::StreamLoad() Missing 'scrollbar' attribute\n"},
        {u"maximum", GIVEN_MAXIMUM, nullptr, nullptr},
        {u"elementType", GIVEN_ELEMENT_TYPE, &m_strElementType, nullptr},
        {u"elementClass", GIVEN_ELEMENT_CLASS, &m_strElementClass,
         "ZrGuiPlayerIcon::Descriptor::StreamLoad() Missing 'elementClass' attribute\n"},
        {u"dropDownType", GIVEN_DROPDOWN_TYPE, &m_strDropdownType,
         "ZrGuiPlayerIcon::Descriptor::StreamLoad() Missing 'dropDownType' attribute\n"},
        {u"pitchClip", GIVEN_PITCH_CLIP, &m_strPitchClip,
         "ZrGuiPlayerIcon::Descriptor::StreamLoad() Missing 'pitchName' attribute\n"},
    };
    for (const auto& t : texts) {
        if (!t.m_pValue) {
            if (ReadTextAttribute(stream, node, t.m_pName, text)) {
                if (!PlayerIconNumber(text, false, m_uMaximum)) {
                    ZR_LOG_WARNING(PLAYER_ICON_INVALID, text.CStr(), "maximum");
                    return false;
                }
                m_uIconFlags |= t.m_uFlag;
            }
            continue;
        }
        if (ReadTextAttribute(stream, node, t.m_pName, *t.m_pValue)) {
            m_uIconFlags |= t.m_uFlag;
        } else if (t.m_pMissing) {
            ZR_LOG_WARNING("%s", t.m_pMissing);
            return false;
        }
    }
    if (ReadBoolAttribute(stream, node, u"draggable", m_bDraggable))
        m_uIconFlags |= GIVEN_DRAGGABLE;
    return true;
}

bool ZrGuiPlayerIcon::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    const u32 f = m_uIconFlags;
    if (f & GIVEN_FRAMES_PER_ICON)
        node->SetAttribute(ZrConstString16(u"framesPerIcon"), PlayerIconDecimal(m_uFramesPerIcon));
    if (f & GIVEN_STARTING_ICON)
        node->SetAttribute(ZrConstString16(u"startingIcon"), PlayerIconDecimal(m_uStartingIcon));
    if (f & GIVEN_SKIN)
        node->SetAttribute(ZrConstString16(u"skinPrefix"), Widen(m_strSkin));
    if (f & GIVEN_SCROLL_BAR)
        node->SetAttribute(ZrConstString16(u"scrollBar"), Widen(m_strScrollBar));
    if (f & GIVEN_MAXIMUM)
        node->SetAttribute(ZrConstString16(u"maximum"), PlayerIconDecimal(m_uMaximum));
    if (f & GIVEN_ELEMENT_TYPE)
        node->SetAttribute(ZrConstString16(u"elementType"), Widen(m_strElementType));
    if (f & GIVEN_ELEMENT_CLASS)
        node->SetAttribute(ZrConstString16(u"elementClass"), Widen(m_strElementClass));
    if (f & GIVEN_DROPDOWN_TYPE)
        node->SetAttribute(ZrConstString16(u"dropDownType"), Widen(m_strDropdownType));
    if (f & GIVEN_PITCH_CLIP)
        node->SetAttribute(ZrConstString16(u"pitchClip"), Widen(m_strPitchClip));
    if (f & GIVEN_DRAGGABLE)
        node->SetAttribute(ZrConstString16(u"draggable"), ZrConstString16(m_bDraggable ? u"true" : u"false"));
    return true;
}

void ZrGuiPlayerIcon::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiPlayerIcon::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiSelectableWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiPlayerIcon Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 f = own ? own->m_uIconFlags : 0;
    const struct
    {
        u32 m_uFlag;
        const char* m_pMissing;
    } required[] = {{GIVEN_MAXIMUM, "ZrGuiPlayerIcon Maximum value not specified\n"},
                    {GIVEN_DROPDOWN_TYPE, "ZrGuiPlayerIcon dropdown type not specified\n"},
                    {GIVEN_ELEMENT_CLASS, "ZrGuiPlayerIcon elementClass tag not specified\n"},
                    {GIVEN_SCROLL_BAR, "ZrGuiPlayerIcon scrollbar not specified\n"},
                    {GIVEN_SKIN, "ZrGuiPlayerIcon skin not specified\n"},
                    {GIVEN_PITCH_CLIP, "ZrGuiPlayerIcon pitch name not specified\n"}};
    for (const auto& r : required)
        if (!(f & r.m_uFlag)) {
            ZR_LOG_WARNING("%s", r.m_pMissing);
            return false;
        }
    m_uMaximum = own->m_uMaximum;
    m_strDropdownType = own->m_strDropdownType;
    if (f & GIVEN_FRAMES_PER_ICON)
        m_uFramesPerIcon = own->m_uFramesPerIcon;
    if (f & GIVEN_STARTING_ICON)
        m_uStartingIcon = own->m_uStartingIcon;
    if (f & GIVEN_ELEMENT_TYPE)
        m_strElementType = own->m_strElementType;
    m_strElementClass = own->m_strElementClass;
    m_strScrollBar = own->m_strScrollBar;
    m_strSkin = own->m_strSkin;
    m_strPitchClip = own->m_strPitchClip;
    if (f & GIVEN_DRAGGABLE) {
        m_bDraggable = own->m_bDraggable;
    } else {
        ZR_LOG_WARNING("%s", "ZrGuiPlayerIcon StreamInit: draggable parameter not set, using default (ZR_FALSE)");
        m_bDraggable = false;
    }
    m_uIconFlags = f | GIVEN_DRAGGABLE;
    return true;
}

void ZrGuiPlayerIcon::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiSelectableWidget::OnRegisterInternal();
    if (!first || m_kDropdown)
        return;
    // The drop-down takes the icon's values through its own initialisation, as a layout would give them.
    ZrRefPtr<ZrGuiDropdownMenu::Descriptor> values(new ZrGuiDropdownMenu::Descriptor());
    using ContainerFlags = ZrGuiListContainer::Descriptor;
    if (m_uIconFlags & GIVEN_MAXIMUM) {
        values->m_uMaximum = m_uMaximum;
        values->m_uContainerFlags |= ContainerFlags::GIVEN_MAXIMUM;
    }
    if (m_uIconFlags & GIVEN_ELEMENT_TYPE) {
        values->m_strElementType = m_strElementType;
        values->m_uDropdownFlags |= ZrGuiDropdownMenu::DROPDOWN_ELEMENT_TYPE;
    }
    if (m_uIconFlags & GIVEN_ELEMENT_CLASS) {
        values->m_strElementClass = m_strElementClass;
        values->m_uDropdownFlags |= ZrGuiDropdownMenu::DROPDOWN_ELEMENT_CLASS;
    }
    if (m_uIconFlags & GIVEN_SKIN) {
        values->m_strSkin = m_strSkin;
        values->m_uContainerFlags |= ContainerFlags::GIVEN_SKIN;
    }
    if (m_uIconFlags & GIVEN_SCROLL_BAR) {
        values->m_strScrollBar = m_strScrollBar;
        values->m_uContainerFlags |= ContainerFlags::GIVEN_SCROLL_BAR;
    }
    if (m_uIconFlags & GIVEN_DROPDOWN_TYPE) {
        values->m_strListType = m_strDropdownType;
        values->m_uContainerFlags |= ContainerFlags::GIVEN_LIST_TYPE;
    }
    m_kDropdown = new ZrGuiDropdownMenu();
    if (!m_kDropdown->StreamInit(values.Get(), nullptr))
        ZR_LOG_WARNING("ZrGuiPlayerIcon %s: its drop-down refused the icon's values\n", GetName().CStr());
    // Named after its initialisation, which takes the (empty) name of the values.
    m_kDropdown->SetName(ZrGuiChildName(this, "Dropdown"));
    AddChild(m_kDropdown.Get());
    const ZrFlashValue dropdown[2] = {PlayerIconText(m_kDropdown->GetName()), PlayerIconText(m_strDropdownType)};
    CallFlashMethod(METHOD_DROPDOWN, dropdown, 2);
    m_kMultiIcon = ZrGuiMakeChild<ZrGuiMultiIcon>(this, ZrGuiChildName(this, "MultiIcon"));
    m_kMultiIcon->SetFramesPerIcon(ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON);
    const ZrFlashValue multi = PlayerIconText(m_kMultiIcon->GetName());
    CallFlashMethod(METHOD_MULTI_ICON, &multi, 1);
    if (m_uIconFlags & GIVEN_STARTING_ICON)
        ShowIcon(m_uStartingIcon);
    if (m_uIconFlags & GIVEN_PITCH_CLIP) {
        ZrFlashValue pitch[2] = {PlayerIconText(m_strPitchClip), ZrFlashValue()};
        pitch[1].SetBool(m_bDraggable);
        CallFlashMethod(METHOD_PITCH, pitch, 2);
    }
}

void ZrGuiPlayerIcon::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if (code < 512 || code > 767)
        return;
    ZrRefPtr<ZrGuiPlayerIcon> hold(this);
    if (code == EVENT_CLICK)
        SetCall(m_kClickHandlers, this, 0);
    else if (code == EVENT_DRAG_END) {
        if (count >= 2 && args[0].GetType() == ZrFlashValue::TYPE_NUMBER && args[1].GetType() == ZrFlashValue::TYPE_NUMBER) {
            m_fDropX = args[0].GetNumber();
            m_fDropY = args[1].GetNumber();
        }
        SetCall(m_kDragEndHandlers, this, 0);
    }
    else
        ZR_LOG_WARNING("ZrGuiPlayerIcon::OnEvent: Unhandled event id 0x%08x\n", code);
}

void ZrGuiPlayerIcon::ShowIcon(u32 icon)
{
    ZrFlashValue frame;
    frame.SetNumber(static_cast<f32>(icon * m_uFramesPerIcon));
    CallFlashMethod(METHOD_SHOW_ICON, &frame, 1);
}

void ZrGuiPlayerIcon::AddClickHandler(const ZrGuiHandler& handler, u32 mask)
{
    SetAdd(m_kClickHandlers, handler, mask);
    SetFlashListener(EVENT_CLICK, true);
}

void ZrGuiPlayerIcon::AddDragEndHandler(const ZrGuiHandler& handler, u32 mask)
{
    SetAdd(m_kDragEndHandlers, handler, mask);
    SetFlashListener(EVENT_DRAG_END, true);
}

void ZrGuiPlayerIcon::RemoveDragEndHandler(const ZrGuiHandler& handler)
{
    SetRemove(m_kDragEndHandlers, handler, 0xFFFFFFFFu);
    if (m_kDragEndHandlers.GetTotalCount() == 0)
        SetFlashListener(EVENT_DRAG_END, false);
}

void ZrGuiPlayerIcon::PlaceAt(f32 x, f32 y)
{
    ZrFlashValue at[2];
    at[0].SetNumber(x);
    at[1].SetNumber(y);
    CallFlashMethod(METHOD_PLACE_AT, at, 2);
}

//-----------------------------------------------------------------------------
// Tactic item
//-----------------------------------------------------------------------------
void ZrGuiTacticItem::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (!first || m_kIcon)
        return;
    m_kIcon = ZrGuiMakeChild<ZrGuiMultiIcon>(this, ZrGuiChildName(this, "Tactic"));
    m_kIcon->SetFramesPerIcon(ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON);
    const ZrFlashValue name = PlayerIconText(m_kIcon->GetName());
    CallFlashMethod(METHOD_ICON, &name, 1);
}
