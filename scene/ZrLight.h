// ZrLight: the scene object of one engine light. Its descriptor carries the colours, the dimmer and three parameters
// whose meaning depends on the type (attenuations of a point light, angles and exponent of a spot light); the
// engine light is built from it once, when the scene graph is created.
#pragma once

#include "core/ZrColor.h"
#include "scene/ZrDynamicEffect.h"

class ZrLight : public ZrDynamicEffect
{
public:
    class Descriptor : public ZrDynamicEffect::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        void Prop_GetAmbient(ZrColor& out) const { out = m_kAmbient; }
        void Prop_SetAmbient(const ZrColor& color) { m_kAmbient = color; }
        void Prop_GetDiffuse(ZrColor& out) const { out = m_kDiffuse; }
        void Prop_SetDiffuse(const ZrColor& color) { m_kDiffuse = color; }
        void Prop_GetSpecular(ZrColor& out) const { out = m_kSpecular; }
        void Prop_SetSpecular(const ZrColor& color) { m_kSpecular = color; }
        f32 Prop_GetDimmer() const { return m_fDimmer; }
        void Prop_SetDimmer(f32 dimmer) { m_fDimmer = dimmer; }
        // The getters answer 0 unless the type is Point (attenuations) or Spot (angles, exponent); every setter
        // stores whatever the type, so the two setters of one parameter are the same operation.
        f32 Prop_GetConstAttenuation() const { return ParameterIf(TYPE_POINT, 0); }
        f32 Prop_GetLinearAttenuation() const { return ParameterIf(TYPE_POINT, 1); }
        f32 Prop_GetQuadAttenuation() const { return ParameterIf(TYPE_POINT, 2); }
        f32 Prop_GetOuterAngle() const { return ParameterIf(TYPE_SPOT, 0); }
        f32 Prop_GetInnerAngle() const { return ParameterIf(TYPE_SPOT, 1); }
        f32 Prop_GetExponent() const { return ParameterIf(TYPE_SPOT, 2); }
        void Prop_SetConstAttenuation(f32 value) { m_afParameters[0] = value; }
        void Prop_SetLinearAttenuation(f32 value) { m_afParameters[1] = value; }
        void Prop_SetQuadAttenuation(f32 value) { m_afParameters[2] = value; }
        void Prop_SetOuterAngle(f32 value) { m_afParameters[0] = value; }
        void Prop_SetInnerAngle(f32 value) { m_afParameters[1] = value; }
        void Prop_SetExponent(f32 value) { m_afParameters[2] = value; }

        // Parameter 1 defaults to the float of bits 0x3FC90FDB (pi / 2).
        f32 m_afParameters[3] = {1.5707964f, 1.0f, 1.0f};
        ZrColor m_kAmbient{0.0f, 0.0f, 0.0f};
        ZrColor m_kDiffuse{1.0f, 1.0f, 1.0f};
        ZrColor m_kSpecular{1.0f, 1.0f, 1.0f};
        f32 m_fDimmer = 1.0f;

    private:
        f32 ParameterIf(Type type, u32 index) const { return m_eType == type ? m_afParameters[index] : 0.0f; }
    };

    ZrLight();
    ~ZrLight() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // An ambient, point, directional or spot light set from the descriptor; another type gives the base's error.
    EnDynamicEffect* CreateEngineEffect(ZrDynamicEffect::Descriptor* descriptor, ZrTaskContext* taskContext,
                                        ZrErrorContext* context) override;
};
