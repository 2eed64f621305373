// ZrRttiDefaultDeserializationProcess: the deserialize loop, object creation with its limits, and the checks that
// every reference lands on a value of the pointer's type inside an object of this stream.
#include "rtti/ZrRttiDefaultDeserializationProcess.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>
#include <cstdarg>

namespace
{
// offset lies inside one element of type.
bool HoldsInElement(const ZrRttiGenericType* type, u64 offset, const ZrRttiGenericType* wanted)
{
    if (type == wanted && offset == 0)
        return true;
    const ZrRttiGenericClass* cls = ZrRttiAsClass(type);
    if (!cls)
        return false;
    // The parent part (a base pointer into a derived object lands here).
    if (const ZrRttiGenericClass* parent = cls->m_pParent) {
        i64 at = static_cast<i64>(ZrRttiClass::GetRootOffset(cls)) - ZrRttiClass::GetRootOffset(parent);
        if (at >= 0 && offset >= static_cast<u64>(at) && offset - at < parent->GetSize() &&
            HoldsInElement(parent, offset - at, wanted))
            return true;
    }
    for (u32 f = 0; f < cls->m_uFieldCount; ++f) {
        const ZrRttiField& field = cls->m_pFields[f];
        u32 size = field.m_pType->GetSize();
        u64 span = static_cast<u64>(field.m_uCount & ZrRttiField::COUNT_MASK) * size;
        if (size == 0 || offset < field.m_uOffset || offset >= field.m_uOffset + span)
            continue;
        if (HoldsInElement(field.m_pType, (offset - field.m_uOffset) % size, wanted))
            return true;
    }
    return false;
}
} // namespace

ZrRttiDefaultDeserializationProcess::~ZrRttiDefaultDeserializationProcess()
{
    m_kTypes.Free();
    m_kTypeVersions.Free();
    m_kObjects.Free();
}

void ZrRttiDefaultDeserializationProcess::Refuse(const char* format, ...)
{
    if (!m_bRefused) {
        va_list args;
        va_start(args, format);
        ZrLogger::LogV(ZrLogger::s_pSingleton, ZrLogger::ERROR, format, args);
        va_end(args);
    }
    m_bRefused = true;
}

void ZrRttiDefaultDeserializationProcess::Reject(const char* what)
{
    // Once the reading has failed, its first reason stands alone.
    if (HasFailed())
        m_bRefused = true;
    else
        Refuse("ZrRttiDefaultDeserializationProcess: %s\n", what);
}

bool ZrRttiDefaultDeserializationProcess::Holds(const ZrRttiGenericType* type, u32 count, u64 offset,
                                                const ZrRttiGenericType* wanted)
{
    if (!type || !wanted)
        return false;
    u64 size = type->GetSize();
    u64 total = size * count;
    // An untyped pointer may address any byte of the object.
    if (wanted->IsVoid())
        return offset < total || offset == 0;
    if (size == 0 || offset >= total)
        return false;
    return HoldsInElement(type, offset % size, wanted);
}

i32 ZrRttiDefaultDeserializationProcess::GetTypeIndex(const ZrRttiGenericType* type)
{
    for (u32 i = 0; i < m_kTypes.m_uCount; ++i)
        if (m_kTypes[i] == type)
            return static_cast<i32>(i);
    return -1;
}

u32 ZrRttiDefaultDeserializationProcess::GetClassVersion(const ZrRttiGenericType* type) const
{
    for (u32 i = 0; i < m_kTypes.m_uCount && i < m_kTypeVersions.m_uCount; ++i)
        if (m_kTypes[i] == type)
            return m_kTypeVersions[i];
    return 0;
}

void ZrRttiDefaultDeserializationProcess::ReadPrimitive(const ZrRttiGenericType* type, void* destination, u32 count)
{
    if (count == 0 || HasFailed())
        return;
    ReadRawData(type, destination, count);
}

void ZrRttiDefaultDeserializationProcess::ReadObject(const ZrRttiGenericType* type, void* destination, u32 count)
{
    if (count == 0 || HasFailed())
        return;
    ZrRttiReadElements(type, destination, count, this);
}

void* ZrRttiDefaultDeserializationProcess::ReadPointer(const ZrRttiGenericType* type)
{
    i32 index = -1;
    u32 offset = 0;
    if (HasFailed() || !ReadReference(&index, &offset) || index < 0)
        return nullptr;
    if (static_cast<u32>(index) >= m_kObjects.m_uCount) {
        Refuse("ZrRttiDefaultDeserializationProcess: a reference names object %d of %u\n", index,
               m_kObjects.m_uCount);
        return nullptr;
    }
    const Object& target = m_kObjects[static_cast<u32>(index)];
    if (!target.m_pAddress || !Holds(target.m_pType, target.m_uCount, offset, type)) {
        Refuse("ZrRttiDefaultDeserializationProcess: a reference to offset %u of object %d (%s) holds no %s\n", offset,
               index, target.m_pType->GetTypeName(), type->GetTypeName());
        return nullptr;
    }
    m_iLastIndex = index;
    m_uLastOffset = offset;
    return static_cast<u8*>(target.m_pAddress) + offset;
}

void* ZrRttiDefaultDeserializationProcess::ReadOwnedPointer(const ZrRttiGenericType* type)
{
    m_iLastIndex = -1;
    void* pointer = ReadPointer(type);
    if (!pointer || m_iLastIndex < 0)
        return pointer;
    // A release may delete what a counted field holds: it must be a whole single object, never an array element
    // or a member.
    const Object& target = m_kObjects[static_cast<u32>(m_iLastIndex)];
    const ZrRttiGenericClass* objectClass = ZrRttiAsClass(target.m_pType);
    const ZrRttiGenericClass* wanted = ZrRttiAsClass(type);
    if (target.m_bArray || !objectClass || !wanted || !ZrRttiClass::IsKindOf(objectClass, wanted) ||
        static_cast<i64>(m_uLastOffset) !=
            static_cast<i64>(ZrRttiClass::GetRootOffset(objectClass)) - ZrRttiClass::GetRootOffset(wanted)) {
        Refuse("ZrRttiDefaultDeserializationProcess: a counted reference to offset %u of object %d (%s) is not a "
               "whole object\n",
               m_uLastOffset, m_iLastIndex, target.m_pType->GetTypeName());
        return nullptr;
    }
    return pointer;
}

u64 ZrRttiDefaultDeserializationProcess::GetMinStreamBytes(const ZrRttiGenericType* type)
{
    if (!type)
        return 0;
    const ZrRttiWalkerSet& walkers = ZrRttiManager::s_kWalkers;
    if (type->m_pReadWalker == walkers.m_pPrimitiveRead)
        return type->GetSize();
    // A reference record: tag and offset.
    if (type->m_pReadWalker == walkers.m_pPointerRead)
        return 8;
    const ZrRttiGenericClass* cls = ZrRttiAsClass(type);
    if (!cls || type->m_pReadWalker != walkers.m_pClassRead)
        return 0;
    u64 bytes = GetMinStreamBytes(cls->m_pParent);
    for (u32 f = 0; f < cls->m_uFieldCount; ++f)
        bytes += (cls->m_pFields[f].m_uCount & ZrRttiField::COUNT_MASK) * GetMinStreamBytes(cls->m_pFields[f].m_pType);
    for (u32 p = 0; p < cls->m_uPropertyCount; ++p)
        bytes += GetMinStreamBytes(cls->m_pProperties[p].m_pType);
    return bytes;
}

bool ZrRttiDefaultDeserializationProcess::CreateObject(u32 index, ZrRttiGenericType* type, u32 count, bool isArray)
{
    if (index != m_kObjects.m_uCount) {
        Refuse("ZrRttiDefaultDeserializationProcess: object entry %u where %u was expected\n", index,
               m_kObjects.m_uCount);
        return false;
    }
    if (!isArray && count != 1) {
        Refuse("ZrRttiDefaultDeserializationProcess: single object %u has %u elements\n", index, count);
        return false;
    }
    // Every element fills at least one byte of the data still to come (most fill far more). Past a small
    // allowance, which keeps the partial result of a stream cut short, an object table that declares more than
    // the stream holds is taken for damage and refused before it allocates.
    u64 perElement = GetMinStreamBytes(type);
    u64 bytes = static_cast<u64>(count) * type->GetSize();
    m_uDeclaredBytes += static_cast<u64>(count) * (perElement ? perElement : 1);
    // An array of an empty type allocates nothing but still costs a step per element.
    const u64 countedBytes = static_cast<u64>(count) * std::max<u64>(type->GetSize(), 1);
    if (m_uCreatedBytes + countedBytes > FREE_CREATED_BYTES && m_uDeclaredBytes > GetRemainingBytes()) {
        Refuse("ZrRttiDefaultDeserializationProcess: object %u declares more data than the stream holds\n", index);
        return false;
    }
    if (bytes > MAX_CREATED_BYTES - m_uCreatedBytes) {
        Refuse("ZrRttiDefaultDeserializationProcess: object %u asks for %llu bytes more than allowed\n", index,
               static_cast<unsigned long long>(bytes));
        return false;
    }
    void* address = nullptr;
    if (count > 0) {
        bool created = isArray ? type->CreateArray(&address, count) : type->Create(&address);
        if (!created || !address) {
            Refuse("ZrRttiDefaultDeserializationProcess: cannot create %s%s\n", type->GetTypeName(),
                   created ? " (out of memory)" : "");
            return false;
        }
    }
    m_uCreatedBytes += bytes;
    if (!m_kObjects.Push(Object{type, address, count, isArray})) {
        Refuse("ZrRttiDefaultDeserializationProcess: out of memory for the object table\n");
        return false;
    }
    return true;
}

void* ZrRttiDefaultDeserializationProcess::Deserialize(ZrRttiGenericType** rootType)
{
    u32 count = 0;
    return Deserialize(rootType, &count);
}

void* ZrRttiDefaultDeserializationProcess::Deserialize(ZrRttiGenericType** rootType, u32* count)
{
    ZrRttiGenericType* ignoredType = nullptr;
    u32 ignoredCount = 0;
    if (!rootType)
        rootType = &ignoredType;
    if (!count)
        count = &ignoredCount;
    *rootType = nullptr;
    *count = 0;

    i32 version = -1;
    ZrRttiGenericType* type = nullptr;
    u32 rootIndex = 0, rootOffset = 0, rootCount = 0;
    ReadHeader(&version, &type, &rootIndex, &rootOffset, &rootCount);
    if (m_bRefused)
        return nullptr;
    if (version != static_cast<i32>(VERSION)) {
        ZR_LOG_ERROR("Version not supported\n");
        return nullptr;
    }
    if (!type) {
        Refuse("ZrRttiDefaultDeserializationProcess: the root type is unknown\n");
        return nullptr;
    }
    u32 elements = rootCount == 0xFFFFFFFFu ? 1 : rootCount;

    ZrRttiGenericType* entryType = nullptr;
    while (ReadTypeEntry(&entryType)) {
        m_kTypes.Push(entryType);
        m_kTypeVersions.Push(GetLastTypeVersion());
    }

    u32 index = 0, entryCount = 0;
    bool isArray = false;
    while (!m_bRefused && ReadObjectEntry(&index, &entryType, &entryCount, &isArray))
        CreateObject(index, entryType, entryCount, isArray);

    u32 expected = 0;
    while (!m_bRefused && ReadObjectDataBegin(&index)) {
        if (index != expected || index >= m_kObjects.m_uCount) {
            Refuse("ZrRttiDefaultDeserializationProcess: data of object %u where %u was expected\n", index, expected);
            break;
        }
        ++expected;
        const Object& object = m_kObjects[index];
        if (object.m_pAddress)
            ReadObject(object.m_pType, object.m_pAddress, object.m_uCount);
    }
    if (m_bRefused)
        return nullptr;

    // A stream that ended early answers what it built, when the root was created at all; an empty root array
    // answers nothing.
    if (rootIndex >= m_kObjects.m_uCount || elements == 0)
        return nullptr;
    const Object& root = m_kObjects[rootIndex];
    // An element of an empty type still counts as one byte, so a root count read from the stream is bounded by the
    // object's, itself bounded by the bytes the stream holds.
    const u64 elementSize = std::max<u64>(type->GetSize(), 1);
    u64 rootBytes = static_cast<u64>(elements) * elementSize;
    u64 objectBytes = static_cast<u64>(root.m_uCount) * std::max<u64>(root.m_pType->GetSize(), 1);
    if (!root.m_pAddress || !Holds(root.m_pType, root.m_uCount, rootOffset, type) ||
        rootOffset + rootBytes > objectBytes) {
        Refuse("ZrRttiDefaultDeserializationProcess: the root (%u elements of %s at offset %u) lies outside object %u\n",
               elements, type->GetTypeName(), rootOffset, rootIndex);
        return nullptr;
    }
    // Every element of the root must be one: the bytes after a base part inside a larger object are no second base
    // object, and writing them back as one would call through whatever lies there.
    const bool wholeArray = root.m_pType == type && rootOffset % elementSize == 0;
    for (u32 e = 1; e < elements && !wholeArray; ++e) {
        const u64 at = rootOffset + static_cast<u64>(e) * type->GetSize();
        if (!Holds(root.m_pType, root.m_uCount, at, type)) {
            Refuse("ZrRttiDefaultDeserializationProcess: the root's element %u (offset %llu of object %u, a %s) holds "
                   "no %s\n",
                   e, static_cast<unsigned long long>(at), rootIndex, root.m_pType->GetTypeName(), type->GetTypeName());
            return nullptr;
        }
    }
    *rootType = type;
    *count = elements;
    return static_cast<u8*>(root.m_pAddress) + rootOffset;
}

bool ZrRttiDefaultDeserializationProcess::ReadHeader(i32* version, ZrRttiGenericType**, u32*, u32*, u32*)
{
    *version = -1;
    return false;
}

bool ZrRttiDefaultDeserializationProcess::ReadTypeEntry(ZrRttiGenericType**)
{
    return false;
}

bool ZrRttiDefaultDeserializationProcess::ReadObjectEntry(u32*, ZrRttiGenericType**, u32*, bool*)
{
    return false;
}

bool ZrRttiDefaultDeserializationProcess::ReadObjectDataBegin(u32*)
{
    return false;
}

bool ZrRttiDefaultDeserializationProcess::ReadRawData(const ZrRttiGenericType*, void*, u32)
{
    return false;
}

bool ZrRttiDefaultDeserializationProcess::ReadReference(i32*, u32*)
{
    return false;
}

// Its reflected parent is ZrRttiVirtualObject: the reader interface is a C++ base only.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiDefaultDeserializationProcess, "ZrRttiDefaultDeserializationProcess",
                             ZrRttiVirtualObject, RTTI_MODULE_CORE, 78, 6, nullptr)
