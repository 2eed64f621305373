// ZrProcessLocalField: a class's field walk with one field's value left out of the stream.
#include "app/ZrProcessLocalField.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiProcess.h"

#include <cstring>

namespace
{
// A local field is a plain number: a word or two of zeros stand for it.
constexpr u32 MAX_LOCAL_BYTES = 16;
} // namespace

void ZrProcessLocalField::Write(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process,
                                const char* local)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* cls = static_cast<const ZrRttiGenericClass*>(type);
    u8* element = static_cast<u8*>(data);
    const u8 zeros[MAX_LOCAL_BYTES] = {};
    for (u32 i = 0; i < count; ++i, element += cls->m_uSize) {
        if (cls->m_pParent)
            writer->WriteObject(cls->m_pParent, ZrRttiClass::Convert(element, cls, cls->m_pParent), 1);
        for (u32 f = 0; f < cls->m_uFieldCount; ++f) {
            const ZrRttiField& field = cls->m_pFields[f];
            const u32 elements = field.m_uCount & ZrRttiField::COUNT_MASK;
            const bool zero = std::strcmp(field.m_pName, local) == 0 && elements == 1 &&
                              field.m_pType->GetSize() <= MAX_LOCAL_BYTES;
            writer->WriteObject(field.m_pType, zero ? static_cast<const void*>(zeros) : element + field.m_uOffset,
                                elements);
        }
    }
}

void ZrProcessLocalField::Read(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process,
                               const char* local)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    const auto* cls = static_cast<const ZrRttiGenericClass*>(type);
    u8* element = static_cast<u8*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i, element += cls->m_uSize) {
        if (cls->m_pParent)
            reader->ReadObject(cls->m_pParent, ZrRttiClass::Convert(element, cls, cls->m_pParent), 1);
        for (u32 f = 0; f < cls->m_uFieldCount; ++f) {
            const ZrRttiField& field = cls->m_pFields[f];
            const u32 elements = field.m_uCount & ZrRttiField::COUNT_MASK;
            alignas(8) u8 dropped[MAX_LOCAL_BYTES] = {};
            const bool drop = std::strcmp(field.m_pName, local) == 0 && elements == 1 &&
                              field.m_pType->GetSize() <= MAX_LOCAL_BYTES;
            reader->ReadObject(field.m_pType, drop ? static_cast<void*>(dropped) : element + field.m_uOffset,
                               elements);
        }
    }
}
