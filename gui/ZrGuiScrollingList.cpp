// ZrGuiScrollingList: the element-kind table of its descriptor, registration, events and the calls to its node.
#include "gui/ZrGuiScrollingList.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiLabel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiScrollingList, "ZrGuiScrollingList", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiScrollingList, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiScrollingList::Descriptor, "ZrGuiScrollingList::Descriptor",
                             ZrGuiSelectableWidget::Descriptor, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiScrollingList_Descriptor, 6, nullptr)

bool ZrGuiScrollingList::ClassToKind(const ZrStringBase16& className, u32& out)
{
    const struct
    {
        const char16_t* m_pClass;
        u32 m_uKind;
    } kinds[] = {{u"default", KIND_DEFAULT},
                 {u"ZrGuiLabel", KIND_LABEL},
                 {u"ZrGuiTeamLogoNew", KIND_CREST},
                 {u"ZrGuiMultiIcon", KIND_FRAME},
                 {u"ZrGuiStatusIndicator", KIND_GAUGE}};
    const ZrString16 text(className);
    for (const auto& kind : kinds)
        if (text == ZrString16(kind.m_pClass)) {
            out = kind.m_uKind;
            return true;
        }
    return false;
}

bool ZrGuiScrollingList::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiSelectableWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiScrollingList::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    u32 perRow = 1;
    ZrString8 text;
    if (ReadTextAttribute(stream, node, u"elementsPerRow", text) &&
        !ZrGuiLabel::Descriptor::ParseUnsigned(text, perRow))
        perRow = 1;
    if (perRow > MAX_ELEMENTS_PER_ROW) {
        ZR_LOG_WARNING("ZrGuiScrollingList::Descriptor::StreamLoad() Value '%s' is not valid for attribute '%s'\n",
                       text.CStr(), "elementsPerRow");
        return false;
    }
    m_aKinds.assign(perRow, KIND_NONE);
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* element = node->GetChild(i);
        if (element->GetName() != ZrString16(u"element"))
            continue;
        ZrString16 number, className;
        if (!stream.ReadRequiredAttribute(element, ZrConstString16(u"number"), number))
            return false;
        u32 position = 0;
        ZrString8 number8;
        number8.FromString16(number);
        if (!ZrGuiLabel::Descriptor::ParseUnsigned(number8, position) || position >= perRow) {
            stream.ReportError(ZrString8("The value of the attribute \"%1\" is out of range").Arg("number"));
            return false;
        }
        if (!stream.ReadRequiredAttribute(element, ZrConstString16(u"class"), className))
            return false;
        u32 kind = KIND_NONE;
        if (!ClassToKind(className, kind)) {
            ZR_LOG_ERROR("%s", "ZrGuiScrollingList -> cannot find a class type for the list !");
            stream.ReportError(ZrString8("Invalid list element class \"%1\"\n").Arg(className));
            return false;
        }
        m_aKinds[position] = kind;
    }
    return true;
}

void ZrGuiScrollingList::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiScrollingList::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiSelectableWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiScrollingList Parent::StreamInit failed\n");
        return false;
    }
    if (const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor))
        m_aKinds = own->m_aKinds;
    return true;
}

void ZrGuiScrollingList::OnRegisterInternal()
{
    ZrGuiSelectableWidget::OnRegisterInternal();
    std::vector<ZrFlashValue> kinds(m_aKinds.size());
    for (size_t i = 0; i < m_aKinds.size(); ++i)
        kinds[i].SetNumber(static_cast<f32>(m_aKinds[i]));
    ZrFlashValue value;
    value.SetArray(kinds);
    SetFlashProperty(PROPERTY_ELEMENT_KINDS, value);
}

ZrDelegateList* ZrGuiScrollingList::List(u32 code)
{
    switch (code) {
    case EVENT_SELECTED: return &m_akHandlers[0];
    case EVENT_ITEM_OVER: return &m_akHandlers[1];
    case EVENT_ITEM_OUT: return &m_akHandlers[2];
    case EVENT_ITEM_CLICK: return &m_akHandlers[3];
    case EVENT_POINTER_OVER_LIST: return &m_akHandlers[4];
    default: return nullptr;
    }
}

void ZrGuiScrollingList::AddListHandler(u32 code, const ZrGuiHandler& handler)
{
    ZrDelegateList* list = List(code);
    if (!list)
        return;
    if (list->GetCount() == 0)
        SetFlashListener(code, true);
    ListAdd(*list, handler);
}

void ZrGuiScrollingList::RemoveListHandler(u32 code, const ZrGuiHandler& handler)
{
    ZrDelegateList* list = List(code);
    if (!list)
        return;
    ListRemove(*list, handler);
    if (list->GetCount() == 0)
        SetFlashListener(code, false);
}

void ZrGuiScrollingList::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if (code < 512 || code > 519) {
        ZR_LOG_ERROR("ZrGuiScrollingList::OnEventInternal --> Unhandled event id 0x%08x\n", code);
        return;
    }
    ZrRefPtr<ZrGuiScrollingList> hold(this);
    switch (code) {
    case EVENT_SELECTED: ListCall(*List(code), this, ArgBool(args, count, 0, false) ? 1 : 0); return;
    case EVENT_ITEM_OVER:
    case EVENT_ITEM_OUT: ListCall(*List(code), this, ArgInt(args, count, 0)); return;
    case EVENT_ITEM_CLICK:
        ListCall(*List(code), this, ArgInt(args, count, 0));
        PlaySound(GetEventSound(SOUND_SLOT_CLICK));
        return;
    case EVENT_POINTER_OVER_LIST:
        ListCall(*List(code), this, 0);
        PlaySound(GetEventSound(SOUND_SLOT_OVER));
        return;
    default: return; // 513, 518 and 519 are the movie's own
    }
}

void ZrGuiScrollingList::SetListData(const std::vector<ZrFlashValue>& values)
{
    ZrFlashValue value;
    value.SetArray(values);
    SetFlashProperty(PROPERTY_LIST_DATA, value);
}

void ZrGuiScrollingList::CallItemMethod(u32 code, u32 index)
{
    std::vector<ZrFlashValue> pair(2);
    pair[0].SetNumber(static_cast<f32>(index));
    pair[1].SetBool(true);
    ZrFlashValue value;
    value.SetArray(pair);
    CallFlashMethod(code, &value, 1);
}

void ZrGuiScrollingList::HighlightItem(u32 index)
{
    CallItemMethod(METHOD_HIGHLIGHT, index);
}

void ZrGuiScrollingList::MarkItem(u32 index)
{
    CallItemMethod(METHOD_MARK, index);
}

void ZrGuiScrollingList::SelectItem(u32 index)
{
    ZrFlashValue value;
    value.SetNumber(static_cast<f32>(index));
    CallFlashMethod(METHOD_SELECT, &value, 1);
}

void ZrGuiScrollingList::ResetItems()
{
    CallFlashMethod(METHOD_RESET, nullptr, 0);
}
