// ZrObject: ids, names and labels, weak blocks, the description protocol's defaults and the class's reflection.
#include "app/ZrObject.h"

#include "app/ZrProcessLocalField.h"
#include "core/ZrAllocator.h"
#include "core/ZrStringTable.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
// The id is the process's count of objects made so far, not the object's state: a save then holds the same bytes
// however many objects the process made before, and an object read or copied keeps the id it was made with, so
// that a loaded object never takes an id a live one holds.
void WriteObjects(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    ZrProcessLocalField::Write(type, data, count, process, "m_uObjectId");
}

void ReadObjects(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    ZrProcessLocalField::Read(type, data, count, process, "m_uObjectId");
    // The label is no stream's: it always is the label of the name.
    const auto* cls = static_cast<const ZrRttiGenericClass*>(type);
    u8* element = static_cast<u8*>(data);
    for (u32 i = 0; i < count; ++i, element += cls->m_uSize) {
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
