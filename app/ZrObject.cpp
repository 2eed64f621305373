// ZrObject: ids, names and labels, weak blocks, the description protocol's defaults and the class's reflection.
#include "app/ZrObject.h"

#include "core/ZrAllocator.h"
#include "core/ZrStringTable.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiProcess.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstring>

namespace
{
bool IsIdField(const ZrRttiField& field)
{
    return std::strcmp(field.m_pName, "m_uObjectId") == 0;
}

// The id is the process's count of objects made so far, not the object's state: a stream keeps its place (so that
// older streams still read) with no id in it, and an object read or copied keeps the id it was made with. A save
// then holds the same bytes however many objects the process made before, and a loaded object never takes an id
// that a live one holds.
void WriteObjects(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* cls = static_cast<const ZrRttiGenericClass*>(type);
    u8* element = static_cast<u8*>(data);
    const u32 none = ZrObject::NO_OBJECT_ID;
    for (u32 i = 0; i < count; ++i, element += cls->m_uSize) {
        if (cls->m_pParent)
            writer->WriteObject(cls->m_pParent, ZrRttiClass::Convert(element, cls, cls->m_pParent), 1);
        for (u32 f = 0; f < cls->m_uFieldCount; ++f) {
            const ZrRttiField& field = cls->m_pFields[f];
            const void* value = IsIdField(field) ? static_cast<const void*>(&none) : element + field.m_uOffset;
            writer->WriteObject(field.m_pType, value, field.m_uCount & ZrRttiField::COUNT_MASK);
        }
    }
}

void ReadObjects(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    const auto* cls = static_cast<const ZrRttiGenericClass*>(type);
    u8* element = static_cast<u8*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i, element += cls->m_uSize) {
        if (cls->m_pParent)
            reader->ReadObject(cls->m_pParent, ZrRttiClass::Convert(element, cls, cls->m_pParent), 1);
        for (u32 f = 0; f < cls->m_uFieldCount; ++f) {
            const ZrRttiField& field = cls->m_pFields[f];
            u32 streamed = ZrObject::NO_OBJECT_ID;
            void* value = IsIdField(field) ? static_cast<void*>(&streamed) : element + field.m_uOffset;
            reader->ReadObject(field.m_pType, value, field.m_uCount & ZrRttiField::COUNT_MASK);
        }
        // The label is no stream's: it always is the label of the name.
        ZrObject* object = reinterpret_cast<ZrObject*>(element);
        const ZrString8 name = object->GetName();
        object->SetName(name);
    }
}

void BuildObject(ZrRttiGenericClass* type)
{
    // Plain fields only: the walkers below visit fields and no properties.
    ZrRttiRegisterField(type, "m_uObjectId", &ZrObject::m_uObjectId);
    ZrRttiRegisterField(type, "m_strName", &ZrObject::m_strName);
    ZrRttiRegisterField(type, "m_kLabel", &ZrObject::m_kLabel);
    ZrRttiRegisterMethod<ZrObject, &ZrObject::SetName>(type, "SetName");
    ZrRttiRegisterMethod<ZrObject, &ZrObject::GetName>(type, "GetName");
    ZrRttiRegisterMethod<ZrObject, &ZrObject::GetLabel>(type, "GetLabel");
    type->m_pWriteWalker = WriteObjects;
    type->m_pReadWalker = ReadObjects;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrObject, "ZrObject", ZrRefObjectShutdown, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrObject, 6,
                             BuildObject)

void ZrObjectWeakRef::AddRef(ZrObjectWeakRef* block)
{
    if (block)
        std::atomic_ref<u32>(block->m_uCount).fetch_add(1);
}

void ZrObjectWeakRef::Release(ZrObjectWeakRef* block)
{
    if (block && std::atomic_ref<u32>(block->m_uCount).fetch_sub(1) == 1)
        ZrAllocator::Free(block);
}

ZrObject::ZrObject() : m_uObjectId(NextObjectId()), m_kLabel("") {}

ZrObject::ZrObject(const ZrObject& other)
    : ZrRefObjectShutdown(other), m_uObjectId(NextObjectId()), m_strName(other.m_strName), m_kLabel(other.m_kLabel),
      m_kTags(other.m_kTags)
{
}

ZrObject::~ZrObject()
{
    if (m_pWeakReference) {
        std::atomic_ref<ZrObject*>(m_pWeakReference->m_pObject).store(nullptr);
        ZrObjectWeakRef::Release(m_pWeakReference);
        m_pWeakReference = nullptr;
    }
}

bool ZrObject::StreamInit(ZrDescriptor* descriptor, ZrErrorContext*)
{
    if (!descriptor)
        return false;
    SetName(descriptor->m_strName);
    m_kTags = descriptor->m_kTags;
    return true;
}

bool ZrObject::Initialize(ZrDescriptor*, ZrErrorContext*)
{
    return true;
}

bool ZrObject::Shutdown(bool)
{
    return true;
}

void ZrObject::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new ZrDescriptor();
}

void ZrObject::SetName(const ZrString8& name)
{
    if (&name != &m_strName)
        m_strName = name;
    ZrStringTable::Intern(m_strName);
    m_kLabel = ZrLabel8(m_strName);
}

ZrString8 ZrObject::GetDebugName() const
{
    ZrRttiVirtualClass* type = GetRtti();
    const char* className = type ? type->GetTypeName() : "";
    if (m_strName.IsEmpty())
        return ZrString8("%1-%2").Arg(className).Arg(m_uObjectId);
    return ZrString8("%1-%2 (%3)").Arg(className).Arg(m_uObjectId).Arg(m_strName);
}

ZrObjectWeakRef* ZrObject::GetWeakReference()
{
    std::atomic_ref<ZrObjectWeakRef*> installed(m_pWeakReference);
    ZrObjectWeakRef* current = installed.load();
    if (current)
        return current;
    ZrObjectWeakRef* block =
        static_cast<ZrObjectWeakRef*>(ZrAllocator::AllocNoFail(sizeof(ZrObjectWeakRef), alignof(ZrObjectWeakRef)));
    block->m_uCount = 1;
    block->m_pObject = this;
    if (installed.compare_exchange_strong(current, block))
        return block;
    // Another thread installed its block first.
    ZrAllocator::Free(block);
    return current;
}
