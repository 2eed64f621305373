// EnCullingProcess: decides which objects of a scene graph a camera sees: world-space frustum planes, a mask of the
// planes still to test below a node, and the visible set the render clicks draw.
#pragma once

#include "engine/main/EnCamera.h"

class EnCullingProcess : public EnRefObject
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnCullingProcess;
    static constexpr u32 ALL_PLANES = 0x3F;

    using VisibleArray = EnPtrArray<EnAVObject>;

    EnCullingProcess(VisibleArray* pkVisible, void* pvSecond = nullptr);
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }

    // Rejects the object when its bound lies outside a plane; planes it lies inside are not tested below it.
    virtual void ProcessObject(EnAVObject* pkObject);
    virtual void Process(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible) = 0;
    virtual void PreProcess() = 0;
    virtual void PostProcess() = 0;
    virtual void ExtraHook(void*) {}
    // Whether a caller may keep what this process saw and reuse it while nothing it reads changed: true when the
    // test reads only the camera, each visited object's class, bound and flags, each node's children and a switch's
    // choice, plus the settings given back. A process whose test reads anything else returns false.
    virtual bool GetRepeatableSettings(u64& uSettings) const
    {
        uSettings = m_uModeFlag;
        return true;
    }

    void Cull(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible);
    void DoCulling(EnCamera* pkCamera, EnAVObject* pkScene, VisibleArray* pkVisible);
    // Recomputes the planes only when the camera transform or the frustum changed since the last time.
    void SetFrustum(const EnFrustum& kFrustum);

    // The shadow generators' collection of a subtree's drawn objects; the test says which child nodes to walk.
    using NodeTest = bool (*)(EnNode* pkNode, void* pvContext);
    // Render objects go to the head of the list, walked nodes are descended, other children are appended as they
    // are; application-culled children are left out.
    static void AddRenderObjects(EnNode* pkNode, EnPtrList<EnAVObject>& kList, NodeTest pfnTest, void* pvContext);
    // Walked nodes are descended; other child nodes and every render object leave the list.
    static void RemoveRenderObjects(EnNode* pkNode, EnPtrList<EnAVObject>& kList, NodeTest pfnTest, void* pvContext);

    VisibleArray* GetVisibleSet() const { return m_pkVisible; }
    // A one-byte mode the shadow click validator saves, clears and restores around its own culling.
    u8 GetModeFlag() const { return m_uModeFlag; }
    void SetModeFlag(u8 u) { m_uModeFlag = u; }
    // The camera of the run under way (null outside one).
    EnCamera* GetCamera() const { return m_pkCamera; }
    u32 GetActivePlanes() const { return m_uActivePlanes; }
    const EnFrustumPlanes& GetPlanes() const { return m_kPlanes; }
    u32 GetPlaneUpdateCount() const { return m_uPlaneUpdates; }

protected:
    VisibleArray* m_pkVisible;
    void* m_pvSecond;
    EnCamera* m_pkCamera = nullptr; // set only during a run
    EnTransform m_kCachedWorld;
    EnFrustum m_kCachedFrustum;
    EnFrustumPlanes m_kPlanes;
    u32 m_uActivePlanes = ALL_PLANES;
    u32 m_uPlaneUpdates = 0;
    u8 m_uModeFlag = 0;
};
