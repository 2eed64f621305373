// EnObject: the root of every streamable engine class: class record, cloning, stream slots, equality and viewer
// strings; also the cloning process and the engine's process-wide base path.
#pragma once

#include "engine/main/EnClassRecords.h"
#include "engine/main/EnPtrArray.h"
#include "engine/main/EnPtrMap.h"
#include "engine/main/EnRefObject.h"

class EnObject;
class EnStream;
class EnStreamGroup;

// One allocated C text per line; the array's user frees the texts (EnMemFree).
using EnViewerStringArray = EnPtrArray<char>;

// Frees every text of a viewer-string array and empties it.
void EnFreeViewerStrings(EnViewerStringArray& kStrings);
// Appends one text, growing the array by its grow step when full.
void EnAppendViewerString(EnViewerStringArray& kStrings, char* pcText);

// The state of one cloning operation, owned by whoever starts it.
class EnCloningProcess
{
public:
    enum ECopyType : u32
    {
        COPY_NONE = 0,   // clones are unnamed
        COPY_EXACT = 1,  // clones get the source's name
        COPY_UNIQUE = 2, // clones get the source's name followed by the append character
    };
    // Node-to-effect and effect-to-node modes: 0 nothing, 1 only what was cloned in the same operation,
    // anything else also the source's counterparts that were not cloned.
    static constexpr u32 RELATION_NONE = 0;
    static constexpr u32 RELATION_CLONED_ONLY = 1;

    // Takes the copy type from the process-wide default.
    explicit EnCloningProcess(u32 uBuckets = 37);
    EnCloningProcess(ECopyType eCopyType, char cAppend, u32 uBuckets = 37);

    EnPtrMap<EnObject*, EnObject*> m_kCloneMap;
    EnPtrMap<EnObject*, bool> m_kProcessMap;
    ECopyType m_eCopyType;
    u32 m_uNodeToEffect = RELATION_CLONED_ONLY;
    u32 m_uEffectToNode = RELATION_CLONED_ONLY;
    char m_cAppendChar = '$';

    static void SetDefaultCopyType(ECopyType eCopyType);
    static ECopyType GetDefaultCopyType();

    // The clone of a source object made in this operation, or null.
    EnObject* FindClone(EnObject* pkSource) const;
    bool IsProcessed(EnObject* pkObject) const;
};

// Declares a class's record (the one named after it in EnClassRecords) and its GetRTTI override.
#define EN_DECLARE_RTTI(className)                                                                                 \
public:                                                                                                            \
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::className;                                            \
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

// Declares the stream and clone slots every concrete streamable class overrides.
#define EN_DECLARE_STREAM                                                                                          \
public:                                                                                                            \
    void StreamLoad(EnStream& kStream) override;                                                                   \
    void StreamLink(EnStream& kStream) override;                                                                   \
    bool RegisterStreamables(EnStream& kStream) override;                                                          \
    void StreamSave(EnStream& kStream) override;                                                                   \
    bool IsEqual(EnObject* pkOther) override;                                                                      \
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;

#define EN_DECLARE_CLONING                                                                                         \
public:                                                                                                            \
    EnObject* CreateClone(EnCloningProcess& kProcess) override;                                                    \
    void ProcessClone(EnCloningProcess& kProcess) override;                                                        \
                                                                                                                   \
protected:                                                                                                         \
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);                                               \
                                                                                                                   \
public:

// Defines the slots a class fills the same way as its base: the create function, the clone (a new object of the class
// filled by its CopyMembers) and the clone, link and registration passes that add nothing to the base's.
#define EN_IMPLEMENT_CREATE_AND_PASSES(className, baseName)                                                        \
    EnObject* className::CreateObject(const char* const*, u32)                                                     \
    {                                                                                                              \
        return new className;                                                                                      \
    }                                                                                                              \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        className* pkClone = new className;                                                                        \
        CopyMembers(pkClone, kProcess);                                                                            \
        return pkClone;                                                                                            \
    }                                                                                                              \
    void className::ProcessClone(EnCloningProcess& kProcess)                                                       \
    {                                                                                                              \
        baseName::ProcessClone(kProcess);                                                                          \
    }                                                                                                              \
    void className::StreamLink(EnStream& kStream)                                                                  \
    {                                                                                                              \
        baseName::StreamLink(kStream);                                                                             \
    }                                                                                                              \
    bool className::RegisterStreamables(EnStream& kStream)                                                         \
    {                                                                                                              \
        return baseName::RegisterStreamables(kStream);                                                             \
    }

class EnObject : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnObject;

    EnObject() = default;
    ~EnObject() override = default;

    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    // Base: the object itself; concrete classes allocate a new object and copy their members into it.
    virtual EnObject* CreateClone(EnCloningProcess& kProcess);
    // Base: reads the legacy link of files up to 10.1.0.113, nothing for newer files.
    virtual void StreamLoad(EnStream& kStream);
    virtual void StreamLink(EnStream& kStream);
    // Registers this object with the stream; true when it was not registered before.
    virtual bool RegisterStreamables(EnStream& kStream);
    // Base: nothing; inline, as every class's save calls its base's first.
    virtual void StreamSave(EnStream&) {}
    // False for null; otherwise whether the class names are equal.
    virtual bool IsEqual(EnObject* pkOther);
    virtual void GetViewerStrings(EnViewerStringArray* pkStrings);
    virtual void ExtraHook(void*) {}
    // Second pass of cloning: marks the object as processed.
    virtual void ProcessClone(EnCloningProcess& kProcess);
    virtual void PostLinkObject(EnStream&) {}
    // Whether a loader may leave the object out when its class has no creator.
    virtual bool StreamCanSkip() { return false; }
    // Copies the class name (and any arguments) into the buffer; false with an empty text for a nameless record.
    virtual bool GetStreamableRTTIName(char* pcBuffer, u32 uSize) const;
    // The class record when GetStreamableRTTIName gives its name alone, the same for every object of the class, so
    // that a save names the class once; null otherwise. A class that overrides GetStreamableRTTIName answers null.
    virtual const EnRTTI* GetStreamableClassRTTI() const { return GetRTTI(); }
    virtual u32 GetBlockAllocationSize() const { return 0; }
    virtual EnStreamGroup* GetGroup() const { return nullptr; }
    virtual void AcceptLegacyLink(EnObject*) {}

    // Clone with a private process (37 buckets per map); the caller owns the clone.
    EnObject* Clone();
    EnObject* CloneWithProcess(EnCloningProcess& kProcess);
    // The clone made earlier in this operation, else a new one: objects reached twice are cloned once.
    EnObject* CreateSharedClone(EnCloningProcess& kProcess);
    // A copy through the stream: nothing is shared with the source.
    EnPointer<EnObject> CreateDeepCopy();

    // The object itself when the record is its class's or one of its bases', else null.
    static EnObject* IsKindOf(const EnRTTI* pkRTTI, EnObject* pkObject);
    static bool IsExactKindOf(const EnRTTI* pkRTTI, const EnObject* pkObject)
    {
        return pkObject && pkObject->GetRTTI() == pkRTTI;
    }

    const char* GetClassName() const { return GetRTTI()->GetName(); }

protected:
    // Base step of every member copy: records source -> clone.
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);

private:
    friend class EnStream;
    // The link id the last save that used hints gave the object. Only a hint: the save that reads it checks it
    // against its own list of objects, so a copy or a stale value is never taken for a registration. On 64-bit
    // builds it fills the padding after the reference count, so objects stay their size.
    struct SaveHint
    {
        SaveHint() = default;
        SaveHint(const SaveHint&) {}
        SaveHint& operator=(const SaveHint&) { return *this; }
        std::atomic<u32> m_uID{0xFFFFFFFFu};
    };
    mutable SaveHint m_kSaveHint;
};

// The cast form of IsKindOf; inline, as a load casts every link it resolves.
template <class T>
T* EnDynamicCast(EnObject* pkObject)
{
    if (!pkObject)
        return nullptr;
    for (const EnRTTI* pk = pkObject->GetRTTI(); pk; pk = pk->GetBaseRTTI())
        if (pk == &T::ms_RTTI)
            return static_cast<T*>(pkObject);
    return nullptr;
}

// Bounded formatted print: size 0 writes nothing and answers 0; longer output is cut.
i32 EnSprintf(char* pcBuffer, u32 uSize, const char* pcFormat, ...) __attribute__((format(printf, 3, 4)));

// The installation directory the renderers read files against: null empties it; a relative path is made absolute
// against the working directory; slashes become backslashes.
void EnSetBasePath(const char* pcPath);
// Null while empty.
const char* EnGetBasePath();
