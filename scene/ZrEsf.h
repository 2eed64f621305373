// ZrEsf: the document of one engine scene file: its top-level engine objects, read and written through a pooled
// engine stream, and a map of its spatial objects by name built on first look-up.
#pragma once

#include "core/ZrPath.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnRefArray.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrScriptSymbolTable.h"

#include <atomic>
#include <string_view>
#include <unordered_map>

class EnAVObject;
class EnStream;
class ZrStream;

class ZrEsf : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Largest rest of a stream that Read takes into memory in one request; a larger one is read in pieces.
    static constexpr u64 WHOLE_READ_LIMIT = 256u << 20;

    ZrEsf() = default;
    explicit ZrEsf(const ZrPath& path);
    ~ZrEsf() override;

    // Loads the file's objects from an open stream through engine; false (logged) on failure. engine is reset and
    // its error cleared either way, so its next user starts clean.
    static bool Read(ZrStream* stream, ZrEsf* esf, EnStream* engine);
    // Writes the top-level objects to the document's path; false (logged) when the file cannot be opened or saved.
    static bool Write(EnStream* engine, ZrEsf* esf);
    // The first update of freshly loaded objects: spatial ones from the last to the first.
    static void UpdateLoadedObjects(ZrEsf* esf);

    // The spatial object of that name visited first (children from the last to the first, before their parent), or
    // null. The map is built once: objects added later are not found by name.
    EnAVObject* FindObjectByName(const char* name);

    const ZrPath& GetPath() const { return m_kPath; }
    // Takes a reference.
    void AddObject(EnObject* object);
    u32 GetObjectCount() const { return m_kObjects.GetCount(); }
    EnObject* GetObjectAt(u32 index) const { return m_kObjects.GetAt(index); }
    // Whether the name map exists (for the tests of its single build).
    bool HasNameMap() const { return m_pNameMap.load(std::memory_order_acquire) != nullptr; }

private:
    // Names are the engine's shared strings of objects the document holds: they live as long as the map.
    using NameMap = std::unordered_map<std::string_view, EnAVObject*, std::hash<std::string_view>,
                                       std::equal_to<std::string_view>,
                                       ZrScriptStlAllocator<std::pair<const std::string_view, EnAVObject*>>>;
    static void AddNames(NameMap& map, EnAVObject* object, u32 depth);

    ZrPath m_kPath;
    EnRefArray<EnObject> m_kObjects;
    std::atomic<NameMap*> m_pNameMap{nullptr};
};
