// ZrSettings: the process-wide table of named, typed settings with categories and access rights; every setting is a
// static variable that registers itself under its key, so loaders, the command line and scripts can reach it.
//
// Index: records and constants, ZrSettings (registration, lookup, reads, writes, text writes, walks, life),
// ZrSettingsSymbol and the definition macros.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrVec3;
class ZrColor;
class ZrColorAlpha;
class ZrDate;
class ZrStream;

// One per key. The record of a registered key is a static object; the table allocates the records of keys created
// by a write at run time.
struct ZrSettingsRecord
{
    u32 m_uFlags;
    u32 m_uHash;
    void* m_pValue;
    const char* m_pKey;
    ZrSettingsRecord* m_pNext;
};

class ZrSettings : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum EType : u32
    {
        TYPE_NONE = 0,
        TYPE_INT = 1,
        TYPE_UINT = 2,
        TYPE_FLOAT = 3,
        TYPE_BOOL = 4,
        TYPE_ASCII = 5, // ZrStringBase8 view
        TYPE_UCS2 = 6,  // ZrStringBase16 view
        TYPE_VEC3 = 7,
        TYPE_DATE = 8,
        TYPE_RGB = 9,
        TYPE_RGBA = 10,
        TYPE_COUNT
    };

    // One bit per kind of writer.
    enum ERights : u32
    {
        RIGHTS_CONFIG = 1,   // configuration files, scripts
        RIGHTS_INSTALL = 2,  // installation-wide options
        RIGHTS_USER = 4,     // command line, user settings, renderer configuration
        RIGHTS_LANGUAGE = 8, // language files
        RIGHTS_MASK = 31,
    };

    // The rights a registered key may be written with.
    enum ECategory : u32
    {
        CATEGORY_TUNABLE = 1,
        CATEGORY_USER_OPTION = 3,
        CATEGORY_STARTUP = 7,
        CATEGORY_LOCALISED = 8,
    };

    // Layout of ZrSettingsRecord::m_uFlags.
    static constexpr u32 TYPE_MASK = 0x1F;
    static constexpr u32 CATEGORY_SHIFT = 5;
    static constexpr u32 OPEN_KEY = 1u << 10;
    static constexpr u32 WRITER_SHIFT = 11;
    static constexpr u32 OWNED_RECORD = 1u << 16;
    static constexpr u32 OWNED_TEXT = 1u << 17;

    // Not a power of two: the chains are spread by the remainder of the whole hash.
    static constexpr u32 BUCKET_COUNT = 289;

    //-----------------------------------------------------------------------------
    // registration (static initialisers only; no lock)
    //-----------------------------------------------------------------------------
    // Links record under key; a record already in its chain is not linked twice.
    static void DefineSymbol(u32 category, u32 type, ZrSettingsRecord* record, const char* key, void* value);

    //-----------------------------------------------------------------------------
    // lookup
    //-----------------------------------------------------------------------------
    // First record of the key's chain with the key's hash; null when none.
    static ZrSettingsRecord* Find(const char* key);
    // Type code, 0 when no record has the key (nothing logged).
    static u32 GetType(const char* key);
    // "int", "uint", ... by code; null for codes outside the table.
    static const char* GetTypeName(u32 type);
    // Code of a type name (byte-exact), 0 when the name is not one.
    static u32 GetTypeByName(const char* name);
    // Bytes of value storage of a type; 0 for codes outside the table.
    static u32 GetTypeSize(u32 type);

    //-----------------------------------------------------------------------------
    // reads: false (logged) when the key is missing or its type does not fit the getter; out is then untouched.
    //-----------------------------------------------------------------------------
    // Reading an open key with rights that share no bit with its last writer's is fatal.
    static bool GetValue32(const char* key, u32 rights, void* out); // int or uint
    static bool GetFloat(const char* key, u32 rights, f32* out);
    static bool GetBool(const char* key, u32 rights, bool* out);
    // A text view (ZrStringBase8 / ZrStringBase16) or a ZrDate. The view points into storage that the next text
    // write of the key frees: copy it before the next settings call.
    static bool GetValue64(const char* key, u32 rights, void* out);
    static bool GetVec3(const char* key, u32 rights, ZrVec3* out);
    static bool GetRgb(const char* key, u32 rights, ZrColor* out);
    static bool GetRgba(const char* key, u32 rights, ZrColorAlpha* out);

    //-----------------------------------------------------------------------------
    // writes: a missing key is created (open, with the setter's type); writing a registered key with rights
    //-----------------------------------------------------------------------------
    // outside its category is fatal. Texts are copied up to their first zero.
    static bool SetInt(const char* key, u32 rights, i32 value);
    static bool SetUint(const char* key, u32 rights, u32 value);
    static bool SetFloat(const char* key, u32 rights, f32 value);
    static bool SetBool(const char* key, u32 rights, bool value);
    static bool SetStringValue(const char* key, u32 rights, const ZrStringBase8& value);
    static bool SetString16Value(const char* key, u32 rights, const ZrStringBase16& value);
    static bool SetVec3(const char* key, u32 rights, const ZrVec3& value);
    static bool SetDate(const char* key, u32 rights, const ZrDate& value);
    static bool SetRgb(const char* key, u32 rights, const ZrColor& value);
    static bool SetRgba(const char* key, u32 rights, const ZrColorAlpha& value);

    //-----------------------------------------------------------------------------
    // text writes, for the settings files and the command line
    //-----------------------------------------------------------------------------
    enum ETextResult : u32
    {
        TEXT_SET = 0,
        TEXT_UNKNOWN_TYPE, // the type name is not one of the table's
        TEXT_BAD_VALUE,    // the text does not parse as the type
        TEXT_REFUSED,      // the write itself failed
    };
    // Parses text as the named type and writes it with the setter of that type. Logs the settings files' message
    // for an unknown type or a text that does not parse (level 2).
    static ETextResult SetFromText(const char* key, const char* typeName, const ZrStringBase16& text, u32 rights);
    // The value as the settings files write it ("true", "1.00000 2.00000 3.00000", ...); false for an unknown type.
    // Takes no lock: the caller holds it (Lock) while it uses the record.
    static bool FormatRecord(const ZrSettingsRecord* record, ZrString16* out);

    // Writes the listed settings as a settings file ("config" > "parameters" > "symbol"), holding the lock. A missing
    // key writes nothing and fails; a failing write keeps what was written. The bytes go to write (as
    // ZrXmlNode::WriteFunction takes them); the stream form sits in io beside the streams.
    using XmlWriteFunction = bool (*)(void* context, const u8* bytes, u32 count);
    static bool WriteXml(const char* const* keys, u32 count, XmlWriteFunction write, void* context);
    // Fails at once, writing nothing, when the stream already reports an error.
    static bool WriteXml(const char* const* keys, u32 count, ZrStream& stream);

    //-----------------------------------------------------------------------------
    // walks (the dump of settings): hold the lock around GetBucket walks and FindLocked
    //-----------------------------------------------------------------------------
    static void Lock();
    static void Unlock();
    static ZrSettingsRecord* GetBucket(u32 index);
    static ZrSettingsRecord* FindLocked(const char* key);

    //-----------------------------------------------------------------------------
    // life (core start-up and shutdown)
    //-----------------------------------------------------------------------------
    static void CreateMutex();
    // Start-up check: lookups compare hashes only, so two keys with one hash would hide each other. Logs each such
    // pair (level 1) and answers their number.
    static u32 CheckHashCollisions();
    // Frees every created record and copied text, then the mutex. Registered records stay, with their literal texts.
    static void Shutdown();

    //-----------------------------------------------------------------------------
    // script accessors (rights 1)
    //-----------------------------------------------------------------------------
    static bool GetBoolUnsafe(const char* key);
    static f32 GetFloatUnsafe(const char* key);
    static i32 GetIntUnsafe(const char* key);
    static u32 GetUintUnsafe(const char* key);
    static ZrString8 GetString8Unsafe(const char* key);
    static ZrString16 GetString16Unsafe(const char* key);
    static void SetBoolUnsafe(const char* key, bool value);
    static void SetFloatUnsafe(const char* key, f32 value);
    static void SetIntUnsafe(const char* key, i32 value);
    static void SetUintUnsafe(const char* key, u32 value);
    static void SetString8Unsafe(const char* key, const ZrString8& value);
    static void SetString16Unsafe(const char* key, const ZrString16& value);
};

// A registered setting's record: constructing it registers the variable under key.
class ZrSettingsSymbol : public ZrSettingsRecord
{
public:
    ZrSettingsSymbol(u32 category, u32 type, const char* key, void* value)
    {
        ZrSettings::DefineSymbol(category, type, this, key, value);
    }
    ZrSettingsSymbol(const ZrSettingsSymbol&) = delete;
    ZrSettingsSymbol& operator=(const ZrSettingsSymbol&) = delete;
};

// Defines a setting's variable with its default and registers it:
//   ZR_SETTING_INT(g_iRandomizerAi, "RANDOMIZER_AI", ZrSettings::CATEGORY_TUNABLE, -1);
// Text settings are views of their literal (static objects own no strings).
#define ZR_SETTING_CONCAT2(a, b) a##b
#define ZR_SETTING_CONCAT(a, b) ZR_SETTING_CONCAT2(a, b)
#define ZR_SETTING(Type, code, variable, key, category, ...)                                                          \
    Type variable{__VA_ARGS__};                                                                                       \
    ZrSettingsSymbol ZR_SETTING_CONCAT(variable, _kSymbol)((category), (code), (key), &variable)

#define ZR_SETTING_INT(variable, key, category, value) ZR_SETTING(i32, ZrSettings::TYPE_INT, variable, key, category, value)
#define ZR_SETTING_UINT(variable, key, category, value)                                                               \
    ZR_SETTING(u32, ZrSettings::TYPE_UINT, variable, key, category, value)
#define ZR_SETTING_FLOAT(variable, key, category, value)                                                              \
    ZR_SETTING(f32, ZrSettings::TYPE_FLOAT, variable, key, category, value)
#define ZR_SETTING_BOOL(variable, key, category, value)                                                               \
    ZR_SETTING(bool, ZrSettings::TYPE_BOOL, variable, key, category, value)
#define ZR_SETTING_ASCII(variable, key, category, literal)                                                            \
    ZR_SETTING(ZrConstString8, ZrSettings::TYPE_ASCII, variable, key, category, literal)
#define ZR_SETTING_UCS2(variable, key, category, literal)                                                             \
    ZR_SETTING(ZrConstString16, ZrSettings::TYPE_UCS2, variable, key, category, literal)
#define ZR_SETTING_VEC3(variable, key, category, x, y, z)                                                             \
    ZR_SETTING(ZrVec3, ZrSettings::TYPE_VEC3, variable, key, category, x, y, z)
#define ZR_SETTING_DATE(variable, key, category, ...)                                                                 \
    ZR_SETTING(ZrDate, ZrSettings::TYPE_DATE, variable, key, category, __VA_ARGS__)
#define ZR_SETTING_RGB(variable, key, category, r, g, b)                                                              \
    ZR_SETTING(ZrColor, ZrSettings::TYPE_RGB, variable, key, category, r, g, b)
#define ZR_SETTING_RGBA(variable, key, category, r, g, b, a)                                                          \
    ZR_SETTING(ZrColorAlpha, ZrSettings::TYPE_RGBA, variable, key, category, r, g, b, a)
