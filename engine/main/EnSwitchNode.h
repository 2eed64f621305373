// EnSwitchNode: nodes that choose which children are drawn or how they sort: the switch node shows at most one
// child, the level-of-detail node chooses it through its data from the camera, and the sort-adjust node switches
// transparency sorting off for its subtree.
#pragma once

#include "engine/main/EnLODData.h"
#include "engine/main/EnNode.h"

class EnSwitchNode : public EnNode
{
    EN_DECLARE_RTTI(EnSwitchNode)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static constexpr i32 NO_CHILD = -1;

    // Only the active child, when it exists, is culled.
    void OnVisible(EnCullingProcess& kProcess) override;
    // The index becomes NO_CHILD when it no longer names a child.
    EnPointer<EnAVObject> DetachChild(EnAVObject* pkChild) override;
    EnPointer<EnAVObject> DetachChildAt(u32 uIndex) override;

    i32 GetIndex() const { return m_iIndex; }
    void SetIndex(i32 iIndex) { m_iIndex = iIndex; }
    u16 GetSwitchFlags() const { return m_uSwitchFlags; }
    void SetSwitchFlags(u16 u) { m_uSwitchFlags = u; }
    static EnObject* CreateObject(const char* const*, u32);

protected:
    void ForgetMissingChild();

    u16 m_uSwitchFlags = 0; // streamed and cloned, not read here
    i32 m_iIndex = NO_CHILD;
};

class EnLODNode : public EnSwitchNode
{
    EN_DECLARE_RTTI(EnLODNode)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    // Chooses the child through the data; a missing child falls back to the nearest existing slot below it.
    void OnVisible(EnCullingProcess& kProcess) override;
    void UpdateWorldData() override;

    EnLODData* GetLODData() const { return m_spLODData; }
    void SetLODData(EnLODData* pkData) { m_spLODData = pkData; }
    bool GetLODActive() const { return m_bLODActive; }
    void SetLODActive(bool b) { m_bLODActive = b; }

    // Process-wide: the game switches the choice off during one of its own walks; a global level at least 0
    // forces that level everywhere.
    static void SetLODEnabled(bool b) { ms_bLODEnabled = b; }
    static bool GetLODEnabled() { return ms_bLODEnabled; }
    static void SetGlobalLOD(i32 i) { ms_iGlobalLOD = i; }
    static i32 GetGlobalLOD() { return ms_iGlobalLOD; }
    static EnObject* CreateObject(const char* const*, u32);

private:
    EnPointer<EnLODData> m_spLODData;
    bool m_bLODActive = true;

    static bool ms_bLODEnabled;
    static i32 ms_iGlobalLOD;
};

class EnSortAdjustNode : public EnNode
{
    EN_DECLARE_RTTI(EnSortAdjustNode)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    enum ESortingMode : u32
    {
        SORTING_INHERIT = 0,
        SORTING_OFF = 1,
    };

    // Culls the subtree, then marks what it appended as unsorted or sorted.
    void OnVisible(EnCullingProcess& kProcess) override;

    ESortingMode GetSortingMode() const { return m_eSortingMode; }
    void SetSortingMode(ESortingMode e) { m_eSortingMode = e; }
    static EnObject* CreateObject(const char* const*, u32);

private:
    ESortingMode m_eSortingMode = SORTING_INHERIT;
};
