// ZrFogController, ZrFogPoint: a level's distance fog. The controller owns one engine fog property, puts it on the
// scene root of every object of its level (but those with its exclusion tag or a fog of their own, and objects
// added later too) and hands the fog's start, end and colour to the trees manager for trees and grass. Fog points
// are interpolation points (depth, colour) that weather and time lines blend and apply to the controller.
#pragma once

#include "animation/ZrInterpolator.h"
#include "app/ZrEntity.h"
#include "core/ZrColor.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "platform/ZrTypes.h"

class ZrCamera;
class ZrLevel;
class ZrSceneObject;
class ZrTreesManager;

class ZrFogController : public ZrEntity
{
public:
    class Descriptor : public ZrEntity::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // "not_fog_tag", "enabled" and "linear_fog_function", all three required.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        bool m_bEnabled = false;
        bool m_bLinearFogFunction = false;
        ZrString8 m_strNotFogTag;
    };

    ZrFogController();
    ~ZrFogController() override;
    ZrFogController(const ZrFogController&) = delete;
    ZrFogController& operator=(const ZrFogController&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The entity's part, then the tag, the enabled flag, depth 0.5, white and the function.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The property goes onto every object of the level and of those added later; then the entity's attach.
    bool AttachToLevel() override;
    // The property comes off every object of the level; then the entity's detach.
    bool DetachFromLevel(bool value) override;
    // Takes the update's camera when it changes, so the trees' distances follow the camera in use.
    void OnUpdate(ZrUpdateContext& context) override;

    // Bit 0 of the property; disabled with a camera, the trees' fog starts and ends at the far plane.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_bEnabled; }
    // Clamped at 0; with a camera and enabled the trees' fog runs from far - d (far - near) to far.
    void SetDepth(f32 depth);
    f32 GetDepth() const;
    void SetColor(const ZrColor& color);
    ZrColor GetColor() const;
    // True for FOG_Z_LINEAR, false for FOG_RANGE_SQ: bits 1 and 2 of the property's flags.
    void SetFogFunction(bool linear);
    // The distances of the depth and the enabled flag follow this camera from now on.
    void SetCamera(ZrCamera* camera);
    ZrCamera* GetCamera() const { return m_kCamera.Get(); }
    EnFogProperty* GetFogProperty() const { return m_spFogProperty; }
    const ZrString8& GetNotFogTag() const { return m_strNotFogTag; }

    // The property onto one object, unless it carries the exclusion tag or a fog of its own.
    void ApplyTo(ZrSceneObject* object) const;
    void RemoveFrom(ZrSceneObject* object) const;

private:
    static void OnObjectAttached(void* self, void* object, void* level);

    bool m_bEnabled = false;
    ZrString8 m_strNotFogTag;
    EnPointer<EnFogProperty> m_spFogProperty;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrTreesManager* m_pTreesManager = nullptr;
    ZrLevel* m_pSubscribedLevel = nullptr;
};

class ZrFogPoint : public ZrInterpolationPoint
{
public:
    static constexpr u32 FLAG_DEPTH = 0x1;
    static constexpr u32 FLAG_COLOR = 0x2;

    ZrFogPoint();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The optional children "depth" (float "value") and "color" (colour "value"), each setting its flag.
    bool Load(ZrGameStream& stream) override;
    bool Save(ZrGameStream& stream) override;
    // Assign: the flags join, then depth and colour are copied.
    void AddChangeFlags(const ZrInterpolationPoint& source, u32 bits) override;
    void Capture(ZrObject* target) override;
    // SetDepth and SetColor of the controller for the flags that are set.
    void Apply(ZrObject* target) override;
    // Reset: depth 0 and black, the start of an accumulation.
    void BeginBlend() override;
    // By this point's flags: depth += other x weights[0], colour += other x (one weight: weights[0], else [1]).
    void Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount) override;

    f32 m_fDepth = 0.0f;
    ZrColor m_kColor{1.0f, 1.0f, 1.0f};
};
