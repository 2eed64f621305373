// ZrObject: base of every named object of a level or scene: a process-wide id, a name with its label, tags, weak
// references, and the protocol that turns a description into a live object.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrTagList.h"

#include <atomic>

class ZrDescriptor;
class ZrErrorContext;
class ZrObject;

// A small counted block that outlives its object: holders test the object pointer, which the object's destructor
// clears, before each use. The object holds the first reference.
struct ZrObjectWeakRef
{
    u32 m_uCount;
    ZrObject* m_pObject;

    static void AddRef(ZrObjectWeakRef* block);
    // Frees the block with its last reference.
    static void Release(ZrObjectWeakRef* block);
    ZrObject* Get() const { return std::atomic_ref<ZrObject*>(const_cast<ZrObject*&>(m_pObject)).load(); }
};

class ZrObject : public ZrRefObjectShutdown
{
public:
    static constexpr u32 NO_OBJECT_ID = 0xFFFFFFFFu;

    ZrObject();
    // A copy is a new object: its own id, no weak block.
    ZrObject(const ZrObject& other);
    ZrObject& operator=(const ZrObject&) = delete;
    ~ZrObject() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Takes name, label and tags from the descriptor. Overrides call their parent first and fail when it fails.
    virtual bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context);
    // Finishes the object after the scene has linked names.
    virtual bool Initialize(ZrDescriptor* descriptor, ZrErrorContext* context);
    // The counterpart of Initialize, called by the owner that tears the object down; bulk is passed on.
    virtual bool Shutdown(bool bulk);
    // A new descriptor of the object's class (a plain ZrDescriptor here), holding one reference.
    virtual void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out);

    // Also interns the name and sets the label: the label always is the label of the name.
    void SetName(const ZrString8& name);
    const ZrString8& GetName() const { return m_strName; }
    ZrLabel8 GetLabel() const { return m_kLabel; }
    const ZrTagList& GetTags() const { return m_kTags; }
    void SetTags(const ZrTagList& tags) { m_kTags = tags; }

    // "%1-%2" with the class name and the decimal object id, or "%1-%2 (%3)" with the name when there is one.
    ZrString8 GetDebugName() const;
    // Created on first request; concurrent first requests get the same block.
    ZrObjectWeakRef* GetWeakReference();

    // Ids come from one process-wide counter; the first object gets 1 and NO_OBJECT_ID is never handed out.
    static u32 NextObjectId()
    {
        u32 id = s_uObjectIdCounter.fetch_add(1) + 1;
        if (id == NO_OBJECT_ID)
            id = s_uObjectIdCounter.fetch_add(1) + 1;
        return id;
    }

    ZrObjectWeakRef* m_pWeakReference = nullptr;
    u32 m_uObjectId;
    ZrString8 m_strName;
    ZrLabel8 m_kLabel;
    ZrTagList m_kTags;

    static inline std::atomic<u32> s_uObjectIdCounter{0};
};
