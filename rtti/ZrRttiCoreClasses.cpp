// ZrRttiCoreClasses: the string and label descriptors of module 0 (roots outside the ZrRttiObject tree), and the
// walkers that stream strings.
#include "rtti/ZrRttiCoreClasses.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiProcess.h"

namespace
{
// Bases own nothing and are never made on their own (flags 7); their walkers do nothing.
constexpr u16 FLAGS_BASE = 7;

// Longer than any text the game writes; a damaged length beyond it is refused before anything is allocated.
constexpr u32 MAX_STREAMED_UNITS = 1u << 24;

// A string streams as its u32 length, then its units.
template <class S, class Unit>
void WriteStrings(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const S* strings = static_cast<const S*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 length = strings[i].Length();
        writer->WriteObject(ZrRttiType<u32>::Get(), &length, 1);
        writer->WriteObject(ZrRttiType<Unit>::Get(), strings[i].CStr(), length);
    }
}

// A stored zero unit ends the string read back.
template <class S, class Unit>
void ReadStrings(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    S* strings = static_cast<S*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        u32 length = 0;
        reader->ReadObject(ZrRttiType<u32>::Get(), &length, 1);
        if (reader->HasFailed())
            return;
        if (length > MAX_STREAMED_UNITS) {
            reader->Reject("a string is longer than any written");
            return;
        }
        Unit* units = static_cast<Unit*>(ZrAllocator::AllocScratch((length + 1) * sizeof(Unit), alignof(Unit)));
        reader->ReadObject(ZrRttiType<Unit>::Get(), units, length);
        units[length] = 0;
        strings[i].Clear();
        if (!reader->HasFailed()) {
            u32 kept = 0;
            while (kept < length && units[kept] != 0)
                ++kept;
            strings[i].Append(units, kept);
        }
        ZrAllocator::FreeScratch(units);
    }
}

template <class S, class Unit>
void BuildString(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteStrings<S, Unit>;
    type->m_pReadWalker = ReadStrings<S, Unit>;
}
} // namespace

ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrStringBase8, "ZrStringBase8", void, RTTI_MODULE_CORE, 59,
                              FLAGS_BASE, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrStringBase16, "ZrStringBase16", void, RTTI_MODULE_CORE, 61,
                              FLAGS_BASE, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrConstString8, "ZrConstString8", ZrStringBase8, RTTI_MODULE_CORE,
                              58, 0, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrConstString16, "ZrConstString16", ZrStringBase16,
                              RTTI_MODULE_CORE, 60, 0, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrString8, "ZrString8", ZrStringBase8, RTTI_MODULE_CORE, 57, 0,
                              (BuildString<ZrString8, char>))
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrString16, "ZrString16", ZrStringBase16, RTTI_MODULE_CORE, 56, 0,
                              (BuildString<ZrString16, char16_t>))
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrLabel16, "ZrLabel16", void, RTTI_MODULE_CORE, 67, 0, nullptr)
ZR_RTTI_DEFINE_EXTERNAL_CLASS(ZrRttiGenericClass, ZrLabel8, "ZrLabel8", void, RTTI_MODULE_CORE, 68, 0, nullptr)
