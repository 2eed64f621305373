// ZrVirtualCameraManager: the level component that detaches the view from the level's active camera: on
// "ZR_VIRTUAL_CAMERA_SWITCH" the level renders through a second camera, the virtual camera, which starts where the
// active camera is and is driven by its own controllers, while the scene may still be culled from the level's
// camera; a second press switches back. Its description's "controller" children are the virtual camera's controllers.
// ZrVirtualCameraCullingProcess culls from a camera of its own choice.
#pragma once

#include "core/ZrRefPtr.h"
#include "engine/main/EnRefObject.h"
#include "platform/ZrTypes.h"
#include "render/ZrCullingProcess.h"
#include "scene/ZrComponent.h"
#include "scene/ZrDescriptor.h"

#include <vector>

class ZrCamera;
class ZrCameraController;

// The game's culling from its culling camera's engine camera instead of the one it is given; its own visible array
// holds 1024 objects.
class ZrVirtualCameraCullingProcess : public ZrCullingProcess
{
public:
    static constexpr u32 VISIBLE_CAPACITY = 1024;

    ZrVirtualCameraCullingProcess();
    ~ZrVirtualCameraCullingProcess() override;

    void Process(EnCamera* camera, EnAVObject* scene, VisibleArray* visible) override;
    // Not held: the manager keeps it valid while it culls with it. Null culls from the camera given.
    void SetCullingCamera(ZrCamera* camera) { m_pCullingCamera = camera; }
    ZrCamera* GetCullingCamera() const { return m_pCullingCamera; }

private:
    VisibleArray m_kOwnVisible;
    ZrCamera* m_pCullingCamera = nullptr;
};

class ZrVirtualCameraManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The controllers of the virtual camera: the description's "controller" children, in order.
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // False when the base fails or a child cannot be made (the list then holds those read before it).
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        std::vector<ZrRefPtr<ZrCameraController>> m_kControllers;
    };

    // Creates the culling process and the virtual camera ("VirtualCamera").
    ZrVirtualCameraManager();
    ~ZrVirtualCameraManager() override;

    // Applies the culling camera and adds the virtual camera to the level's main activity.
    bool OnTargetAttach() override;
    // Takes the virtual camera out of the main activity (a shutdown leaves it).
    bool OnTargetDetach(bool bulk) override;
    // The input handler: a press of "ZR_VIRTUAL_CAMERA_SWITCH" attaches or detaches the virtual camera.
    void Update(ZrUpdateContext& context) override;

    // The base, then the descriptor's controllers on the virtual camera.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The descriptor's controllers: every component of the virtual camera goes, then each controller is attached
    // in order. False when one cannot be attached.
    bool SetControllers(const ZrRefPtr<ZrCameraController>* controllers, u32 count);

    // False (logged) when already attached or without a target camera.
    bool AttachVirtualCamera();
    // False (logged) when not attached or without a target camera.
    bool DetachVirtualCamera();
    bool IsAttached() const { return m_bAttached; }
    // True: the culling process culls from the level's active camera; false: from the virtual camera.
    void SetCullFromLevelCamera(bool fromLevel);
    bool IsCullFromLevelCamera() const { return m_bCullFromLevelCamera; }
    // The attached level's active camera; null (logged) without a level or without an active camera.
    ZrCamera* GetTargetCamera() const;

    ZrCamera* GetVirtualCamera() const { return m_kVirtualCamera.Get(); }
    ZrVirtualCameraCullingProcess* GetCullingProcess() const { return m_spCulling; }

private:
    void ApplyCullingCamera();

    EnPointer<ZrVirtualCameraCullingProcess> m_spCulling;
    EnPointer<EnCullingProcess> m_spViewCulling; // the main view's process while the virtual camera renders
    bool m_bAttached = false;
    bool m_bCullFromLevelCamera = false;
    bool m_bSwitchHeld = false;
    ZrRefPtr<ZrCamera> m_kVirtualCamera;
};
