// ZrRttiManager: the one type registry; indexes every descriptor by name and by type id, builds modules, makes
// pointer types on demand.
#pragma once

#include "platform/ZrTypes.h"

class ZrRttiGenericType;
class ZrRttiGenericClass;
class ZrRttiGlobals;
class ZrRttiProcess;

using ZrRttiWalker = void (*)(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process);

struct ZrRttiWalkerSet
{
    ZrRttiWalker m_pClassWrite = nullptr;
    ZrRttiWalker m_pClassRead = nullptr;
    ZrRttiWalker m_pPrimitiveWrite = nullptr;
    ZrRttiWalker m_pPrimitiveRead = nullptr;
    ZrRttiWalker m_pPointerWrite = nullptr;
    ZrRttiWalker m_pPointerRead = nullptr;
};

// Modules that register types (the module byte of a type id).
enum ERttiModule : u32
{
    RTTI_MODULE_CORE = 0,
    RTTI_MODULE_DATABASE = 1,
    RTTI_MODULE_AI = 2,
    RTTI_MODULE_ENGINE = 3,
    RTTI_MODULE_AUDIO = 4,
    RTTI_MODULE_FACES = 5,
    RTTI_MODULE_GUI = 6,
    RTTI_MODULE_TREES = 7,
    RTTI_MODULE_GAME = 8,
    RTTI_MODULE_SCREENS = 9,
    RTTI_MODULE_PHYSICS = 10,
    RTTI_MODULE_ONLINE = 11,
    RTTI_MODULE_VIDEO = 12,
    RTTI_MODULE_COUNT = 13,
};

// Links a static descriptor into its module's build list during static initialisation; the module initialiser
// (ZrRttiManager::InitModule) builds the list in class-index order.
class ZrRttiRegistrar
{
public:
    ZrRttiRegistrar(ZrRttiGenericType* type, u32 module, u32 classIndex, bool buildFirst = false);

    ZrRttiGenericType* m_pType;
    u32 m_uModule;
    u32 m_uClassIndex;
    bool m_bBuildFirst;
    ZrRttiRegistrar* m_pNext;
};

class ZrRttiManager
{
public:
    // Created and destroyed by the core start-up and shutdown.
    static void Create();
    static void Destroy();
    static bool Exists();
    // Thread-mode listener: entering multi-threaded mode creates the reader-writer lock, leaving destroys it.
    static void OnThreadMode(bool singleThreaded);

    // The module initialiser: builds every descriptor registered for the module, once per registry.
    static void InitModule(u32 module);
    static bool IsModuleInitialised(u32 module);
    static void BeginModule(u32 module);
    static void EndModule();
    // The module base (module << 24) while a module builds; class builders add index << 8.
    static u32 GetCurrentModuleBase();

    // First call of every class builder: name, id, size, walkers, registration, empty member lists, parent and root
    // offset (baseOffset: byte offset of the parent part inside the class).
    static void InitDescriptor(const char* name, ZrRttiGenericClass* type, ZrRttiGenericClass* parent, u32 typeId,
                               u32 size, u32 baseOffset);
    // Removes every blank from the name, then indexes the type by name and id (a key already present keeps its
    // first type) and appends it to the list of all descriptors.
    static void RegisterType(ZrRttiGenericType* type);
    // Unnamed scopes go to the scope list and the list of all descriptors, not to the maps.
    static void RegisterGlobals(ZrRttiGlobals* scope);
    // Last call of every builder.
    static void EndRegistration(ZrRttiGenericType* type);

    // Blanks are ignored; "X*" and "X&" answer the pointer type of X. Null when unknown.
    static ZrRttiGenericType* GetRttiByName(const char* name);
    // An unknown id with a non-zero low byte answers the pointer type of id - 1.
    static ZrRttiGenericType* GetRttiById(u32 typeId);
    // The pointer type of target, made once; concurrent first calls agree on one descriptor.
    static ZrRttiGenericType* GetGenericType(ZrRttiGenericType* target);

    static u32 GetDescriptorCount();
    static ZrRttiGenericType* GetDescriptorAt(u32 index);
    static u32 GetScopeCount();

    // Script-visible utilities (a class of its own in the registry).
    struct Scripting;

    // Walkers the serialization processes install; InitDescriptor gives classes the class walkers.
    static ZrRttiWalkerSet s_kWalkers;
};

#include "rtti/ZrRttiObject.h"

// Script-visible utilities of the registry (flags 15: never created).
struct ZrRttiManager::Scripting : public ZrRttiObject
{
    ZR_RTTI_DECLARE_CLASS();
    static ZrRttiGenericType* GetRttiByName(const char* name) { return ZrRttiManager::GetRttiByName(name); }
};
