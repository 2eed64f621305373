// EnAVObjectPalette: a name-to-object directory over a scene (abstract) and its default form, a string-keyed map
// that fills itself from the scene root on a miss.
#pragma once

#include "engine/main/EnAVObject.h"

class EnAVObjectPalette : public EnObject
{
    EN_DECLARE_RTTI(EnAVObjectPalette)

public:
    virtual EnAVObject* GetAVObject(const char* pcName) = 0;
    // Null removes the name.
    virtual void SetAVObject(const char* pcName, EnAVObject* pkObject) = 0;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
};

class EnDefaultAVObjectPalette : public EnAVObjectPalette
{
    EN_DECLARE_RTTI(EnDefaultAVObjectPalette)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static constexpr u32 BUCKETS = 37;

    EnDefaultAVObjectPalette() = default;
    ~EnDefaultAVObjectPalette() override;

    // A mapped object, else one found by name under the scene root (then mapped), else null.
    EnAVObject* GetAVObject(const char* pcName) override;
    void SetAVObject(const char* pcName, EnAVObject* pkObject) override;
    void SetScene(EnAVObject* pk) { m_pkScene = pk; }
    EnAVObject* GetScene() const { return m_pkScene; }
    u32 GetCount() const { return m_uCount; }
    static u32 Bucket(const char* pcName);
    // Entries and a root that do not outlive the load are dropped.
    void PostLinkObject(EnStream& kStream) override;

    static EnObject* CreateObject(const char* const*, u32);

private:
    struct Item
    {
        char* m_pcKey;
        EnAVObject* m_pkObject; // owned by the scene, not counted
        Item* m_pkNext;
    };
    Item* Find(const char* pcName) const;
    void RemoveAll();
    void DropLoadHolds();

    Item* m_apkBuckets[BUCKETS] = {};
    u32 m_uCount = 0;
    EnAVObject* m_pkScene = nullptr;
    // While loading, the root and the mapped objects are held (counted) until the load tells which outlive it.
    bool m_bLoadHolds = false;
};
