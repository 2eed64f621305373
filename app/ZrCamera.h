// ZrCamera: the entity a level is viewed through: its scene object wraps exactly one engine camera, its transform
// is the camera's pose, its frustum the field of view, and it keeps one active controller among its camera
// controllers. Window points become rays and world points screen points through it.
#pragma once

#include "app/ZrEntity.h"
#include "core/ZrPath.h"
#include "engine/main/EnCamera.h"
#include "scene/ZrSceneObject.h"

#include <memory>

class ZrCameraController;

class ZrCamera : public ZrEntity
{
public:
    // The camera's scene object: a scene graph holding exactly one engine camera, which carries the "ZrCamera"
    // extra data pointing back here while the object exists.
    class SceneObject : public ZrSceneObject
    {
    public:
        class Descriptor : public ZrSceneObject::Descriptor
        {
        public:
            ZR_RTTI_DECLARE_VIRTUAL_CLASS();

            // Either the "esf" attribute or a "frustum" child with its seven attributes.
            bool StreamLoad(ZrGameStream& stream) override;
            bool StreamSave(ZrGameStream& stream) override;

            ZrPath m_kEsfPath;
            EnFrustum m_kFrustum{0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false};
        };

        // Without a graph: a new engine camera with the engine's defaults in a new graph.
        explicit SceneObject(ZrSceneGraph* graph = nullptr);
        ~SceneObject() override;
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // Exactly one engine camera must be in the graph; without a file the descriptor's frustum is applied.
        bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
        void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
        // The descriptor's file (its first object copied) or a new engine camera.
        void CreateSceneGraph(ZrRefPtr<ZrSceneGraph>& out, ZrSceneObject::Descriptor* descriptor,
                              ZrTaskContext* taskContext, ZrLinkProvider* provider) override;

        EnCamera* GetEnCamera() const { return m_spCamera; }
        ZrSceneGraphNode* GetCameraNode() const { return m_pCameraNode; }
        // The scene object whose camera this is, through the extra data; null for any other camera.
        static SceneObject* FromEnCamera(EnCamera* camera);
        // Depth first, last child first.
        static u32 CountCameras(EnAVObject* object, EnCamera** first);

    private:
        void TakeCamera(EnCamera* camera);

        EnPointer<EnCamera> m_spCamera;
        ZrSceneGraphNode* m_pCameraNode = nullptr;
        std::unique_ptr<ZrSceneGraphNode> m_pOwnNode;
    };

    class Descriptor : public ZrEntity::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // A "scene_object" element without "class" is a camera scene object.
        const ZrRttiGenericClass* GetDefaultSceneObjectClass() const override;
    };

    // Without a node, a new engine camera looking along +Y with +Z up; with one, a graph wrapping that node.
    explicit ZrCamera(EnAVObject* node = nullptr);
    ~ZrCamera() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    EnCamera* GetEnCamera() const;
    ZrVec3 GetWorldDirection() const;
    ZrVec3 GetWorldUp() const;
    ZrVec3 GetWorldRight() const;
    f32 GetNear() const { return GetFrustum().m_fNear; }
    f32 GetFar() const { return GetFrustum().m_fFar; }
    EnFrustum GetFrustum() const;
    f32 GetAspectRatio() const;
    f32 GetHorizontalFov() const;
    f32 GetVerticalFov() const;
    // Also sets the level-of-detail adjustment, which keeps detail steady whatever the field of view.
    void SetFrustum(const EnFrustum& frustum);
    static void SetPerspective(ZrCamera* camera, f32 verticalFov, f32 aspect, f32 nearDistance, f32 farDistance);
    void SetVerticalFov(f32 fov);
    void SetScaledFov(f32 value);
    f32 GetViewportLeft() const;
    f32 GetViewportRight() const;
    f32 GetViewportTop() const;
    f32 GetViewportBottom() const;
    void SetViewport(f32 left, f32 right, f32 top, f32 bottom);
    f32 GetLodAdjust() const;
    void LookAt(const ZrVec3& point);
    // False and both outputs at the largest float behind the camera; else whether the point is in the viewport.
    bool WorldPointToScreenPoint(const ZrVec3& point, f32& x, f32& y, f32 tolerance = 1e-5f);
    void GetScreenSize(const ZrBoundingSphere& bound, f32& width, f32& height, f32 tolerance = 1e-5f);
    // (0, 0) is the top left corner; the frustum is taken as symmetric.
    void WindowPointToRay(f32 x, f32 y, ZrVec3& origin, ZrVec3& direction) const;
    // The reverse: the window point (0 to 1 each way) whose ray passes through the world point; false (both at the
    // largest float) for a point on or behind the camera's plane, else whether it lies in the window.
    bool WorldPointToWindowPoint(const ZrVec3& point, f32& x, f32& y) const;

    // Attaches a controller not yet here; the old one is deactivated and stops, the new one activated and runs.
    bool SetActiveController(ZrCameraController* controller);
    ZrCameraController* GetActiveController() const { return m_pActiveController; }
    // The next camera controller after the active one, wrapping once; it becomes active.
    ZrCameraController* NextController();
    // The same walk, by name, without activating.
    ZrCameraController* FindController(const ZrString8& name) const;
    void SetFollowTarget(ZrEntity* target);

    // The LOD adjustment factor is the frustum's height over this one's: 0.5 / tan(17.25 degrees).
    static f32 GetLodReferenceFactor();

private:
    SceneObject* GetCameraSceneObject() const;
    // Brings the engine camera's world data up to date when the scene graph has a pending transform.
    void RefreshWorld();
    // The start of NextController's and FindController's walk.
    u32 WalkStart() const;

    ZrCameraController* m_pActiveController = nullptr;
};
