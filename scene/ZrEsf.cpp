// ZrEsf: reading and writing a scene file through the engine stream, the first update and the name look-up.
#include "scene/ZrEsf.h"

#include "core/ZrLogger.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnUpdateProcess.h"
#include "engine/mesh/EnMeshUpdateProcess.h"
#include "io/ZrFileStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEngineFilesLoader.h"
#include "scene/ZrSceneClassIndex.h"

#include <new>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEsf, "ZrEsf", ZrRefObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEsf, 6, nullptr)

namespace
{
// Resets the pooled engine stream for its next user.
void Clean(EnStream* engine)
{
    engine->Reset();
    engine->ClearError();
}
} // namespace

ZrEsf::ZrEsf(const ZrPath& path) : m_kPath(path)
{
}

ZrEsf::~ZrEsf()
{
    if (NameMap* map = m_pNameMap.exchange(nullptr)) {
        map->~NameMap();
        ZrAllocator::Free(map);
    }
}

void ZrEsf::AddObject(EnObject* object)
{
    if (object)
        m_kObjects.Add(object);
}

bool ZrEsf::Read(ZrStream* stream, ZrEsf* esf, EnStream* engine)
{
    if (!stream || !esf || !engine)
        return false;
    bool loaded = false;
    // A stream of known size is read whole, in one request, and loaded from memory: the engine stream reads a few
    // bytes at a time, and it reads memory without a call per value. Other streams go through the engine file.
    const u64 start = stream->IsSequential() ? 0 : stream->GetPosition();
    const u64 end = stream->IsSequential() ? 0 : stream->GetSize();
    const u64 size = end > start ? end - start : 0;
    void* bytes = size != 0 && size <= WHOLE_READ_LIMIT ? EnMemMalloc(size_t(size)) : nullptr;
    if (bytes && stream->Read(bytes, size) == size) {
        EnMemoryByteStream memory(bytes, u32(size));
        loaded = engine->LoadFromStream(&memory);
    } else {
        if (bytes)
            stream->Seek(i64(start), ZrStream::SEEK_ORIGIN_BEGIN);
        ZrEnStreamFile file(stream);
        loaded = engine->LoadFromStream(&file);
    }
    EnMemFree(bytes);
    if (loaded) {
        for (u32 i = 0; i < engine->GetObjectCount(); ++i)
            esf->AddObject(engine->GetObjectAt(i));
        UpdateLoadedObjects(esf);
    } else {
        ZR_LOG_ERROR("ZrEsf: cannot load $ %s. %s\n", ZrToUtf8(esf->m_kPath).CStr(), engine->GetLastErrorMessage());
    }
    Clean(engine);
    return loaded;
}

bool ZrEsf::Write(EnStream* engine, ZrEsf* esf)
{
    if (!engine || !esf)
        return false;
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(esf->m_kPath, ZrFileStream::WRITE_ONLY));
    if (stream->GetError() != 0) {
        ZR_LOG_ERROR("ZrEsf: cannot open %s for writing\n", ZrToUtf8(esf->m_kPath).CStr());
        return false;
    }
    Clean(engine);
    for (u32 i = 0; i < esf->GetObjectCount(); ++i)
        engine->AddTopObject(esf->GetObjectAt(i));
    ZrEnStreamFile* file = new ZrEnStreamFile(stream.Get());
    const bool saved = engine->SaveToStream(file);
    if (!saved)
        ZR_LOG_WARNING("ZrEsf: cannot save %s. %s\n", ZrToUtf8(esf->m_kPath).CStr(), engine->GetLastErrorMessage());
    Clean(engine);
    delete file;
    return saved && stream->Flush();
}

void ZrEsf::UpdateLoadedObjects(ZrEsf* esf)
{
    if (!esf)
        return;
    EnPointer<EnUpdateProcess> process(new EnMeshUpdateProcess);
    for (u32 i = esf->GetObjectCount(); i-- > 0;) {
        EnAVObject* object = EnDynamicCast<EnAVObject>(esf->GetObjectAt(i));
        if (!object)
            continue;
        object->UpdateWithProcess(*process);
        object->UpdateEffects();
        object->UpdateProperties();
    }
}

void ZrEsf::AddNames(NameMap& map, EnAVObject* object, u32 depth)
{
    if (!object || depth > EnStream::MAX_NESTING)
        return;
    if (object->GetFlag(EnAVObject::FLAG_IS_NODE)) {
        EnNode* node = static_cast<EnNode*>(object);
        for (u32 i = node->GetChildCapacity(); i-- > 0;)
            AddNames(map, node->GetAt(i), depth + 1);
    }
    const char* name = object->GetName().GetString();
    // The first object visited under a name is the one found; later ones are kept out.
    if (name && name[0])
        map.try_emplace(std::string_view(name), object);
}

EnAVObject* ZrEsf::FindObjectByName(const char* name)
{
    if (!name)
        return nullptr;
    NameMap* map = m_pNameMap.load(std::memory_order_acquire);
    if (!map) {
        void* block = ZrAllocator::AllocNoFail(sizeof(NameMap), alignof(NameMap));
        NameMap* built = new (block) NameMap();
        for (u32 i = 0; i < GetObjectCount(); ++i)
            AddNames(*built, EnDynamicCast<EnAVObject>(GetObjectAt(i)), 0);
        // Concurrent first look-ups may both build: one map is kept, the other goes.
        NameMap* expected = nullptr;
        if (m_pNameMap.compare_exchange_strong(expected, built, std::memory_order_acq_rel)) {
            map = built;
        } else {
            built->~NameMap();
            ZrAllocator::Free(built);
            map = expected;
        }
    }
    auto found = map->find(std::string_view(name));
    return found == map->end() ? nullptr : found->second;
}
