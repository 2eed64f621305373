// ZrProjectedTexture: a texture effect that says what its projection is for (light, shadow or fog map) and how its
// texture coordinates are made.
#pragma once

#include "render/effects/ZrTextureEffect.h"

class ZrProjectedTexture : public ZrTextureEffect
{
public:
    enum TextureType : u32
    {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        FOG_MAP = 2,
    };
    enum CoordGenType : u32
    {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE = 1,
    };

    class Descriptor : public ZrTextureEffect::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        TextureType Prop_GetTextureType() const { return m_eTextureType; }
        void Prop_SetTextureType(TextureType type) { m_eTextureType = type; }
        CoordGenType Prop_GetCoordGenType() const { return m_eCoordGenType; }
        void Prop_SetCoordGenType(CoordGenType type) { m_eCoordGenType = type; }

        TextureType m_eTextureType = PROJECTED_LIGHT;
        CoordGenType m_eCoordGenType = WORLD_PARALLEL;
    };

    // The engine's code of a texture type (the fog map is 3), false outside the enumeration.
    static bool GetEngineTextureType(u32 type, u32& code);

    ZrProjectedTexture();
    ~ZrProjectedTexture() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // A type outside its enumeration writes its text and fails (it does not draw as something else).
    bool ConfigureTextureEffect(EnTextureEffect* effect, ZrTextureEffect::Descriptor* descriptor,
                                ZrTaskContext* taskContext, ZrErrorContext* context) override;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrProjectedTexture::TextureType);
ZR_RTTI_DECLARE_EXTERNAL(ZrProjectedTexture::CoordGenType);
