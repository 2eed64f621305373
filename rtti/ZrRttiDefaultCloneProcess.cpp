// ZrRttiDefaultCloneProcess: creation of the copies (last region first) and the replay of the collected chunks
// into them, with pointers into copied regions moved to the copies.
#include "rtti/ZrRttiDefaultCloneProcess.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

ZrRttiDefaultCloneProcess::ZrRttiDefaultCloneProcess() : m_kReader(this)
{
}

ZrRttiDefaultCloneProcess::~ZrRttiDefaultCloneProcess()
{
    m_kWriter.FreeRegions();
}

void* ZrRttiDefaultCloneProcess::Clone(const ZrRttiGenericType* type, const void* object, ZrRttiGenericType** outType)
{
    m_kWriter.FreeRegions();
    m_kWriter.Serialize(type, object);
    u32 count = 1;
    return m_kReader.Deserialize(outType, &count);
}

void* ZrRttiDefaultCloneProcess::CloneArray(const ZrRttiGenericType* type, const void* array, u32 count)
{
    m_kWriter.FreeRegions();
    m_kWriter.SerializeArray(type, array, count);
    ZrRttiGenericType* outType = nullptr;
    return m_kReader.Deserialize(&outType, &count);
}

//-----------------------------------------------------------------------------
// Reader over the writer's chunks
//-----------------------------------------------------------------------------

i32 ZrRttiDefaultCloneProcess::Reader::GetTypeIndex(const ZrRttiGenericType*)
{
    return -1;
}

const ZrRttiBasicSerializationProcess::Chunk* ZrRttiDefaultCloneProcess::Reader::Next(u32 kind)
{
    if (m_bFailed || !m_pRegion)
        return nullptr;
    const ZrRttiBasicSerializationProcess::Chunk* chunk = ZrRttiBasicSerializationProcess::ChunkAt(m_pRegion, m_uOffset);
    if (!chunk || chunk->m_uKind != kind) {
        // Only a walker that reads otherwise than it writes gets here.
        ZR_LOG_ERROR("ZrRttiDefaultCloneProcess: the walkers of %s read other data than they wrote\n",
                     m_pRegion->m_pType->GetTypeName());
        m_bFailed = true;
        return nullptr;
    }
    m_uOffset = ZrRttiBasicSerializationProcess::NextChunk(m_pRegion, m_uOffset);
    return chunk;
}

void ZrRttiDefaultCloneProcess::Reader::ReadPrimitive(const ZrRttiGenericType* type, void* destination, u32 count)
{
    if (count == 0)
        return;
    const ZrRttiBasicSerializationProcess::Chunk* chunk = Next(ZrRttiBasicSerializationProcess::CHUNK_RAW);
    if (!chunk)
        return;
    if (chunk->m_pType != type || chunk->m_uCount != count) {
        ZR_LOG_ERROR("ZrRttiDefaultCloneProcess: %u of %s read where %u of %s were written\n", count,
                     type->GetTypeName(), chunk->m_uCount, chunk->m_pType->GetTypeName());
        m_bFailed = true;
        return;
    }
    std::memcpy(destination, ZrRttiBasicSerializationProcess::ChunkBytes(chunk), chunk->m_uBytes);
}

void ZrRttiDefaultCloneProcess::Reader::Reject(const char* what)
{
    if (!m_bFailed)
        ZR_LOG_ERROR("ZrRttiDefaultCloneProcess: %s\n", what);
    m_bFailed = true;
}

void ZrRttiDefaultCloneProcess::Reader::ReadObject(const ZrRttiGenericType* type, void* destination, u32 count)
{
    if (count == 0 || m_bFailed)
        return;
    ZrRttiReadElements(type, destination, count, this);
}

void* ZrRttiDefaultCloneProcess::Reader::ReadPointer(const ZrRttiGenericType*)
{
    const ZrRttiBasicSerializationProcess::Chunk* chunk = Next(ZrRttiBasicSerializationProcess::CHUNK_POINTER);
    if (!chunk || !chunk->m_pAddress)
        return nullptr;
    // Pointers into the copied object follow it to the copy; the rest are shared.
    const ZrRttiBasicSerializationProcess::Region* region = m_pOwner->m_kWriter.FindRegion(chunk->m_pAddress);
    if (!region || region->m_uIndex >= m_kCopies.m_uCount || !m_kCopies[region->m_uIndex])
        return const_cast<void*>(chunk->m_pAddress);
    return static_cast<u8*>(m_kCopies[region->m_uIndex]) +
           (static_cast<const u8*>(chunk->m_pAddress) - region->m_pStart);
}

void* ZrRttiDefaultCloneProcess::Reader::Deserialize(ZrRttiGenericType** rootType)
{
    return Deserialize(rootType, nullptr);
}

void* ZrRttiDefaultCloneProcess::Reader::Deserialize(ZrRttiGenericType** rootType, u32* count)
{
    Writer& writer = m_pOwner->m_kWriter;
    u32 regions = writer.GetFinishedCount();
    u32 arrayCount = count ? *count : 0;
    if (rootType)
        *rootType = nullptr;
    if (count)
        *count = 0;
    m_bFailed = false;
    m_kCopies.m_uCount = 0;
    if (regions == 0 || !m_kCopies.Reserve(regions)) {
        writer.FreeRegions();
        return nullptr;
    }
    m_kCopies.m_uCount = regions;
    for (u32 i = regions; i-- > 0;) {
        ZrRttiBasicSerializationProcess::Region* region = writer.GetFinished(i);
        region->m_uIndex = i;
        void* copy = nullptr;
        if (!region->m_bArray)
            region->m_pType->Create(&copy);
        else if (arrayCount > 0 && region->m_uCount > 0)
            region->m_pType->CreateArray(&copy, region->m_uCount);
        m_kCopies[i] = copy;
    }
    for (u32 i = regions; i-- > 0;) {
        ZrRttiBasicSerializationProcess::Region* region = writer.GetFinished(i);
        if (!m_kCopies[i])
            continue;
        m_pRegion = region;
        m_uOffset = 0;
        ReadObject(region->m_pType, m_kCopies[i], region->m_uCount);
    }
    m_pRegion = nullptr;

    ZrRttiBasicSerializationProcess::Region* root = writer.GetFinished(regions - 1);
    void* copy = m_kCopies[regions - 1];
    void* result = nullptr;
    if (copy) {
        result = static_cast<u8*>(copy) + (static_cast<const u8*>(writer.GetOutermostAddress()) - root->m_pStart);
        if (rootType)
            *rootType = const_cast<ZrRttiGenericType*>(root->m_pType);
        if (count)
            *count = root->m_uCount;
    } else {
        ZR_LOG_ERROR("ZrRttiDefaultCloneProcess: cannot create a copy of %s\n", root->m_pType->GetTypeName());
    }
    m_kCopies.Free();
    writer.FreeRegions();
    return result;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiCloneProcess, "ZrRttiCloneProcess", ZrRttiVirtualObject, RTTI_MODULE_CORE, 79, 7,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRttiDefaultCloneProcess, "ZrRttiDefaultCloneProcess", ZrRttiCloneProcess,
                             RTTI_MODULE_CORE, 82, 6, nullptr)
