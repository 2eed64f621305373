// ZrRttiManager: name and id maps, the descriptor and scope lists, module builds, pointer types and the
// reader-writer lock (8 reader slots and a writer mutex).
#include "rtti/ZrRttiManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrSemaphore.h"
#include "core/ZrThreadSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

#include <atomic>
#include <cstring>
#include <new>

ZrRttiWalkerSet ZrRttiManager::s_kWalkers;

namespace
{
constexpr u32 READER_SLOTS = 8;

// A growable array from the program's allocator.
template <class T>
struct List
{
    T* m_pItems = nullptr;
    u32 m_uCount = 0;
    u32 m_uCapacity = 0;

    bool Push(const T& item)
    {
        if (m_uCount == m_uCapacity) {
            u32 capacity = m_uCapacity ? m_uCapacity * 2 : 64;
            T* items = static_cast<T*>(ZrAllocator::Realloc(m_pItems, capacity * sizeof(T), alignof(T)));
            if (!items)
                return false;
            m_pItems = items;
            m_uCapacity = capacity;
        }
        m_pItems[m_uCount++] = item;
        return true;
    }
    void Free()
    {
        ZrAllocator::Free(m_pItems);
        m_pItems = nullptr;
        m_uCount = m_uCapacity = 0;
    }
};

// Open addressing with linear probing; keys are unique, the first insert of a key stays.
template <class Key, class Traits>
struct Map
{
    struct Slot
    {
        Key m_kKey;
        ZrRttiGenericType* m_pValue;
    };
    Slot* m_pSlots = nullptr;
    u32 m_uCapacity = 0; // a power of two
    u32 m_uCount = 0;

    ZrRttiGenericType* Find(const Key& key) const
    {
        if (!m_pSlots)
            return nullptr;
        u32 mask = m_uCapacity - 1;
        for (u32 i = Traits::Hash(key) & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_pSlots[i];
            if (!slot.m_pValue)
                return nullptr;
            if (Traits::Equal(slot.m_kKey, key))
                return slot.m_pValue;
        }
    }
    // False when the key was present already or memory ran out.
    bool Insert(const Key& key, ZrRttiGenericType* value)
    {
        if ((m_uCount + 1) * 4 > m_uCapacity * 3 && !Grow())
            return false;
        u32 mask = m_uCapacity - 1;
        for (u32 i = Traits::Hash(key) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_pSlots[i];
            if (!slot.m_pValue) {
                slot.m_kKey = key;
                slot.m_pValue = value;
                ++m_uCount;
                return true;
            }
            if (Traits::Equal(slot.m_kKey, key))
                return false;
        }
    }
    bool Grow()
    {
        u32 capacity = m_uCapacity ? m_uCapacity * 2 : 256;
        Slot* slots = static_cast<Slot*>(ZrAllocator::Alloc(capacity * sizeof(Slot), alignof(Slot)));
        if (!slots) {
            ZR_LOG_ERROR("ZrRttiManager: out of memory for the type maps\n");
            return false;
        }
        std::memset(slots, 0, capacity * sizeof(Slot));
        Slot* old = m_pSlots;
        u32 oldCapacity = m_uCapacity;
        m_pSlots = slots;
        m_uCapacity = capacity;
        m_uCount = 0;
        for (u32 i = 0; i < oldCapacity; ++i)
            if (old[i].m_pValue)
                Insert(old[i].m_kKey, old[i].m_pValue);
        ZrAllocator::Free(old);
        return true;
    }
    void Free()
    {
        ZrAllocator::Free(m_pSlots);
        m_pSlots = nullptr;
        m_uCapacity = m_uCount = 0;
    }
};

struct NameTraits
{
    static u32 Hash(const char* key)
    {
        u32 h = 2166136261u;
        for (const u8* p = reinterpret_cast<const u8*>(key); *p; ++p)
            h = (h ^ *p) * 16777619u;
        return h;
    }
    static bool Equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
};

struct IdTraits
{
    static u32 Hash(u32 key) { return key * 2654435761u; }
    static bool Equal(u32 a, u32 b) { return a == b; }
};

struct Registry
{
    Map<const char*, NameTraits> m_kByName;
    Map<u32, IdTraits> m_kById;
    List<ZrRttiGenericType*> m_kAll;
    List<ZrRttiGlobals*> m_kScopes;
    List<char*> m_kOwnedNames;
    // Only while a module registers.
    List<ZrRttiPointerType*>* m_pPending = nullptr;
    List<ZrRttiGenericType*>* m_pBuilt = nullptr;
    std::atomic<bool> m_bRegistering{false};
    std::atomic_flag m_kPendingGuard = ATOMIC_FLAG_INIT;
    u32 m_uModuleBase = 0;
    u32 m_uInitialisedModules = 0;

    // The reader-writer lock exists only in multi-threaded mode.
    ZrSemaphore* m_pReaders = nullptr;
    ZrMutex* m_pWriter = nullptr;
};

Registry* s_pRegistry = nullptr;

// Registrars of every module, kept in build order (constant-initialised head, filled during static initialisation).
ZrRttiRegistrar* s_apRegistrars[RTTI_MODULE_COUNT] = {};

void ReadLock(Registry* r)
{
    if (r->m_pReaders)
        r->m_pReaders->Acquire();
}

void ReadUnlock(Registry* r)
{
    if (r->m_pReaders)
        r->m_pReaders->Release();
}

bool WriteLock(Registry* r)
{
    if (!r->m_pReaders)
        return true;
    r->m_pWriter->Lock();
    for (u32 i = 0; i < READER_SLOTS; ++i) {
        if (!r->m_pReaders->Acquire()) {
            if (i > 0)
                r->m_pReaders->Release(i);
            r->m_pWriter->Unlock();
            ZR_LOG_ERROR("ZrRttiManager: cannot take the write lock\n");
            return false;
        }
    }
    r->m_pWriter->Unlock();
    return true;
}

void WriteUnlock(Registry* r)
{
    if (r->m_pReaders)
        r->m_pReaders->Release(READER_SLOTS);
}

void CreateLock(Registry* r)
{
    if (r->m_pReaders)
        return;
    void* readers = ZrAllocator::Alloc(sizeof(ZrSemaphore), alignof(ZrSemaphore));
    void* writer = ZrAllocator::Alloc(sizeof(ZrMutex), alignof(ZrMutex));
    if (!readers || !writer) {
        ZrAllocator::Free(readers);
        ZrAllocator::Free(writer);
        ZR_LOG_ERROR("ZrRttiManager: cannot create the reader-writer lock\n");
        return;
    }
    r->m_pWriter = new (writer) ZrMutex;
    r->m_pReaders = new (readers) ZrSemaphore(READER_SLOTS);
}

void DestroyLock(Registry* r)
{
    if (!r->m_pReaders)
        return;
    r->m_pReaders->~ZrSemaphore();
    ZrAllocator::Free(r->m_pReaders);
    r->m_pWriter->~ZrMutex();
    ZrAllocator::Free(r->m_pWriter);
    r->m_pReaders = nullptr;
    r->m_pWriter = nullptr;
}

bool HasBlank(const char* name)
{
    for (; *name; ++name)
        if (*name == ' ')
            return true;
    return false;
}

// Copies name without its blanks into buffer (capacity bytes); false when it does not fit.
bool CopyWithoutBlanks(const char* name, char* buffer, size_t capacity)
{
    size_t used = 0;
    for (; *name; ++name) {
        if (*name == ' ')
            continue;
        if (used + 1 >= capacity)
            return false;
        buffer[used++] = *name;
    }
    buffer[used] = 0;
    return true;
}

void RegisterLocked(Registry* r, ZrRttiGenericType* type)
{
    // Static names are literals: a name with blanks gets a normalised copy instead of an edit in place.
    if (type->m_pName && HasBlank(type->m_pName)) {
        size_t length = std::strlen(type->m_pName);
        char* copy = static_cast<char*>(ZrAllocator::Alloc(static_cast<u32>(length + 1), 1));
        if (copy && CopyWithoutBlanks(type->m_pName, copy, length + 1) && r->m_kOwnedNames.Push(copy)) {
            if (type->GetKind() == ZrRttiGenericType::KIND_POINTER) {
                auto* pointer = static_cast<ZrRttiPointerType*>(type);
                if (pointer->m_bOwnsName)
                    ZrAllocator::Free(const_cast<char*>(pointer->m_pName));
                pointer->m_bOwnsName = false;
            }
            type->m_pName = copy;
        } else {
            ZrAllocator::Free(copy);
        }
    }
    if (type->m_pName)
        r->m_kByName.Insert(type->m_pName, type);
    r->m_kById.Insert(type->m_uTypeId, type);
    r->m_kAll.Push(type);
}

void EndRegistrationLocked(Registry* r, ZrRttiGenericType* type)
{
    if (r->m_pBuilt)
        r->m_pBuilt->Push(type);
}

ZrRttiGenericType* LookUpName(Registry* r, const char* name)
{
    ReadLock(r);
    ZrRttiGenericType* found = r->m_kByName.Find(name);
    ReadUnlock(r);
    return found;
}

ZrRttiGenericType* FindByName(const char* normalised, size_t length)
{
    if (ZrRttiGenericType* found = LookUpName(s_pRegistry, normalised))
        return found;
    if (length == 0)
        return nullptr;
    char last = normalised[length - 1];
    if (last != '*' && last != '&')
        return nullptr;
    char shorter[256];
    std::memcpy(shorter, normalised, length - 1);
    shorter[length - 1] = 0;
    ZrRttiGenericType* target = FindByName(shorter, length - 1);
    return target ? ZrRttiManager::GetGenericType(target) : nullptr;
}

void StartRegistry()
{
    ZrRttiManager::Create();
}

void StopRegistry()
{
    ZrRttiManager::Destroy();
}

void RegisterCoreClasses()
{
    ZrRttiManager::InitModule(RTTI_MODULE_CORE);
}

// The core start-up creates the registry before the thread system and destroys it after.
struct RttiManagerSteps
{
    RttiManagerSteps()
    {
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_TYPE_REGISTRY, StartRegistry);
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_CORE_CLASSES, RegisterCoreClasses);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_TYPE_REGISTRY, StopRegistry);
    }
} s_kRttiManagerSteps;
} // namespace

//-----------------------------------------------------------------------------
// Registrars
//-----------------------------------------------------------------------------

ZrRttiRegistrar::ZrRttiRegistrar(ZrRttiGenericType* type, u32 module, u32 classIndex, bool buildFirst)
    : m_pType(type), m_uModule(module), m_uClassIndex(classIndex), m_bBuildFirst(buildFirst), m_pNext(nullptr)
{
    if (module >= RTTI_MODULE_COUNT)
        return;
    // Sorted insert: build-first entries, then ascending class index. Static initialisation order does not matter.
    auto before = [](const ZrRttiRegistrar* a, const ZrRttiRegistrar* b) {
        if (a->m_bBuildFirst != b->m_bBuildFirst)
            return a->m_bBuildFirst;
        return a->m_uClassIndex < b->m_uClassIndex;
    };
    ZrRttiRegistrar** link = &s_apRegistrars[module];
    while (*link && !before(this, *link))
        link = &(*link)->m_pNext;
    m_pNext = *link;
    *link = this;
}

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------

void ZrRttiManager::Create()
{
    if (s_pRegistry)
        return;
    void* memory = ZrAllocator::Alloc(sizeof(Registry), alignof(Registry));
    if (!memory) {
        ZR_LOG_ERROR("ZrRttiManager: cannot create the type registry\n");
        return;
    }
    s_pRegistry = new (memory) Registry;
    ZrThreadSystem::AddThreadModeListener(&ZrRttiManager::OnThreadMode);
    if (ZrThreadSystem::IsRunning())
        CreateLock(s_pRegistry);
}

void ZrRttiManager::Destroy()
{
    Registry* r = s_pRegistry;
    if (!r)
        return;
    ZrThreadSystem::RemoveThreadModeListener(&ZrRttiManager::OnThreadMode);
    // Static descriptors must not keep a name that is about to be freed; their next build names them again.
    for (u32 i = 0; i < r->m_kAll.m_uCount; ++i) {
        ZrRttiGenericType* type = r->m_kAll.m_pItems[i];
        if (type->GetKind() == ZrRttiGenericType::KIND_POINTER)
            continue;
        for (u32 n = 0; n < r->m_kOwnedNames.m_uCount; ++n)
            if (type->m_pName == r->m_kOwnedNames.m_pItems[n])
                type->m_pName = nullptr;
    }
    // The registry owns the pointer types it made; the targets forget them so a later registry makes new ones.
    for (u32 i = 0; i < r->m_kAll.m_uCount; ++i) {
        ZrRttiGenericType* type = r->m_kAll.m_pItems[i];
        if (type->GetKind() != ZrRttiGenericType::KIND_POINTER)
            continue;
        auto* pointer = static_cast<ZrRttiPointerType*>(type);
        std::atomic_ref<ZrRttiGenericType*>(pointer->m_pTarget->m_pPointerType).store(nullptr);
    }
    for (u32 i = r->m_kAll.m_uCount; i-- > 0;) {
        ZrRttiGenericType* type = r->m_kAll.m_pItems[i];
        if (type->GetKind() == ZrRttiGenericType::KIND_POINTER)
            delete static_cast<ZrRttiPointerType*>(type);
    }
    for (u32 i = 0; i < r->m_kOwnedNames.m_uCount; ++i)
        ZrAllocator::Free(r->m_kOwnedNames.m_pItems[i]);
    r->m_kOwnedNames.Free();
    r->m_kByName.Free();
    r->m_kById.Free();
    r->m_kAll.Free();
    r->m_kScopes.Free();
    DestroyLock(r);
    s_pRegistry = nullptr;
    r->~Registry();
    ZrAllocator::Free(r);
    // Static descriptors are rebuilt by the next registry's module initialisers.
    ZrRttiMemberPools::Reset();
}

bool ZrRttiManager::Exists()
{
    return s_pRegistry != nullptr;
}

void ZrRttiManager::OnThreadMode(bool singleThreaded)
{
    if (!s_pRegistry)
        return;
    if (singleThreaded)
        DestroyLock(s_pRegistry);
    else
        CreateLock(s_pRegistry);
}

//-----------------------------------------------------------------------------
// Modules
//-----------------------------------------------------------------------------

void ZrRttiManager::InitModule(u32 module)
{
    Registry* r = s_pRegistry;
    if (!r || module >= RTTI_MODULE_COUNT) {
        ZR_LOG_ERROR("ZrRttiManager::InitModule: no registry or no module %u\n", module);
        return;
    }
    if (r->m_uInitialisedModules & (1u << module))
        return;
    r->m_uInitialisedModules |= 1u << module;
    BeginModule(module);
    for (ZrRttiRegistrar* reg = s_apRegistrars[module]; reg; reg = reg->m_pNext)
        reg->m_pType->Build(reg->m_uClassIndex);
    EndModule();
}

bool ZrRttiManager::IsModuleInitialised(u32 module)
{
    return s_pRegistry && module < RTTI_MODULE_COUNT && (s_pRegistry->m_uInitialisedModules & (1u << module));
}

void ZrRttiManager::BeginModule(u32 module)
{
    Registry* r = s_pRegistry;
    if (!r)
        return;
    WriteLock(r);
    r->m_uModuleBase = module << 24;
    void* pending = ZrAllocator::Alloc(sizeof(List<ZrRttiPointerType*>), alignof(List<ZrRttiPointerType*>));
    void* built = ZrAllocator::Alloc(sizeof(List<ZrRttiGenericType*>), alignof(List<ZrRttiGenericType*>));
    r->m_pPending = pending ? new (pending) List<ZrRttiPointerType*> : nullptr;
    r->m_pBuilt = built ? new (built) List<ZrRttiGenericType*> : nullptr;
    r->m_bRegistering.store(true);
}

void ZrRttiManager::EndModule()
{
    Registry* r = s_pRegistry;
    if (!r || !r->m_bRegistering.load())
        return;
    while (r->m_kPendingGuard.test_and_set(std::memory_order_acquire)) {
    }
    r->m_bRegistering.store(false);
    r->m_kPendingGuard.clear(std::memory_order_release);
    if (r->m_pPending) {
        for (u32 i = 0; i < r->m_pPending->m_uCount; ++i) {
            ZrRttiPointerType* pointer = r->m_pPending->m_pItems[i];
            pointer->Complete();
            RegisterLocked(r, pointer);
            EndRegistrationLocked(r, pointer);
        }
        r->m_pPending->Free();
        ZrAllocator::Free(r->m_pPending);
        r->m_pPending = nullptr;
    }
    if (r->m_pBuilt) {
        r->m_pBuilt->Free();
        ZrAllocator::Free(r->m_pBuilt);
        r->m_pBuilt = nullptr;
    }
    WriteUnlock(r);
}

u32 ZrRttiManager::GetCurrentModuleBase()
{
    return s_pRegistry ? s_pRegistry->m_uModuleBase : 0;
}

//-----------------------------------------------------------------------------
// Registration
//-----------------------------------------------------------------------------

void ZrRttiManager::InitDescriptor(const char* name, ZrRttiGenericClass* type, ZrRttiGenericClass* parent, u32 typeId,
                                   u32 size, u32 baseOffset)
{
    type->m_pName = name;
    type->m_uTypeId = typeId;
    type->m_uSize = static_cast<u16>(size);
    type->m_uReserved2 = 0;
    type->m_pWriteWalker = s_kWalkers.m_pClassWrite;
    type->m_pReadWalker = s_kWalkers.m_pClassRead;
    RegisterType(type);
    ZrRttiMemberPools::PointAtEnds(type);
    type->m_pParent = parent;
    type->m_uRootOffset = parent ? (baseOffset | ZrRttiGenericClass::ROOT_OFFSET_UNRESOLVED) : 0;
}

void ZrRttiManager::RegisterType(ZrRttiGenericType* type)
{
    if (!s_pRegistry || !type) {
        ZR_LOG_ERROR("ZrRttiManager::RegisterType: no registry\n");
        return;
    }
    RegisterLocked(s_pRegistry, type);
}

void ZrRttiManager::RegisterGlobals(ZrRttiGlobals* scope)
{
    if (!s_pRegistry || !scope) {
        ZR_LOG_ERROR("ZrRttiManager::RegisterGlobals: no registry\n");
        return;
    }
    s_pRegistry->m_kScopes.Push(scope);
    s_pRegistry->m_kAll.Push(scope);
}

void ZrRttiManager::EndRegistration(ZrRttiGenericType* type)
{
    if (s_pRegistry)
        EndRegistrationLocked(s_pRegistry, type);
}

//-----------------------------------------------------------------------------
// Lookups
//-----------------------------------------------------------------------------

ZrRttiGenericType* ZrRttiManager::GetRttiByName(const char* name)
{
    if (!s_pRegistry || !name)
        return nullptr;
    char normalised[256];
    if (!CopyWithoutBlanks(name, normalised, sizeof(normalised))) {
        ZR_LOG_WARNING("ZrRttiManager::GetRttiByName: the name is too long\n");
        return nullptr;
    }
    return FindByName(normalised, std::strlen(normalised));
}

ZrRttiGenericType* ZrRttiManager::GetRttiById(u32 typeId)
{
    Registry* r = s_pRegistry;
    if (!r)
        return nullptr;
    ReadLock(r);
    ZrRttiGenericType* found = r->m_kById.Find(typeId);
    ReadUnlock(r);
    if (found || (typeId & 0xFF) == 0)
        return found;
    ZrRttiGenericType* target = GetRttiById(typeId - 1);
    return target ? GetGenericType(target) : nullptr;
}

ZrRttiGenericType* ZrRttiManager::GetGenericType(ZrRttiGenericType* target)
{
    if (!target)
        return nullptr;
    std::atomic_ref<ZrRttiGenericType*> cache(target->m_pPointerType);
    if (ZrRttiGenericType* existing = cache.load(std::memory_order_acquire))
        return existing;
    Registry* r = s_pRegistry;
    if (!r) {
        ZR_LOG_ERROR("ZrRttiManager::GetGenericType: no registry for the pointer type of %s\n", target->GetTypeName());
        return nullptr;
    }

    ZrRttiPointerType* made = new ZrRttiPointerType(target);
    if (!made)
        return nullptr;
    bool registering = r->m_bRegistering.load();
    if (!registering)
        made->Complete();

    ZrRttiGenericType* expected = nullptr;
    if (!cache.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
        delete made;
        return expected;
    }

    if (registering) {
        while (r->m_kPendingGuard.test_and_set(std::memory_order_acquire)) {
        }
        bool stillRegistering = r->m_bRegistering.load();
        if (stillRegistering && r->m_pPending)
            r->m_pPending->Push(made);
        r->m_kPendingGuard.clear(std::memory_order_release);
        if (stillRegistering)
            return made;
        // The module ended meanwhile: register it as any other.
        made->Complete();
    }
    if (WriteLock(r)) {
        RegisterLocked(r, made);
        EndRegistrationLocked(r, made);
        WriteUnlock(r);
    }
    return made;
}

u32 ZrRttiManager::GetDescriptorCount()
{
    Registry* r = s_pRegistry;
    if (!r)
        return 0;
    ReadLock(r);
    u32 count = r->m_kAll.m_uCount;
    ReadUnlock(r);
    return count;
}

ZrRttiGenericType* ZrRttiManager::GetDescriptorAt(u32 index)
{
    Registry* r = s_pRegistry;
    if (!r)
        return nullptr;
    ReadLock(r);
    ZrRttiGenericType* type = index < r->m_kAll.m_uCount ? r->m_kAll.m_pItems[index] : nullptr;
    ReadUnlock(r);
    return type;
}

u32 ZrRttiManager::GetScopeCount()
{
    return s_pRegistry ? s_pRegistry->m_kScopes.m_uCount : 0;
}
