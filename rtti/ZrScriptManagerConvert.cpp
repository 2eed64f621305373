// ZrScriptManager value conversion: Lua values into typed argument holders and back, the compatibility test of
// the constructor choice, and the copy of values between two states.
#include "rtti/ZrScriptManager.h"

#include "core/ZrAllocator.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrScratchStack.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>

ZR_RTTI_DEFINE_CLASS(ZrScriptManager::HelperConstString16, "ZrScriptManager::HelperConstString16", ZrRttiObject,
                     RTTI_MODULE_CORE, 101, 0, nullptr)

namespace
{
enum ETextType : u32
{
    TEXT_NONE,
    TEXT_CHAR8,
    TEXT_CHAR16,
    TEXT_STRING8,
    TEXT_STRING16,
    TEXT_CONST8,
    TEXT_CONST16,
    TEXT_BASE8,
    TEXT_BASE16,
};

ETextType TextTypeOf(const ZrRttiGenericType* type)
{
    if (!type)
        return TEXT_NONE;
    if (type == ZrRttiType<char>::Get())
        return TEXT_CHAR8;
    if (type == ZrRttiType<char16_t>::Get())
        return TEXT_CHAR16;
    if (type == ZrRttiType<ZrString8>::Get())
        return TEXT_STRING8;
    if (type == ZrRttiType<ZrString16>::Get())
        return TEXT_STRING16;
    if (type == ZrRttiType<ZrConstString8>::Get())
        return TEXT_CONST8;
    if (type == ZrRttiType<ZrConstString16>::Get())
        return TEXT_CONST16;
    if (type == ZrRttiType<ZrStringBase8>::Get())
        return TEXT_BASE8;
    if (type == ZrRttiType<ZrStringBase16>::Get())
        return TEXT_BASE16;
    return TEXT_NONE;
}

bool IsPointer(const ZrRttiGenericType* type)
{
    return type->GetKind() == ZrRttiGenericType::KIND_POINTER;
}

u32 PointerLevel(const ZrRttiGenericType* type)
{
    return ZrRttiTypeIdPointerLevel(type->GetTypeId());
}

// The Lua string's bytes up to its first 0 byte.
const char* LuaText(lua_State* L, int index, u32* length)
{
    size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    if (!text) {
        *length = 0;
        return "";
    }
    *length = static_cast<u32>(strnlen(text, size));
    return text;
}

void SetPointer(ZrRttiArg* holder, ZrRttiGenericType* type, void* pointer)
{
    ZrRttiArg::SetResult(type, holder, &pointer);
}

// A scalar (number, character, enumeration, boolean) into a holder. An empty holder takes the bytes directly: a
// scalar's copy is its bytes, and this runs for every argument of every call from a script.
void StoreScalar(ZrRttiArg* holder, ZrRttiGenericType* type, const void* bytes)
{
    u32 size = type->GetSize();
    ZrRttiGenericType* held = holder->GetType();
    if ((!held || held->IsVoid()) && size <= ZrRttiArg::INLINE_SIZE) {
        holder->m_pType = type;
        std::memset(holder->m_aStorage, 0, sizeof(holder->m_aStorage));
        std::memcpy(holder->m_aStorage, bytes, size);
        holder->m_uPointerMode = ZrRttiArg::POINTER_NOT_COUNTED;
        return;
    }
    ZrRttiArg::SetResult(type, holder, bytes);
}

// Stores value truncated to size bytes (size 8: sign-extended).
void SetInteger(ZrRttiArg* holder, ZrRttiGenericType* type, i32 value)
{
    u8 bytes[8];
    i64 wide = value;
    std::memcpy(bytes, &wide, 8); // little-endian: the low bytes come first
    StoreScalar(holder, type, bytes);
}

void ReportNoConversion(ZrRttiGenericType* type, bool toScript)
{
    if (toScript)
        ZR_LOG_ERROR("Type %s cannot be passed from C++ to LUA\n", type ? type->GetTypeName() : "?");
    else
        ZR_LOG_ERROR("Type %s cannot be passed from LUA to C++\n", type ? type->GetTypeName() : "?");
}

void PushUtf16(lua_State* L, const char16_t* text, u32 length)
{
    ZrString8 utf8;
    utf8.FromUtf16(ZrConstString16(text, length));
    lua_pushlstring(L, utf8.CStr(), utf8.Length());
}

u32 Length16(const char16_t* text)
{
    u32 n = 0;
    while (text[n])
        ++n;
    return n;
}
} // namespace

i32 ZrScriptManager::ToInteger(lua_State* L, int index)
{
    if (!lua_isnumber(L, index))
        return 0;
    double rounded = std::nearbyint(static_cast<double>(lua_tonumber(L, index)));
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return static_cast<i32>(0x80000000u);
    return static_cast<i32>(rounded);
}

bool ZrScriptManager::IsArgCompatible(lua_State* L, ZrRttiGenericType* type, int index)
{
    if (!type)
        return false;
    int luaType = lua_type(L, index);
    if (IsPointer(type)) {
        if (luaType == LUA_TNIL)
            return true;
        ZrRttiGenericType* target = type->GetTargetType();
        if (PointerLevel(type) == 1 && TextTypeOf(target) != TEXT_NONE)
            return luaType == LUA_TSTRING || luaType == LUA_TNUMBER;
        ZrScriptUserData* data = ToUserData(L, index);
        if (!data)
            return false;
        ZrRttiGenericClass* targetClass = target ? ZrRttiClass::AsClass(target) : nullptr;
        if (targetClass) {
            ZrRttiGenericClass* own = data->m_pClass ? ZrRttiClass::AsClass(data->m_pClass) : nullptr;
            return own && ZrRttiClass::IsKindOf(own, targetClass);
        }
        return data->m_pClass == type || data->m_pClass == target;
    }
    switch (type->GetKind()) {
    case ZrRttiGenericType::KIND_SIGNED:
    case ZrRttiGenericType::KIND_UNSIGNED:
    case ZrRttiGenericType::KIND_CHAR:
    case ZrRttiGenericType::KIND_ENUMERATION:
    case ZrRttiGenericType::KIND_FLOAT:
        return lua_isnumber(L, index) != 0;
    case ZrRttiGenericType::KIND_BOOL:
        return luaType == LUA_TBOOLEAN;
    default:
        break;
    }
    ETextType text = TextTypeOf(type);
    if (text == TEXT_STRING8 || text == TEXT_STRING16)
        return luaType == LUA_TSTRING || luaType == LUA_TNUMBER;
    if (type == ZrRttiType<ZrLabel8>::Get()) {
        const ZrScriptUserData* data = luaType == LUA_TUSERDATA ? ToUserData(L, index) : nullptr;
        return luaType == LUA_TSTRING || luaType == LUA_TNUMBER || (data && data->m_pClass == type);
    }
    return false;
}

void ZrScriptManager::LuaToRttiArg(int index, lua_State* L, ZrRttiArg* holder, ZrRttiArg* temporary,
                                   ZrRttiGenericType* type, const char** error)
{
    if (!type) {
        ZrRttiArg::Reset(holder, nullptr);
        return;
    }
    int luaType = lua_type(L, index);
    if (IsPointer(type)) {
        if (luaType == LUA_TNIL) {
            SetPointer(holder, type, nullptr);
            return;
        }
        ZrRttiGenericType* target = type->GetTargetType();
        ETextType text = PointerLevel(type) == 1 ? TextTypeOf(target) : TEXT_NONE;
        if (text != TEXT_NONE && temporary && (luaType == LUA_TSTRING || luaType == LUA_TNUMBER)) {
            u32 length = 0;
            const char* bytes = LuaText(L, index, &length);
            switch (text) {
            case TEXT_CHAR8:
            case TEXT_STRING8:
            case TEXT_BASE8: {
                ZrString8 copy(bytes, length);
                ZrRttiArg::SetResult(ZrRttiType<ZrString8>::Get(), temporary, &copy);
                ZrString8* held = static_cast<ZrString8*>(ZrRttiArg::GetData(temporary));
                if (!held) {
                    SetPointer(holder, type, nullptr);
                } else if (text == TEXT_CHAR8) {
                    SetPointer(holder, type, const_cast<char*>(held->CStr()));
                } else if (text == TEXT_STRING8) {
                    SetPointer(holder, type, held);
                } else {
                    SetPointer(holder, type, static_cast<ZrStringBase8*>(held));
                }
                return;
            }
            case TEXT_CHAR16:
            case TEXT_STRING16:
            case TEXT_BASE16: {
                ZrString16 wide;
                wide.FromUtf8(ZrConstString8(bytes, length));
                ZrRttiArg::SetResult(ZrRttiType<ZrString16>::Get(), temporary, &wide);
                ZrString16* held = static_cast<ZrString16*>(ZrRttiArg::GetData(temporary));
                if (!held) {
                    SetPointer(holder, type, nullptr);
                } else if (text == TEXT_CHAR16) {
                    SetPointer(holder, type, const_cast<char16_t*>(held->CStr()));
                } else if (text == TEXT_STRING16) {
                    SetPointer(holder, type, held);
                } else {
                    SetPointer(holder, type, static_cast<ZrStringBase16*>(held));
                }
                return;
            }
            case TEXT_CONST8: {
                // A view of the Lua string itself, valid during the call.
                ZrConstString8 view(bytes, length);
                ZrRttiArg::SetResult(ZrRttiType<ZrConstString8>::Get(), temporary, &view);
                SetPointer(holder, type, ZrRttiArg::GetData(temporary));
                return;
            }
            case TEXT_CONST16: {
                HelperConstString16 helper;
                ZrRttiArg::SetResult(HelperConstString16::GetStaticRtti(), temporary, &helper);
                HelperConstString16* held = static_cast<HelperConstString16*>(ZrRttiArg::GetData(temporary));
                if (!held) {
                    SetPointer(holder, type, nullptr);
                    return;
                }
                held->m_str.FromUtf8(ZrConstString8(bytes, length));
                held->m_kView = ZrConstString16(held->m_str.CStr(), held->m_str.Length());
                SetPointer(holder, type, &held->m_kView);
                return;
            }
            default:
                break;
            }
        }
        ZrScriptUserData* data = luaType == LUA_TUSERDATA ? ToUserData(L, index) : nullptr;
        if (!data) {
            *error = "Missing user data";
            return;
        }
        if (!data->m_pObject) {
            *error = "Object instance is NULL";
            return;
        }
        ZrRttiGenericClass* targetClass = target ? ZrRttiClass::AsClass(target) : nullptr;
        if (targetClass) {
            ZrRttiGenericClass* own = data->m_pClass ? ZrRttiClass::AsClass(data->m_pClass) : nullptr;
            if (!own || !ZrRttiClass::IsKindOf(own, targetClass)) {
                *error = "Uncorrect inheritance relation between the argument requested by C++ and the one passed by "
                         "LUA";
                return;
            }
            SetPointer(holder, type, ZrRttiClass::Convert(data->m_pObject, own, targetClass));
            return;
        }
        // A pointer to a value type only takes an object of that very type: anything else would be overwritten
        // as if it were one.
        if (data->m_pClass != target && data->m_pClass != type) {
            *error = "Uncorrect inheritance relation between the argument requested by C++ and the one passed by LUA";
            return;
        }
        SetPointer(holder, type, data->m_pObject);
        return;
    }
    switch (type->GetKind()) {
    case ZrRttiGenericType::KIND_SIGNED:
    case ZrRttiGenericType::KIND_UNSIGNED:
    case ZrRttiGenericType::KIND_CHAR:
    case ZrRttiGenericType::KIND_ENUMERATION: {
        u32 size = type->GetSize();
        if (size != 1 && size != 2 && size != 4 && size != 8) {
            ReportNoConversion(type, false);
            ZrRttiArg::Reset(holder, nullptr);
            return;
        }
        SetInteger(holder, type, ToInteger(L, index));
        return;
    }
    case ZrRttiGenericType::KIND_FLOAT: {
        f32 value = lua_isnumber(L, index) ? static_cast<f32>(lua_tonumber(L, index)) : 0.0f;
        StoreScalar(holder, type, &value);
        return;
    }
    case ZrRttiGenericType::KIND_BOOL: {
        bool value = lua_toboolean(L, index) != 0;
        StoreScalar(holder, type, &value);
        return;
    }
    case ZrRttiGenericType::KIND_VOID:
        ZrRttiArg::Reset(holder, nullptr);
        return;
    default:
        break;
    }
    ETextType text = TextTypeOf(type);
    if (text == TEXT_STRING8) {
        u32 length = 0;
        const char* bytes = LuaText(L, index, &length);
        ZrString8 copy(bytes, length);
        ZrRttiArg::SetResult(type, holder, &copy);
        return;
    }
    if (text == TEXT_STRING16) {
        u32 length = 0;
        const char* bytes = LuaText(L, index, &length);
        ZrString16 wide;
        wide.FromUtf8(ZrConstString8(bytes, length));
        ZrRttiArg::SetResult(type, holder, &wide);
        return;
    }
    // A label comes as its text (hashed as the game hashes it), as the number a label reaches scripts as, or as a
    // label object.
    if (type == ZrRttiType<ZrLabel8>::Get()) {
        const ZrScriptUserData* data = luaType == LUA_TUSERDATA ? ToUserData(L, index) : nullptr;
        ZrLabel8 label;
        if (luaType == LUA_TSTRING) {
            u32 length = 0;
            const char* bytes = LuaText(L, index, &length);
            label = ZrLabel8(ZrConstString8(bytes, length));
        } else if (luaType == LUA_TNUMBER) {
            const double value = lua_tonumber(L, index);
            label = ZrLabel8::FromValue(value >= 0.0 && value <= 4294967295.0 ? u32(value) : 0u);
        } else if (data && data->m_pClass == type && data->m_pObject) {
            label = *static_cast<const ZrLabel8*>(data->m_pObject);
        } else {
            ReportNoConversion(type, false);
            ZrRttiArg::Reset(holder, nullptr);
            return;
        }
        ZrRttiArg::SetResult(type, holder, &label);
        return;
    }
    ReportNoConversion(type, false);
    ZrRttiArg::Reset(holder, nullptr);
}

int ZrScriptManager::RttiArgToLua(lua_State* L, ZrRttiArg* holder)
{
    ZrRttiGenericType* type = holder ? holder->GetType() : nullptr;
    if (!type || type->IsVoid())
        return 0;
    if (IsPointer(type)) {
        void* pointer = holder->GetPointer();
        if (!pointer) {
            lua_pushnil(L);
            return 1;
        }
        ZrRttiGenericType* target = type->GetTargetType();
        ETextType text = PointerLevel(type) == 1 ? TextTypeOf(target) : TEXT_NONE;
        switch (text) {
        case TEXT_CHAR8:
            lua_pushstring(L, static_cast<const char*>(pointer));
            return 1;
        case TEXT_STRING8:
        case TEXT_CONST8: {
            const ZrStringBase8* string = static_cast<const ZrStringBase8*>(pointer);
            const char* bytes = string->m_pText ? string->m_pText : "";
            lua_pushlstring(L, bytes, strnlen(bytes, string->m_uLength));
            return 1;
        }
        case TEXT_CHAR16: {
            const char16_t* units = static_cast<const char16_t*>(pointer);
            PushUtf16(L, units, Length16(units));
            return 1;
        }
        case TEXT_STRING16:
        case TEXT_CONST16: {
            const ZrStringBase16* string = static_cast<const ZrStringBase16*>(pointer);
            PushUtf16(L, string->m_pText ? string->m_pText : u"", string->m_pText ? string->m_uLength : 0);
            return 1;
        }
        default:
            break;
        }
        ZrRttiGenericClass* targetClass = target ? ZrRttiClass::AsClass(target) : nullptr;
        if (targetClass &&
            ZrRttiClass::IsKindOf(targetClass->GetRtti(), ZrRttiVirtualClass::GetStaticRtti()) &&
            ZrRttiClass::IsKindOf(targetClass, ZrRttiVirtualObject::GetStaticRtti())) {
            // Scripts always see the dynamic class.
            ZrRttiGenericClass* root = ZrRttiVirtualObject::GetStaticRtti();
            ZrRttiVirtualObject* object =
                static_cast<ZrRttiVirtualObject*>(ZrRttiClass::Convert(pointer, targetClass, root));
            ZrRttiGenericClass* dynamic = object->GetRtti();
            PushObject(L, dynamic, ZrRttiClass::Convert(object, root, dynamic), false);
            return 1;
        }
        PushObject(L, target, pointer, false);
        return 1;
    }
    const void* data = ZrRttiArg::GetData(holder);
    if (!data)
        return 0;
    u32 size = type->GetSize();
    switch (type->GetKind()) {
    case ZrRttiGenericType::KIND_SIGNED: {
        i32 value = static_cast<i32>(ZrRttiArg::GetIntegerValue(holder));
        lua_pushinteger(L, value);
        return 1;
    }
    case ZrRttiGenericType::KIND_UNSIGNED:
    case ZrRttiGenericType::KIND_CHAR:
    case ZrRttiGenericType::KIND_ENUMERATION: {
        i32 value;
        if (size == 1) {
            value = *static_cast<const u8*>(data);
        } else if (size == 2) {
            u16 v;
            std::memcpy(&v, data, 2);
            value = v;
        } else if (size == 4 || size == 8) {
            u32 v;
            std::memcpy(&v, data, 4); // the low 32 bits
            value = static_cast<i32>(v);
        } else {
            ReportNoConversion(type, true);
            return 0;
        }
        lua_pushinteger(L, value);
        return 1;
    }
    case ZrRttiGenericType::KIND_FLOAT: {
        f32 value;
        std::memcpy(&value, data, sizeof(value));
        lua_pushnumber(L, value);
        return 1;
    }
    case ZrRttiGenericType::KIND_BOOL:
        lua_pushboolean(L, *static_cast<const bool*>(data));
        return 1;
    default:
        break;
    }
    switch (TextTypeOf(type)) {
    case TEXT_STRING8:
    case TEXT_CONST8: {
        const ZrStringBase8* string = static_cast<const ZrStringBase8*>(data);
        lua_pushlstring(L, string->m_pText ? string->m_pText : "", string->m_pText ? string->m_uLength : 0);
        return 1;
    }
    case TEXT_STRING16:
    case TEXT_CONST16: {
        const ZrStringBase16* string = static_cast<const ZrStringBase16*>(data);
        PushUtf16(L, string->m_pText ? string->m_pText : u"", string->m_pText ? string->m_uLength : 0);
        return 1;
    }
    default:
        break;
    }
    // A label's text is gone once hashed: scripts get its number, which they may hand back.
    if (type == ZrRttiType<ZrLabel8>::Get()) {
        lua_pushnumber(L, static_cast<double>(static_cast<const ZrLabel8*>(data)->m_uValue));
        return 1;
    }
    // A class value (a path, a date) outlives the holder it came back in: the script gets its own copy, freed with
    // the script's object.
    if (ZrRttiClass::AsClass(type) && !(type->GetFlags() & ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR)) {
        void* copy = nullptr;
        if (type->CreateCopy(&copy, data) && copy) {
            PushObject(L, type, copy, true);
            return 1;
        }
    }
    ReportNoConversion(type, true);
    return 0;
}

void ZrScriptManager::FreeArgs(ZrRttiArg* holders, u32 count)
{
    if (!holders)
        return;
    for (u32 i = 0; i < count; ++i)
        holders[i].~ZrRttiArg();
    ZrScratchStack* scratch = ZrScratchStack::GetCurrent();
    if (scratch)
        scratch->Free(holders);
    else
        ZrAllocator::Free(holders);
}

bool ZrScriptManager::CopyValue(lua_State* from, lua_State* to, int index)
{
    if (lua_gettop(from) > 100 || !lua_checkstack(to, 1))
        return false;
    if (index < 0)
        index = lua_gettop(from) + index + 1;
    switch (lua_type(from, index)) {
    case LUA_TNIL:
        lua_pushnil(to);
        return true;
    case LUA_TBOOLEAN:
        lua_pushboolean(to, lua_toboolean(from, index));
        return true;
    case LUA_TNUMBER:
        lua_pushnumber(to, lua_tonumber(from, index));
        return true;
    case LUA_TLIGHTUSERDATA:
        lua_pushlightuserdata(to, lua_touserdata(from, index));
        return true;
    case LUA_TSTRING: {
        size_t length = 0;
        const char* bytes = lua_tolstring(from, index, &length);
        lua_pushlstring(to, bytes, length);
        return true;
    }
    case LUA_TTABLE: {
        lua_newtable(to);
        if (!lua_checkstack(from, 2))
            return false;
        lua_pushnil(from);
        while (lua_next(from, index)) {
            if (lua_gettop(from) > 100 || !lua_checkstack(from, 2) || !lua_checkstack(to, 2)) {
                lua_pop(from, 2);
                return false;
            }
            if (!CopyValue(from, to, -2)) {
                lua_pop(from, 2);
                return false;
            }
            if (!CopyValue(from, to, -1)) {
                lua_pop(to, 1);
                lua_pop(from, 2);
                return false;
            }
            lua_rawset(to, -3);
            lua_pop(from, 1);
        }
        return true;
    }
    case LUA_TUSERDATA: {
        ZrScriptUserData* data = ToUserData(from, index);
        if (!data || !data->m_pClass || !data->m_pObject)
            return false;
        ZrRttiGenericClass* cls = ZrRttiClass::AsClass(data->m_pClass);
        bool counted = cls && (ZrRttiClass::IsKindOf(cls, ZrRefObject::GetStaticRtti()) ||
                               ZrRttiClass::IsKindOf(cls, ZrRefObjectShutdown::GetStaticRtti()));
        if (data->m_uOwnerMode == ZrScriptUserData::OWNER_CPP || counted) {
            PushObject(to, data->m_pClass, data->m_pObject, false);
            return true;
        }
        if (data->m_uOwnerMode != ZrScriptUserData::OWNER_LUA ||
            (data->m_pClass->GetFlags() & ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR))
            return false;
        void* copy = nullptr;
        if (!data->m_pClass->CreateCopy(&copy, data->m_pObject) || !copy)
            return false;
        PushObject(to, data->m_pClass, copy, true);
        return true;
    }
    default:
        return false;
    }
}
