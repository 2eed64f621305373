// ZrTextureEffect: the dynamic effect that projects a texture onto what it affects (a light cookie, a shadow blob, a
// fog map): its engine effect is an engine texture effect loaded with the texture and a model projection.
#pragma once

#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrVec3.h"
#include "scene/ZrDynamicEffect.h"

class EnTextureEffect;

class ZrTextureEffect : public ZrDynamicEffect
{
public:
    class Descriptor : public ZrDynamicEffect::Descriptor
    {
    public:
        Descriptor();
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // The seven attributes after the dynamic effect's; the first failure ends the load.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrMat3 Prop_GetModelRotation() const { return m_kModelRotation; }
        void Prop_SetModelRotation(const ZrMat3& rotation) { m_kModelRotation = rotation; }
        ZrVec3 Prop_GetModelScale() const { return m_kModelScale; }
        void Prop_SetModelScale(const ZrVec3& scale) { m_kModelScale = scale; }
        ZrVec3 Prop_GetModelTranslation() const { return m_kModelTranslation; }
        void Prop_SetModelTranslation(const ZrVec3& translation) { m_kModelTranslation = translation; }
        u32 Prop_GetFilterMode() const { return m_uFilterMode; }
        void Prop_SetFilterMode(u32 mode) { m_uFilterMode = mode; }
        u32 Prop_GetClampMode() const { return m_uClampMode; }
        void Prop_SetClampMode(u32 mode) { m_uClampMode = mode; }
        u16 Prop_GetMaxAnisotropy() const { return m_uMaxAnisotropy; }
        void Prop_SetMaxAnisotropy(u16 value) { m_uMaxAnisotropy = value; }
        ZrPath Prop_GetTexturePath() const { return m_kTexturePath; }
        void Prop_SetTexturePath(const ZrPath& path) { m_kTexturePath = path; }

        ZrMat3 m_kModelRotation;
        ZrVec3 m_kModelScale{1.0f, 1.0f, 1.0f};
        ZrVec3 m_kModelTranslation{0.0f, 0.0f, 0.0f};
        u32 m_uFilterMode = 0;
        u32 m_uClampMode = 3;
        u16 m_uMaxAnisotropy = 1;
        ZrPath m_kTexturePath;
    };

    ZrTextureEffect();
    ~ZrTextureEffect() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Another type than "Texture Effect" gives the base's class-type error; a configuration failure gives none.
    EnDynamicEffect* CreateEngineEffect(ZrDynamicEffect::Descriptor* descriptor, ZrTaskContext* taskContext,
                                        ZrErrorContext* context) override;
    // The texture, the model projection (the rotation with the scale on its diagonal), filter, clamp, anisotropy.
    virtual bool ConfigureTextureEffect(EnTextureEffect* effect, Descriptor* descriptor, ZrTaskContext* taskContext,
                                        ZrErrorContext* context);
};
