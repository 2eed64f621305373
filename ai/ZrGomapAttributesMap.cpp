// ZrGomapAttributesMap: the typed value lists and their script methods.
#include "ai/ZrGomapAttributesMap.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"

namespace
{
void BuildAttributesMap(ZrRttiGenericClass* type)
{
    using M = ZrGomapAttributesMap;
    ZrRttiRegisterMethod<M, &M::SetAttributeBool>(type, "SetAttributeBool");
    ZrRttiRegisterMethod<M, &M::SetAttributeNumber>(type, "SetAttributeNumber");
    ZrRttiRegisterMethod<M, &M::SetAttributeString>(type, "SetAttributeString");
    ZrRttiRegisterMethod<M, &M::SetAttributeLabel>(type, "SetAttributeLabel");
    ZrRttiRegisterMethod<M, &M::GetAttributeBool>(type, "GetAttributeBool");
    ZrRttiRegisterMethod<M, &M::GetAttributeNumber>(type, "GetAttributeNumber");
    ZrRttiRegisterMethod<M, &M::GetAttributeString>(type, "GetAttributeString");
    ZrRttiRegisterMethod<M, &M::GetAttributeLabel>(type, "GetAttributeLabel");
    ZrRttiRegisterMethod<M, &M::PushAttributeBool>(type, "PushAttributeBool");
    ZrRttiRegisterMethod<M, &M::PushAttributeNumber>(type, "PushAttributeNumber");
    ZrRttiRegisterMethod<M, &M::PushAttributeString>(type, "PushAttributeString");
    ZrRttiRegisterMethod<M, &M::SetAttributeVirtual>(type, "SetAttributeVirtual");
    ZrRttiRegisterMethod<M, &M::GetAttributeVirtual>(type, "GetAttributeVirtual");
    ZrRttiRegisterMethod<M, &M::PushAttributeLabel>(type, "PushAttributeLabel");
    ZrRttiRegisterMethod<M, &M::PushAttributeVirtual>(type, "PushAttributeVirtual");
    // One pop serves every kind.
    for (const char* name : {"PopAttributeBool", "PopAttributeNumber", "PopAttributeString", "PopAttributeLabel",
                             "PopAttributeVirtual"})
        ZrRttiRegisterMethod<M, &M::PopAttribute>(type, name);
    ZrRttiRegisterMethod<M, &M::SetAttributeBoolByIndex>(type, "SetAttributeBoolByIndex");
    ZrRttiRegisterMethod<M, &M::SetAttributeNumberByIndex>(type, "SetAttributeNumberByIndex");
    ZrRttiRegisterMethod<M, &M::SetAttributeStringByIndex>(type, "SetAttributeStringByIndex");
    ZrRttiRegisterMethod<M, &M::SetAttributeLabelByIndex>(type, "SetAttributeLabelByIndex");
    ZrRttiRegisterMethod<M, &M::GetAttributeBoolByIndex>(type, "GetAttributeBoolByIndex");
    ZrRttiRegisterMethod<M, &M::GetAttributeNumberByIndex>(type, "GetAttributeNumberByIndex");
    ZrRttiRegisterMethod<M, &M::GetAttributeStringByIndex>(type, "GetAttributeStringByIndex");
    ZrRttiRegisterMethod<M, &M::GetAttributeLabelByIndex>(type, "GetAttributeLabelByIndex");
    ZrRttiRegisterMethod<M, &M::SetAttributeVirtualByIndex>(type, "SetAttributeVirtualByIndex");
    ZrRttiRegisterMethod<M, &M::GetAttributeVirtualByIndex>(type, "GetAttributeVirtualByIndex");
    ZrRttiRegisterMethod<M, &M::SetAttributeRtti>(type, "SetAttributeRtti");
    ZrRttiRegisterMethod<M, &M::GetAttributeRtti>(type, "GetAttributeRtti");
    ZrRttiRegisterMethod<M, &M::SetAttributeGeneric>(type, "SetAttributeGeneric");
    ZrRttiRegisterMethod<M, &M::FillAttributeGeneric>(type, "FillAttributeGeneric");
    ZrRttiRegisterMethod<M, &M::HasAttribute>(type, "HasAttribute");
    ZrRttiRegisterMethod<M, &M::GetAttributeCount>(type, "GetAttributeCount");
    ZrRttiRegisterMethod<M, &M::RemoveAttribute>(type, "RemoveAttribute");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGomapAttributesMap, "ZrGomapAttributesMap", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGomapAttributesMap, 0, BuildAttributesMap)

//-----------------------------------------------------------------------------
// Values
//-----------------------------------------------------------------------------
ZrGomapAttributesMap::Value::Value(const Value& other)
    : m_eKind(other.m_eKind), m_bBool(other.m_bBool), m_fNumber(other.m_fNumber), m_kLabel(other.m_kLabel),
      m_strText(other.m_strText), m_pObject(other.m_pObject), m_pWeak(other.m_pWeak)
{
    if (m_pWeak)
        ZrObjectWeakRef::AddRef(m_pWeak);
    // Only a stored variant is copied; a view is made again on demand.
    if (m_eKind == KIND_RTTI)
        m_kArg = other.m_kArg;
}

ZrGomapAttributesMap::Value& ZrGomapAttributesMap::Value::operator=(const Value& other)
{
    if (this == &other)
        return *this;
    if (other.m_pWeak)
        ZrObjectWeakRef::AddRef(other.m_pWeak);
    if (m_pWeak)
        ZrObjectWeakRef::Release(m_pWeak);
    m_eKind = other.m_eKind;
    m_bBool = other.m_bBool;
    m_fNumber = other.m_fNumber;
    m_kLabel = other.m_kLabel;
    m_strText = other.m_strText;
    m_pObject = other.m_pObject;
    m_pWeak = other.m_pWeak;
    if (m_eKind == KIND_RTTI)
        m_kArg = other.m_kArg;
    else
        ZrRttiArg::Reset(&m_kArg, ZrRttiType<void>::Get());
    return *this;
}

ZrGomapAttributesMap::Value::~Value()
{
    if (m_pWeak)
        ZrObjectWeakRef::Release(m_pWeak);
}

ZrGomapAttributesMap::Value ZrGomapAttributesMap::Value::MakeBool(bool value)
{
    Value made;
    made.m_eKind = KIND_BOOL;
    made.m_bBool = value;
    return made;
}

ZrGomapAttributesMap::Value ZrGomapAttributesMap::Value::MakeNumber(f32 value)
{
    Value made;
    made.m_eKind = KIND_NUMBER;
    made.m_fNumber = value;
    return made;
}

ZrGomapAttributesMap::Value ZrGomapAttributesMap::Value::MakeString(const ZrString8& value)
{
    Value made;
    made.m_eKind = KIND_STRING;
    made.m_strText = value;
    return made;
}

ZrGomapAttributesMap::Value ZrGomapAttributesMap::Value::MakeLabel(ZrLabel8 value)
{
    Value made;
    made.m_eKind = KIND_LABEL;
    made.m_kLabel = value;
    return made;
}

ZrGomapAttributesMap::Value ZrGomapAttributesMap::Value::MakeVirtual(ZrRttiVirtualObject* value)
{
    Value made;
    made.m_eKind = KIND_VIRTUAL;
    // A named object tells its holders when it goes; a stale pointer is never read.
    if (ZrObject* object = ZrRttiKindCast<ZrObject>(value)) {
        made.m_pWeak = object->GetWeakReference();
        ZrObjectWeakRef::AddRef(made.m_pWeak);
    } else {
        made.m_pObject = value;
    }
    return made;
}

ZrGomapAttributesMap::Value ZrGomapAttributesMap::Value::MakeRtti(const ZrRttiArg& value)
{
    Value made;
    made.m_eKind = KIND_RTTI;
    made.m_kArg = value;
    return made;
}

ZrRttiVirtualObject* ZrGomapAttributesMap::Value::GetObject() const
{
    return m_pWeak ? m_pWeak->Get() : m_pObject;
}

ZrRttiArg* ZrGomapAttributesMap::Value::GetArg() const
{
    switch (m_eKind) {
    case KIND_BOOL:
        ZrRttiArg::SetResult(ZrRttiType<bool>::Get(), &m_kArg, &m_bBool);
        break;
    case KIND_NUMBER:
        ZrRttiArg::SetResult(ZrRttiType<float>::Get(), &m_kArg, &m_fNumber);
        break;
    case KIND_STRING:
        ZrRttiArg::SetResult(ZrRttiType<ZrString8>::Get(), &m_kArg, &m_strText);
        break;
    case KIND_LABEL:
        ZrRttiArg::SetResult(ZrRttiType<ZrLabel8>::Get(), &m_kArg, &m_kLabel);
        break;
    case KIND_VIRTUAL: {
        ZrRttiVirtualObject* object = GetObject();
        ZrRttiArg::SetResult(ZrRttiType<ZrRttiVirtualObject*>::Get(), &m_kArg, &object);
        // A view: the map does not keep its objects alive.
        ZrRttiArg::ReleasePointer(&m_kArg);
        break;
    }
    case KIND_RTTI:
        break;
    }
    return &m_kArg;
}

//-----------------------------------------------------------------------------
// Map
//-----------------------------------------------------------------------------
ZrGomapAttributesMap& ZrGomapAttributesMap::operator=(const ZrGomapAttributesMap& other)
{
    if (this != &other)
        m_kNames = other.m_kNames;
    return *this;
}

const ZrGomapAttributesMap::Entry* ZrGomapAttributesMap::Find(ZrLabel8 name) const
{
    for (const Entry& entry : m_kNames) {
        if (entry.m_kName.m_uValue == name.m_uValue)
            return &entry;
    }
    return nullptr;
}

ZrGomapAttributesMap::Entry* ZrGomapAttributesMap::Find(ZrLabel8 name)
{
    return const_cast<Entry*>(static_cast<const ZrGomapAttributesMap*>(this)->Find(name));
}

const ZrGomapAttributesMap::Value* ZrGomapAttributesMap::Read(ZrLabel8 name, u32 index, EKind kind) const
{
    const Entry* entry = Find(name);
    if (!entry || index >= entry->m_kValues.size())
        return nullptr;
    // A value of another kind reads as the default rather than as bytes it does not own.
    const Value& value = entry->m_kValues[index];
    return value.m_eKind == kind ? &value : nullptr;
}

void ZrGomapAttributesMap::Set(ZrLabel8 name, Value value)
{
    if (Entry* entry = Find(name)) {
        if (!entry->m_kValues.empty())
            entry->m_kValues[0] = std::move(value);
        return;
    }
    m_kNames.push_back(Entry{name, {std::move(value)}});
}

void ZrGomapAttributesMap::Push(ZrLabel8 name, Value value)
{
    if (Entry* entry = Find(name)) {
        entry->m_kValues.push_back(std::move(value));
        return;
    }
    m_kNames.push_back(Entry{name, {std::move(value)}});
}

void ZrGomapAttributesMap::SetAt(ZrLabel8 name, Value value, u32 index)
{
    Entry* entry = Find(name);
    if (entry && index < entry->m_kValues.size())
        entry->m_kValues[index] = std::move(value);
}

void ZrGomapAttributesMap::PopAttribute(ZrLabel8 name)
{
    Entry* entry = Find(name);
    if (entry && !entry->m_kValues.empty())
        entry->m_kValues.pop_back();
}

bool ZrGomapAttributesMap::GetAttributeBoolByIndex(ZrLabel8 name, u32 index) const
{
    const Value* value = Read(name, index, KIND_BOOL);
    return value ? value->m_bBool : false;
}

f32 ZrGomapAttributesMap::GetAttributeNumberByIndex(ZrLabel8 name, u32 index) const
{
    const Value* value = Read(name, index, KIND_NUMBER);
    return value ? value->m_fNumber : 0.0f;
}

ZrString8 ZrGomapAttributesMap::GetAttributeStringByIndex(ZrLabel8 name, u32 index) const
{
    const Value* value = Read(name, index, KIND_STRING);
    return value ? value->m_strText : ZrString8();
}

ZrLabel8 ZrGomapAttributesMap::GetAttributeLabelByIndex(ZrLabel8 name, u32 index) const
{
    const Value* value = Read(name, index, KIND_LABEL);
    return value ? value->m_kLabel : ZrLabel8();
}

ZrRttiVirtualObject* ZrGomapAttributesMap::GetAttributeVirtualByIndex(ZrLabel8 name, u32 index) const
{
    const Value* value = Read(name, index, KIND_VIRTUAL);
    return value ? value->GetObject() : nullptr;
}

void ZrGomapAttributesMap::SetAttributeRtti(ZrLabel8 name, ZrRttiArg* value)
{
    Set(name, Value::MakeRtti(value ? *value : ZrRttiArg()));
}

ZrRttiArg* ZrGomapAttributesMap::GetAttributeRtti(ZrLabel8 name) const
{
    const Entry* entry = Find(name);
    if (!entry || entry->m_kValues.empty())
        return nullptr;
    return entry->m_kValues[0].GetArg();
}

void ZrGomapAttributesMap::SetAttributeGeneric(ZrLabel8 name, ZrRttiObject* value, const ZrString8& typeName)
{
    ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(typeName.CStr());
    if (!type || !value) {
        ZR_LOG_WARNING("Attribute generic set: unknown type (%s)\n", typeName.CStr());
        return;
    }
    ZrRttiArg arg;
    ZrRttiArg::SetResult(type, &arg, value);
    Set(name, Value::MakeRtti(arg));
}

bool ZrGomapAttributesMap::FillAttributeGeneric(ZrLabel8 name, ZrRttiObject* out, const ZrString8& typeName) const
{
    const Entry* entry = Find(name);
    if (!entry || entry->m_kValues.empty() || !out)
        return false;
    ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(typeName.CStr());
    if (!type) {
        ZR_LOG_WARNING("Attribute generic fill: unknown type (%s)\n", typeName.CStr());
        return false;
    }
    const ZrRttiArg* arg = entry->m_kValues[0].GetArg();
    // Another type's bytes are never assigned as this one.
    if (arg->GetType() != type || !ZrRttiArg::GetData(arg))
        return false;
    ZrRttiArg::CopyValueTo(arg, type, out);
    return true;
}

u32 ZrGomapAttributesMap::GetAttributeCount(ZrLabel8 name) const
{
    const Entry* entry = Find(name);
    return entry ? u32(entry->m_kValues.size()) : 0;
}

u32 ZrGomapAttributesMap::Remove(ZrLabel8 name)
{
    for (size_t i = 0; i < m_kNames.size(); ++i) {
        if (m_kNames[i].m_kName.m_uValue == name.m_uValue) {
            m_kNames.erase(m_kNames.begin() + std::ptrdiff_t(i));
            return 1;
        }
    }
    return 0;
}
