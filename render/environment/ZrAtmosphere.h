// ZrAtmosphere: a scattering sky behind a level: the engine environment with its atmosphere (Rayleigh and Mie
// scattering), a sky dome wearing the game's sky material (tone-mapped while the level's HDR effect is on), the link
// to the level's sun, the sky's render click, and the fourteen sky attributes designers set and atmosphere points
// blend. ZrAtmosphereLevelComponent carries one in a level; ZrAtmospherePoint is the blendable block of attributes.
#pragma once

#include "animation/ZrInterpolator.h"
#include "app/ZrComponentsTarget.h"
#include "core/ZrColor.h"
#include "engine/frame/EnEnvironment.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderView.h"
#include "engine/main/EnLight.h"
#include "render/ZrSkyMaterial.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrAtmosphereLevelComponent;

class ZrAtmosphere : public ZrComponentsTarget
{
public:
    class Descriptor : public ZrComponentsTarget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The required "sun_light", then every sky attribute present.
        bool StreamLoad(ZrGameStream& stream) override;
        // Exactly one sun name, then the attributes whose bits are set.
        bool StreamSave(ZrGameStream& stream) override;

        ZrSkyParameters m_kParameters;
        std::vector<ZrString8> m_aSunNames;
    };

    ZrAtmosphere();
    ~ZrAtmosphere() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A new environment, atmosphere and dome; the descriptor's attributes applied; the sun asked for by name.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    bool Shutdown(bool bulk) override;
    // Components, the sky view's camera, the HDR check of the owning level, then the engine atmosphere.
    void Update(ZrUpdateContext& context);
    // The sky click for the level's active camera, given to the renderer manager; false with one line.
    bool OnTargetAttach();
    // The sky click leaves the renderer manager and the dome its sun.
    bool OnTargetDetach();

    // The object must be a directional light or an entity wearing one; otherwise a warning and the sun stays.
    void LinkSunLight(ZrObject* object);
    EnLight* GetSunLight() const { return m_spSun; }

    // By bit (ZrSkyParameters order); the fog colour has its own pair.
    void SetValue(u32 bit, f32 value);
    f32 GetValue(u32 bit) const;
    void SetFogColor(const ZrColor& color);
    ZrColor GetFogColor() const;
    void SetPhaseConstant(f32 value) { SetValue(ZrSkyParameters::BIT_PHASE_CONSTANT, value); }
    f32 GetPhaseConstant() const { return GetValue(ZrSkyParameters::BIT_PHASE_CONSTANT); }
    void SetExposure(f32 value) { SetValue(ZrSkyParameters::BIT_EXPOSURE, value); }
    f32 GetExposure() const { return GetValue(ZrSkyParameters::BIT_EXPOSURE); }
    void SetSkydomeRadius(f32 value) { SetValue(ZrSkyParameters::BIT_SKYDOME_RADIUS, value); }
    f32 GetSkydomeRadius() const { return GetValue(ZrSkyParameters::BIT_SKYDOME_RADIUS); }

    // The two switches the render-mode manager turns off for its special modes.
    bool GetFogFromAtmosphere() const;
    void SetFogFromAtmosphere(bool on);
    bool GetClearWithFog() const;
    void SetClearWithFog(bool on);

    EnEnvironment* GetEnvironment() const { return m_spEnvironment; }
    EnAtmosphere* GetScattering() const { return m_spEnvironment ? m_spEnvironment->GetAtmosphere() : nullptr; }
    ZrEnSkyDome* GetSkyDome() const { return m_spSkyDome; }
    EnViewRenderClick* GetSkyClick() const { return m_spSkyClick; }
    bool IsHdr() const { return m_bHdr; }
    void SetOwner(ZrAtmosphereLevelComponent* owner) { m_pOwner = owner; }
    ZrAtmosphereLevelComponent* GetOwner() const { return m_pOwner; }

private:
    void UnlinkSunLight();
    bool FindHdr() const;

    EnPointer<EnEnvironment> m_spEnvironment;
    EnPointer<ZrEnSkyDome> m_spSkyDome;
    EnPointer<EnViewRenderClick> m_spSkyClick;
    EnPointer<En3DRenderView> m_spSkyView;
    EnPointer<EnLight> m_spSun;
    bool m_bHdr = false;
    bool m_bPropertiesApplied = false;
    ZrAtmosphereLevelComponent* m_pOwner = nullptr;
};

class ZrAtmosphereLevelComponent : public ZrLevelComponent
{
public:
    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The atmosphere from the element's "atmosphere" child (class, "path"); false without one.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        ZrAtmosphere* Prop_GetAtmosphere() const { return m_kAtmosphere.Get(); }

        ZrRefPtr<ZrAtmosphere> m_kAtmosphere;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void Update(ZrUpdateContext& context) override;
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    ZrAtmosphere* GetAtmosphere() const { return m_kAtmosphere.Get(); }

private:
    ZrRefPtr<ZrAtmosphere> m_kAtmosphere;
};

class ZrAtmospherePoint : public ZrInterpolationPoint
{
public:
    ZrAtmospherePoint();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The attributes found become the change mask.
    bool Load(ZrGameStream& stream) override;
    bool Save(ZrGameStream& stream) override;
    // Assign: the flags join the mask and those attributes are copied from the other point.
    void AddChangeFlags(const ZrInterpolationPoint& source, u32 bits) override;
    // ReadAttributes: the fog colour and bits 1 to 12 from the target's atmosphere.
    void Capture(ZrObject* target) override;
    // ApplyAttributes: every attribute of the mask into the target's atmosphere.
    void Apply(ZrObject* target) override;
    // Reset: the fog colour and bits 1 to 12 to 0; the horizon bias stays.
    void BeginBlend() override;
    // WeightedAdd: value += weight x other's value for every attribute of this point's mask.
    void Accumulate(const ZrInterpolationPoint& point, const f32* weights, u32 weightCount) override;

    ZrSkyParameters& GetParameters() { return m_kParameters; }
    const ZrSkyParameters& GetParameters() const { return m_kParameters; }

    // The target when it is an atmosphere (an entity's scene object never is one); null with one line.
    static ZrAtmosphere* FindAtmosphere(ZrObject* target);

private:
    ZrSkyParameters m_kParameters;
};
