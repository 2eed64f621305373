// ZrRttiDefaultDeserializationProcess: rebuilds an object graph from records (header, type table, object table,
// object data) that a concrete reader supplies; creates the objects through their descriptors, lets the read
// walkers fill them, and refuses any record that would lead outside the objects it created.
#pragma once

#include "rtti/ZrRttiProcess.h"

class ZrRttiGenericType;

class ZrRttiDefaultDeserializationProcess : public ZrRttiDeserializationProcess
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 VERSION = 2;
    // A stream may ask for at most this many bytes of new objects; a larger request is taken for damage.
    static constexpr u64 MAX_CREATED_BYTES = 256ull << 20;
    // Objects up to this many bytes are created whatever the stream's length (see CreateObject).
    static constexpr u64 FREE_CREATED_BYTES = 1ull << 20;

    // The fewest stream bytes that one element of type fills when written (raw bytes and references); 0 for types
    // whose walkers are not the class, primitive or pointer walkers.
    static u64 GetMinStreamBytes(const ZrRttiGenericType* type);

    struct Object
    {
        ZrRttiGenericType* m_pType;
        void* m_pAddress;
        u32 m_uCount;
        bool m_bArray;
    };

    ZrRttiDefaultDeserializationProcess() = default;
    ~ZrRttiDefaultDeserializationProcess() override;

    i32 GetTypeIndex(const ZrRttiGenericType* type) override;
    // The version the stream's type table recorded for type; 0 for a type it does not list.
    u32 GetClassVersion(const ZrRttiGenericType* type) const override;
    void ReadPrimitive(const ZrRttiGenericType* type, void* destination, u32 count) override;
    void ReadObject(const ZrRttiGenericType* type, void* destination, u32 count) override;
    void* ReadPointer(const ZrRttiGenericType* type) override;
    void* ReadOwnedPointer(const ZrRttiGenericType* type) override;
    void* Deserialize(ZrRttiGenericType** rootType) override;
    void* Deserialize(ZrRttiGenericType** rootType, u32* count) override;

    // Record readers, in stream order. Each answers false when the next record is not of its kind or the input
    // failed; the default ones read nothing.
    virtual bool ReadHeader(i32* version, ZrRttiGenericType** rootType, u32* rootIndex, u32* rootOffset,
                            u32* rootCount);
    virtual bool ReadTypeEntry(ZrRttiGenericType** type);
    // The class version recorded with the type entry read last (0 for readers whose format has none).
    virtual u32 GetLastTypeVersion() const { return 0; }
    virtual bool ReadObjectEntry(u32* index, ZrRttiGenericType** type, u32* count, bool* isArray);
    virtual bool ReadObjectDataBegin(u32* index);
    virtual bool ReadRawData(const ZrRttiGenericType* type, void* destination, u32 count);
    // index -1 is a null pointer.
    virtual bool ReadReference(i32* index, u32* offset);
    // True once the input ended or was refused; every later read then does nothing.
    bool HasFailed() const override { return m_bRefused; }
    // Refuses the stream.
    void Reject(const char* what) override;
    // Bytes the input still holds, or ~0 when it cannot tell.
    virtual u64 GetRemainingBytes() { return ~0ull; }

    // True when the stream broke a rule (as opposed to ending early).
    bool IsRefused() const { return m_bRefused; }
    u32 GetObjectCount() const { return m_kObjects.m_uCount; }
    const Object& GetObject(u32 index) const { return m_kObjects[index]; }

    // True when the bytes at offset inside count elements of type hold a value of type wanted (the element
    // itself, a base part, a member, or anything for void).
    static bool Holds(const ZrRttiGenericType* type, u32 count, u64 offset, const ZrRttiGenericType* wanted);

protected:
    // Marks the stream refused and logs why (one line per stream).
    void Refuse(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    bool CreateObject(u32 index, ZrRttiGenericType* type, u32 count, bool isArray);

    ZrRttiProcessList<const ZrRttiGenericType*> m_kTypes;
    ZrRttiProcessList<u32> m_kTypeVersions;
    ZrRttiProcessList<Object> m_kObjects;
    u64 m_uCreatedBytes = 0;
    u64 m_uDeclaredBytes = 0;
    // The object and offset the last pointer read resolved to.
    i32 m_iLastIndex = -1;
    u32 m_uLastOffset = 0;
    bool m_bRefused = false;
};
