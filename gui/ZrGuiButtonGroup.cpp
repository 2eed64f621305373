// ZrGuiButtonGroup: its descriptor, the group's registration of its children, the choice event and visibility.
#include "gui/ZrGuiButtonGroup.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiButtonGroup, "ZrGuiButtonGroup", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiButtonGroup, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiButtonGroup::Descriptor, "ZrGuiButtonGroup::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiButtonGroup_Descriptor, 6, nullptr)

bool ZrGuiButtonGroup::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream))
        return false;
    if (ReadTextAttribute(stream, stream.GetCurrentLoadNode(), u"selected", m_strSelected))
        m_uGroupFlags |= DEFAULT_GIVEN;
    return true;
}

bool ZrGuiButtonGroup::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    if (m_uGroupFlags & DEFAULT_GIVEN)
        stream.GetCurrentSaveNode()->SetAttribute(ZrConstString16(u"selected"), Widen(m_strSelected));
    return true;
}

void ZrGuiButtonGroup::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiButtonGroup::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiButtonGroup Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    if (own && (own->m_uGroupFlags & DEFAULT_GIVEN)) {
        m_bDefaultGiven = true;
        m_strDefault = own->m_strSelected;
    }
    return true;
}

ZrGuiButton* ZrGuiButtonGroup::GetChosenChild() const
{
    if (m_bDefaultGiven)
        for (u32 i = 0; i < GetChildCount(); ++i) {
            ZrGuiButton* button = ZrRttiKindCast<ZrGuiButton>(GetChild(i));
            const ZrString8* name = button ? &button->GetName() : nullptr;
            if (name && name->Length() == m_strDefault.Length() &&
                std::memcmp(name->CStr(), m_strDefault.CStr(), name->Length()) == 0)
                return button;
        }
    return GetChildCount() > 0 ? ZrRttiKindCast<ZrGuiButton>(GetChild(0)) : nullptr;
}

void ZrGuiButtonGroup::ApplyToChild(ZrGuiButton* button)
{
    if (!button || button->GetParent() != this)
        return;
    button->SetFlashPropertyString8(ZrGuiButton::PROPERTY_GROUP_NAME, GetName());
    button->SetFlashPropertyString8(ZrGuiButton::PROPERTY_GROUP, GetName());
    if (button == GetChosenChild())
        button->SetFlashPropertyBool(ZrGuiButton::PROPERTY_SELECTED, true);
}

void ZrGuiButtonGroup::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    for (u32 i = 0; i < GetChildCount(); ++i) {
        ZrGuiButton* button = ZrRttiKindCast<ZrGuiButton>(GetChild(i));
        if (button && button->GetPrimaryGuiId() != NO_GUI_ID)
            ApplyToChild(button);
    }
    if (m_kChoiceHandlers.GetCount())
        SetFlashListener(EVENT_CHOSEN, true);
}

namespace
{
struct ChoiceArguments
{
    ZrGuiButtonGroup* m_pGroup;
    ZrGuiButton* m_pButton;
};

void CallChoice(const ZrDelegate& d, void* context)
{
    const ChoiceArguments* args = static_cast<const ChoiceArguments*>(context);
    reinterpret_cast<ZrGuiGroupHandlerFunction>(d.m_pFunction)(d.m_pObject, args->m_pGroup, args->m_pButton);
}

ZrDelegate ToDelegate(const ZrGuiGroupHandler& handler)
{
    ZrDelegate d(handler.m_pObject, static_cast<ZrDelegate::Function0>(nullptr));
    d.m_pFunction = reinterpret_cast<ZrDelegate::AnyFunction>(handler.m_pFunction);
    return d;
}
} // namespace

void ZrGuiButtonGroup::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiWidget::OnEvent(code, args, count);
    if ((code & 0xFF00) != 0x100)
        return;
    if (code != EVENT_CHOSEN) {
        ZR_LOG_WARNING("ZrGuiButtonGroup::OnEvent: Unhandled event id 0x%08x\n", code);
        return;
    }
    ZrRefPtr<ZrGuiButtonGroup> hold(this);
    // Direct children only: a grandchild's id gives null.
    ChoiceArguments choice{this, ZrRttiKindCast<ZrGuiButton>(FindChildByGuiId(ArgInt(args, count, 0), false))};
    ZrRefPtr<ZrGuiButton> holdButton(choice.m_pButton);
    m_kChoiceHandlers.InvokeEach(&CallChoice, &choice);
}

void ZrGuiButtonGroup::SetVisible(bool visible)
{
    ZrGuiWidget::SetVisible(visible);
    for (u32 i = 0; i < GetChildCount(); ++i)
        if (ZrGuiWidget* child = ZrRttiKindCast<ZrGuiWidget>(GetChild(i)))
            child->ApplyParentVisibility(visible);
}

void ZrGuiButtonGroup::ApplyParentVisibility(bool parentVisible)
{
    ZrGuiWidget::ApplyParentVisibility(parentVisible);
    for (u32 i = 0; i < GetChildCount(); ++i)
        if (ZrGuiWidget* child = ZrRttiKindCast<ZrGuiWidget>(GetChild(i)))
            child->ApplyParentVisibility(parentVisible);
}

void ZrGuiButtonGroup::AddChoiceHandler(const ZrGuiGroupHandler& handler)
{
    if (m_kChoiceHandlers.GetCount() == 0)
        SetFlashListener(EVENT_CHOSEN, true);
    m_kChoiceHandlers.Add(ToDelegate(handler));
}

void ZrGuiButtonGroup::RemoveChoiceHandler(const ZrGuiGroupHandler& handler)
{
    m_kChoiceHandlers.Remove(ToDelegate(handler));
    if (m_kChoiceHandlers.GetCount() == 0)
        SetFlashListener(EVENT_CHOSEN, false);
}

void ZrGuiButtonGroup::SetWindowName(const ZrStringBase8& name)
{
    for (u32 i = 0; i < GetChildCount(); ++i) {
        ZrGuiObject* child = GetChild(i);
        if (ZrGuiSelectableWidget* selectable = ZrRttiKindCast<ZrGuiSelectableWidget>(child))
            selectable->SetWindowName(name);
        else if (ZrGuiButtonGroup* group = ZrRttiKindCast<ZrGuiButtonGroup>(child))
            group->SetWindowName(name);
    }
}
