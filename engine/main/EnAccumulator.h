// EnAccumulator: collectors of the objects a render view draws late: the base, the back-to-front sorter and the
// alpha filter that draws opaque-blended objects at once and sorts the rest (also created as
// "EnClusterAccumulator").
#pragma once

#include "engine/main/EnAVObject.h"

class EnCamera;

class EnAccumulator : public EnObject
{
    EN_DECLARE_RTTI(EnAccumulator)

public:
    virtual void StartAccumulating(const EnCamera* pkCamera) { m_pkCamera = pkCamera; }
    virtual void FinishAccumulating() { m_pkCamera = nullptr; }
    virtual void RegisterObjectArray(EnPtrArray<EnAVObject>& kVisible) = 0;
    const EnCamera* GetCamera() const { return m_pkCamera; }

protected:
    const EnCamera* m_pkCamera = nullptr;
};

class EnBackToFrontAccumulator : public EnAccumulator
{
    EN_DECLARE_RTTI(EnBackToFrontAccumulator)
    EN_DECLARE_STREAM

public:
    EnBackToFrontAccumulator() : m_kItems(0, 16) {}
    ~EnBackToFrontAccumulator() override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    void RegisterObjectArray(EnPtrArray<EnAVObject>& kVisible) override;
    // Without a current renderer nothing happens: the items and the camera stay for the next finish.
    void FinishAccumulating() override;
    // Orders the items by ascending depth along the view direction.
    virtual void Sort();

    u32 GetItemCount() const { return m_kItems.GetSize(); }

protected:
    // Depth of an item along the view direction.
    virtual f32 Depth(const EnAVObject* pk, const EnPoint3& kDirection) const;
    static void DrawAtOnce(EnAVObject* pk);

    EnPtrArray<EnAVObject> m_kItems;
    i32 m_iSortCount = 0;
    i32 m_iSortCapacity = 0;
    EnAVObject** m_ppkSortObjects = nullptr;
    f32* m_pfSortDepths = nullptr;
    i32 m_iCurrent = 0;

private:
    void SortRange(i32 lo, i32 hi);
};

class EnAlphaAccumulator : public EnBackToFrontAccumulator
{
    EN_DECLARE_RTTI(EnAlphaAccumulator)
    EN_DECLARE_STREAM

public:
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    // Objects without blending, with the no-sorter hint or with their no-sort flag are drawn at once.
    void RegisterObjectArray(EnPtrArray<EnAVObject>& kVisible) override;

    bool GetObserveNoSortHint() const { return m_bObserveNoSortHint; }
    void SetObserveNoSortHint(bool b) { m_bObserveNoSortHint = b; }
    bool GetSortByClosestPoint() const { return m_bSortByClosestPoint; }
    void SetSortByClosestPoint(bool b) { m_bSortByClosestPoint = b; }

    static EnObject* CreateObject(const char* const*, u32);

protected:
    f32 Depth(const EnAVObject* pk, const EnPoint3& kDirection) const override;

private:
    bool m_bObserveNoSortHint = true;
    bool m_bSortByClosestPoint = false;
};
