// ZrRttiProcess: the class, primitive and pointer walkers, installed before any descriptor is built, and the
// descriptors of the two process interfaces.
#include "rtti/ZrRttiProcess.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

namespace
{
void ClassWrite(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const ZrRttiGenericClass* cls = static_cast<const ZrRttiGenericClass*>(type);
    u8* element = static_cast<u8*>(data);
    for (u32 i = 0; i < count; ++i, element += cls->m_uSize) {
        if (cls->m_pParent)
            writer->WriteObject(cls->m_pParent, ZrRttiClass::Convert(element, cls, cls->m_pParent), 1);
        for (u32 f = 0; f < cls->m_uFieldCount; ++f) {
            const ZrRttiField& field = cls->m_pFields[f];
            writer->WriteObject(field.m_pType, element + field.m_uOffset, field.m_uCount & ZrRttiField::COUNT_MASK);
        }
        for (u32 p = 0; p < cls->m_uPropertyCount; ++p) {
            const ZrRttiProperty& property = cls->m_pProperties[p];
            ZrRttiArg value;
            ZrRttiArg::Reset(&value, property.m_pType);
            if (property.m_pGetter)
                property.m_pGetter(&value, element, nullptr);
            // The reader expects exactly the property's type: a getter that answered another one writes a default.
            if (value.m_pType != property.m_pType)
                ZrRttiArg::Reset(&value, property.m_pType);
            writer->WriteObject(property.m_pType, ZrRttiArg::GetData(&value), 1);
        }
    }
}

void ClassRead(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    const ZrRttiGenericClass* cls = static_cast<const ZrRttiGenericClass*>(type);
    u8* element = static_cast<u8*>(data);
    for (u32 i = 0; i < count; ++i, element += cls->m_uSize) {
        if (cls->m_pParent)
            reader->ReadObject(cls->m_pParent, ZrRttiClass::Convert(element, cls, cls->m_pParent), 1);
        for (u32 f = 0; f < cls->m_uFieldCount; ++f) {
            const ZrRttiField& field = cls->m_pFields[f];
            u32 fieldCount = field.m_uCount & ZrRttiField::COUNT_MASK;
            const ZrRttiGenericClass* target = field.m_pType->GetKind() == ZrRttiGenericType::KIND_POINTER
                                                   ? ZrRttiAsClass(field.m_pType->GetTargetType())
                                                   : nullptr;
            if (!(field.m_uCount & ZrRttiField::COUNTED_POINTERS) || !target) {
                reader->ReadObject(field.m_pType, element + field.m_uOffset, fieldCount);
                continue;
            }
            // The object owns the references its counted fields hold. Both counted families count: leaving a
            // ZrRefObjectShutdown target uncounted would destroy it under the reader.
            void** pointers = reinterpret_cast<void**>(element + field.m_uOffset);
            for (u32 n = 0; n < fieldCount; ++n) {
                pointers[n] = reader->ReadOwnedPointer(target);
                ZrRefRetain(pointers[n], target);
            }
        }
        for (u32 p = 0; p < cls->m_uPropertyCount; ++p) {
            const ZrRttiProperty& property = cls->m_pProperties[p];
            ZrRttiArg value;
            ZrRttiArg::Reset(&value, property.m_pType);
            void* holder = ZrRttiArg::GetData(&value);
            if (!holder)
                continue;
            reader->ReadObject(property.m_pType, holder, 1);
            ZrRttiArg result;
            if (property.m_pSetter)
                property.m_pSetter(&result, element, &value);
        }
    }
}

void PrimitiveWrite(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    static_cast<ZrRttiSerializationProcess*>(process)->WritePrimitive(type, data, count);
}

void PrimitiveRead(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    static_cast<ZrRttiDeserializationProcess*>(process)->ReadPrimitive(type, data, count);
}

void PointerWrite(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const ZrRttiGenericType* target = type->GetTargetType();
    void** pointers = static_cast<void**>(data);
    for (u32 i = 0; i < count; ++i)
        writer->WritePointer(target, pointers[i]);
}

void PointerRead(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    const ZrRttiGenericType* target = type->GetTargetType();
    void** pointers = static_cast<void**>(data);
    for (u32 i = 0; i < count; ++i)
        pointers[i] = reader->ReadPointer(target);
}

// The walker set is constant-initialised to nulls, so this runs before any module builds its descriptors.
struct WalkerInstaller
{
    WalkerInstaller()
    {
        ZrRttiWalkerSet& walkers = ZrRttiManager::s_kWalkers;
        walkers.m_pClassWrite = ClassWrite;
        walkers.m_pClassRead = ClassRead;
        walkers.m_pPrimitiveWrite = PrimitiveWrite;
        walkers.m_pPrimitiveRead = PrimitiveRead;
        walkers.m_pPointerWrite = PointerWrite;
        walkers.m_pPointerRead = PointerRead;
    }
} s_kWalkerInstaller;
} // namespace

u32 ZrRttiProcess::GetClassVersion(const ZrRttiGenericType* type) const
{
    return type ? type->GetClassVersion() : 0;
}

void ZrRttiReadElements(const ZrRttiGenericType* type, void* destination, u32 count, ZrRttiDeserializationProcess* p)
{
    if (!type || !destination || count == 0)
        return;
    if (type->m_pReadWalker)
        type->m_pReadWalker(type, destination, count, p);
    if (!type->m_pAfterLoad)
        return;
    u8* element = static_cast<u8*>(destination);
    for (u32 i = 0; i < count; ++i, element += type->m_uSize)
        type->m_pAfterLoad(type, element);
}

void ZrRttiWriteElements(const ZrRttiGenericType* type, const void* data, u32 count, ZrRttiSerializationProcess* p)
{
    if (type && data && count && type->m_pWriteWalker)
        type->m_pWriteWalker(type, const_cast<void*>(data), count, p);
}

void ZrRttiDeserializationProcess::Reject(const char* what)
{
    if (!HasFailed())
        ZR_LOG_ERROR("%s: %s\n", GetRtti()->GetTypeName(), what);
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiSerializationProcess, "ZrRttiSerializationProcess", ZrRttiVirtualObject,
                             RTTI_MODULE_CORE, 73, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiDeserializationProcess, "ZrRttiDeserializationProcess", ZrRttiVirtualObject,
                             RTTI_MODULE_CORE, 75, 7, nullptr)
