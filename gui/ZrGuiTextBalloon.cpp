// ZrGuiTextBalloon: the balloon's key and its localised text.
#include "gui/ZrGuiTextBalloon.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTextBalloon, "ZrGuiTextBalloon", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiTextBalloon, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTextBalloon::Descriptor, "ZrGuiTextBalloon::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiTextBalloon_Descriptor, 6, nullptr)

bool ZrGuiTextBalloon::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream))
        return false;
    m_bTextGiven = ReadTextAttribute(stream, stream.GetCurrentLoadNode(), u"text", m_strText);
    return true;
}

bool ZrGuiTextBalloon::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    if (m_bTextGiven)
        stream.GetCurrentSaveNode()->SetAttribute(ZrConstString16(u"text"), Widen(m_strText));
    return true;
}

void ZrGuiTextBalloon::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiTextBalloon::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiTextBalloon Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    m_strKey = own && own->m_bTextGiven ? own->m_strText : ZrString8("ZR_GUI_EMPTY");
    m_bKeyGiven = true;
    return true;
}

void ZrGuiTextBalloon::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    if (m_bKeyGiven)
        SetTextId(ZrString8(m_strKey));
}

void ZrGuiTextBalloon::SetTextId(const ZrStringBase8& key)
{
    m_bKeyGiven = true;
    m_strKey = ZrString8(key);
    const ZrSettingsRecord* record = ZrSettings::Find(m_strKey.CStr());
    ZrStringBase16 view;
    if (!record || (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_UCS2 ||
        !ZrSettings::GetValue64(m_strKey.CStr(), ZrSettings::RIGHTS_MASK, &view))
        return;
    SetPropertyString(PROPERTY_BALLOON_TEXT, ZrString16(view));
}
