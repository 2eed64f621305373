// EnStream: reads and writes the engine's scene files (ESF): header, class-name table, object sizes, shared strings,
// stream groups, the objects' own fields and the top-level links; also the create-function registry.
#pragma once

#include "engine/main/EnBound.h"
#include "engine/main/EnColor.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnPath.h"
#include "engine/main/EnRefArray.h"
#include "engine/main/EnSharedString.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

class EnByteStream;
class EnCollisionObject;
class EnNode;
class EnStreamTexturePalette;
class EnTimeController;

// Versions pack a.b.c.d with a in the top byte.
constexpr u32 EnStreamVersion(u32 a, u32 b, u32 c, u32 d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// Makes an empty object of a class for its StreamLoad; arguments come from the file's class entry.
using EnCreateFunction = EnObject* (*)(const char* const* ppcArguments, u32 uArgumentCount);
// Runs after every successful load with the top-level objects.
using EnLoadCallback = void (*)(EnStream& kStream, EnRefArray<EnObject>& kTopObjects);

// A block of memory shared by the grouped objects of one file (geometry arrays).
class EnStreamGroup
{
public:
    EN_DECLARE_ENGINE_NEW
    EnStreamGroup() = default;
    ~EnStreamGroup();
    EnStreamGroup(const EnStreamGroup&) = delete;
    EnStreamGroup& operator=(const EnStreamGroup&) = delete;

    // Allocates the buffer for a load (none for 0).
    void Allocate(u32 uSize);
    // Takes bytes from the buffer; null when the group has not that many left.
    void* Take(u32 uBytes);

    u32 m_uSize = 0;
    u8* m_puBuffer = nullptr;
    u8* m_puCurrent = nullptr;
    u32 m_uUsers = 0;
};

class EnStream
{
public:
    EN_DECLARE_ENGINE_NEW

    static constexpr u32 CURRENT_VERSION = EnStreamVersion(20, 6, 0, 0);
    static constexpr u32 OLDEST_VERSION = EnStreamVersion(10, 1, 0, 114);
    static constexpr u32 CURRENT_USER_VERSION = 0x01000000;
    static constexpr u32 NULL_LINK_ID = 0xFFFFFFFF;
    static constexpr u32 NULL_STRING_INDEX = 0xFFFFFFFF;
    static constexpr u32 MAX_PATH_LENGTH = 260;
    static constexpr u32 MAX_TYPE_NAME_LENGTH = 255;
    static constexpr u32 MAX_ARGUMENTS = 128;
    static constexpr u32 MAX_STRINGS = 0xFFFF;
    static constexpr u32 MAX_NESTING = 1024;
    static constexpr u64 UNKNOWN_INPUT_END = ~u64(0); // the end of an input whose size its kind does not tell

    enum EError : u32
    {
        ERROR_NONE = 0,
        ERROR_OPEN = 1,            // "Cannot open file."
        ERROR_NOT_ESF = 2,         // "Not an ESF file"
        ERROR_TOO_OLD = 3,         // file or user version below the window
        ERROR_UNKNOWN_VERSION = 4, // file or user version above the window
        ERROR_NO_CREATOR = 5,      // a class without a create function
        ERROR_ENDIAN = 6,          // other byte order under the strict-endian setting
        ERROR_DAMAGED = 7,         // a count, length or index the data cannot hold; the text names which
    };

    EnStream();
    virtual ~EnStream();
    EnStream(const EnStream&) = delete;
    EnStream& operator=(const EnStream&) = delete;

    // Loading and saving. True means the whole file was read or written.
    virtual bool LoadFromStream(EnByteStream* pkInput);
    virtual bool LoadFromMemory(const void* pvBuffer, u32 uSize);
    virtual bool LoadFile(const char* pcPath);
    virtual bool SaveToStream(EnByteStream* pkOutput);
    // The buffer becomes the caller's (EnMemFree).
    virtual bool SaveToMemory(u8*& puBuffer, u32& uSize);
    virtual bool SaveFile(const char* pcPath);

    // Saving: objects and strings are registered before anything is written.
    virtual bool RegisterFixedString(const EnFixedString& kString);
    virtual bool RegisterSaveObject(EnObject* pkObject);
    // What RegisterSaveObject does; without its virtual call and with the type noted in the same call while the save
    // is this class's own, keeps its link ids in the objects and has room in its list (every object of a save
    // registers).
    bool RegisterObject(EnObject* pkObject);
    virtual void ReplaceLoadedObject(EnObject* pkObject, bool bBoth);
    virtual u32 GetLinkIDFromObject(const EnObject* pkObject) const;
    // Asks for what SaveLinkID of the object will read in this save's own list (a hint only).
    void PrefetchLinkID(const EnObject* pkObject) const
    {
        if (!pkObject || !m_bSaveHints)
            return;
        const u32 uID = pkObject->m_kSaveHint.m_uID.load(std::memory_order_relaxed);
        if (uID < m_uLoadedObjectCount)
            __builtin_prefetch(&m_pkObjects[uID]);
    }
    // Asks for the first lines of an object a save visits soon (a hint only: a short object is harmless).
    static void PrefetchObject(const void* pvObject)
    {
        if (const char* pc = static_cast<const char*>(pvObject)) {
            __builtin_prefetch(pc);
            __builtin_prefetch(pc + 56);
        }
    }
    virtual void SaveLinkID(const EnObject* pkObject);
    // What SaveLinkID writes; without a call while the save is this class's own and keeps its link ids in the
    // objects (the hooks of the usual scene classes write many links per object).
    void WriteLinkID(const EnObject* pkObject)
    {
        if (!m_bDirectSave) {
            SaveLinkID(pkObject);
            return;
        }
        Write(pkObject ? FindSaveHint(pkObject) : NULL_LINK_ID);
    }
    // Room for uBytes of values in the machine's byte order, taken in one step, while the save is this class's own
    // and keeps its link ids in the objects (as for WriteLinkID); null otherwise, and the caller writes its values
    // one by one. The usual scene classes fill their own part of an object this way: one test of the room and one
    // move of the cursor instead of one per value.
    u8* TakeDirectRoom(u32 uBytes)
    {
        if (!m_bDirectSave || size_t(m_puSaveEnd - m_puSaveCursor) < uBytes)
            return nullptr;
        u8* pu = m_puSaveCursor;
        m_puSaveCursor += uBytes;
        return pu;
    }
    // What WriteLinkID writes, in room TakeDirectRoom gave.
    u32 DirectLinkID(const EnObject* pkObject) const { return pkObject ? FindSaveHint(pkObject) : NULL_LINK_ID; }
    // Stores a value in taken room and answers the place after it.
    template <class T>
    static u8* Put(u8* pu, const T& kValue)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        std::memcpy(pu, &kValue, sizeof(T));
        return pu + sizeof(T);
    }
    // RegisterFixedString, with no call for a string this save has already registered (names repeat).
    void RegisterName(const EnFixedString& kString)
    {
        if (m_bDirectSave && (kString.IsNull() || m_kStringIndex.Find(kString.GetString()) != AddressIndex::NOT_FOUND))
            return;
        RegisterFixedString(kString);
    }
    // Asks for where a save looks up a string's index, for a string registered or saved soon (a hint only).
    void PrefetchString(const EnFixedString& kString) const
    {
        if (const char* pc = kString.GetString())
            m_kStringIndex.Prefetch(pc);
    }

    // Empties the top-level list, the string table and the object sizes.
    void Reset();
    void AddTopObject(EnObject* pkObject);
    u32 GetObjectCount() const { return m_kTopObjects.GetCount(); }
    EnObject* GetObjectAt(u32 uIndex) const { return m_kTopObjects.GetAt(uIndex); }
    EnRefArray<EnObject>& GetTopObjects() { return m_kTopObjects; }

    void SetSaveLittleEndian(bool bLittle) { m_uSaveEndian = bLittle ? 1 : 0; }
    u32 GetFileVersion() const { return m_uFileVersion; }
    u32 GetUserVersion() const { return m_uUserVersion; }
    u32 GetLastError() const { return m_uLastError; }
    const char* GetLastErrorMessage() const { return m_acLastError; }
    // Forgets the last error, so a pooled stream starts clean for its next user.
    void ClearError() { SetError(ERROR_NONE, ""); }
    const char* GetFilePath() const { return m_acFilePath; }
    u32 GetStringCount() const { return m_kStrings.GetSize(); }
    const char* GetStringAt(u32 uIndex) const;

    // The palette is swapped under the stream lock; the texture calls forward to it (null without one).
    void SetTexturePalette(EnStreamTexturePalette* pkPalette);
    EnStreamTexturePalette* GetTexturePalette() const;
    EnObject* GetTexture(const char* pcName, EnObject* pkRequester) const;
    void SetTexture(const char* pcName, EnObject* pkTexture);
    // The candidate paths of a file a loaded object names, relative to the file being loaded.
    EnFileLocator& GetSearchPath() { return m_kSearchPath; }

    // Groups: index 0 is no group; an index outside the table answers null too.
    EnStreamGroup* GetGroupFromID(u32 uIndex) const;
    u32 GetIDFromGroup(const EnStreamGroup* pkGroup) const;

    //-----------------------------------------------------------------------------
    // Used by the classes' own stream code
    //-----------------------------------------------------------------------------
    // Reads one value of 1, 2, 4 or 8 bytes (swapped as one component in files of the other byte order).
    template <class T>
    void Read(T& kValue)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        // Most values of a load come from memory in the machine's byte order: those need no call at all.
        if (!m_pkPlainMemory || m_bFailed || !m_pkPlainMemory->ReadPlainWhole(&kValue, sizeof(T)))
            ReadComponents(&kValue, sizeof(T), 1);
    }
    template <class T>
    void ReadArray(T* pkValues, u32 uCount)
    {
        static_assert(std::is_arithmetic_v<T>);
        // No values: nothing to copy, and the destination of an empty array may be null.
        if (uCount == 0)
            return;
        if (!m_pkPlainMemory || m_bFailed || uCount > 0xFFFFFFFFu / sizeof(T) ||
            !m_pkPlainMemory->ReadPlainWhole(pkValues, u32(sizeof(T) * uCount)))
            ReadComponents(pkValues, sizeof(T), uCount);
    }
    // Copies uBytes as they lie in the file when the file has the machine's byte order and lies in memory: true
    // then; false, with nothing read, when its values must be read (and swapped) one by one.
    bool ReadPlainBytes(void* pvBuffer, u32 uBytes)
    {
        return m_pkPlainMemory && !m_bFailed && m_pkPlainMemory->ReadPlainWhole(pvBuffer, uBytes);
    }
    template <class T>
    void Write(const T& kValue)
    {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        // Most values of a save go to the save buffer in the machine's byte order: those need no call at all.
        if (size_t(m_puSaveEnd - m_puSaveCursor) >= sizeof(T)) {
            std::memcpy(m_puSaveCursor, &kValue, sizeof(T));
            m_puSaveCursor += sizeof(T);
        } else {
            WriteComponents(&kValue, sizeof(T), 1);
        }
    }
    template <class T>
    void WriteArray(const T* pkValues, u32 uCount)
    {
        static_assert(std::is_arithmetic_v<T>);
        if (uCount != 0 && uCount <= size_t(m_puSaveEnd - m_puSaveCursor) / sizeof(T)) {
            std::memcpy(m_puSaveCursor, pkValues, sizeof(T) * uCount);
            m_puSaveCursor += sizeof(T) * uCount;
        } else {
            WriteComponents(pkValues, sizeof(T), uCount);
        }
    }
    bool ReadBool(); // one byte, non-zero is true
    void WriteBool(bool b) { Write(u8(b ? 1 : 0)); }

    void ReadPoint3(EnPoint3& k);
    void WritePoint3(const EnPoint3& k)
    {
        const f32 af[3] = {k.m_fX, k.m_fY, k.m_fZ};
        WriteArray(af, 3);
    }
    void ReadMatrix3(EnMatrix3& k);
    // Entries of magnitude at most 1e-8 are written, and left in the matrix, as exact zeros.
    void WriteMatrix3(EnMatrix3& k)
    {
        SnapMatrix3(k);
        WriteArray(&k.m_afEntry[0][0], 9);
    }
    // What WriteMatrix3 does to the matrix before it writes it.
    static void SnapMatrix3(EnMatrix3& k)
    {
        // Most matrices hold no tiny entry (0 < |x| <= 1e-8): tested on the bits without a branch per entry.
        constexpr u32 TINY_BITS = std::bit_cast<u32>(1e-8f);
        u32 uTiny = 0;
        for (u32 i = 0; i < 9; ++i)
            uTiny |= u32((std::bit_cast<u32>((&k.m_afEntry[0][0])[i]) & 0x7FFFFFFFu) - 1u < TINY_BITS);
        if (uTiny)
            k.SnapTinyEntries();
    }
    void ReadBound(EnBound& k);
    void WriteBound(const EnBound& k);
    void ReadColor(EnColor& k);
    void WriteColor(const EnColor& k);
    void ReadColorA(EnColorA& k);
    void WriteColorA(const EnColorA& k);
    // Files older than 20.4.0.11 hold the four bytes as one 32-bit value.
    void ReadColorA8(EnColorA8& k);
    void WriteColorA8(const EnColorA8& k);

    // Links: ids read while loading are resolved, in the same order, while linking.
    void ReadLinkID()
    {
        // From memory in the machine's byte order, with room in the pending list: no call.
        u32 uID;
        if (!m_pkPlainMemory || m_bFailed || m_uLinkIDCount == m_uLinkIDCapacity ||
            !m_pkPlainMemory->ReadPlainWhole(&uID, sizeof uID)) {
            ReadLinkIDSlow();
            return;
        }
        // The null id plus one wraps to 0: every other id must be below the object count.
        if (u32(uID + 1) > m_uLoadedObjectCount)
            SetDamaged("link id not below the object count");
        else
            m_puLinkIDs[m_uLinkIDCount++] = uID;
    }
    // A count, then that many ids; answers the count.
    u32 ReadMultipleLinkIDs()
    {
        u32 uCount;
        if (!m_pkPlainMemory || m_bFailed || m_uLinkCountCount == m_uLinkCountCapacity ||
            !m_pkPlainMemory->ReadPlainWhole(&uCount, sizeof uCount))
            return ReadMultipleLinkIDsSlow();
        if (uCount == 0) {
            m_puLinkCounts[m_uLinkCountCount++] = 0;
            return 0;
        }
        // A run of one id (one extra datum, one property) is the other usual case.
        u32 uID;
        if (uCount != 1 || m_uLinkIDCount == m_uLinkIDCapacity || !m_pkPlainMemory->ReadPlainWhole(&uID, sizeof uID))
            return ReadLinkRun(uCount);
        m_puLinkCounts[m_uLinkCountCount++] = 1;
        if (u32(uID + 1) > m_uLoadedObjectCount) {
            // Kept as the null id, as a run read in one go keeps a bad one.
            m_puLinkIDs[m_uLinkIDCount++] = NULL_LINK_ID;
            SetDamaged("link id not below the object count");
        } else {
            m_puLinkIDs[m_uLinkIDCount++] = uID;
        }
        return 1;
    }
    u32 PushLinkCount(u32 uCount);
    EnObject* ResolveLinkID()
    {
        // The objects linked a few ids on are asked for now, as linking writes into them (count and parent), and
        // the entries of those further on, so that finding the objects does not wait either.
        const u32 uCursor = m_uLinkIDCursor;
        if (uCursor + 2 * LINK_AHEAD >= m_uLinkIDCount)
            return ResolveLinkIDSlow();
        const u32 uFar = m_puLinkIDs[uCursor + 2 * LINK_AHEAD];
        if (uFar < m_uLoadedObjectCount)
            __builtin_prefetch(&m_pkObjects[uFar]);
        const u32 uAhead = m_puLinkIDs[uCursor + LINK_AHEAD];
        if (uAhead < m_uLoadedObjectCount)
            if (const char* pcAhead = reinterpret_cast<const char*>(m_pkObjects[uAhead].m_pkObject)) {
                __builtin_prefetch(pcAhead, 1);
                __builtin_prefetch(pcAhead + 56, 1);
            }
        const u32 uID = m_puLinkIDs[uCursor];
        m_uLinkIDCursor = uCursor + 1;
        m_uLastLinkID = uID;
        return uID < m_uLoadedObjectCount ? m_pkObjects[uID].m_pkObject : nullptr;
    }
    // The object the last ResolveLinkID answered became a child of the object being linked.
    void NoteChildLinked();
    u32 GetNextLinkCount()
    {
        return m_uLinkCountCursor < m_uLinkCountCount ? m_puLinkCounts[m_uLinkCountCursor++] : LinkCountsExhausted();
    }
    EnObject* ReadLinkedObject();
    // The object of an id the caller read, made now when needed; null, without failing, for an id the file lacks.
    EnObject* FindLoadedObject(u32 uID);
    // Whether a scene object outlives the load: it, or the topmost node above it, is a top-level object. Objects
    // that keep uncounted pointers (bones, palette entries) ask it after linking, holding the objects meanwhile.
    bool IsUnderTopObject(const EnObject* pkObject) const;

    // Strings: table references for files after 20.1.0.0, inline texts before.
    void LoadFixedString(EnFixedString& kString)
    {
        if (m_uFileVersion > EnStreamVersion(20, 1, 0, 0))
            LoadSharedString(kString);
        else
            LoadInlineString(kString);
    }
    void LoadSharedString(EnFixedString& kString)
    {
        u32 uIndex;
        if (!m_pkPlainMemory || m_bFailed || !m_pkPlainMemory->ReadPlainWhole(&uIndex, sizeof uIndex)) {
            LoadSharedStringSlow(kString);
            return;
        }
        // The usual case: a name the bank still holds a reference for, given to an object that has none yet.
        if (m_puStringBank && uIndex < m_kStrings.GetSize() && m_puStringBank[uIndex] != 0 && kString.IsNull()) {
            --m_puStringBank[uIndex];
            kString.SetAdoptedHandle(m_kStrings.GetAt(uIndex));
            return;
        }
        SetSharedString(kString, uIndex);
    }
    void LoadInlineString(EnFixedString& kString);
    void SaveSharedString(const EnFixedString& kString) { Write(SharedStringIndex(kString)); }
    // What SaveSharedString writes.
    u32 SharedStringIndex(const EnFixedString& kString) const
    {
        static_assert(AddressIndex::NOT_FOUND == NULL_STRING_INDEX);
        return kString.IsNull() ? NULL_STRING_INDEX : m_kStringIndex.Find(kString.GetString());
    }
    // A new text of the engine allocator (the caller frees it), or null for length 0.
    char* LoadCString();
    // Into a caller's buffer; a text longer than the buffer fails the load instead of overrunning it.
    void LoadCStringInto(char* pcBuffer, u32 uSize);
    void SaveCString(const char* pcText);

    // A count of entries for an array with 16-bit sizes: a larger count fails the load (never truncated).
    bool CheckCount16(u32 uCount, const char* pcWhat) { return uCount <= 0xFFFF || RefuseCount16(uCount, pcWhat); }
    // Whether the data left can hold the bytes a count announces; otherwise the load fails as damaged (false).
    bool CheckRoom(u64 uBytes, const char* pcWhat)
    {
        if (!m_bFailed && uBytes <= RemainingInput())
            return true;
        if (!m_bFailed)
            RefuseRoom(pcWhat);
        return false;
    }
    // Fails the load as damaged; only the first reason is kept.
    void SetDamaged(const char* pcReason);
    bool HasFailed() const { return m_bFailed; }
    // A controller linked to a target: once every link is set, a target whose chain does not list it fails the
    // load (its pointer is not counted, and only the chain clears it when the target goes).
    void NoteLinkedController(EnTimeController* pkController);
    // Likewise a collision object linked to a scene object, which must hold it.
    void NoteLinkedCollisionObject(EnCollisionObject* pkCollision);

    //-----------------------------------------------------------------------------
    // Create-function registry
    //-----------------------------------------------------------------------------
    static i32 RegisterCreateFunction(const char* pcClassName, EnCreateFunction pfnCreate);
    static void UnregisterCreateFunction(const char* pcClassName);
    static EnCreateFunction FindCreateFunction(const char* pcClassName);
    static i32 RegisterLoadCallback(EnLoadCallback pfnFunction);
    static void UnregisterLoadCallback(EnLoadCallback pfnFunction);
    static void SetPostProcessCallback(EnLoadCallback pfnCallback);
    static void InitRegistry();
    static void ShutdownRegistry();
    // Gives the large work blocks kept for later loads and saves back to the system (engine stop).
    static void ReleaseWorkCache();
    // Bucket of a class name in the registry (59 buckets).
    static u32 RegistryBucket(const char* pcClassName);

    // The process-wide strict-endian setting: when on, files of the other byte order are refused (code 6).
    static void SetStrictEndian(bool bStrict);
    static bool GetStrictEndian();

protected:
    virtual bool LoadHeader();
    virtual void SaveHeader();
    virtual bool LoadStream();
    virtual bool SaveStream();
    virtual void RegisterTopObjects();
    virtual void LoadTopObjects();
    virtual void SaveTopObjects();
    virtual u32 WriteSizePlaceholders();
    virtual void WriteObjectSizes(u32 uPosition);
    virtual bool LoadObjectSizes();

private:
    struct TypeEntry;
    struct SaveTypes;
    // The object links resolve to and the object that links; one reference each, one in all when they are the
    // same object (the usual case), so a load pays one count change per object.
    struct LoadedObject
    {
        EnObject* m_pkObject;
        EnObject* m_pkLinkObject;

        void Set(EnObject* pkObject, EnObject* pkLink)
        {
            if (pkObject)
                pkObject->TakeLoaderRefCount();
            if (pkLink != pkObject)
                EnAddRef(pkLink);
            m_pkObject = pkObject;
            m_pkLinkObject = pkLink;
        }
        // An object being saved is held by the graph under the save's top objects, which the save does not change:
        // the entry counts nothing (see m_bUncountedEntries).
        void SetSaved(EnObject* pkObject) { m_pkObject = m_pkLinkObject = pkObject; }
        void Release()
        {
            if (m_pkLinkObject != m_pkObject)
                EnDropRef(m_pkLinkObject);
            if (m_pkObject)
                m_pkObject->DropLoaderRefCount();
            m_pkObject = m_pkLinkObject = nullptr;
        }
    };

    // How many link ids ahead ResolveLinkID asks for the objects (and twice as many for their entries).
    static constexpr u32 LINK_AHEAD = 32;

    void ReadLinkIDSlow();
    u32 ReadMultipleLinkIDsSlow();
    // The ids of a run whose count (not 0) was just read; the checked form sees the count against the data first.
    u32 ReadLinkRun(u32 uCount);
    [[gnu::noinline]] u32 ReadLinkRunChecked(u32 uCount);
    // Fails the load for an id not below the object count, and nulls the ids of a failed load.
    void CheckLinkRun(u32* puRun, u32 uCount);
    void LoadSharedStringSlow(EnFixedString& kString);
    // The string of a table index just read (or the null index).
    void SetSharedString(EnFixedString& kString, u32 uIndex);
    EnObject* ResolveLinkIDSlow();
    u32 LinkCountsExhausted();
    void RefuseRoom(const char* pcWhat);
    // Fails the load for a count above 16 bits (false).
    bool RefuseCount16(u32 uCount, const char* pcWhat);
    void SetError(u32 uCode, const char* pcText);
    void ReadComponents(void* pvBuffer, u32 uComponentSize, u32 uCount);
    void WriteComponents(const void* pvBuffer, u32 uComponentSize, u32 uCount);
    // The output position, in the save buffer or the output itself.
    u32 OutputPosition() const
    {
        return m_puSaveBuffer ? m_uSaveBase + u32(m_puSaveCursor - m_puSaveBuffer) : m_pkOutput->GetPosition();
    }
    // Makes room for uBytes more in the save buffer (false when it cannot grow).
    bool GrowSaveBuffer(u32 uBytes);
    // Sends the save buffer to the output and gives it back; false when the output took less.
    bool FlushSaveBuffer();
    bool ReadTypeTable(TypeEntry*& pkTypes, u16& uTypeCount);
    // Reads and checks the type index of every object; the objects are made later, by MakeLoadedObject.
    bool ReadObjectTypes(TypeEntry* pkTypes, u16 uTypeCount);
    // The object of a link id, made by its type's create function the first time it is asked for.
    EnObject* MakeLoadedObject(u32 uID);
    bool ReadStringTable();
    bool SkipBytes(u32 uBytes);
    // The nodes are the link ids of those the load created, so that the check touches no other object.
    bool CheckControllerTargets();
    bool CheckCollisionOwners();
    bool CheckNesting(const u32* puNodes, u32 uNodeCount);
    bool CheckNestingByWalk();
    void ClearLoadState();
    bool AppendObject(EnObject* pkObject);
    // Notes the type and group of the object a save registered last, while it is still in the cache.
    void NoteSavedType(EnObject* pkObject);
    [[gnu::noinline]] void GrowSavedTypes(u32 uCount);
    [[gnu::noinline]] void NoteSavedGroup(EnObject* pkObject, EnStreamGroup* pkGroup);
    // The type index of an object's class name, entered in the table when it is new.
    [[gnu::noinline]] u32 FindSavedTypeName(EnObject* pkObject, const EnRTTI* pkClass);
    void ReserveObjects(u32 uCapacity);
    // Bytes left in the input when its kind tells (memory or file), else the largest value.
    u64 RemainingInput() const
    {
        if (m_uInputEnd == UNKNOWN_INPUT_END)
            return m_uInputEnd;
        const u64 uPosition = InputPosition();
        return m_uInputEnd > uPosition ? m_uInputEnd - uPosition : 0;
    }
    // The input's position; memory read without swapping is asked without a virtual call.
    u32 InputPosition() const
    {
        return m_pkPlainMemory ? m_pkPlainMemory->EnByteStream::GetPosition() : m_pkInput->GetPosition();
    }
    void MeasureInput();
    bool AppendPending(u32*& puData, u32& uCount, u32& uCapacity, u32 uValue);
    void ReservePending(u32*& puData, u32 uCount, u32& uCapacity, u32 uWanted);
    // Gives back the string references taken ahead and not handed out.
    void ReturnStringBank();

    u32 m_uFileVersion = CURRENT_VERSION;
    u32 m_uUserVersion = CURRENT_USER_VERSION;
    char m_acFilePath[MAX_PATH_LENGTH] = {};
    u8 m_uSaveEndian = 1;
    u8 m_uFileEndian = 1;
    EnFileLocator m_kSearchPath;
    u32 m_uDeclaredObjectCount = 0;

    // Index = link id. Grows by 1024.
    LoadedObject* m_pkObjects = nullptr;
    u32 m_uLoadedObjectCount = 0;
    u32 m_uReleasedObjects = 0; // leading entries whose references are already dropped
    bool m_bUncountedEntries = false; // the entries are a save's, which hold no references
    u32 m_uObjectCapacity = 0;
    u32* m_puObjectSizes = nullptr;
    u32 m_uObjectSizeCount = 0;
    EnRefArray<EnObject> m_kTopObjects;
    EnPtrArray<const char> m_kStrings; // handles of interned texts, each holding one reference
    u32 m_uStringsFilled = 0; // the slots below are all taken: a save's new string looks for an empty one from here
    // Pointers to numbers while saving: open addressing, grown when half full, so that a save stays linear. Within
    // 2 MB of memory a key's slot follows its address, so that neighbours in memory (objects made one after another,
    // which a scene's links mostly name together) share the table's cache lines; each 2 MB region starts at a place
    // mixed from its own address, so that regions spread over the table.
    class AddressIndex
    {
    public:
        static constexpr u32 NOT_FOUND = 0xFFFFFFFF;
        // bScatter: keys spread by a hash of the whole address; otherwise neighbours in memory share cache lines.
        explicit AddressIndex(bool bScatter = false) : m_bScatter(bScatter) {}
        ~AddressIndex() { Clear(); }
        AddressIndex(const AddressIndex&) = delete;
        AddressIndex& operator=(const AddressIndex&) = delete;
        // The value of a non-null key, or NOT_FOUND.
        u32 Find(const void* pvKey) const
        {
            if (!m_pkSlots)
                return NOT_FOUND;
            const Slot& kSlot = Locate(pvKey);
            return kSlot.m_pvKey ? kSlot.m_uValue : NOT_FOUND;
        }
        // Asks for the line where a key's look-up starts (a hint only).
        void Prefetch(const void* pvKey) const
        {
            if (m_pkSlots)
                __builtin_prefetch(&m_pkSlots[Start(pvKey) & m_uMask]);
        }
        // Adds a non-null key with its value; false, with nothing changed, when the key is there already.
        bool Insert(const void* pvKey, u32 uValue);
        void Clear();

    private:
        struct Slot
        {
            const void* m_pvKey; // null: empty
            u32 m_uValue;
        };
        u32 Start(const void* pvKey) const
        {
            const uintptr_t uAddress = reinterpret_cast<uintptr_t>(pvKey);
            return m_bScatter ? u32((u64(uAddress >> 3) * 0x9E3779B97F4A7C15ull) >> 32)
                              : u32((u64(uAddress >> 21) * 0x9E3779B97F4A7C15ull) >> 32) + u32(uAddress >> 4);
        }
        // The key's slot, or the empty slot where it belongs.
        const Slot& Locate(const void* pvKey) const
        {
            for (u32 i = Start(pvKey) & m_uMask;; i = (i + 1) & m_uMask) {
                const Slot& kSlot = m_pkSlots[i];
                if (!kSlot.m_pvKey || kSlot.m_pvKey == pvKey)
                    return kSlot;
            }
        }
        void Grow();

        Slot* m_pkSlots = nullptr;
        u32 m_uMask = 0; // slots minus one
        u32 m_uCount = 0;
        bool m_bScatter;
    };
    // Handle -> index, for saving. Handles lie close together in runs: by the address alone, runs that wrap
    // around the table would pile onto one another into long probes.
    AddressIndex m_kStringIndex{true};
    // While loading, by string index: references taken ahead in one step, handed out to the loaded names one by
    // one without a count change each (null outside a load).
    u32* m_puStringBank = nullptr;
    u32* m_puStringBankRefill = nullptr;
    EnByteStream* m_pkInput = nullptr;
    // The input again when it is memory read without swapping: values are then copied straight out of it.
    EnMemoryByteStream* m_pkPlainMemory = nullptr;
    u64 m_uInputEnd = 0; // position where the input ends, or the largest value when its kind does not tell
    EnByteStream* m_pkOutput = nullptr;
    // A save in the machine's byte order writes the file here first, and it goes out in one piece at the end: values
    // are copied in without a call, and the object sizes are filled in place (null outside such a save).
    u8* m_puSaveBuffer = nullptr;
    u8* m_puSaveCursor = nullptr;
    u8* m_puSaveEnd = nullptr;
    u32 m_uSaveBase = 0; // output position of the buffer's first byte

    u32* m_puLinkIDs = nullptr;
    u32 m_uLinkIDCount = 0;
    u32 m_uLinkIDCapacity = 0;
    u32 m_uLinkIDCursor = 0;
    u32 m_uLastLinkID = NULL_LINK_ID;
    u32* m_puLinkParents = nullptr; // by link id: the link id of the object it became a child of, while linking
    // The notes are the whole truth only when every parent change of the load was a noted attach.
    u32 m_uNotedAttaches = 0;
    u32 m_uParentChangesBefore = 0; // the thread's parent-change count when the load began
    bool m_bParentsUnnoted = false; // a node came from its create function with a parent already
    bool m_bObjectsReplaced = false;
    // While loading: the type of each object not made yet, the type table, and the link ids of the nodes made.
    u16* m_puObjectTypes = nullptr;
    TypeEntry* m_pkLoadTypes = nullptr;
    u32* m_puNodes = nullptr;
    u32 m_uNodeCount = 0;
    u32 m_uNodeCapacity = 0;
    u32* m_puLinkCounts = nullptr;
    u32 m_uLinkCountCount = 0;
    u32 m_uLinkCountCapacity = 0;
    u32 m_uLinkCountCursor = 0;

    // The link id a save keeps in the object, when it is this save's: checked against the save's own list.
    u32 FindSaveHint(const EnObject* pkObject) const
    {
        const u32 uID = pkObject->m_kSaveHint.m_uID.load(std::memory_order_relaxed);
        return uID < m_uLoadedObjectCount && m_pkObjects[uID].m_pkObject == pkObject ? uID : NULL_LINK_ID;
    }

    AddressIndex m_kSavedIDs; // each object a save registered -> its link id, when the save keeps no hints
    bool m_bSaveHints = false; // the save keeps link ids in the objects (see SaveStream)
    // The save keeps hints and this stream is no derived class's, whose own link and string calls it must make.
    bool m_bDirectSave = false;
    static std::atomic<u32> ms_uActiveSaves; // saves running in the process
    // The size of the last save in the process, so that the next one sizes its object list and its buffer once
    // instead of growing them step by step (a scene is mostly saved again and again). A guess only.
    static std::atomic<u32> ms_uLastSaveObjects;
    static std::atomic<u32> ms_uLastSaveBytes;
    AddressIndex m_kSaveGroupIDs; // each group of the saved objects -> its id in the written group table
    SaveTypes* m_pkSaveTypes = nullptr; // while a save registers its objects
    u32 m_uSavedObjectCount = 0;
    EnPtrArray<EnStreamGroup> m_kGroups;
    EnPointer<EnObject> m_spPalette; // an EnStreamTexturePalette

    u32 m_uLoadCursor = 0;
    u32 m_uLinkCursor = 0;
    u32 m_uPostLinkCursor = 0;
    std::vector<EnTimeController*> m_kLinkedControllers; // not counted: the load's entries hold them
    std::vector<EnCollisionObject*> m_kLinkedCollisionObjects; // likewise
    u32 m_uLastError = ERROR_NONE;
    char m_acLastError[MAX_PATH_LENGTH] = {};
    bool m_bFailed = false;
};
