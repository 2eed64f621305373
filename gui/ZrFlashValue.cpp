// ZrFlashValue: payload ownership and the conversions to and from the player's value record.
#include "gui/ZrFlashValue.h"

#include "gui/ZrFlashUtf8.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxValue.h"

#include <utility>

// The descriptor creates, constructs, copies, assigns and destroys values with the operations below.
ZR_RTTI_DEFINE_CLASS(ZrFlashValue, "ZrFlashValue", ZrRttiObject, RTTI_MODULE_GUI, CLASS_INDEX_ZrFlashValue, 0, nullptr)

void ZrFlashValue::Assign(const ZrFlashValue& other)
{
    if (&other == this)
        return;
    SetType(other.m_iType);
    switch (other.m_iType) {
    case TYPE_BOOL:
        m_bValue = other.m_bValue;
        break;
    case TYPE_NUMBER:
        m_fValue = other.m_fValue;
        break;
    case TYPE_STRING:
        if (m_pString && other.m_pString)
            *m_pString = *other.m_pString;
        break;
    case TYPE_ARRAY:
        // A copy shares the elements; whichever side is written through GetArray takes its own.
        m_kArray = other.m_kArray;
        break;
    default:
        break;
    }
}

void ZrFlashValue::Take(ZrFlashValue& other) noexcept
{
    m_iType = other.m_iType;
    m_bValue = other.m_bValue;
    m_fValue = other.m_fValue;
    m_pString = other.m_pString;
    m_kArray = std::move(other.m_kArray);
    m_strUtf8 = std::move(other.m_strUtf8);
    other.m_iType = TYPE_UNDEFINED;
    other.m_pString = nullptr;
    other.m_kArray.reset();
}

std::vector<ZrFlashValue>& ZrFlashValue::OwnArray() const
{
    if (!m_kArray)
        m_kArray = std::make_shared<std::vector<ZrFlashValue>>();
    else if (m_kArray.use_count() > 1)
        m_kArray = std::make_shared<std::vector<ZrFlashValue>>(*m_kArray);
    return *m_kArray;
}

std::vector<ZrFlashValue>& ZrFlashValue::GetArray() const
{
    return OwnArray();
}

void ZrFlashValue::SetType(i32 type)
{
    if (type == m_iType)
        return;
    if (m_iType == TYPE_STRING) {
        delete m_pString;
        m_pString = nullptr;
    } else if (m_iType == TYPE_ARRAY && m_kArray) {
        // The last owner destroys the elements, from the back; a shared array stays with the others.
        if (m_kArray.use_count() == 1)
            ZrFlashValueArray::DestroyRange(*m_kArray, 0, m_kArray->size());
        m_kArray.reset();
    }
    if (type == TYPE_STRING)
        m_pString = new ZrString16();
    else if (type == TYPE_ARRAY)
        m_kArray = std::make_shared<std::vector<ZrFlashValue>>();
    m_iType = type;
}

void ZrFlashValue::SetBool(bool value)
{
    SetType(TYPE_BOOL);
    m_bValue = value;
}

void ZrFlashValue::SetNumber(f32 value)
{
    SetType(TYPE_NUMBER);
    m_fValue = value;
}

void ZrFlashValue::SetString(const ZrStringBase16& text)
{
    SetType(TYPE_STRING);
    *m_pString = text;
}

void ZrFlashValue::SetArray(const std::vector<ZrFlashValue>& values)
{
    if (&values == m_kArray.get())
        return;
    SetType(TYPE_ARRAY);
    // The elements are copied, so an array shared before is left to its other owners.
    m_kArray = std::make_shared<std::vector<ZrFlashValue>>(values);
}

void ZrFlashValue::SetArray(std::vector<ZrFlashValue>&& values)
{
    if (&values == m_kArray.get())
        return;
    SetType(TYPE_ARRAY);
    m_kArray = std::make_shared<std::vector<ZrFlashValue>>(std::move(values));
}

void ZrFlashValue::ToFlash(ZrFxValue& out, ZrFxMovieView* view)
{
    ToFlashShared(*this, out, view, m_strUtf8);
}

void ZrFlashValue::ToFlashShared(const ZrFlashValue& value, ZrFxValue& out, ZrFxMovieView* view, ZrString8& utf8)
{
    switch (value.m_iType) {
    case TYPE_NULL:
        out = ZrFxValue::Null();
        return;
    case TYPE_BOOL:
        out = ZrFxValue::Bool(value.m_bValue);
        return;
    case TYPE_NUMBER:
        out = ZrFxValue::Number(value.m_fValue);
        return;
    case TYPE_STRING:
        if (value.m_pString && ZrFlashUtf8::Encode(*value.m_pString, utf8))
            out = ZrFxValue::String(std::string(utf8.CStr(), utf8.Length()));
        else
            out = ZrFxValue();
        return;
    case TYPE_ARRAY: {
        if (!view || !value.m_kArray) {
            out = ZrFxValue::Array();
            return;
        }
        const std::vector<ZrFlashValue>& elements = *value.m_kArray;
        ZrFxValue array;
        view->CreateArray(&array);
        view->SetArraySize(array, static_cast<u32>(elements.size()));
        ZrString8 scratch;
        for (size_t i = 0; i < elements.size(); ++i) {
            ZrFxValue element;
            ToFlashShared(elements[i], element, view, scratch);
            view->SetElement(array, static_cast<u32>(i), element);
        }
        out = array;
        return;
    }
    default:
        out = ZrFxValue();
        return;
    }
}

void ZrFlashValue::FromFlash(const ZrFxValue& value)
{
    switch (value.GetType()) {
    case ZrFxValue::TYPE_NULL:
        SetType(TYPE_NULL);
        return;
    case ZrFxValue::TYPE_BOOL:
        SetBool(value.GetBool());
        return;
    case ZrFxValue::TYPE_NUMBER:
        SetNumber(static_cast<f32>(value.GetNumber()));
        return;
    case ZrFxValue::TYPE_STRING: {
        SetType(TYPE_STRING);
        const std::string& text = value.GetString();
        if (!ZrFlashUtf8::Decode(ZrConstString8(text.c_str(), static_cast<u32>(text.size())), *m_pString))
            SetType(TYPE_UNDEFINED);
        return;
    }
    case ZrFxValue::TYPE_ARRAY: {
        SetType(TYPE_ARRAY);
        // Every element is written anew: an array others share is left to them instead of copied.
        if (m_kArray.use_count() > 1)
            m_kArray.reset();
        const std::vector<ZrFxValue>& elements = value.GetArray();
        std::vector<ZrFlashValue>& own = OwnArray();
        own.resize(elements.size());
        for (size_t i = 0; i < elements.size(); ++i)
            own[i].FromFlash(elements[i]);
        return;
    }
    default:
        SetType(TYPE_UNDEFINED);
        return;
    }
}

void ZrFlashValueArray::PushBackString(std::vector<ZrFlashValue>& values, const ZrStringBase16& text)
{
    ZrFlashValue value;
    value.SetString(text);
    values.push_back(value);
}

void ZrFlashValueArray::PushBackArray(std::vector<ZrFlashValue>& values, const std::vector<ZrFlashValue>& source)
{
    ZrFlashValue value;
    value.SetArray(source);
    values.push_back(value);
}

void ZrFlashValueArray::DestroyRange(std::vector<ZrFlashValue>& values, size_t begin, size_t end)
{
    if (end > values.size())
        end = values.size();
    for (size_t i = end; i-- > begin;)
        values[i].SetType(ZrFlashValue::TYPE_UNDEFINED);
    values.erase(values.begin() + static_cast<long>(begin), values.begin() + static_cast<long>(end));
}
