// EnLODData: the choosers of a level-of-detail node's child: the abstract base (only its object part is
// streamed) and the choices by range along the view axis and by covered screen proportion.
#pragma once

#include "engine/main/EnBound.h"
#include "engine/main/EnObject.h"

class EnCamera;
class EnLODNode;

class EnLODData : public EnObject
{
    EN_DECLARE_RTTI(EnLODData)
    EN_DECLARE_STREAM

public:
    // The level the camera sees the node at (0 finest), -1 when none.
    virtual i32 GetLODLevel(EnCamera* pkCamera, EnLODNode* pkNode) = 0;
    // Recomputes world-space data from the node's world transform.
    virtual void UpdateWorldData(EnLODNode* pkNode) = 0;
    // A new copy, for the node's clone.
    virtual EnLODData* Duplicate() = 0;
    // The child index of a level.
    virtual i32 GetLODIndex(i32 iLevel) = 0;
};

// Picks a level by the distance of a centre point along the camera's viewing axis: range i selects level i.
class EnRangeLODData : public EnLODData
{
    EN_DECLARE_RTTI(EnRangeLODData)
    EN_DECLARE_STREAM

public:
    struct Range
    {
        f32 m_fNear = 0.0f;
        f32 m_fFar = 0.0f;
        f32 m_fWorldNear = 0.0f;
        f32 m_fWorldFar = 0.0f;
    };

    ~EnRangeLODData() override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    i32 GetLODLevel(EnCamera* pkCamera, EnLODNode* pkNode) override;
    void UpdateWorldData(EnLODNode* pkNode) override;
    EnLODData* Duplicate() override;
    // Clamped to -1 .. range count - 1.
    i32 GetLODIndex(i32 iLevel) override;

    // Keeps the first min(old, new) ranges.
    void SetNumRanges(u32 n);
    u32 GetNumRanges() const { return m_uRanges; }
    void SetRange(u32 i, f32 fNear, f32 fFar);
    const Range& GetRange(u32 i) const { return m_pkRanges[i]; }
    const EnPoint3& GetCenter() const { return m_kCenter; }
    void SetCenter(const EnPoint3& k) { m_kCenter = k; }
    const EnPoint3& GetWorldCenter() const { return m_kWorldCenter; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    void CopyInto(EnRangeLODData* pk) const;

    EnPoint3 m_kCenter;
    EnPoint3 m_kWorldCenter;
    u32 m_uRanges = 0;
    Range* m_pkRanges = nullptr;
};

// Picks a level by how much of the screen a sphere covers; proportions are given largest first.
class EnScreenLODData : public EnLODData
{
    EN_DECLARE_RTTI(EnScreenLODData)
    EN_DECLARE_STREAM

public:
    ~EnScreenLODData() override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    i32 GetLODLevel(EnCamera* pkCamera, EnLODNode* pkNode) override;
    // A bound of radius 0 is taken from the node's children.
    void UpdateWorldData(EnLODNode* pkNode) override;
    EnLODData* Duplicate() override;
    // Clamped to 0 .. proportion count.
    i32 GetLODIndex(i32 iLevel) override;

    void SetNumProportions(u32 n);
    u32 GetNumProportions() const { return m_uProportions; }
    void SetProportion(u32 i, f32 f) { m_pfProportions[i] = f; }
    f32 GetProportion(u32 i) const { return m_pfProportions[i]; }
    const EnBound& GetBound() const { return m_kBound; }
    void SetBound(const EnBound& k) { m_kBound = k; }
    const EnBound& GetWorldBound() const { return m_kWorldBound; }
    void SetWorldBound(const EnBound& k) { m_kWorldBound = k; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    EnBound m_kBound;
    EnBound m_kWorldBound;
    u32 m_uProportions = 0;
    f32* m_pfProportions = nullptr;
};
