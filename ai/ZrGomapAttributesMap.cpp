// ZrGomapAttributesMap: the typed value lists and their script methods.
#include "ai/ZrGomapAttributesMap.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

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
    ZrRttiRegisterMethod<M, &M::PushAttributeLabel>(type, "PushAttributeLabel");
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
    ZrRttiRegisterMethod<M, &M::HasAttribute>(type, "HasAttribute");
    ZrRttiRegisterMethod<M, &M::GetAttributeCount>(type, "GetAttributeCount");
    ZrRttiRegisterMethod<M, &M::RemoveAttribute>(type, "RemoveAttribute");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGomapAttributesMap, "ZrGomapAttributesMap", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGomapAttributesMap, 0, BuildAttributesMap)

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
    return value ? value->m_pObject : nullptr;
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
