// ZrGuiSelectableWidget: its descriptor, registration and window name.
#include "gui/ZrGuiSelectableWidget.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiSelectableWidget, "ZrGuiSelectableWidget", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiSelectableWidget, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiSelectableWidget::Descriptor, "ZrGuiSelectableWidget::Descriptor",
                             ZrGuiWidget::Descriptor, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiSelectableWidget_Descriptor, 6,
                             nullptr)

bool ZrGuiSelectableWidget::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadBoolAttribute(stream, node, u"selectable", m_bSelectable))
        m_uSelectableFlags |= SELECTABLE_GIVEN;
    if (ReadBoolAttribute(stream, node, u"auxEnable", m_bAuxEnable))
        m_uSelectableFlags |= AUX_ENABLE_GIVEN;
    return true;
}

bool ZrGuiSelectableWidget::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    if (m_uSelectableFlags & SELECTABLE_GIVEN)
        stream.GetCurrentSaveNode()->SetAttribute(ZrConstString16(u"selectable"),
                                                  ZrConstString16(m_bSelectable ? u"true" : u"false"));
    return true;
}

void ZrGuiSelectableWidget::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiSelectableWidget::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiSelectableWidget Parent::StreamInit failed\n");
        return false;
    }
    if (const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor)) {
        m_uSelectableFlags |= own->m_uSelectableFlags;
        if (own->m_uSelectableFlags & SELECTABLE_GIVEN)
            m_bSelectable = own->m_bSelectable;
        if (own->m_uSelectableFlags & AUX_ENABLE_GIVEN)
            m_bAuxEnable = own->m_bAuxEnable;
    }
    return true;
}

void ZrGuiSelectableWidget::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    if (m_uSelectableFlags & SELECTABLE_GIVEN)
        SetFlashPropertyBool(PROPERTY_SELECTABLE, m_bSelectable);
    if (m_uSelectableFlags & AUX_ENABLE_GIVEN)
        SetFlashPropertyBool(PROPERTY_AUX_ENABLE, m_bAuxEnable);
}

void ZrGuiSelectableWidget::SetWindowName(const ZrStringBase8& name)
{
    if (m_strWindowName.Length() > 0)
        return;
    m_strWindowName = ZrString8(name);
    ZrFlashValue value;
    value.SetString(Descriptor::Widen(m_strWindowName));
    CallFlashMethod(METHOD_WINDOW_NAME, &value, 1);
}
