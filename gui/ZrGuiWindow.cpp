// ZrGuiWindow: the window's descriptor, title label, tooltip bar and header, children naming and menu input.
#include "gui/ZrGuiWindow.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiSelectableWidget.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiWindow, "ZrGuiWindow", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiWindow, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiWindow::Descriptor, "ZrGuiWindow::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiWindow_Descriptor, 6, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
bool ZrGuiWindow::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiWindow::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    if (ReadTextAttribute(stream, stream.GetCurrentLoadNode(), u"text", m_strTitle))
        m_uWindowFlags |= WINDOW_TITLE;
    return true;
}

bool ZrGuiWindow::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uWindowFlags & WINDOW_TITLE)
        node->SetAttribute(ZrConstString16(u"text"), Widen(m_strTitle));
    if (m_bConfirm)
        node->SetAttribute(ZrConstString16(u"confirm"), ZrConstString16(u"true"));
    if (m_bCancel)
        node->SetAttribute(ZrConstString16(u"cancel"), ZrConstString16(u"true"));
    return true;
}

//-----------------------------------------------------------------------------
// ZrGuiWindow
//-----------------------------------------------------------------------------
void ZrGuiWindow::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiWindow::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiWindow Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    if (own && (own->m_uWindowFlags & WINDOW_TITLE)) {
        m_strTitleKey = own->m_strTitle;
        m_uWindowFlags |= WINDOW_TITLE;
        ZrString8 name(GetName());
        name.Append("Title");
        m_kTitleLabel = new ZrGuiLabel();
        m_kTitleLabel->SetName(name);
        AddChild(m_kTitleLabel.Get());
    }
    // A later bar or header replaces an earlier one.
    for (u32 i = 0; i < GetChildCount(); ++i) {
        ZrGuiObject* child = GetChild(i);
        if (ZrGuiHeader* header = ZrRttiKindCast<ZrGuiHeader>(child))
            m_kHeader = header;
        else if (ZrGuiTooltipBar* bar = ZrRttiKindCast<ZrGuiTooltipBar>(child))
            m_kTooltipBar = bar;
    }
    return true;
}

void ZrGuiWindow::OnRegisterInternal()
{
    const bool first = IsFirstRegistration();
    ZrGuiWidget::OnRegisterInternal();
    if (m_uWindowFlags & WINDOW_TITLE)
        SetFlashPropertyString8(PROPERTY_TITLE, m_strTitleKey);
    if (!first)
        return;
    if (m_kTooltipBar) {
        ZrString8 type(m_kTooltipBar->GetType());
        if (!(m_kTooltipBar->GetAttributeFlags() & ATTRIBUTE_TYPE)) {
            ZR_LOG_ERROR("%s", "Initializing a window's tooltipbar with no type defined\n");
            type = ZrString8();
        }
        ZrFlashValue args[2];
        args[0].SetString(Descriptor::Widen(m_kTooltipBar->GetName()));
        args[1].SetString(Descriptor::Widen(type));
        CallFlashMethod(METHOD_TOOLTIP_BAR, args, 2);
    }
    if (m_kHeader) {
        ZrFlashValue name;
        name.SetString(Descriptor::Widen(m_kHeader->GetName()));
        CallFlashMethod(METHOD_HEADER, &name, 1);
    }
}

void ZrGuiWindow::InitChildren()
{
    if (m_kTooltipBar)
        m_kTooltipBar->BindToParent();
    if (m_kHeader)
        m_kHeader->BindToParent();
    const ZrString8 name(GetName());
    for (u32 i = 0; i < GetChildCount(); ++i) {
        ZrGuiObject* child = GetChild(i);
        if (ZrGuiSelectableWidget* selectable = ZrRttiKindCast<ZrGuiSelectableWidget>(child))
            selectable->SetWindowName(name);
        else if (ZrGuiPanel* panel = ZrRttiKindCast<ZrGuiPanel>(child))
            panel->PropagateWindowName(name);
        else if (ZrGuiButtonGroup* group = ZrRttiKindCast<ZrGuiButtonGroup>(child))
            group->SetWindowName(name);
    }
    if (m_kTitleLabel) {
        ZrFlashValue title;
        title.SetString(Descriptor::Widen(m_kTitleLabel->GetName()));
        CallFlashMethod(METHOD_TITLE_LABEL, &title, 1);
        m_kTitleLabel->SetTextId(ZrString8(m_strTitleKey));
    }
    CallFlashMethod(METHOD_FOCUS_FIRST, nullptr, 0);
}

void ZrGuiWindow::MoveFocus(i32 direction)
{
    ZrFlashValue value;
    value.SetNumber(static_cast<f32>(direction));
    CallFlashMethod(METHOD_MOVE_FOCUS, &value, 1);
}

ZrGuiObject* ZrGuiWindow::GetFocusedChild()
{
    ZrFlashValue value;
    GetFlashProperty(PROPERTY_FOCUSED_CHILD, value);
    ZrString8 name;
    if (value.GetType() == ZrFlashValue::TYPE_STRING)
        name.FromString16(value.GetString()); // each unit truncated to 8 bits
    return name.IsEmpty() ? nullptr : FindChildByName(name, true);
}
