// ZrRttiBasicSerializationProcess: region bookkeeping (begin, merge, end), chunk buffers, pointer following, and
// the default process's writing of a finished graph.
#include "rtti/ZrRttiBasicSerializationProcess.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

#include <new>

namespace
{
constexpr u32 CHUNK_HEADER = sizeof(ZrRttiBasicSerializationProcess::Chunk);

u32 Padded(u32 bytes)
{
    return (bytes + 7u) & ~7u;
}

bool IsVirtualClass(const ZrRttiGenericType* type)
{
    return type->GetKind() == ZrRttiGenericType::KIND_CLASS &&
           ZrRttiClass::IsKindOf(static_cast<const ZrRttiGenericClass*>(type), ZrRttiVirtualObject::GetStaticRtti());
}

// A reader can only rebuild what its type can create: void and types without a default constructor are recorded
// by address and never collected, or the stream would be refused when read back.
bool CanCollect(const ZrRttiGenericType* type)
{
    return !type->IsVoid() && type->GetSize() != 0 &&
           !(type->GetFlags() & ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR);
}

u8* EndOf(const ZrRttiBasicSerializationProcess::Region* region)
{
    return region->m_pStart + region->m_uSize;
}
} // namespace

//-----------------------------------------------------------------------------
// Regions
//-----------------------------------------------------------------------------

ZrRttiBasicSerializationProcess::~ZrRttiBasicSerializationProcess()
{
    FreeRegions();
}

void ZrRttiBasicSerializationProcess::FreeRegions()
{
    // Every region is in the ordered set, whether finished, current or suspended.
    for (u32 i = 0; i < m_kSorted.m_uCount; ++i) {
        ZrAllocator::Free(m_kSorted[i]->m_pChunks);
        ZrAllocator::Free(m_kSorted[i]);
    }
    m_kSorted.Free();
    m_kStack.Free();
    m_kFinished.Free();
    m_pCurrent = nullptr;
    m_pOutermost = nullptr;
    m_pOutermostType = nullptr;
    m_iOutermostCount = -1;
}

bool ZrRttiBasicSerializationProcess::BeginRegion(const ZrRttiGenericType* type, const void* address)
{
    return Begin(type, address, 1, false);
}

bool ZrRttiBasicSerializationProcess::BeginArrayRegion(const ZrRttiGenericType* type, const void* address, u32 count)
{
    return Begin(type, address, count, true);
}

bool ZrRttiBasicSerializationProcess::Begin(const ZrRttiGenericType* type, const void* address, u32 count,
                                            bool isArray)
{
    if (!type || !address)
        return false;
    u8* a = static_cast<u8*>(const_cast<void*>(address));
    u64 d = static_cast<u64>(count) * type->GetSize();

    // First recorded region starting at or after a.
    u32 lo = 0, hi = m_kSorted.m_uCount;
    while (lo < hi) {
        u32 mid = (lo + hi) / 2;
        if (m_kSorted[mid]->m_pStart < a)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < m_kSorted.m_uCount && m_kSorted[lo]->m_pStart == a && EndOf(m_kSorted[lo]) >= a + d)
        return false;
    if (lo > 0) {
        Region* before = m_kSorted[lo - 1];
        if (before->m_pStart <= a && a + d <= EndOf(before) && a < EndOf(before))
            return false;
    }

    // Finished regions wholly inside the new range (members reached through pointers before their owner) are
    // dropped: the owner's walk collects their bytes again, and references to them resolve into the owner.
    // Regions still being collected stay; the new one then overlaps them.
    for (u32 i = lo; i < m_kSorted.m_uCount && m_kSorted[i]->m_pStart < a + d;) {
        Region* inner = m_kSorted[i];
        if (!inner->m_bFinished || EndOf(inner) > a + d) {
            ++i;
            continue;
        }
        m_kSorted.RemoveAt(i);
        for (u32 f = 0; f < m_kFinished.m_uCount; ++f) {
            if (m_kFinished[f] == inner) {
                m_kFinished.RemoveAt(f);
                break;
            }
        }
        ZrAllocator::Free(inner->m_pChunks);
        ZrAllocator::Free(inner);
    }

    void* memory = ZrAllocator::Alloc(sizeof(Region), alignof(Region));
    if (!memory) {
        ZR_LOG_ERROR("ZrRttiBasicSerializationProcess::BeginRegion: out of memory\n");
        return false;
    }
    Region* region = new (memory) Region{a, d, 0, isArray, false, count, type, nullptr, 0, 0};
    if (!m_kSorted.Insert(lo, region) || (m_pCurrent && !m_kStack.Push(m_pCurrent))) {
        ZR_LOG_ERROR("ZrRttiBasicSerializationProcess::BeginRegion: out of memory\n");
        for (u32 i = 0; i < m_kSorted.m_uCount; ++i)
            if (m_kSorted[i] == region)
                m_kSorted.RemoveAt(i);
        ZrAllocator::Free(region);
        return false;
    }
    if (!m_pCurrent) {
        m_pOutermost = a;
        m_pOutermostType = type;
        m_iOutermostCount = isArray ? static_cast<i32>(count) : -1;
    }
    m_pCurrent = region;
    NoteType(type);
    return true;
}

bool ZrRttiBasicSerializationProcess::EndRegion()
{
    if (!m_pCurrent)
        return false;
    m_pCurrent->m_bFinished = true;
    m_kFinished.Push(m_pCurrent);
    if (m_kStack.m_uCount > 0) {
        m_pCurrent = m_kStack[m_kStack.m_uCount - 1];
        m_kStack.RemoveAt(m_kStack.m_uCount - 1);
        return false;
    }
    m_pCurrent = nullptr;
    OnOutermostFinished();
    return true;
}

ZrRttiBasicSerializationProcess::Region* ZrRttiBasicSerializationProcess::FindRegion(const void* address) const
{
    const u8* a = static_cast<const u8*>(address);
    if (!a)
        return nullptr;
    // Last region starting at or before a; earlier ones only matter where regions overlap.
    u32 lo = 0, hi = m_kSorted.m_uCount;
    while (lo < hi) {
        u32 mid = (lo + hi) / 2;
        if (m_kSorted[mid]->m_pStart <= a)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (u32 i = lo; i-- > 0;) {
        Region* region = m_kSorted[i];
        if (region->m_bFinished && (a < EndOf(region) || (region->m_uSize == 0 && a == region->m_pStart)))
            return region;
    }
    return nullptr;
}

//-----------------------------------------------------------------------------
// Chunks
//-----------------------------------------------------------------------------

void* ZrRttiBasicSerializationProcess::AppendChunk(u32 kind, const ZrRttiGenericType* type, u32 count, u32 bytes,
                                                   const void* address)
{
    Region* region = m_pCurrent;
    if (!region) {
        if (!m_bLoggedNoRegion)
            ZR_LOG_ERROR("ZrRttiBasicSerializationProcess: data written outside any region is dropped\n");
        m_bLoggedNoRegion = true;
        return nullptr;
    }
    u64 needed = static_cast<u64>(region->m_uUsed) + CHUNK_HEADER + Padded(bytes);
    if (needed > 0x7FFFFFFFull) {
        ZR_LOG_ERROR("ZrRttiBasicSerializationProcess: a region of %s holds too much data\n", type->GetTypeName());
        return nullptr;
    }
    if (needed > region->m_uCapacity) {
        u64 capacity = needed * 2 + 1024;
        if (capacity > 0xFFFFFFF0ull)
            capacity = needed;
        void* grown = ZrAllocator::Realloc(region->m_pChunks, static_cast<u32>(capacity), 8);
        if (!grown) {
            ZR_LOG_ERROR("ZrRttiBasicSerializationProcess: out of memory for the chunks of %s\n", type->GetTypeName());
            return nullptr;
        }
        region->m_pChunks = static_cast<u8*>(grown);
        region->m_uCapacity = static_cast<u32>(capacity);
    }
    Chunk* chunk = reinterpret_cast<Chunk*>(region->m_pChunks + region->m_uUsed);
    chunk->m_uKind = kind;
    chunk->m_pType = type;
    chunk->m_uCount = count;
    chunk->m_uBytes = bytes;
    chunk->m_pAddress = address;
    region->m_uUsed = static_cast<u32>(needed);
    return chunk + 1;
}

const ZrRttiBasicSerializationProcess::Chunk* ZrRttiBasicSerializationProcess::ChunkAt(const Region* region,
                                                                                      u32 offset)
{
    if (offset + CHUNK_HEADER > region->m_uUsed)
        return nullptr;
    return reinterpret_cast<const Chunk*>(region->m_pChunks + offset);
}

u32 ZrRttiBasicSerializationProcess::NextChunk(const Region* region, u32 offset)
{
    const Chunk* chunk = ChunkAt(region, offset);
    return chunk ? offset + CHUNK_HEADER + Padded(chunk->m_uBytes) : region->m_uUsed;
}

//-----------------------------------------------------------------------------
// Writer operations
//-----------------------------------------------------------------------------

void ZrRttiBasicSerializationProcess::WritePrimitive(const ZrRttiGenericType* type, const void* data, u32 count)
{
    NoteType(type);
    // Nothing for no elements: the reader's read primitive reads nothing either.
    if (count == 0)
        return;
    u64 bytes = static_cast<u64>(count) * type->GetSize();
    if (bytes > 0x1FFFFFFFull) {
        ZR_LOG_ERROR("ZrRttiBasicSerializationProcess: %u elements of %s do not fit one record\n", count,
                     type->GetTypeName());
        return;
    }
    void* into = AppendChunk(CHUNK_RAW, type, count, static_cast<u32>(bytes), nullptr);
    if (into)
        std::memcpy(into, data, static_cast<size_t>(bytes));
}

void ZrRttiBasicSerializationProcess::WriteObject(const ZrRttiGenericType* type, const void* data, u32 count)
{
    if (!type)
        return;
    NoteType(type);
    ZrRttiWriteElements(type, data, count, this);
}

void ZrRttiBasicSerializationProcess::WritePointer(const ZrRttiGenericType* type, const void* pointer)
{
    Follow(type, pointer, 1, false);
}

void ZrRttiBasicSerializationProcess::WritePointerArray(const ZrRttiGenericType* type, const void* pointer, u32 count)
{
    Follow(type, pointer, count, true);
}

void ZrRttiBasicSerializationProcess::Follow(const ZrRttiGenericType* type, const void* pointer, u32 count,
                                             bool isArray)
{
    u32 mode = pointer ? GetPointerMode(type, pointer, count, isArray) : static_cast<u32>(POINTER_NULL);
    if (mode == POINTER_NULL) {
        AppendChunk(CHUNK_POINTER, type, 0, 0, nullptr);
        return;
    }
    // The chunk keeps the pointer as declared, so a base pointer into a derived object resolves to its base part.
    AppendChunk(CHUNK_POINTER, type, 0, 0, pointer);
    if (mode != POINTER_FOLLOW)
        return;
    const ZrRttiGenericType* regionType = type;
    const void* regionAddress = pointer;
    if (!isArray && IsVirtualClass(type)) {
        const ZrRttiGenericClass* from = static_cast<const ZrRttiGenericClass*>(type);
        auto* object = static_cast<ZrRttiVirtualObject*>(
            ZrRttiClass::Convert(const_cast<void*>(pointer), from, ZrRttiVirtualObject::GetStaticRtti()));
        ZrRttiVirtualClass* mostDerived = object->GetRtti();
        regionType = mostDerived;
        regionAddress = ZrRttiClass::Convert(object, ZrRttiVirtualObject::GetStaticRtti(), mostDerived);
    }
    if (!CanCollect(regionType))
        return;
    bool opened = isArray ? BeginArrayRegion(regionType, regionAddress, count) : BeginRegion(regionType, regionAddress);
    if (opened) {
        WriteObject(regionType, regionAddress, count);
        EndRegion();
    }
}

u32 ZrRttiBasicSerializationProcess::GetPointerMode(const ZrRttiGenericType*, const void*, u32, bool)
{
    return POINTER_FOLLOW;
}

void ZrRttiBasicSerializationProcess::NoteType(const ZrRttiGenericType*)
{
}

void ZrRttiBasicSerializationProcess::Serialize(const ZrRttiGenericType* type, const void* object)
{
    if (!type || !object) {
        ZR_LOG_ERROR("ZrRttiBasicSerializationProcess::Serialize: no object\n");
        return;
    }
    const ZrRttiGenericType* regionType = type;
    const void* address = object;
    if (IsVirtualClass(type)) {
        auto* root = static_cast<ZrRttiVirtualObject*>(ZrRttiClass::Convert(
            const_cast<void*>(object), static_cast<const ZrRttiGenericClass*>(type),
            ZrRttiVirtualObject::GetStaticRtti()));
        regionType = root->GetRtti();
        address = ZrRttiClass::Convert(root, ZrRttiVirtualObject::GetStaticRtti(), root->GetRtti());
    }
    if (!CanCollect(regionType)) {
        ZR_LOG_ERROR("ZrRttiBasicSerializationProcess::Serialize: %s cannot be created, so it is not written\n",
                     regionType->GetTypeName());
        return;
    }
    if (BeginRegion(regionType, address)) {
        WriteObject(regionType, address, 1);
        EndRegion();
    }
}

void ZrRttiBasicSerializationProcess::SerializeArray(const ZrRttiGenericType* type, const void* array, u32 count)
{
    if (!type || !array) {
        ZR_LOG_ERROR("ZrRttiBasicSerializationProcess::SerializeArray: no array\n");
        return;
    }
    if (!CanCollect(type)) {
        ZR_LOG_ERROR("ZrRttiBasicSerializationProcess::SerializeArray: %s cannot be created, so it is not written\n",
                     type->GetTypeName());
        return;
    }
    if (BeginArrayRegion(type, array, count)) {
        WriteObject(type, array, count);
        EndRegion();
    }
}

//-----------------------------------------------------------------------------
// ZrRttiDefaultSerializationProcess
//-----------------------------------------------------------------------------

ZrRttiDefaultSerializationProcess::~ZrRttiDefaultSerializationProcess()
{
    m_kTypes.Free();
}

void ZrRttiDefaultSerializationProcess::NoteType(const ZrRttiGenericType* type)
{
    // The last types met repeat most: look from the end.
    for (u32 i = m_kTypes.m_uCount; i-- > 0;)
        if (m_kTypes[i] == type)
            return;
    m_kTypes.Push(type);
}

void ZrRttiDefaultSerializationProcess::OnOutermostFinished()
{
    WriteGraph();
    FreeRegions();
    m_kTypes.Free();
}

void ZrRttiDefaultSerializationProcess::WriteGraph()
{
    u32 count = GetFinishedCount();
    for (u32 i = 0; i < count; ++i)
        GetFinished(i)->m_uIndex = i;

    const void* outermost = GetOutermostAddress();
    Region* root = FindRegion(outermost);
    u32 rootIndex = root ? root->m_uIndex : 0;
    u32 rootOffset = root ? static_cast<u32>(static_cast<const u8*>(outermost) - root->m_pStart) : 0;
    i32 rootCount = GetOutermostCount();
    WriteHeader(VERSION, GetOutermostType(), rootIndex, rootOffset,
                rootCount < 0 ? 0xFFFFFFFFu : static_cast<u32>(rootCount));
    for (u32 i = 0; i < m_kTypes.m_uCount; ++i)
        WriteTypeEntry(m_kTypes[i]);
    for (u32 i = 0; i < count; ++i) {
        Region* region = GetFinished(i);
        WriteObjectEntry(i, region->m_pType, region->m_uCount, region->m_bArray);
    }
    for (u32 i = 0; i < count; ++i) {
        Region* region = GetFinished(i);
        WriteObjectDataBegin(i);
        for (u32 offset = 0; offset < region->m_uUsed; offset = NextChunk(region, offset)) {
            const Chunk* chunk = ChunkAt(region, offset);
            if (chunk->m_uKind == CHUNK_RAW) {
                WriteRawData(chunk->m_pType, ChunkBytes(chunk), chunk->m_uCount);
                continue;
            }
            // A null address, or one outside every region, is a null reference.
            Region* target = FindRegion(chunk->m_pAddress);
            if (target)
                WriteReference(chunk->m_pType, static_cast<i32>(target->m_uIndex),
                               static_cast<u32>(static_cast<const u8*>(chunk->m_pAddress) - target->m_pStart));
            else
                WriteReference(chunk->m_pType, -1, 0xFFFFFFFFu);
        }
        WriteObjectDataEnd();
    }
    WriteEnd();
}

void ZrRttiDefaultSerializationProcess::WriteHeader(u32, const ZrRttiGenericType*, u32, u32, u32)
{
}

void ZrRttiDefaultSerializationProcess::WriteEnd()
{
}

void ZrRttiDefaultSerializationProcess::WriteTypeEntry(const ZrRttiGenericType*)
{
}

void ZrRttiDefaultSerializationProcess::WriteObjectEntry(u32, const ZrRttiGenericType*, u32, bool)
{
}

void ZrRttiDefaultSerializationProcess::WriteObjectDataBegin(u32)
{
}

void ZrRttiDefaultSerializationProcess::WriteObjectDataEnd()
{
}

void ZrRttiDefaultSerializationProcess::WriteRawData(const ZrRttiGenericType*, const void*, u32)
{
}

void ZrRttiDefaultSerializationProcess::WriteReference(const ZrRttiGenericType*, i32, u32)
{
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiBasicSerializationProcess, "ZrRttiBasicSerializationProcess",
                             ZrRttiSerializationProcess, RTTI_MODULE_CORE, 81, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiDefaultSerializationProcess, "ZrRttiDefaultSerializationProcess",
                             ZrRttiBasicSerializationProcess, RTTI_MODULE_CORE, 80, 6, nullptr)
