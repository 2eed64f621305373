// ZrSettings: the hashed settings table (289 chains of records), its locked reads and writes with rights checks,
// records and texts created at run time, text writes for the settings files, and the table's life.
#include "core/ZrSettings.h"

#include "core/ZrAllocator.h"
#include "core/ZrColor.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrNumberText.h"
#include "core/ZrString.h"
#include "core/ZrText.h"
#include "core/ZrVec3.h"

#include <cstring>
#include <new>

namespace
{
// Zero before any static initialiser runs, so registration needs no set-up of its own.
constinit ZrSettingsRecord* s_apBuckets[ZrSettings::BUCKET_COUNT] = {};
// Exists between the core start-up step and shutdown; before it everything runs on one thread.
ZrMutex* s_pMutex = nullptr;

struct TypeInfo
{
    const char* m_pName;
    u32 m_uSize;
};

const TypeInfo TYPES[ZrSettings::TYPE_COUNT] = {
    {nullptr, 0},
    {"int", sizeof(i32)},
    {"uint", sizeof(u32)},
    {"float", sizeof(f32)},
    {"bool", sizeof(bool)},
    {"ascii", sizeof(ZrStringBase8)},
    {"ucs2", sizeof(ZrStringBase16)},
    {"vec3", sizeof(ZrVec3)},
    {"date", sizeof(ZrDate)},
    {"rgb", sizeof(ZrColor)},
    {"rgba", sizeof(ZrColorAlpha)},
};

class Guard
{
public:
    Guard()
    {
        if (s_pMutex)
            s_pMutex->Lock();
    }
    ~Guard()
    {
        if (s_pMutex)
            s_pMutex->Unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

u32 TypeOf(const ZrSettingsRecord* record)
{
    return record->m_uFlags & ZrSettings::TYPE_MASK;
}

const char* TypeName(u32 type)
{
    return type < ZrSettings::TYPE_COUNT && TYPES[type].m_pName ? TYPES[type].m_pName : "unknown";
}

// A flat index over the chains for lookups by key: the chains hold about eleven records each, a pointer chase a
// record, where a read by key should cost a few plain reads. Open addressing on the hash, at most half full;
// static zeroed storage, so it needs no allocation and no set-up before the first static declaration. Built from
// the chains at the first lookup (the first record of a hash in its chain is the one a lookup finds), kept up to date
// by each later insertion, dropped when records go.
constexpr u32 INDEX_SIZE = 16384;
// Records only: a probe compares the record's own hash, on the line it reads the value pointer from anyway.
constinit ZrSettingsRecord* s_apIndexRecords[INDEX_SIZE] = {};
constinit u32 s_uIndexCount = 0;
constinit bool s_bIndexBuilt = false;
// Set when the records outgrow the index: lookups walk the chains from then on.
constinit bool s_bIndexFull = false;

// Adds the record unless its hash is there; with replace, the record takes the hash's place (a later declaration).
bool IndexInsert(ZrSettingsRecord* record, bool replace)
{
    u32 slot = record->m_uHash & (INDEX_SIZE - 1);
    while (s_apIndexRecords[slot]) {
        if (s_apIndexRecords[slot]->m_uHash == record->m_uHash) {
            if (replace)
                s_apIndexRecords[slot] = record;
            return true;
        }
        slot = (slot + 1) & (INDEX_SIZE - 1);
    }
    if (s_uIndexCount + 1 > INDEX_SIZE / 2) {
        s_bIndexFull = true;
        return false;
    }
    s_apIndexRecords[slot] = record;
    ++s_uIndexCount;
    return true;
}

void BuildIndex()
{
    std::memset(s_apIndexRecords, 0, sizeof(s_apIndexRecords));
    s_uIndexCount = 0;
    s_bIndexFull = false;
    s_bIndexBuilt = true;
    for (u32 b = 0; b < ZrSettings::BUCKET_COUNT; ++b)
        for (ZrSettingsRecord* r = s_apBuckets[b]; r; r = r->m_pNext)
            if (!IndexInsert(r, false))
                return;
}

// The records last found for key pointers that are the records' own key texts (a walk of the table passes them, and
// so does a call site's literal that the linker merged with the declaration's). A record's key text never changes, so
// such a pointer names that record's key without hashing it again. Any other pointer (a loader's buffer, a copy)
// takes the hash lookup each time. Emptied whenever a record joins or leaves the table, since a new record may take
// the place of an equal hash.
constexpr u32 MEMO_SIZE = 8192;
constinit ZrSettingsRecord* s_apMemo[MEMO_SIZE] = {};
constinit bool s_bMemoUsed = false;

u32 MemoSlot(const char* key)
{
    // Literals are packed byte by byte: the multiplication spreads every bit of the address.
    return static_cast<u32>((reinterpret_cast<u64>(key) * 0x9E3779B97F4A7C15ull) >> 51);
}

void ForgetMemo()
{
    if (!s_bMemoUsed)
        return;
    std::memset(s_apMemo, 0, sizeof(s_apMemo));
    s_bMemoUsed = false;
}

// A new head of its chain: found first from now on.
void IndexAdd(ZrSettingsRecord* record)
{
    ForgetMemo();
    if (s_bIndexBuilt && !s_bIndexFull)
        IndexInsert(record, true);
}

ZrSettingsRecord* FindUnlocked(u32 hash)
{
    if (!s_bIndexBuilt)
        BuildIndex();
    if (!s_bIndexFull) {
        for (u32 slot = hash & (INDEX_SIZE - 1); s_apIndexRecords[slot]; slot = (slot + 1) & (INDEX_SIZE - 1))
            if (s_apIndexRecords[slot]->m_uHash == hash)
                return s_apIndexRecords[slot];
        return nullptr;
    }
    for (ZrSettingsRecord* r = s_apBuckets[hash % ZrSettings::BUCKET_COUNT]; r; r = r->m_pNext)
        if (r->m_uHash == hash)
            return r;
    return nullptr;
}

u32 HashKey(const char* key)
{
    return key ? ZrLabel8::HashName(key) : 0;
}

// The hash lookup of a key, through the memo when the pointer is a record's own key text.
ZrSettingsRecord* FindByKey(const char* key)
{
    const u32 slot = MemoSlot(key);
    ZrSettingsRecord* record = s_apMemo[slot];
    if (record && record->m_pKey == key)
        return record;
    record = FindUnlocked(HashKey(key));
    if (record && key && record->m_pKey == key) {
        s_apMemo[slot] = record;
        s_bMemoUsed = true;
    }
    return record;
}

// Same storage, same meaning: a loader naming "int" for a "uint" key (or "vec3" for "rgb") reaches the same bytes.
bool StorageFits(u32 stored, u32 wanted)
{
    if (stored == wanted)
        return true;
    auto integer = [](u32 t) { return t == ZrSettings::TYPE_INT || t == ZrSettings::TYPE_UINT; };
    auto triple = [](u32 t) { return t == ZrSettings::TYPE_VEC3 || t == ZrSettings::TYPE_RGB; };
    return (integer(stored) && integer(wanted)) || (triple(stored) && triple(wanted));
}

// Common head of every getter: missing keys, rights of open keys and the storage type. Caller holds the lock.
ZrSettingsRecord* FindForRead(const char* key, u32 rights, u32 typeA, u32 typeB, u32 typeC, const char* getter)
{
    ZrSettingsRecord* record = FindByKey(key);
    if (!record) {
        ZR_LOG_WARNING("ZrSettings: cannot find symbol '%s'\n", key ? key : "");
        return nullptr;
    }
    if ((record->m_uFlags & ZrSettings::OPEN_KEY) &&
        ((record->m_uFlags >> ZrSettings::WRITER_SHIFT) & rights & ZrSettings::RIGHTS_MASK) == 0) {
        ZR_LOG_FATAL("ZrSettings: symbol %s has been defined with rights different from the ones needed to read it\n",
                     key);
        return nullptr;
    }
    u32 type = TypeOf(record);
    if (type != typeA && type != typeB && type != typeC) {
        // Copying the bytes of another type would read past a smaller storage.
        ZR_LOG_ERROR("ZrSettings: symbol %s is of type %s, %s cannot read it\n", key, TypeName(type), getter);
        return nullptr;
    }
    return record;
}

void InitStorage(u32 type, void* storage)
{
    std::memset(storage, 0, TYPES[type].m_uSize);
    switch (type) {
    case ZrSettings::TYPE_ASCII: new (storage) ZrStringBase8("", 0); break;
    case ZrSettings::TYPE_UCS2: new (storage) ZrStringBase16(u"", 0); break;
    case ZrSettings::TYPE_DATE: new (storage) ZrDate(); break;
    case ZrSettings::TYPE_RGB: new (storage) ZrColor(1.0f, 1.0f, 1.0f); break;
    case ZrSettings::TYPE_RGBA: new (storage) ZrColorAlpha(1.0f, 1.0f, 1.0f, 1.0f); break;
    default: break;
    }
}

// One block: the record, its storage, then the key copy. Null (logged) when memory runs out.
ZrSettingsRecord* CreateRecord(const char* key, u32 hash, u32 type)
{
    constexpr u32 STORAGE_OFFSET = (sizeof(ZrSettingsRecord) + 15) & ~15u;
    u32 keyLength = static_cast<u32>(std::strlen(key));
    u32 keyOffset = STORAGE_OFFSET + TYPES[type].m_uSize;
    u8* block = static_cast<u8*>(ZrAllocator::Alloc(keyOffset + keyLength + 1, 16));
    if (!block) {
        ZR_LOG_ERROR("ZrSettings: out of memory creating symbol %s\n", key);
        return nullptr;
    }
    auto* record = reinterpret_cast<ZrSettingsRecord*>(block);
    void* storage = block + STORAGE_OFFSET;
    char* keyCopy = reinterpret_cast<char*>(block + keyOffset);
    std::memcpy(keyCopy, key, keyLength + 1);
    InitStorage(type, storage);
    record->m_uFlags = ZrSettings::OWNED_RECORD | ZrSettings::OPEN_KEY | type;
    record->m_uHash = hash;
    record->m_pValue = storage;
    record->m_pKey = keyCopy;
    ZrSettingsRecord*& head = s_apBuckets[hash % ZrSettings::BUCKET_COUNT];
    record->m_pNext = head;
    head = record;
    IndexAdd(record);
    return record;
}

// Common head of every setter: rights, creation and storage type. Caller holds the lock.
ZrSettingsRecord* FindForWrite(const char* key, u32 rights, u32 type)
{
    if (!key) {
        ZR_LOG_ERROR("ZrSettings: cannot write a symbol without a key\n");
        return nullptr;
    }
    u32 hash = HashKey(key);
    ZrSettingsRecord* record = FindUnlocked(hash);
    if (record) {
        u32 category = (record->m_uFlags >> ZrSettings::CATEGORY_SHIFT) & ZrSettings::RIGHTS_MASK;
        if (!(record->m_uFlags & ZrSettings::OPEN_KEY) && (category & rights) == 0) {
            ZR_LOG_FATAL(
                "ZrSettings: symbol %s has been defined with rights different from the ones needed to write it\n", key);
            return nullptr;
        }
        if (!StorageFits(TypeOf(record), type)) {
            // Storing another type's bytes would write past a smaller storage.
            ZR_LOG_ERROR("ZrSettings: symbol %s is of type %s, cannot write it as %s\n", key, TypeName(TypeOf(record)),
                         TypeName(type));
            return nullptr;
        }
    } else {
        record = CreateRecord(key, hash, type);
        if (!record)
            return nullptr;
    }
    record->m_uFlags = (record->m_uFlags & ~(ZrSettings::RIGHTS_MASK << ZrSettings::WRITER_SHIFT)) |
                       ((rights & ZrSettings::RIGHTS_MASK) << ZrSettings::WRITER_SHIFT);
    return record;
}

template <class T>
bool SetPlain(const char* key, u32 rights, u32 type, const T& value)
{
    Guard guard;
    ZrSettingsRecord* record = FindForWrite(key, rights, type);
    if (!record)
        return false;
    std::memcpy(record->m_pValue, &value, sizeof(T));
    return true;
}

template <class Unit>
u32 UnitsBeforeZero(const Unit* text, u32 length)
{
    // Stops at the view's length too: a view of part of a longer text has no zero of its own.
    u32 n = 0;
    while (text && n < length && text[n])
        ++n;
    return n;
}

// Every copied text is preceded by the view it replaced first, so that a registered text gets its literal back when
// the table shuts down (the record itself has no room for a default).
struct TextHeader
{
    const void* m_pDefaultText;
    u32 m_uDefaultLength;
};
constexpr u32 TEXT_HEADER_SIZE = (sizeof(TextHeader) + 15) & ~15u;

TextHeader* TextHeaderOf(const void* text)
{
    return reinterpret_cast<TextHeader*>(const_cast<u8*>(static_cast<const u8*>(text)) - TEXT_HEADER_SIZE);
}

template <class Unit, class View>
bool SetText(const char* key, u32 rights, u32 type, const View& value)
{
    Guard guard;
    ZrSettingsRecord* record = FindForWrite(key, rights, type);
    if (!record)
        return false;
    u32 length = UnitsBeforeZero(value.m_pText, value.m_uLength);
    u8* block = static_cast<u8*>(ZrAllocator::Alloc(TEXT_HEADER_SIZE + (length + 1) * sizeof(Unit), 16));
    if (!block) {
        ZR_LOG_ERROR("ZrSettings: out of memory writing symbol %s\n", key);
        return false;
    }
    auto* header = reinterpret_cast<TextHeader*>(block);
    Unit* copy = reinterpret_cast<Unit*>(block + TEXT_HEADER_SIZE);
    if (length)
        std::memcpy(copy, value.m_pText, length * sizeof(Unit));
    copy[length] = 0;
    View* stored = static_cast<View*>(record->m_pValue);
    if (record->m_uFlags & ZrSettings::OWNED_TEXT) {
        TextHeader* old = TextHeaderOf(stored->m_pText);
        *header = *old;
        ZrAllocator::Free(old);
    } else {
        *header = {stored->m_pText, stored->m_uLength};
    }
    record->m_uFlags |= ZrSettings::OWNED_TEXT;
    stored->m_pText = copy;
    stored->m_uLength = length;
    return true;
}

template <class Unit, class View>
void RestoreText(ZrSettingsRecord* record)
{
    View* stored = static_cast<View*>(record->m_pValue);
    TextHeader* header = TextHeaderOf(stored->m_pText);
    stored->m_pText = static_cast<const Unit*>(header->m_pDefaultText);
    stored->m_uLength = header->m_uDefaultLength;
    ZrAllocator::Free(header);
    record->m_uFlags &= ~ZrSettings::OWNED_TEXT;
}

template <class T>
bool GetPlain(const char* key, u32 rights, T* out, u32 typeA, u32 typeB, const char* getter)
{
    Guard guard;
    ZrSettingsRecord* record = FindForRead(key, rights, typeA, typeB, typeB, getter);
    if (!record)
        return false;
    std::memcpy(static_cast<void*>(out), record->m_pValue, sizeof(T));
    return true;
}

void CreateSettingsMutex()
{
    ZrSettings::CreateMutex();
    ZrSettings::CheckHashCollisions();
}

void ShutdownSettings()
{
    ZrSettings::Shutdown();
}

struct SettingsSteps
{
    SettingsSteps()
    {
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_SETTINGS_MUTEX, CreateSettingsMutex);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_SETTINGS_MUTEX, ShutdownSettings);
    }
} s_kSettingsSteps;
} // namespace

//-----------------------------------------------------------------------------
// Registration and lookup
//-----------------------------------------------------------------------------

void ZrSettings::DefineSymbol(u32 category, u32 type, ZrSettingsRecord* record, const char* key, void* value)
{
    if (!record || !key)
        return;
    record->m_uFlags = ((category & RIGHTS_MASK) << CATEGORY_SHIFT) | (type & TYPE_MASK);
    record->m_uHash = ZrLabel8::HashName(key);
    record->m_pValue = value;
    record->m_pKey = key;
    ZrSettingsRecord*& head = s_apBuckets[record->m_uHash % BUCKET_COUNT];
    for (ZrSettingsRecord* r = head; r; r = r->m_pNext)
        if (r == record)
            return;
    record->m_pNext = head;
    head = record;
    IndexAdd(record);
}

ZrSettingsRecord* ZrSettings::Find(const char* key)
{
    Guard guard;
    return FindUnlocked(HashKey(key));
}

u32 ZrSettings::GetType(const char* key)
{
    Guard guard;
    ZrSettingsRecord* record = FindUnlocked(HashKey(key));
    return record ? TypeOf(record) : TYPE_NONE;
}

const char* ZrSettings::GetTypeName(u32 type)
{
    return type < TYPE_COUNT ? TYPES[type].m_pName : nullptr;
}

u32 ZrSettings::GetTypeByName(const char* name)
{
    if (!name)
        return TYPE_NONE;
    for (u32 t = 1; t < TYPE_COUNT; ++t)
        if (std::strcmp(TYPES[t].m_pName, name) == 0)
            return t;
    return TYPE_NONE;
}

u32 ZrSettings::GetTypeSize(u32 type)
{
    return type < TYPE_COUNT ? TYPES[type].m_uSize : 0;
}

//-----------------------------------------------------------------------------
// Reads
//-----------------------------------------------------------------------------

bool ZrSettings::GetValue32(const char* key, u32 rights, void* out)
{
    Guard guard;
    ZrSettingsRecord* record = FindForRead(key, rights, TYPE_INT, TYPE_UINT, TYPE_UINT, "GetValue32");
    if (!record)
        return false;
    std::memcpy(out, record->m_pValue, 4);
    return true;
}

bool ZrSettings::GetFloat(const char* key, u32 rights, f32* out)
{
    return GetPlain(key, rights, out, TYPE_FLOAT, TYPE_FLOAT, "GetFloat");
}

bool ZrSettings::GetBool(const char* key, u32 rights, bool* out)
{
    return GetPlain(key, rights, out, TYPE_BOOL, TYPE_BOOL, "GetBool");
}

bool ZrSettings::GetValue64(const char* key, u32 rights, void* out)
{
    Guard guard;
    ZrSettingsRecord* record = FindForRead(key, rights, TYPE_ASCII, TYPE_UCS2, TYPE_DATE, "GetValue64");
    if (!record)
        return false;
    std::memcpy(out, record->m_pValue, TYPES[TypeOf(record)].m_uSize);
    return true;
}

bool ZrSettings::GetVec3(const char* key, u32 rights, ZrVec3* out)
{
    return GetPlain(key, rights, out, TYPE_VEC3, TYPE_RGB, "GetVec3");
}

bool ZrSettings::GetRgb(const char* key, u32 rights, ZrColor* out)
{
    return GetPlain(key, rights, out, TYPE_RGB, TYPE_VEC3, "GetRgb");
}

bool ZrSettings::GetRgba(const char* key, u32 rights, ZrColorAlpha* out)
{
    return GetPlain(key, rights, out, TYPE_RGBA, TYPE_RGBA, "GetRgba");
}

//-----------------------------------------------------------------------------
// Writes
//-----------------------------------------------------------------------------

bool ZrSettings::SetInt(const char* key, u32 rights, i32 value)
{
    return SetPlain(key, rights, TYPE_INT, value);
}

bool ZrSettings::SetUint(const char* key, u32 rights, u32 value)
{
    return SetPlain(key, rights, TYPE_UINT, value);
}

bool ZrSettings::SetFloat(const char* key, u32 rights, f32 value)
{
    return SetPlain(key, rights, TYPE_FLOAT, value);
}

bool ZrSettings::SetBool(const char* key, u32 rights, bool value)
{
    return SetPlain(key, rights, TYPE_BOOL, value);
}

bool ZrSettings::SetStringValue(const char* key, u32 rights, const ZrStringBase8& value)
{
    return SetText<char>(key, rights, TYPE_ASCII, value);
}

bool ZrSettings::SetString16Value(const char* key, u32 rights, const ZrStringBase16& value)
{
    return SetText<char16_t>(key, rights, TYPE_UCS2, value);
}

bool ZrSettings::SetVec3(const char* key, u32 rights, const ZrVec3& value)
{
    return SetPlain(key, rights, TYPE_VEC3, value);
}

bool ZrSettings::SetDate(const char* key, u32 rights, const ZrDate& value)
{
    return SetPlain(key, rights, TYPE_DATE, value);
}

bool ZrSettings::SetRgb(const char* key, u32 rights, const ZrColor& value)
{
    return SetPlain(key, rights, TYPE_RGB, value);
}

bool ZrSettings::SetRgba(const char* key, u32 rights, const ZrColorAlpha& value)
{
    return SetPlain(key, rights, TYPE_RGBA, value);
}

//-----------------------------------------------------------------------------
// Text writes
//-----------------------------------------------------------------------------

namespace
{
// Whole text as one signed 64-bit number; false when anything follows it.
bool ParseWholeInteger(const ZrStringBase16& text, u64* magnitude, bool* negative)
{
    const char16_t* cursor = text.CStr();
    if (!ZrParseInteger16(&cursor, magnitude, negative, 10))
        return false;
    return *cursor == 0;
}
} // namespace

ZrSettings::ETextResult ZrSettings::SetFromText(const char* key, const char* typeName, const ZrStringBase16& text,
                                                u32 rights)
{
    const char* safeKey = key ? key : "";
    ZrString8 narrow;
    narrow.FromString16(text);
    const char* shown = narrow.CStr();
    u32 type = GetTypeByName(typeName);
    bool ok = false;
    switch (type) {
    case TYPE_FLOAT: {
        f32 value = 0.0f;
        const char16_t* cursor = text.CStr();
        if (ZrParseFloat16(&cursor, &value) && *cursor == 0) {
            if (!SetFloat(key, rights, value))
                return TEXT_REFUSED;
            ok = true;
        } else {
            ZR_LOG_WARNING("Cannot convert \"%s\" to a float value for %s\n", shown, safeKey);
        }
        break;
    }
    case TYPE_INT: {
        u64 magnitude = 0;
        bool negative = false;
        if (ParseWholeInteger(text, &magnitude, &negative) && magnitude <= (negative ? 2147483648ull : 2147483647ull)) {
            i32 value = static_cast<i32>(negative ? 0u - static_cast<u32>(magnitude) : static_cast<u32>(magnitude));
            if (!SetInt(key, rights, value))
                return TEXT_REFUSED;
            ok = true;
        } else {
            ZR_LOG_WARNING("Cannot convert \"%s\" to an int value for %s\n", shown, safeKey);
        }
        break;
    }
    case TYPE_UINT: {
        u64 magnitude = 0;
        bool negative = false;
        if (ParseWholeInteger(text, &magnitude, &negative) && magnitude <= 0xFFFFFFFFull &&
            (!negative || magnitude == 0)) {
            if (!SetUint(key, rights, static_cast<u32>(magnitude)))
                return TEXT_REFUSED;
            ok = true;
        } else {
            ZR_LOG_WARNING("Cannot convert \"%s\" to an uint value for %s\n", shown, safeKey);
        }
        break;
    }
    case TYPE_BOOL: {
        bool value = false;
        if (ZrParseBool16(text.CStr(), &value)) {
            if (!SetBool(key, rights, value))
                return TEXT_REFUSED;
            ok = true;
        } else {
            ZR_LOG_WARNING("Cannot parse \"%s\" as a boolean value for %s\n", shown, safeKey);
        }
        break;
    }
    case TYPE_ASCII: {
        // An 8-bit text meets 16-bit text widened as signed bytes: a character past 0x7F would not read back.
        bool ascii = true;
        for (u32 i = 0; i < text.Length() && ascii; ++i)
            ascii = text[i] < 0x80;
        if (!ascii) {
            ZR_LOG_WARNING("Cannot store \"%s\" as an ascii value for %s\n", shown, safeKey);
            break;
        }
        if (!SetStringValue(key, rights, narrow))
            return TEXT_REFUSED;
        ok = true;
        break;
    }
    case TYPE_UCS2:
        if (!SetString16Value(key, rights, text))
            return TEXT_REFUSED;
        ok = true;
        break;
    case TYPE_DATE: {
        ZrDate value;
        if (value.Parse(text)) {
            if (!SetDate(key, rights, value))
                return TEXT_REFUSED;
            ok = true;
        } else {
            ZR_LOG_WARNING("Cannot parse \"%s\" as a date value for %s\n", shown, safeKey);
        }
        break;
    }
    case TYPE_VEC3: {
        ZrVec3 value(0.0f, 0.0f, 0.0f);
        if (value.Parse(text.CStr())) {
            if (!SetVec3(key, rights, value))
                return TEXT_REFUSED;
            ok = true;
        } else {
            ZR_LOG_WARNING("Cannot parse \"%s\" as a vector value for %s\n", shown, safeKey);
        }
        break;
    }
    case TYPE_RGB: {
        ZrColor value(1.0f, 1.0f, 1.0f);
        if (ZrParseColor16(text.CStr(), &value)) {
            if (!SetRgb(key, rights, value))
                return TEXT_REFUSED;
            ok = true;
        } else {
            ZR_LOG_WARNING("Cannot parse \"%s\" as a color value for %s\n", shown, safeKey);
        }
        break;
    }
    case TYPE_RGBA: {
        ZrColorAlpha value(1.0f, 1.0f, 1.0f, 1.0f);
        if (ZrParseColorAlpha16(text.CStr(), &value)) {
            if (!SetRgba(key, rights, value))
                return TEXT_REFUSED;
            ok = true;
        } else {
            ZR_LOG_WARNING("Cannot parse \"%s\" as a color value for %s\n", shown, safeKey);
        }
        break;
    }
    default:
        ZR_LOG_WARNING("Unknown symbol type \"%s\" for %s\n", typeName ? typeName : "", safeKey);
        return TEXT_UNKNOWN_TYPE;
    }
    return ok ? TEXT_SET : TEXT_BAD_VALUE;
}

bool ZrSettings::FormatRecord(const ZrSettingsRecord* record, ZrString16* out)
{
    if (!record || !out)
        return false;
    const void* value = record->m_pValue;
    switch (TypeOf(record)) {
    case TYPE_INT: {
        ZrString8 text;
        text.SetNumber(*static_cast<const i32*>(value));
        out->FromString8(text);
        return true;
    }
    case TYPE_UINT: {
        ZrString8 text;
        text.SetNumber(*static_cast<const u32*>(value));
        out->FromString8(text);
        return true;
    }
    case TYPE_FLOAT: *out = ZrFloatsToText16(static_cast<const f32*>(value), 1); return true;
    case TYPE_BOOL: *out = ZrBoolText16(*static_cast<const bool*>(value)); return true;
    case TYPE_ASCII: out->FromString8(*static_cast<const ZrStringBase8*>(value)); return true;
    case TYPE_UCS2: *out = ZrString16(*static_cast<const ZrStringBase16*>(value)); return true;
    case TYPE_DATE: *out = static_cast<const ZrDate*>(value)->ToText(); return true;
    case TYPE_VEC3:
    case TYPE_RGB: *out = ZrFloatsToText16(static_cast<const f32*>(value), 3); return true;
    case TYPE_RGBA: *out = ZrFloatsToText16(static_cast<const f32*>(value), 4); return true;
    default: return false;
    }
}

//-----------------------------------------------------------------------------
// Walks and life
//-----------------------------------------------------------------------------

void ZrSettings::Lock()
{
    if (s_pMutex)
        s_pMutex->Lock();
}

void ZrSettings::Unlock()
{
    if (s_pMutex)
        s_pMutex->Unlock();
}

ZrSettingsRecord* ZrSettings::GetBucket(u32 index)
{
    return index < BUCKET_COUNT ? s_apBuckets[index] : nullptr;
}

ZrSettingsRecord* ZrSettings::FindLocked(const char* key)
{
    return FindUnlocked(HashKey(key));
}

void ZrSettings::CreateMutex()
{
    if (s_pMutex)
        return;
    void* memory = ZrAllocator::Alloc(sizeof(ZrMutex), alignof(ZrMutex));
    if (!memory) {
        ZR_LOG_ERROR("ZrSettings: cannot create the settings lock\n");
        return;
    }
    s_pMutex = new (memory) ZrMutex;
}

u32 ZrSettings::CheckHashCollisions()
{
    u32 count = 0;
    Lock();
    // Equal hashes share a bucket, so each chain is compared with itself only.
    for (u32 b = 0; b < BUCKET_COUNT; ++b)
        for (const ZrSettingsRecord* r = s_apBuckets[b]; r; r = r->m_pNext)
            for (const ZrSettingsRecord* o = r->m_pNext; o; o = o->m_pNext)
                if (o->m_uHash == r->m_uHash && std::strcmp(o->m_pKey, r->m_pKey) != 0) {
                    ZR_LOG(ZrLogger::DEBUG, "ZrSettings: keys %s and %s share the hash %08x\n", r->m_pKey,
                           o->m_pKey, r->m_uHash);
                    ++count;
                }
    Unlock();
    return count;
}

void ZrSettings::Shutdown()
{
    Lock();
    // Created records are freed below: the index is built afresh at the next lookup.
    s_bIndexBuilt = false;
    ForgetMemo();
    for (u32 i = BUCKET_COUNT; i-- > 0;) {
        ZrSettingsRecord** link = &s_apBuckets[i];
        while (ZrSettingsRecord* record = *link) {
            if (record->m_uFlags & OWNED_TEXT) {
                // A registered text gets its literal back; a created one its empty text, freed just below.
                if (TypeOf(record) == TYPE_ASCII)
                    RestoreText<char, ZrStringBase8>(record);
                else
                    RestoreText<char16_t, ZrStringBase16>(record);
            }
            if (record->m_uFlags & OWNED_RECORD) {
                *link = record->m_pNext;
                ZrAllocator::Free(record);
            } else {
                link = &record->m_pNext;
            }
        }
    }
    ZrMutex* mutex = s_pMutex;
    s_pMutex = nullptr;
    if (mutex) {
        mutex->Unlock();
        mutex->~ZrMutex();
        ZrAllocator::Free(mutex);
    }
}

//-----------------------------------------------------------------------------
// Script accessors
//-----------------------------------------------------------------------------

bool ZrSettings::GetBoolUnsafe(const char* key)
{
    bool value = false;
    if (!GetBool(key, RIGHTS_CONFIG, &value)) {
        ZR_LOG_ERROR("Symbol not found (%s)\n", key ? key : "");
        return false;
    }
    return value;
}

f32 ZrSettings::GetFloatUnsafe(const char* key)
{
    f32 value = 0.0f;
    if (!GetFloat(key, RIGHTS_CONFIG, &value)) {
        ZR_LOG_ERROR("Symbol not found (%s)\n", key ? key : "");
        return 0.0f;
    }
    return value;
}

i32 ZrSettings::GetIntUnsafe(const char* key)
{
    i32 value = 0;
    if (!GetValue32(key, RIGHTS_CONFIG, &value)) {
        ZR_LOG_ERROR("Symbol not found (%s)\n", key ? key : "");
        return 0;
    }
    return value;
}

u32 ZrSettings::GetUintUnsafe(const char* key)
{
    u32 value = 0;
    if (!GetValue32(key, RIGHTS_CONFIG, &value)) {
        ZR_LOG_ERROR("Symbol not found (%s)\n", key ? key : "");
        return 0;
    }
    return value;
}

ZrString8 ZrSettings::GetString8Unsafe(const char* key)
{
    // The copy is made under the lock: the view may be freed by the next write.
    Guard guard;
    ZrSettingsRecord* record = FindForRead(key, RIGHTS_CONFIG, TYPE_ASCII, TYPE_ASCII, TYPE_ASCII, "GetString8Unsafe");
    if (!record) {
        ZR_LOG_ERROR("Symbol not found (%s)\n", key ? key : "");
        return ZrString8();
    }
    return ZrString8(*static_cast<const ZrStringBase8*>(record->m_pValue));
}

ZrString16 ZrSettings::GetString16Unsafe(const char* key)
{
    Guard guard;
    ZrSettingsRecord* record = FindForRead(key, RIGHTS_CONFIG, TYPE_UCS2, TYPE_UCS2, TYPE_UCS2, "GetString16Unsafe");
    if (!record) {
        ZR_LOG_ERROR("Symbol not found (%s)\n", key ? key : "");
        return ZrString16();
    }
    return ZrString16(*static_cast<const ZrStringBase16*>(record->m_pValue));
}

void ZrSettings::SetBoolUnsafe(const char* key, bool value)
{
    if (!SetBool(key, RIGHTS_CONFIG, value))
        ZR_LOG_ERROR("Unable to update symbol (%s)\n", key ? key : "");
}

void ZrSettings::SetFloatUnsafe(const char* key, f32 value)
{
    if (!SetFloat(key, RIGHTS_CONFIG, value))
        ZR_LOG_ERROR("Unable to update symbol (%s)\n", key ? key : "");
}

void ZrSettings::SetIntUnsafe(const char* key, i32 value)
{
    if (!SetInt(key, RIGHTS_CONFIG, value))
        ZR_LOG_ERROR("Unable to update symbol (%s)\n", key ? key : "");
}

void ZrSettings::SetUintUnsafe(const char* key, u32 value)
{
    if (!SetUint(key, RIGHTS_CONFIG, value))
        ZR_LOG_ERROR("Unable to update symbol (%s)\n", key ? key : "");
}

void ZrSettings::SetString8Unsafe(const char* key, const ZrString8& value)
{
    if (!SetStringValue(key, RIGHTS_CONFIG, value))
        ZR_LOG_ERROR("Unable to update symbol (%s)\n", key ? key : "");
}

void ZrSettings::SetString16Unsafe(const char* key, const ZrString16& value)
{
    if (!SetString16Value(key, RIGHTS_CONFIG, value))
        ZR_LOG_ERROR("Unable to update symbol (%s)\n", key ? key : "");
}
