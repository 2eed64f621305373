// ZrGuiHeader, ZrGuiHeaderTitle and ZrGuiHeaderItem: attributes, the title, the items and the window binding.
#include "gui/ZrGuiHeader.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiChildren.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiHeader, "ZrGuiHeader", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiHeader, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiHeader::Descriptor, "ZrGuiHeader::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiHeader_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiHeaderTitle, "ZrGuiHeaderTitle", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiHeaderTitle, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiHeaderItem, "ZrGuiHeaderItem", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiHeaderItem, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiHeaderItem::Descriptor, "ZrGuiHeaderItem::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiHeaderItem_Descriptor, 6, nullptr)

namespace
{
ZrFlashValue HeaderText(const ZrStringBase8& text)
{
    ZrFlashValue value;
    value.SetString(ZrGuiWidget::Descriptor::Widen(text));
    return value;
}

ZrFlashValue HeaderNumber(u32 n)
{
    ZrFlashValue value;
    value.SetNumber(static_cast<f32>(n));
    return value;
}

ZrString8 HeaderParentName(const ZrGuiObject* object)
{
    return object->GetParent() ? ZrString8(object->GetParent()->GetName()) : ZrString8();
}
} // namespace

//-----------------------------------------------------------------------------
// Title
//-----------------------------------------------------------------------------
bool ZrGuiHeaderTitle::SetIconAndText(const ZrStringBase8& icon, const ZrStringBase8& text)
{
    m_strText = ZrString8(text);
    SetFlashPropertyString8(PROPERTY_TEXT, m_strText);
    const ZrFlashValue args[3] = {HeaderText(icon), HeaderText(text), HeaderText(ZrGuiChildName(this, "Icon"))};
    CallFlashMethod(METHOD_ICON_AND_TEXT, args, 3);
    return true;
}

bool ZrGuiHeaderTitle::SetIconAndTextIcon(const ZrStringBase8& icon, const ZrStringBase8& textIcon)
{
    const ZrFlashValue args[4] = {HeaderText(textIcon), HeaderText(icon), HeaderText(ZrGuiChildName(this, "TitleIcon")),
                                  HeaderText(ZrGuiChildName(this, "Icon"))};
    CallFlashMethod(METHOD_ICON_AND_TEXT_ICON, args, 4);
    return true;
}

//-----------------------------------------------------------------------------
// Item
//-----------------------------------------------------------------------------
bool ZrGuiHeaderItem::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiHeaderItem::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"text", m_strText))
        m_uItemFlags |= ITEM_TEXT;
    if (ReadTextAttribute(stream, node, u"icon", m_strIcon))
        m_uItemFlags |= ITEM_ICON;
    return true;
}

bool ZrGuiHeaderItem::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uItemFlags & ITEM_TEXT)
        node->SetAttribute(ZrConstString16(u"text"), Widen(m_strText));
    if (m_uItemFlags & ITEM_ICON)
        node->SetAttribute(ZrConstString16(u"icon"), Widen(m_strIcon));
    return true;
}

void ZrGuiHeaderItem::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiHeaderItem::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiHeaderItem Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 f = own ? own->m_uItemFlags : 0;
    if (f & ITEM_TEXT) {
        m_strText = own->m_strText;
        m_uItemFlags = ITEM_TEXT;
    } else if (f & ITEM_ICON) {
        m_strIcon = own->m_strIcon;
        m_uItemFlags = ITEM_ICON;
    } else {
        ZR_LOG_WARNING("%s", "ZrGuiHeaderItem icon tag not specified\n");
        return false;
    }
    return true;
}

void ZrGuiHeaderItem::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    if (m_bBuildPending) {
        m_bBuildPending = false;
        Build();
    }
}

bool ZrGuiHeaderItem::Build()
{
    if (GetPrimaryGuiId() == NO_GUI_ID) {
        m_bBuildPending = (m_uItemFlags & (ITEM_TEXT | ITEM_ICON)) != 0;
        return m_bBuildPending;
    }
    if (m_uItemFlags & ITEM_TEXT) {
        SetFlashPropertyString8(PROPERTY_TEXT, m_strText);
        const ZrFlashValue text = HeaderText(m_strText);
        CallFlashMethod(METHOD_TEXT, &text, 1);
        return true;
    }
    if (!(m_uItemFlags & ITEM_ICON))
        return false;
    if (!m_kIconButton) {
        m_kIconButton = ZrGuiMakeChild<ZrGuiButton>(this, ZrGuiChildName(this, "Icon"));
        // The button shows the item's tooltip.
        ZrString16 hint;
        if ((GetAttributeFlags() & ATTRIBUTE_HINT) && GetHintText(hint))
            m_kIconButton->SetHintText(hint);
    }
    const ZrFlashValue args[2] = {HeaderText(m_strIcon), HeaderText(m_kIconButton->GetName())};
    CallFlashMethod(METHOD_ICON, args, 2);
    return true;
}

//-----------------------------------------------------------------------------
// Header
//-----------------------------------------------------------------------------
bool ZrGuiHeader::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiHeader::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"text", m_strText))
        m_uHeaderFlags |= HEADER_TEXT;
    if (ReadTextAttribute(stream, node, u"icon", m_strIcon))
        m_uHeaderFlags |= HEADER_ICON;
    if (ReadTextAttribute(stream, node, u"textIcon", m_strTextIcon))
        m_uHeaderFlags |= HEADER_TEXT_ICON;
    return true;
}

bool ZrGuiHeader::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uHeaderFlags & HEADER_TEXT)
        node->SetAttribute(ZrConstString16(u"text"), Widen(m_strText));
    if (m_uHeaderFlags & HEADER_ICON)
        node->SetAttribute(ZrConstString16(u"icon"), Widen(m_strIcon));
    if (m_uHeaderFlags & HEADER_TEXT_ICON)
        node->SetAttribute(ZrConstString16(u"textIcon"), Widen(m_strTextIcon));
    return true;
}

void ZrGuiHeader::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiHeader::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiHeader Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 f = own ? own->m_uHeaderFlags : 0;
    if (f & HEADER_ICON) {
        m_strIcon = own->m_strIcon;
        m_uHeaderFlags |= HEADER_ICON;
    }
    if (f & HEADER_TEXT) {
        m_strText = own->m_strText;
        m_uHeaderFlags |= HEADER_TEXT;
    } else if (f & HEADER_TEXT_ICON) {
        m_strTextIcon = own->m_strTextIcon;
        m_uHeaderFlags |= HEADER_TEXT_ICON;
    } else {
        ZR_LOG_WARNING("%s", "ZrGuiHeader No text nor icon specified\n");
        return false;
    }
    m_kItems.clear();
    for (u32 i = 0; i < GetChildCount(); ++i)
        if (ZrGuiWidget* widget = ZrRttiKindCast<ZrGuiWidget>(GetChild(i)))
            m_kItems.emplace_back(widget);
    return true;
}

void ZrGuiHeader::OnRegisterInternal()
{
    m_bFirstRegistration = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (!m_bFirstRegistration || !(m_uHeaderFlags & HEADER_ICON) || m_kTitle)
        return;
    m_kTitle = ZrGuiMakeChild<ZrGuiHeaderTitle>(this, ZrGuiChildName(this, "Title"));
    const ZrFlashValue title[2] = {HeaderText(m_kTitle->GetName()), HeaderText(HeaderParentName(this))};
    CallFlashMethod(METHOD_TITLE, title, 2);
    if (m_uHeaderFlags & HEADER_TEXT)
        m_kTitle->SetIconAndText(m_strIcon, m_strText);
    else
        m_kTitle->SetIconAndTextIcon(m_strIcon, m_strTextIcon);
    u32 index = 0;
    for (const ZrRefPtr<ZrGuiWidget>& item : m_kItems) {
        if (ZrGuiHeaderItem* headerItem = ZrRttiKindCast<ZrGuiHeaderItem>(item.Get())) {
            const ZrFlashValue args[2] = {HeaderText(item->GetName()), HeaderNumber(index)};
            CallFlashMethod(METHOD_ADD_ITEM, args, 2);
            headerItem->Build();
        } else if (!(item->GetAttributeFlags() & ATTRIBUTE_TYPE)) {
            ZR_LOG_WARNING("%s", "Cannot add an item to the header because no type tag has been defined for it.\n");
        } else {
            const ZrFlashValue args[3] = {HeaderText(item->GetName()), HeaderText(item->GetType()),
                                          HeaderNumber(index)};
            CallFlashMethod(METHOD_ADD_TYPED, args, 3);
        }
        ++index;
    }
}

void ZrGuiHeader::BindToParent()
{
    if (!GetParent())
        return;
    const ZrFlashValue name = HeaderText(GetParent()->GetName());
    CallFlashMethod(METHOD_BIND_TO_PARENT, &name, 1);
}
