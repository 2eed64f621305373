// ZrGuiTooltipBar: the bar's attributes, its elements' announcement and its binding to its window.
#include "gui/ZrGuiTooltipBar.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiIcon.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTooltipBar, "ZrGuiTooltipBar", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiTooltipBar, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTooltipBar::Descriptor, "ZrGuiTooltipBar::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiTooltipBar_Descriptor, 6, nullptr)

bool ZrGuiTooltipBar::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"skinType", m_strSkinType))
        m_uBarFlags |= BAR_TYPE;
    if (ReadTextAttribute(stream, node, u"iconButton", m_strIconButton))
        m_uBarFlags |= BAR_ICON_BUTTON;
    if (ReadTextAttribute(stream, node, u"icon", m_strIcon))
        m_uBarFlags |= BAR_MULTI_ICON;
    return true;
}

bool ZrGuiTooltipBar::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uBarFlags & BAR_TYPE)
        node->SetAttribute(ZrConstString16(u"skinType"), Widen(m_strSkinType));
    if (m_uBarFlags & BAR_ICON_BUTTON)
        node->SetAttribute(ZrConstString16(u"iconButton"), Widen(m_strIconButton));
    if (m_uBarFlags & BAR_MULTI_ICON)
        node->SetAttribute(ZrConstString16(u"icon"), Widen(m_strIcon));
    return true;
}

void ZrGuiTooltipBar::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiTooltipBar::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiTooltipBar Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uBarFlags : 0;
    if (!(flags & BAR_TYPE)) {
        ZR_LOG_WARNING("%s", "ZrGuiTooltipBar Type not specified\n");
        return false;
    }
    if ((flags & BAR_ICON_BUTTON) && !(flags & BAR_MULTI_ICON)) {
        ZR_LOG_WARNING("%s", "ZrGuiTooltipBar default Icon button defined but the MultiIcon used by it wasn't\n");
        return false;
    }
    if ((flags & BAR_MULTI_ICON) && !(flags & BAR_ICON_BUTTON)) {
        ZR_LOG_WARNING("%s", "ZrGuiTooltipBar default Icon button not defined but the MultiIcon used by it was\n");
        return false;
    }
    m_uBarFlags = flags;
    m_strSkinType = own->m_strSkinType;
    m_strIconButton = own->m_strIconButton;
    m_strIcon = own->m_strIcon;
    m_kElements.clear();
    for (u32 i = 0; i < GetChildCount(); ++i)
        m_kElements.emplace_back(GetChild(i));
    return true;
}

void ZrGuiTooltipBar::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (!first)
        return;
    for (const ZrRefPtr<ZrGuiObject>& element : m_kElements) {
        ZrFlashValue name;
        name.SetString(Descriptor::Widen(element->GetName()));
        if (ZrGuiIcon* icon = ZrRttiKindCast<ZrGuiIcon>(element.Get())) {
            CallFlashMethod(METHOD_ADD_ICON, &name, 1);
            if (!icon->BuildIfComplete())
                ZR_LOG_ERROR("%s", "ZrGuiTooltipBar::OnRegisterInternal: Error while creating internal elements "
                                   "(ZrGuiIcon)\n");
            continue;
        }
        ZrGuiWidget* widget = ZrRttiKindCast<ZrGuiWidget>(element.Get());
        if (!widget)
            continue;
        u32 position = 0;
        while (position < GetChildCount() && GetChild(position) != widget)
            ++position;
        if (position == GetChildCount()) {
            ZR_LOG_WARNING("%s", "Error adding and element on the right of the tooltipbar");
            continue;
        }
        const u32 flags = widget->GetAttributeFlags();
        const ZrString8* text = nullptr;
        if (position == 0 && (flags & ATTRIBUTE_RIGHTMOST_TYPE))
            text = &widget->GetRightmostType();
        else if (flags & ATTRIBUTE_TYPE)
            text = &widget->GetType();
        if (!text) {
            ZR_LOG_ERROR("%s", "ZrGuiTooltipBar::OnRegisterInternal: Error while creating internal elements "
                               "(ZrGuiWidget)\n");
            continue;
        }
        ZrFlashValue args[3];
        args[0] = name;
        args[1].SetString(Descriptor::Widen(*text));
        CallFlashMethod(METHOD_ADD_RIGHT, args, 3);
    }
}

void ZrGuiTooltipBar::BindToParent()
{
    if (!GetParent())
        return;
    ZrFlashValue name;
    name.SetString(Descriptor::Widen(GetParent()->GetName()));
    CallFlashMethod(METHOD_BIND_TO_PARENT, &name, 1);
}
