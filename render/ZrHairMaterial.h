// ZrHairMaterial: hair. The engine half, ZrEnHairMaterial, is one shared standard material whose base map is
// brightened twice over and whose passes are drawn three times: first the opaque core (alpha equal to 255, no
// culling, depth written), then the fringes' back and front faces (alpha below 255, depth kept), so that cut-out
// strands blend over the head without sorting. The game half is the reflected material a hair mesh wears.
#pragma once

#include "engine/dx9/EnDX9FragmentShader.h"
#include "engine/material/EnStandardMaterial.h"
#include "scene/ZrMaterial.h"

class ZrEnHairMaterial : public EnStandardMaterial
{
public:
    static const EnRTTI ms_RTTI;
    static constexpr const char* NAME = "ZrEnHairMaterial";
    // The pass list is repeated this many times.
    static constexpr u32 THIRDS = 3;
    // GenerateShaderDescArray's answer when the list has no room for the repeats.
    static constexpr u32 ERROR_NO_ROOM = 16;

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    // The shared material (a second call keeps the first).
    static bool Create();
    static void Release();
    static ZrEnHairMaterial* Get();

    // The base map's colour scaled by 2.0, then multiplied into the colour so far; its opacity multiplied into the
    // opacity so far; asked for opacity alone, the map gives only that.
    bool InsertBaseMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor, Resource*& rpkOpacity,
                       bool bAlphaOnly) override;
    // The standard passes, then the same N passes twice more.
    u32 GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses, u32 uMaxPasses,
                                u32& uPassCount) override;
    // A hair shader on the Direct3D 9 renderer, the standard one elsewhere.
    EnShader* CreateShader(EnMaterialDescriptor* pkDescriptor) override;
    // The standard pass count of the last description (N).
    u32 GetStandardPassCount() const { return m_uStandardPasses; }

private:
    ZrEnHairMaterial();

    u32 m_uStandardPasses = 0;
};

// The Direct3D 9 shader of hair: at the first pass of each third the render states of that third.
class ZrDX9HairShader : public EnDX9FragmentShader
{
public:
    static constexpr EnRTTI ms_RTTI{"ZrDX9HairShader", &EnDX9FragmentShader::ms_RTTI};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }

    explicit ZrDX9HairShader(EnMaterialDescriptor* pkDescriptor) : EnDX9FragmentShader(pkDescriptor) {}

    u32 SetupRenderingPass(void* pvCall) override;

    // The third (0, 1, 2) whose states pass switches to, or -1 when the pass is not the first of a third.
    static i32 GetStateSet(u32 uPass, u32 uStandardPasses);
    // The six states of a third: ALPHATESTENABLE, ALPHAFUNC, ALPHAREF, CULLMODE, ZWRITEENABLE, ZFUNC.
    static void GetStates(u32 uThird, u32 auValues[6]);
};

class ZrHairMaterial : public ZrMaterial
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Applies and activates the shared hair material on the mesh, then binds as every material does; false
    // without the shared material or a drawable mesh.
    bool SetMesh(ZrMesh* mesh) override;
};
