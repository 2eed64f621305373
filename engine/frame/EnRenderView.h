// EnRenderView, En3DRenderView, EnScreenFillingRenderView: what a view render click draws: a view sets the
// renderer's camera and caches the render objects of the current frame; a 3D view collects them from its scene
// roots (culled against its camera when it has a culling process); a screen-filling view draws one quad over the
// whole target, made through the factory the mesh library installs.
#pragma once

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnCullingProcess.h"
#include "engine/main/EnClassRecords.h"
#include "engine/main/EnRefList.h"
#include "engine/main/EnSharedString.h"

#include <vector>

class EnAVObject;
class EnRenderObject;

// The render objects of one frame; plain pointers, valid for the frame only.
using EnRenderObjectList = std::vector<EnRenderObject*>;

class EnRenderView : public EnRefObject
{
public:
    EnRenderView();
    ~EnRenderView() override;
    virtual const EnRTTI* GetRTTI() const { return &EnClassRecords::EnRenderView; }

    virtual void SetCameraData(const EnRectF* viewport) = 0;
    // Appends the objects of the current frame to the emptied geometry list.
    virtual void CalculatePVGeometry() = 0;

    // Computed once per frame id; -1 computes at every call.
    const std::vector<EnRenderObject*>& GetPVGeometry(u32 frameId);
    // The next GetPVGeometry computes again whatever the frame id.
    void MarkStale() { m_bStale = true; }
    u32 GetCalculationCount() const { return m_uCalculations; }

    void SetName(const EnFixedString& name) { m_kName = name; }
    const EnFixedString& GetName() const { return m_kName; }

protected:
    std::vector<EnRenderObject*> m_kGeometry;

private:
    u32 m_uCachedFrameId = 0xFFFFFFFFu;
    u32 m_uCalculations = 0;
    bool m_bStale = false;
    EnFixedString m_kName;
};

class En3DRenderView : public EnRenderView
{
public:
    explicit En3DRenderView(EnCamera* camera = nullptr, EnCullingProcess* culling = nullptr,
                            bool alwaysUseCameraViewport = false);
    ~En3DRenderView() override;
    const EnRTTI* GetRTTI() const override { return &EnClassRecords::En3DRenderView; }

    // The camera's pose, frustum and (with the flag, its own) viewport; screen space without a camera.
    void SetCameraData(const EnRectF* viewport) override;
    // With a camera and a culling process the visible objects; otherwise every render object under the scene
    // roots that is not app-culled itself or below an app-culled node, nodes descended in child order.
    void CalculatePVGeometry() override;

    void SetCamera(EnCamera* camera) { m_spCamera = camera; }
    EnCamera* GetCamera() const { return m_spCamera; }
    void SetCullingProcess(EnCullingProcess* culling) { m_spCulling = culling; }
    EnCullingProcess* GetCullingProcess() const { return m_spCulling; }
    bool UsesCameraViewport() const { return m_bAlwaysUseCameraViewport; }

    void AppendScene(EnAVObject* root) { m_kScenes.AddTail(root); }
    // False when the root is not a scene of the view.
    bool RemoveScene(EnAVObject* root);
    bool HasScene(const EnAVObject* root) const;
    u32 GetSceneCount() const { return m_kScenes.GetCount(); }
    const EnRefList<EnAVObject>& GetScenes() const { return m_kScenes; }
    void RemoveAllScenes() { m_kScenes.RemoveAll(); }

private:
    void Collect(EnAVObject* object);

    EnPointer<EnCamera> m_spCamera;
    EnPointer<EnCullingProcess> m_spCulling;
    EnRefList<EnAVObject> m_kScenes;
    EnCullingProcess::VisibleArray m_kVisible{0, 16};
    bool m_bAlwaysUseCameraViewport;
};

class EnDynamicEffect;
class EnDynamicEffectState;
class EnProperty;

// One quad over the whole target (post-processing, blurs, copies). Abstract: the mesh library installs the factory
// that makes the concrete view; callers obtain views only through Create.
class EnScreenFillingRenderView : public EnRenderView
{
public:
    static constexpr const EnRTTI& ms_RTTI = EnClassRecords::EnScreenFillingRenderView;
    using Factory = EnScreenFillingRenderView* (*)();

    // Null until the mesh library has installed its factory.
    static EnScreenFillingRenderView* Create();
    static void SetFactory(Factory factory) { ms_pfnFactory = factory; }
    static Factory GetFactory() { return ms_pfnFactory; }

    EnScreenFillingRenderView();
    ~EnScreenFillingRenderView() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    // The renderer's screen-space camera for the viewport.
    void SetCameraData(const EnRectF* viewport) override;

    virtual void AttachProperty(EnProperty* property) = 0;
    virtual void DetachProperty(EnProperty* property) = 0;
    virtual void RemoveAllProperties() = 0;
    virtual EnProperty* GetProperty(u32 type) const = 0;
    virtual EnPointer<EnProperty> RemoveProperty(u32 type) = 0;
    virtual EnRenderObject* GetScreenFillingQuad() const = 0;

    // The effects applied to the quad; each change rebuilds the quad's effect state at the next calculation.
    void AppendEffect(EnDynamicEffect* effect);
    bool RemoveEffect(EnDynamicEffect* effect);
    void RemoveAllEffects();
    u32 GetEffectCount() const { return m_kEffects.GetCount(); }
    EnDynamicEffectState* GetEffectState() const { return m_pkEffectState; }

protected:
    // The effect state rebuilt from the list when it changed (null for an empty list); false when unchanged.
    bool UpdateEffectState();

    EnRefList<EnDynamicEffect> m_kEffects;
    EnDynamicEffectState* m_pkEffectState = nullptr;
    bool m_bEffectsChanged = false;

private:
    static Factory ms_pfnFactory;
};
