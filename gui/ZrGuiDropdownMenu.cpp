// ZrGuiDropdownMenu: the drop-down's descriptor, internal elements, selection and events.
#include "gui/ZrGuiDropdownMenu.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiDropdownMenu, "ZrGuiDropdownMenu", ZrGuiListContainer, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiDropdownMenu, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiDropdownMenu::Descriptor, "ZrGuiDropdownMenu::Descriptor",
                             ZrGuiListContainer::Descriptor, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiDropdownMenu_Descriptor,
                             6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiDropdownModule, "ZrGuiDropdownModule", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiDropdownModule, 6, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
bool ZrGuiDropdownMenu::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiListContainer::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiDropdownMenu::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (ReadTextAttribute(stream, node, u"elementType", m_strElementType))
        m_uDropdownFlags |= DROPDOWN_ELEMENT_TYPE;
    if (ReadTextAttribute(stream, node, u"elementClass", m_strElementClass))
        m_uDropdownFlags |= DROPDOWN_ELEMENT_CLASS;
    ZrString8 shadow;
    if (ReadTextAttribute(stream, node, u"castShadow", shadow)) {
        m_bCastShadow = shadow == ZrString8("true");
        m_uDropdownFlags |= DROPDOWN_CAST_SHADOW;
    }
    return true;
}

bool ZrGuiDropdownMenu::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiListContainer::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uDropdownFlags & DROPDOWN_ELEMENT_TYPE)
        node->SetAttribute(ZrConstString16(u"elementType"), Widen(m_strElementType));
    if (m_uDropdownFlags & DROPDOWN_ELEMENT_CLASS)
        node->SetAttribute(ZrConstString16(u"elementClass"), Widen(m_strElementClass));
    node->SetAttribute(ZrConstString16(u"castShadow"), ZrConstString16(m_bCastShadow ? u"true" : u"false"));
    return true;
}

//-----------------------------------------------------------------------------
// ZrGuiDropdownMenu
//-----------------------------------------------------------------------------
void ZrGuiDropdownMenu::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiDropdownMenu::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiListContainer::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiDropdownMenu Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uDropdownFlags : 0;
    if (flags & DROPDOWN_ELEMENT_TYPE) {
        m_strElementType = own->m_strElementType;
        m_uDropdownFlags |= DROPDOWN_ELEMENT_TYPE;
    }
    if (!(flags & DROPDOWN_ELEMENT_CLASS)) {
        ZR_LOG_WARNING("%s", "ZrGuiDropdownMenu elementClass tag not specified\n");
        return false;
    }
    m_strElementClass = own->m_strElementClass;
    m_uDropdownFlags |= DROPDOWN_ELEMENT_CLASS;
    m_bCastShadow = (flags & DROPDOWN_CAST_SHADOW) && own->m_bCastShadow;
    return true;
}

void ZrGuiDropdownMenu::OnRegisterInternal()
{
    m_bRegisteringFirst = IsFirstRegistration();
    ZrGuiListContainer::OnRegisterInternal();
    if (m_bRegisteringFirst) {
        CreateInternalElements();
        SetFlashPropertyBool(PROPERTY_OPEN, false);
    }
    SetFlashListener(EVENT_CHOSEN, true);
}

void ZrGuiDropdownMenu::CreateInternalElements()
{
    ZrString8 listName(GetName());
    listName.Append("DropdownList");
    m_kInnerList = new ZrGuiList();
    m_kInnerList->SetName(listName);
    if (!(m_uDropdownFlags & DROPDOWN_ELEMENT_CLASS)) {
        ZR_LOG_WARNING("%s", "ZrGuiDropdownMenu::CreateInternalElements called on an object with no type defined\n");
        return;
    }
    m_kInnerList->SetElementClass(m_strElementClass);
    if (m_uDropdownFlags & DROPDOWN_ELEMENT_TYPE)
        m_kInnerList->SetElementType(m_strElementType);
    AddChild(m_kInnerList.Get());
    AddColumn(m_kInnerList.Get(), true);
    m_kInnerList->SetFlashPropertyFloat(ZrGuiList::PROPERTY_ALIGNMENT, 0);
    if (GetSkin().IsEmpty()) {
        ZR_LOG_WARNING("%s", "ZrGuiDropdownMenu::CreateInternalElements called on an object with no skin defined\n");
        return;
    }
    ZrString8 buttonName(GetName());
    buttonName.Append("ButtonElement");
    ZrString8 type;
    m_kButtonElement = m_kInnerList->CreateElement(type, buttonName);
    if (!m_kButtonElement) {
        ZR_LOG_ERROR("%s", "ZrGuiDropdownMenu::CreateInternalElements unable to create an internal object\n");
        return;
    }
    ZrFlashValue args[4];
    args[0].SetString(Descriptor::Widen(buttonName));
    args[1].SetString(Descriptor::Widen(GetSkin()));
    args[2].SetString(Descriptor::Widen(type));
    args[3].SetBool(m_bCastShadow);
    CallFlashMethod(METHOD_BUTTON_ELEMENT, args, 4);
}

void ZrGuiDropdownMenu::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiListContainer::OnEvent(code, args, count);
    if ((code & 0xFF00) != 0x300)
        return;
    if (code != EVENT_CHOSEN) {
        ZR_LOG_WARNING("ZrGuiDropdownMenu::OnEvetn: Unhandled event id 0x%08x\n", code);
        return;
    }
    // A choice raised while the program changes the selection or while the handlers run is not reported again.
    if (!m_bNotify)
        return;
    ZrRefPtr<ZrGuiDropdownMenu> hold(this);
    m_bNotify = false;
    CommitSelection();
    ListCall(m_kSelectionList, this, 0);
    m_bNotify = true;
}

i32 ZrGuiDropdownMenu::GetSelectedIndex()
{
    i32 index = 0;
    GetFlashPropertyInt(index, PROPERTY_SELECTED);
    return index;
}

void ZrGuiDropdownMenu::SetSelectedIndex(i32 index)
{
    m_bNotify = false;
    SetFlashPropertyInt(PROPERTY_SELECTED, index);
    m_bNotify = true;
}

void ZrGuiDropdownMenu::Clear()
{
    Close();
    CallFlashMethod(METHOD_CLEAR_BUTTON, nullptr, 0);
    ZrGuiListContainer::Clear();
}

void ZrGuiDropdownMenu::Close()
{
    ZrFlashValue open;
    open.SetBool(false);
    CallFlashMethod(METHOD_OPEN, &open, 1);
}

void ZrGuiDropdownMenu::CommitSelection()
{
    ZrFlashValue index;
    index.SetNumber(static_cast<f32>(ZrGuiListContainer::GetSelectedIndex()));
    CallFlashMethod(METHOD_SHOW_ENTRY, &index, 1);
    Close();
}
