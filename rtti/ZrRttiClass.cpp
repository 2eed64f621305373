// ZrRttiClass: the member pools, member registration, class queries and argument checks of generated thunks.
#include "rtti/ZrRttiClass.h"

#include "core/ZrLogger.h"
#include "rtti/ZrRttiManager.h"

#include <atomic>
#include <cstring>

namespace
{
// Entries of one type are contiguous because a type appends only while it is the last one initialised; the pools
// never move, so descriptors can point into them.
constexpr u32 MAX_METHODS = 16384;
constexpr u32 MAX_CONSTRUCTORS = 4096;
constexpr u32 MAX_STATIC_FUNCTIONS = 4096;
constexpr u32 MAX_FIELDS = 16384;
constexpr u32 MAX_PROPERTIES = 256;
constexpr u32 MAX_CONSTANTS = 16384;
constexpr u32 MAX_ARG_TYPES = 65536;
constexpr u32 MAX_MEMBERS_OF_A_KIND = 255; // counts are 8 bit

ZrRttiFunction s_aMethods[MAX_METHODS];
ZrRttiFunction s_aConstructors[MAX_CONSTRUCTORS];
ZrRttiFunction s_aStaticFunctions[MAX_STATIC_FUNCTIONS];
ZrRttiField s_aFields[MAX_FIELDS];
ZrRttiProperty s_aProperties[MAX_PROPERTIES];
ZrRttiConstant s_aConstants[MAX_CONSTANTS];
ZrRttiGenericType* s_apArgTypes[MAX_ARG_TYPES];

u32 s_uMethodEnd = 0;
u32 s_uConstructorEnd = 0;
u32 s_uStaticFunctionEnd = 0;
u32 s_uFieldEnd = 0;
u32 s_uPropertyEnd = 0;
u32 s_uConstantEnd = 0;
u32 s_uArgTypeEnd = 0;

// A type may append only while its entries end at the pool's end and it has room for one more.
bool CanAppend(const void* first, u32 count, const void* poolEnd, u32 used, u32 capacity, const ZrRttiGenericType* type,
               const char* what)
{
    if (first != poolEnd && count != 0) {
        ZR_LOG_ERROR("ZrRttiClass: cannot add a %s to %s: another type was initialised since\n", what,
                     type->GetTypeName());
        return false;
    }
    if (count >= MAX_MEMBERS_OF_A_KIND || used >= capacity) {
        ZR_LOG_ERROR("ZrRttiClass: cannot add a %s to %s: no room left\n", what, type->GetTypeName());
        return false;
    }
    return true;
}

ZrRttiGenericType** AppendArgTypes(ZrRttiGenericType* const* argTypes, u32 argCount, u8* outCount)
{
    ZrRttiGenericType** first = s_apArgTypes + s_uArgTypeEnd;
    u32 appended = 0;
    for (u32 i = 0; i < argCount; ++i) {
        ZrRttiGenericType* type = argTypes[i];
        if (!type || type->IsVoid())
            continue;
        if (s_uArgTypeEnd >= MAX_ARG_TYPES || appended >= MAX_MEMBERS_OF_A_KIND) {
            ZR_LOG_ERROR("ZrRttiClass: the argument-type pool is full\n");
            break;
        }
        s_apArgTypes[s_uArgTypeEnd++] = type;
        ++appended;
    }
    *outCount = static_cast<u8>(appended);
    return first;
}

void FillFunction(ZrRttiFunction* entry, ZrRttiGenericType* result, const char* name, ZrRttiThunk thunk,
                  ZrRttiGenericType* const* argTypes, u32 argCount)
{
    entry->m_pResultType = result;
    entry->m_pName = name;
    entry->m_pThunk = thunk;
    entry->m_ppArgTypes = AppendArgTypes(argTypes, argCount, &entry->m_uArgCount);
}
} // namespace

//-----------------------------------------------------------------------------
// Pools
//-----------------------------------------------------------------------------

void ZrRttiMemberPools::PointAtEnds(ZrRttiGlobals* scope)
{
    scope->m_uStaticFunctionCount = 0;
    scope->m_uConstantCount = 0;
    scope->m_pStaticFunctions = s_aStaticFunctions + s_uStaticFunctionEnd;
    scope->m_pConstants = s_aConstants + s_uConstantEnd;
}

void ZrRttiMemberPools::PointAtEnds(ZrRttiGenericClass* type)
{
    PointAtEnds(static_cast<ZrRttiGlobals*>(type));
    type->m_uMethodCount = 0;
    type->m_uConstructorCount = 0;
    type->m_uFieldCount = 0;
    type->m_uPropertyCount = 0;
    type->m_pMethods = s_aMethods + s_uMethodEnd;
    type->m_pConstructors = s_aConstructors + s_uConstructorEnd;
    type->m_pFields = s_aFields + s_uFieldEnd;
    type->m_pProperties = s_aProperties + s_uPropertyEnd;
}

void ZrRttiMemberPools::Reset()
{
    s_uMethodEnd = s_uConstructorEnd = s_uStaticFunctionEnd = s_uFieldEnd = 0;
    s_uPropertyEnd = s_uConstantEnd = s_uArgTypeEnd = 0;
}

u32 ZrRttiMemberPools::GetMethodTotal()
{
    return s_uMethodEnd;
}

//-----------------------------------------------------------------------------
// Registration
//-----------------------------------------------------------------------------

bool ZrRttiClass::AppendMethod(ZrRttiGenericClass* type, ZrRttiGenericType* result, const char* name,
                               ZrRttiThunk thunk, ZrRttiGenericType* const* argTypes, u32 argCount)
{
    if (!CanAppend(type->m_pMethods + type->m_uMethodCount, type->m_uMethodCount, s_aMethods + s_uMethodEnd,
                   s_uMethodEnd, MAX_METHODS, type, "method"))
        return false;
    if (type->m_uMethodCount == 0)
        type->m_pMethods = s_aMethods + s_uMethodEnd;
    FillFunction(&s_aMethods[s_uMethodEnd++], result, name, thunk, argTypes, argCount);
    ++type->m_uMethodCount;
    return true;
}

bool ZrRttiClass::AppendConstructor(ZrRttiGenericClass* type, ZrRttiThunk thunk, ZrRttiGenericType* const* argTypes,
                                    u32 argCount)
{
    if (!CanAppend(type->m_pConstructors + type->m_uConstructorCount, type->m_uConstructorCount,
                   s_aConstructors + s_uConstructorEnd, s_uConstructorEnd, MAX_CONSTRUCTORS, type, "constructor"))
        return false;
    if (type->m_uConstructorCount == 0)
        type->m_pConstructors = s_aConstructors + s_uConstructorEnd;
    FillFunction(&s_aConstructors[s_uConstructorEnd++], nullptr, nullptr, thunk, argTypes, argCount);
    ++type->m_uConstructorCount;
    return true;
}

bool ZrRttiClass::AppendStaticFunction(ZrRttiGlobals* scope, ZrRttiGenericType* result, const char* name,
                                       ZrRttiThunk thunk, ZrRttiGenericType* const* argTypes, u32 argCount)
{
    if (!CanAppend(scope->m_pStaticFunctions + scope->m_uStaticFunctionCount, scope->m_uStaticFunctionCount,
                   s_aStaticFunctions + s_uStaticFunctionEnd, s_uStaticFunctionEnd, MAX_STATIC_FUNCTIONS, scope,
                   "static function"))
        return false;
    if (scope->m_uStaticFunctionCount == 0)
        scope->m_pStaticFunctions = s_aStaticFunctions + s_uStaticFunctionEnd;
    FillFunction(&s_aStaticFunctions[s_uStaticFunctionEnd++], result, name, thunk, argTypes, argCount);
    ++scope->m_uStaticFunctionCount;
    return true;
}

bool ZrRttiClass::AppendField(ZrRttiGenericClass* type, const char* name, u32 offset, u32 count,
                              bool countedPointers, ZrRttiGenericType* fieldType)
{
    if (!CanAppend(type->m_pFields + type->m_uFieldCount, type->m_uFieldCount, s_aFields + s_uFieldEnd, s_uFieldEnd,
                   MAX_FIELDS, type, "field"))
        return false;
    if (offset > 0xFFFF || count > ZrRttiField::COUNT_MASK || !fieldType) {
        ZR_LOG_ERROR("ZrRttiClass: field %s of %s does not fit its entry\n", name ? name : "", type->GetTypeName());
        return false;
    }
    if (type->m_uFieldCount == 0)
        type->m_pFields = s_aFields + s_uFieldEnd;
    ZrRttiField& entry = s_aFields[s_uFieldEnd++];
    entry.m_uReserved = 0;
    entry.m_uOffset = static_cast<u16>(offset);
    entry.m_uCount = static_cast<u16>(count | (countedPointers ? ZrRttiField::COUNTED_POINTERS : 0));
    entry.m_pType = fieldType;
    entry.m_pName = name;
    ++type->m_uFieldCount;
    return true;
}

bool ZrRttiClass::AppendProperty(ZrRttiGenericClass* type, ZrRttiThunk getter, ZrRttiThunk setter,
                                 ZrRttiGenericType* valueType)
{
    if (!CanAppend(type->m_pProperties + type->m_uPropertyCount, type->m_uPropertyCount,
                   s_aProperties + s_uPropertyEnd, s_uPropertyEnd, MAX_PROPERTIES, type, "property"))
        return false;
    if (type->m_uPropertyCount == 0)
        type->m_pProperties = s_aProperties + s_uPropertyEnd;
    ZrRttiProperty& entry = s_aProperties[s_uPropertyEnd++];
    entry.m_uReserved = 0;
    entry.m_pGetter = getter;
    entry.m_pSetter = setter;
    entry.m_pType = valueType;
    entry.m_uReserved2 = 0;
    ++type->m_uPropertyCount;
    return true;
}

bool ZrRttiClass::AppendConstant(ZrRttiGlobals* scope, const char* name, const void* value, ZrRttiGenericType* type)
{
    if (!CanAppend(scope->m_pConstants + scope->m_uConstantCount, scope->m_uConstantCount,
                   s_aConstants + s_uConstantEnd, s_uConstantEnd, MAX_CONSTANTS, scope, "constant"))
        return false;
    if (scope->m_uConstantCount == 0)
        scope->m_pConstants = s_aConstants + s_uConstantEnd;
    ZrRttiConstant& entry = s_aConstants[s_uConstantEnd++];
    entry.m_pValue = value;
    entry.m_pType = type;
    entry.m_pName = name;
    ++scope->m_uConstantCount;
    return true;
}

//-----------------------------------------------------------------------------
// Class queries
//-----------------------------------------------------------------------------

ZrRttiGenericClass* ZrRttiGenericClass::GetRootClass() const
{
    const ZrRttiGenericClass* type = this;
    while (type->m_pParent)
        type = type->m_pParent;
    return const_cast<ZrRttiGenericClass*>(type);
}

ZrRttiGenericClass* ZrRttiClass::GetRootClass() const
{
    return ZrRttiObject::GetStaticRtti();
}

ZrRttiVirtualClass::ZrRttiVirtualClass(u16 kind) : ZrRttiClass(kind)
{
}

bool ZrRttiClass::IsKindOf(const ZrRttiGenericClass* type, const ZrRttiGenericClass* base)
{
    for (; type; type = type->m_pParent)
        if (type == base)
            return true;
    return false;
}

u32 ZrRttiClass::GetRootOffset(const ZrRttiGenericClass* type)
{
    if (!type)
        return 0;
    std::atomic_ref<u32> cell(const_cast<ZrRttiGenericClass*>(type)->m_uRootOffset);
    u32 stored = cell.load(std::memory_order_acquire);
    while (stored & ZrRttiGenericClass::ROOT_OFFSET_UNRESOLVED) {
        u32 resolved = GetRootOffset(type->m_pParent) + (stored & ~ZrRttiGenericClass::ROOT_OFFSET_UNRESOLVED);
        if (cell.compare_exchange_weak(stored, resolved, std::memory_order_acq_rel))
            return resolved;
    }
    return stored;
}

i32 ZrRttiClass::FindMethodIndex(u32 count, const ZrRttiFunction* first, const char* name)
{
    if (!first || !name)
        return -1;
    for (u32 i = 0; i < count; ++i)
        if (first[i].m_pName && std::strcmp(first[i].m_pName, name) == 0)
            return static_cast<i32>(i);
    return -1;
}

void* ZrRttiClass::GetRootPart(void* instance, const ZrRttiGenericClass* type)
{
    return instance ? static_cast<u8*>(instance) + GetRootOffset(type) : nullptr;
}

ZrRttiGenericClass* ZrRttiClass::AsClass(ZrRttiGenericType* type)
{
    if (!type || !IsKindOf(type->GetRtti(), ZrRttiGenericClass::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrRttiGenericClass*>(type);
}

void* ZrRttiClass::Convert(void* instance, const ZrRttiGenericClass* from, const ZrRttiGenericClass* to)
{
    if (!instance)
        return nullptr;
    return static_cast<u8*>(instance) + GetRootOffset(from) - GetRootOffset(to);
}

void ZrRttiVirtualAfterLoad(const ZrRttiGenericType* type, void* object)
{
    const ZrRttiGenericClass* cls = static_cast<const ZrRttiGenericClass*>(type);
    auto* virtualPart = static_cast<ZrRttiVirtualObject*>(
        ZrRttiClass::Convert(object, cls, ZrRttiVirtualObject::GetStaticRtti()));
    if (virtualPart && virtualPart->GetRtti() == type)
        virtualPart->OnPostLoad();
}

u32 ZrRttiArrayBytes(u32 count, u32 size, u32 header)
{
    u64 bytes = static_cast<u64>(count) * size + header;
    return bytes > 0xFFFFFFFFull ? 0 : static_cast<u32>(bytes);
}

//-----------------------------------------------------------------------------
// Thunk helpers
//-----------------------------------------------------------------------------

namespace ZrRttiDetail
{
void SetVoidResult(ZrRttiArg* result)
{
    if (!result)
        return;
    ZrRttiArg::Clear(result);
    result->m_pType = ZrRttiType<void>::Get();
}

void* PointerArg(ZrRttiArg* holder, ZrRttiGenericType* expectedPointer)
{
    void* pointer = holder->GetPointer();
    const ZrRttiGenericType* held = holder->m_pType;
    if (!pointer || !held || held == expectedPointer)
        return pointer;
    const ZrRttiGenericClass* from = ZrRttiAsClass(held->GetTargetType());
    const ZrRttiGenericClass* to = ZrRttiAsClass(expectedPointer->GetTargetType());
    return from && to ? ZrRttiClass::Convert(pointer, from, to) : pointer;
}

namespace
{
bool Serves(const ZrRttiGenericType* held, const ZrRttiGenericType* expected)
{
    if (held == expected)
        return true;
    if (!held || !expected)
        return false;
    const ZrRttiGenericClass* heldClass = ZrRttiAsClass(held);
    const ZrRttiGenericClass* expectedClass = ZrRttiAsClass(expected);
    if (heldClass && expectedClass)
        return ZrRttiClass::IsKindOf(heldClass, expectedClass);
    if (held->GetKind() == ZrRttiGenericType::KIND_POINTER && expected->GetKind() == ZrRttiGenericType::KIND_POINTER)
        return Serves(held->GetTargetType(), expected->GetTargetType());
    return false;
}
} // namespace

bool CheckArguments(const char* kind, ZrRttiArg* args, ZrRttiGenericType* const* types, u32 count, u32 referenceMask)
{
    if (count > 0 && !args) {
        ZR_LOG_ERROR("ZrRttiClass: a %s call with %u arguments received none\n", kind, count);
        return false;
    }
    for (u32 i = 0; i < count; ++i) {
        ZrRttiArg* holder = &args[i];
        if (!Serves(holder->m_pType, types[i])) {
            ZR_LOG_ERROR("ZrRttiClass: argument %u of a %s call holds %s where %s is expected\n", i, kind,
                         holder->m_pType ? holder->m_pType->GetTypeName() : "nothing", types[i]->GetTypeName());
            return false;
        }
        if (!ZrRttiArg::GetData(holder) || ((referenceMask >> i) & 1 && !holder->GetPointer())) {
            ZR_LOG_ERROR("ZrRttiClass: argument %u of a %s call holds no value\n", i, kind);
            return false;
        }
    }
    return true;
}
} // namespace ZrRttiDetail
