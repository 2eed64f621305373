// EnShadowMap, EnShadowCubeMap: a shadow map is a rendered texture plus the render click that draws the casters into
// it (a cube map has six, one per face). Maps live inside the shadow manager's pooled list nodes: they are built
// empty with their pool block and initialised, released and reused from there.
#pragma once

#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnShadowRenderClick.h"
#include "engine/main/EnTexturingProperty.h"

class EnShadowMap
{
public:
    static constexpr EnRTTI ms_RTTI{"EnShadowMap", nullptr};
    // Kinds of the flags' bits 0-3; filter mode bits 8-11; clamp mode bits 12-13.
    static constexpr u16 KIND_2D = 0;
    static constexpr u16 KIND_CUBE = 1;
    static constexpr u16 KIND_MASK = 0x000F;
    static constexpr u16 FILTER_MASK = 0x0F00;
    static constexpr u16 FILTER_SHIFT = 8;
    static constexpr u16 CLAMP_MASK = 0x3000;
    static constexpr u16 CLAMP_SHIFT = 12;

    EnShadowMap() = default;
    virtual ~EnShadowMap();
    EnShadowMap(const EnShadowMap&) = delete;
    EnShadowMap& operator=(const EnShadowMap&) = delete;
    virtual const EnRTTI* GetRTTI() const { return &ms_RTTI; }
    bool IsCubeMap() const { return (m_uFlags & KIND_MASK) == KIND_CUBE; }

    // A new texture, click, view and camera; a LAYOUT_DEPTH map draws into its texture as the depth buffer, any
    // other into the texture with a shared or new depth/stencil buffer. False (everything released) on failure.
    bool InitializeShadowMap(u32 uWidth, u32 uHeight, const EnTexture::FormatPreferences& kPrefs,
                             const EnPixelFormat* pkDepthFormat, EnTexturingProperty::EClampMode eClamp,
                             EnTexturingProperty::EFilterMode eFilter);
    // Clears the flags and releases the texture and the click (a cube map its six face clicks too).
    virtual void ReleaseShadowMapResources();

    u16 GetFlags() const { return m_uFlags; }
    EnTexturingProperty::EFilterMode GetFilterMode() const
    {
        return EnTexturingProperty::EFilterMode((m_uFlags & FILTER_MASK) >> FILTER_SHIFT);
    }
    void SetFilterMode(EnTexturingProperty::EFilterMode e)
    {
        m_uFlags = u16((m_uFlags & ~FILTER_MASK) | ((u32(e) << FILTER_SHIFT) & FILTER_MASK));
    }
    EnTexturingProperty::EClampMode GetClampMode() const
    {
        return EnTexturingProperty::EClampMode((m_uFlags & CLAMP_MASK) >> CLAMP_SHIFT);
    }
    u16 GetMaxAnisotropy() const { return m_uMaxAnisotropy; }
    EnRenderedTexture* GetTexture() const { return m_spTexture; }
    // Null for a cube map.
    EnShadowRenderClick* GetRenderClick() const { return m_spClick; }

protected:
    void SetModes(EnTexturingProperty::EClampMode eClamp, EnTexturingProperty::EFilterMode eFilter);
    // A click with clear mode 7, the manager's validator, and one view over a new camera whose own viewport
    // decides where it draws.
    static EnShadowRenderClick* CreateClick();

    u16 m_uFlags = 0;
    u16 m_uMaxAnisotropy = 1;
    EnPointer<EnRenderedTexture> m_spTexture;
    EnPointer<EnShadowRenderClick> m_spClick;
};

class EnShadowCubeMap : public EnShadowMap
{
public:
    static constexpr EnRTTI ms_RTTI{"EnShadowCubeMap", &EnShadowMap::ms_RTTI};
    static constexpr u32 FACE_COUNT = EnRenderedCubeMap::FACE_COUNT;

    EnShadowCubeMap() = default;
    ~EnShadowCubeMap() override;
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // Six face clicks, each pairing its face buffer with a shared or new depth/stencil buffer; any failure
    // releases the whole map.
    bool InitializeShadowCubeMap(u32 uSize, const EnTexture::FormatPreferences& kPrefs,
                                 const EnPixelFormat* pkDepthFormat, EnTexturingProperty::EClampMode eClamp,
                                 EnTexturingProperty::EFilterMode eFilter);
    void ReleaseShadowMapResources() override;

    EnRenderedCubeMap* GetCubeMap() const { return static_cast<EnRenderedCubeMap*>(GetTexture()); }
    EnShadowRenderClick* GetFaceClick(u32 uFace) const { return uFace < FACE_COUNT ? m_aspFaces[uFace].Get() : nullptr; }

private:
    EnPointer<EnShadowRenderClick> m_aspFaces[FACE_COUNT];
};
