// ZrGuiList: the column's descriptor, initialisation, registration and its elements.
#include "gui/ZrGuiList.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiList, "ZrGuiList", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiList, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiList::Descriptor, "ZrGuiList::Descriptor", ZrGuiWidget::Descriptor,
                             RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiList_Descriptor, 6, nullptr)

namespace
{
const char* const LIST_INVALID_VALUE = "ZrGuiList::Descriptor::StreamLoad() Value '%s' is not valid for attribute '%s'\n";

// Decimal, an optional minus, nothing after; within 32 signed bits.
bool ListParseSigned(const ZrString8& text, i32& out)
{
    const char* cursor = text.CStr();
    u64 magnitude = 0;
    bool negative = false;
    if (!ZrParseInteger8(&cursor, &magnitude, &negative, 10) || *cursor != '\0')
        return false;
    if (magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return false;
    out = negative ? static_cast<i32>(-static_cast<i64>(magnitude)) : static_cast<i32>(magnitude);
    return true;
}

bool ListParseReal(const ZrString8& text, f32& out)
{
    const char* cursor = text.CStr();
    return ZrParseFloat8(&cursor, &out) && *cursor == '\0';
}

const char16_t* ListAlignmentName(i32 alignment)
{
    return alignment == ZrGuiList::ALIGN_CENTRE ? u"centre" : alignment == ZrGuiList::ALIGN_RIGHT ? u"right" : u"left";
}
} // namespace

bool ZrGuiList::ParseAlignment(const ZrStringBase16& text, i32& out)
{
    const ZrString16 word(text);
    if (word == ZrString16(u"left"))
        out = ALIGN_LEFT;
    else if (word == ZrString16(u"centre") || word == ZrString16(u"center"))
        out = ALIGN_CENTRE;
    else if (word == ZrString16(u"right"))
        out = ALIGN_RIGHT;
    else
        return false;
    return true;
}

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------
bool ZrGuiList::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamLoad(stream)) {
        ZR_LOG_WARNING("%s", "ZrGuiList::Descriptor::StreamLoad() Parent::StreamLoad() failed\n");
        return false;
    }
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    ZrString8 text;
    if (ReadTextAttribute(stream, node, u"alignement", text) && ParseAlignment(Widen(text), m_iAlignment))
        m_uListFlags |= GIVEN_ALIGNMENT;
    if (ReadTextAttribute(stream, node, u"offsetX", text)) {
        if (!ListParseSigned(text, m_iOffsetX)) {
            ZR_LOG_WARNING(LIST_INVALID_VALUE, text.CStr(), "offsetX");
            return false;
        }
        m_uListFlags |= GIVEN_OFFSET_X;
    }
    if (ReadTextAttribute(stream, node, u"widthPercent", text)) {
        if (!ListParseReal(text, m_fWidthPercent)) {
            ZR_LOG_WARNING(LIST_INVALID_VALUE, text.CStr(), "widthPercent");
            return false;
        }
        m_uListFlags |= GIVEN_WIDTH_PERCENT;
    }
    if (!ReadTextAttribute(stream, node, u"elementClass", m_strElementClass)) {
        ZR_LOG_WARNING("%s", "ZrGuiList::Descriptor::StreamLoad() Missing 'elementClass' attribute\n");
        return false;
    }
    m_uListFlags |= GIVEN_ELEMENT_CLASS;
    if (ReadTextAttribute(stream, node, u"elementType", m_strElementType))
        m_uListFlags |= GIVEN_ELEMENT_TYPE;
    if (ReadBoolAttribute(stream, node, u"aboveSelection", m_bAboveSelection))
        m_uListFlags |= GIVEN_ABOVE_SELECTION;
    if (ReadBoolAttribute(stream, node, u"scaleItems", m_bScaleItems))
        m_uListFlags |= GIVEN_SCALE_ITEMS;
    return true;
}

bool ZrGuiList::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrGuiWidget::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (m_uListFlags & GIVEN_ALIGNMENT)
        node->SetAttribute(ZrConstString16(u"alignement"), ZrConstString16(ListAlignmentName(m_iAlignment)));
    if (m_uListFlags & GIVEN_OFFSET_X)
        node->SetAttribute(ZrConstString16(u"offsetX"), Widen(ZrString8(std::to_string(m_iOffsetX).c_str())));
    if (m_uListFlags & GIVEN_WIDTH_PERCENT)
        ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"widthPercent"), m_fWidthPercent);
    if (m_uListFlags & GIVEN_ELEMENT_CLASS)
        node->SetAttribute(ZrConstString16(u"elementClass"), Widen(m_strElementClass));
    if (m_uListFlags & GIVEN_ELEMENT_TYPE)
        node->SetAttribute(ZrConstString16(u"elementType"), Widen(m_strElementType));
    if (m_uListFlags & GIVEN_ABOVE_SELECTION)
        node->SetAttribute(ZrConstString16(u"aboveSelection"),
                           ZrConstString16(m_bAboveSelection ? u"true" : u"false"));
    if (m_uListFlags & GIVEN_SCALE_ITEMS)
        node->SetAttribute(ZrConstString16(u"scaleItems"), ZrConstString16(m_bScaleItems ? u"true" : u"false"));
    return true;
}

//-----------------------------------------------------------------------------
// ZrGuiList
//-----------------------------------------------------------------------------
void ZrGuiList::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out.Reset(new Descriptor);
}

bool ZrGuiList::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrGuiWidget::StreamInit(descriptor, context)) {
        ZR_LOG_WARNING("%s", "ZrGuiList Parent::StreamInit failed\n");
        return false;
    }
    const Descriptor* own = dynamic_cast<const Descriptor*>(descriptor);
    const u32 flags = own ? own->m_uListFlags : 0;
    if (flags & Descriptor::GIVEN_ALIGNMENT) {
        m_iAlignment = own->m_iAlignment;
        m_uListFlags |= LIST_ALIGNMENT;
    }
    if (flags & Descriptor::GIVEN_OFFSET_X) {
        m_iOffsetX = own->m_iOffsetX;
        m_uListFlags |= LIST_OFFSET_X;
    }
    if (flags & Descriptor::GIVEN_WIDTH_PERCENT) {
        m_fWidthPercent = own->m_fWidthPercent;
        m_uListFlags |= LIST_WIDTH_PERCENT;
    }
    if (flags & Descriptor::GIVEN_ELEMENT_TYPE)
        SetElementType(own->m_strElementType);
    if (!(flags & Descriptor::GIVEN_ELEMENT_CLASS)) {
        ZR_LOG_WARNING("%s", "ZrGuiList No elementClass specified\n");
        return false;
    }
    ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(own->m_strElementClass.CStr()));
    if (!type) {
        ZR_LOG_WARNING("ZrGuiList The element class specified (%s) doesn't exist\n", own->m_strElementClass.CStr());
        return false;
    }
    if (!ZrRttiClass::IsKindOf(type, ZrGuiWidget::GetStaticRtti())) {
        ZR_LOG_WARNING("ZrGuiList The element class specified (%s) is not a ZrGuiWidget \n",
                       own->m_strElementClass.CStr());
        return false;
    }
    SetElementClass(own->m_strElementClass);
    m_bAboveSelection = (flags & Descriptor::GIVEN_ABOVE_SELECTION) ? own->m_bAboveSelection : false;
    if (flags & Descriptor::GIVEN_SCALE_ITEMS) {
        m_bScaleItems = own->m_bScaleItems;
        m_uListFlags |= LIST_SCALE_ITEMS;
    }
    return true;
}

void ZrGuiList::OnRegisterInternal()
{
    ZrGuiWidget::OnRegisterInternal();
    if (m_uListFlags & LIST_ALIGNMENT)
        SetFlashPropertyInt(PROPERTY_ALIGNMENT, m_iAlignment);
    if (m_uListFlags & LIST_OFFSET_X)
        SetFlashPropertyInt(PROPERTY_OFFSET_X, m_iOffsetX);
    if (m_uListFlags & LIST_WIDTH_PERCENT)
        SetFlashPropertyReal(PROPERTY_WIDTH_PERCENT, m_fWidthPercent);
    if (m_uListFlags & LIST_SCALE_ITEMS)
        SetFlashPropertyBool(PROPERTY_SCALE_ITEMS, m_bScaleItems);
    SetFlashPropertyBool(PROPERTY_ABOVE_SELECTION, m_bAboveSelection);
}

void ZrGuiList::SetElementType(const ZrStringBase8& type)
{
    m_strElementType = ZrString8(type);
    m_uListFlags |= LIST_ELEMENT_TYPE;
}

void ZrGuiList::SetElementClass(const ZrStringBase8& className)
{
    m_strElementClass = ZrString8(className);
    m_uListFlags |= LIST_ELEMENT_CLASS;
}

ZrRefPtr<ZrGuiWidget> ZrGuiList::CreateElement(ZrString8& type, const ZrStringBase8& name)
{
    if (!(m_uListFlags & LIST_ELEMENT_CLASS))
        return ZrRefPtr<ZrGuiWidget>();
    const ZrRttiGenericClass* rtti = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName(m_strElementClass.CStr()));
    // Only widget classes are made: an instance of any other class is no object to convert.
    if (!rtti || !ZrRttiClass::IsKindOf(rtti, ZrGuiWidget::GetStaticRtti()))
        return ZrRefPtr<ZrGuiWidget>();
    ZrRefPtr<ZrObject> object = ZrGameStream::CreateObject(rtti);
    ZrRefPtr<ZrGuiWidget> element(ZrRttiKindCast<ZrGuiWidget>(object.Get()));
    if (!element)
        return element;
    type = (m_uListFlags & LIST_ELEMENT_TYPE) ? m_strElementType : m_strElementClass;
    element->SetName(ZrString8(name));
    AddChild(element.Get());
    return element;
}

ZrGuiWidget* ZrGuiList::AddElement()
{
    ZrString8 name(GetName());
    name.Append("E");
    name.Append(std::to_string(m_uElementCounter).c_str());
    ZrString8 type;
    ZrRefPtr<ZrGuiWidget> element = CreateElement(type, name);
    if (!element)
        return nullptr;
    m_kElements.push_back(element);
    ++m_uElementCounter;
    ZrFlashValue args[2];
    args[0].SetString(Descriptor::Widen(name));
    args[1].SetString(Descriptor::Widen(type));
    CallFlashMethod(METHOD_ADD_ELEMENT, args, 2);
    return element.Get();
}

bool ZrGuiList::RemoveElement(u32 index)
{
    if (index >= m_kElements.size())
        return false;
    m_kElements.erase(m_kElements.begin() + index);
    ZrFlashValue value;
    value.SetNumber(static_cast<f32>(index));
    CallFlashMethod(METHOD_REMOVE_ELEMENT, &value, 1);
    return true;
}

void ZrGuiList::Clear()
{
    CallFlashMethod(METHOD_CLEAR, nullptr, 0);
    m_kElements.clear();
}

ZrGuiWidget* ZrGuiList::GetElement(u32 index) const
{
    return index < m_kElements.size() ? m_kElements[index].Get() : nullptr;
}
