// ZrRttiDefaultCloneProcess: copies an object through its descriptors in memory: a writer collects its bytes and
// pointers without following them, a reader replays them into a new object and re-points pointers into the copy.
#pragma once

#include "rtti/ZrRttiBasicSerializationProcess.h"

class ZrRttiGenericType;

class ZrRttiCloneProcess : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    virtual ZrRttiSerializationProcess* GetWriter() = 0;
    virtual ZrRttiDeserializationProcess* GetReader() = 0;
    virtual u32 GetPointerMode() const = 0;
};

class ZrRttiDefaultCloneProcess : public ZrRttiCloneProcess
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrRttiDefaultCloneProcess();
    ~ZrRttiDefaultCloneProcess() override;

    ZrRttiSerializationProcess* GetWriter() override { return &m_kWriter; }
    ZrRttiDeserializationProcess* GetReader() override { return &m_kReader; }
    u32 GetPointerMode() const override { return ZrRttiSerializationProcess::POINTER_RECORD; }

    // A copy of object (seen as type); outType receives the copy's most-derived type. Null when it cannot be
    // created. Objects it points at are shared; pointers into the object itself point into the copy.
    void* Clone(const ZrRttiGenericType* type, const void* object, ZrRttiGenericType** outType);
    // A copy of an array of count elements.
    void* CloneArray(const ZrRttiGenericType* type, const void* array, u32 count);

private:
    class Writer : public ZrRttiBasicSerializationProcess
    {
    public:
        u32 GetPointerMode(const ZrRttiGenericType*, const void*, u32, bool) override { return POINTER_RECORD; }
        using ZrRttiBasicSerializationProcess::FreeRegions;
    };

    class Reader : public ZrRttiDeserializationProcess
    {
    public:
        explicit Reader(ZrRttiDefaultCloneProcess* owner) : m_pOwner(owner) {}

        i32 GetTypeIndex(const ZrRttiGenericType* type) override;
        void ReadPrimitive(const ZrRttiGenericType* type, void* destination, u32 count) override;
        void ReadObject(const ZrRttiGenericType* type, void* destination, u32 count) override;
        void* ReadPointer(const ZrRttiGenericType* type) override;
        bool HasFailed() const override { return m_bFailed; }
        void Reject(const char* what) override;
        void* Deserialize(ZrRttiGenericType** rootType) override;
        void* Deserialize(ZrRttiGenericType** rootType, u32* count) override;

    private:
        const ZrRttiBasicSerializationProcess::Chunk* Next(u32 kind);

        ZrRttiDefaultCloneProcess* m_pOwner;
        const ZrRttiBasicSerializationProcess::Region* m_pRegion = nullptr;
        u32 m_uOffset = 0;
        bool m_bFailed = false;
        ZrRttiProcessList<void*> m_kCopies; // new address per finished region
    };

    Writer m_kWriter;
    Reader m_kReader;
};
