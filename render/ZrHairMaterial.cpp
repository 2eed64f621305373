// ZrHairMaterial: the shared hair material, its tripled passes and their render states, and the reflected material
// that puts it on a hair mesh.
#include "render/ZrHairMaterial.h"

#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnRenderObject.h"
#include "engine/material/EnMaterialInstance.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrMesh.h"
#include "scene/ZrSceneClassIndex.h"

namespace
{
EnPointer<ZrEnHairMaterial>& SharedHair()
{
    static EnPointer<ZrEnHairMaterial> s_spMaterial;
    return s_spMaterial;
}
} // namespace

//-----------------------------------------------------------------------------
// the engine material
//-----------------------------------------------------------------------------

const EnRTTI ZrEnHairMaterial::ms_RTTI{"ZrEnHairMaterial", &EnClassRecords::EnStandardMaterial};

ZrEnHairMaterial::ZrEnHairMaterial()
    : EnStandardMaterial(nullptr, EnFixedString(NAME), VERTEX_PROGRAM_VERSION, GEOMETRY_PROGRAM_VERSION,
                         PIXEL_PROGRAM_VERSION, true)
{
    AddNodeLibrary(CreateNodeLibrary());
    EnStandardMaterial::AddDefaultFallbacks();
}

bool ZrEnHairMaterial::Create()
{
    if (!SharedHair())
        SharedHair() = new ZrEnHairMaterial;
    return true;
}

void ZrEnHairMaterial::Release()
{
    SharedHair() = nullptr;
}

ZrEnHairMaterial* ZrEnHairMaterial::Get()
{
    return SharedHair();
}

bool ZrEnHairMaterial::InsertBaseMap(Context& kContext, Resource* pkCoord, Resource*& rpkColor,
                                     Resource*& rpkOpacity, bool bAlphaOnly)
{
    Resource* pkColor = nullptr;
    Resource* pkOpacity = nullptr;
    if (bAlphaOnly) {
        if (!InsertTextureSampleByKind(kContext, MAP_BASE, COMBINE_MULTIPLY, SAMPLE_ALPHA_ONLY, pkCoord, nullptr,
                                       nullptr, pkColor, pkOpacity))
            return false;
    } else {
        Resource* pkTwo = kContext.m_spStatics->AddOutputConstant(EnFixedString("float"), EnFixedString("(2.0)"));
        if (!InsertTextureSampleByKind(kContext, MAP_BASE, COMBINE_MULTIPLY, SAMPLE_RGBA, pkCoord, nullptr, pkTwo,
                                       pkColor, pkOpacity))
            return false;
        if (rpkColor && !InsertMultiply(kContext, rpkColor, pkColor, pkColor))
            return false;
        rpkColor = pkColor;
    }
    if (pkOpacity) {
        if (rpkOpacity)
            return InsertMultiply(kContext, rpkOpacity, pkOpacity, rpkOpacity);
        rpkOpacity = pkOpacity;
    }
    return true;
}

u32 ZrEnHairMaterial::GenerateShaderDescArray(EnMaterialDescriptor* pkDescriptor, RenderPassDescriptor* pkPasses,
                                              u32 uMaxPasses, u32& uPassCount)
{
    const u32 uError = EnStandardMaterial::GenerateShaderDescArray(pkDescriptor, pkPasses, uMaxPasses, uPassCount);
    if (uError != 0)
        return uError;
    const u32 uStandard = uPassCount;
    if (uStandard * THIRDS > uMaxPasses)
        return ERROR_NO_ROOM;
    m_uStandardPasses = uStandard;
    for (u32 uThird = 1; uThird < THIRDS; ++uThird)
        for (u32 i = 0; i < uStandard; ++i)
            pkPasses[uThird * uStandard + i].CopyFrom(pkPasses[i]);
    uPassCount = uStandard * THIRDS;
    return 0;
}

EnShader* ZrEnHairMaterial::CreateShader(EnMaterialDescriptor* pkDescriptor)
{
    EnRenderer* pkRenderer = EnRenderer::GetRenderer();
    if (pkRenderer && pkRenderer->GetRendererID() == EnDX9Renderer::RENDERER_ID)
        return new ZrDX9HairShader(pkDescriptor);
    return EnStandardMaterial::CreateShader(pkDescriptor);
}

//-----------------------------------------------------------------------------
// the Direct3D 9 shader
//-----------------------------------------------------------------------------

i32 ZrDX9HairShader::GetStateSet(u32 uPass, u32 uStandardPasses)
{
    if (uStandardPasses == 0 || uPass % uStandardPasses != 0 || uPass / uStandardPasses >= ZrEnHairMaterial::THIRDS)
        return -1;
    return i32(uPass / uStandardPasses);
}

void ZrDX9HairShader::GetStates(u32 uThird, u32 auValues[6])
{
    // The opaque core first, both faces, depth written; then the fringes' back faces and front faces over it.
    static const u32 STATES[ZrEnHairMaterial::THIRDS][6] = {
        {1, D3DCMP_EQUAL, 255, D3DCULL_NONE, 1, D3DCMP_LESS},
        {1, D3DCMP_LESS, 255, D3DCULL_CCW, 0, D3DCMP_LESS},
        {1, D3DCMP_LESS, 255, D3DCULL_CW, 0, D3DCMP_LESS},
    };
    for (u32 i = 0; i < 6; ++i)
        auValues[i] = STATES[uThird < ZrEnHairMaterial::THIRDS ? uThird : 0][i];
}

u32 ZrDX9HairShader::SetupRenderingPass(void* pvCall)
{
    const u32 uStandard = GetPassCount() / ZrEnHairMaterial::THIRDS;
    const i32 iThird = GetStateSet(GetCurrentPassIndex(), uStandard);
    if (iThird >= 0 && m_pkRenderState) {
        static const D3DRENDERSTATETYPE STATES[6] = {D3DRS_ALPHATESTENABLE, D3DRS_ALPHAFUNC,    D3DRS_ALPHAREF,
                                                     D3DRS_CULLMODE,        D3DRS_ZWRITEENABLE, D3DRS_ZFUNC};
        u32 auValues[6];
        GetStates(u32(iThird), auValues);
        for (u32 i = 0; i < 6; ++i)
            m_pkRenderState->SetRenderState(STATES[i], auValues[i]);
    }
    return EnDX9FragmentShader::SetupRenderingPass(pvCall);
}

//-----------------------------------------------------------------------------
// the reflected material
//-----------------------------------------------------------------------------

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrHairMaterial, "ZrHairMaterial", ZrMaterial, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrHairMaterial,
                             6, nullptr)

bool ZrHairMaterial::SetMesh(ZrMesh* mesh)
{
    if (!mesh)
        return ZrMaterial::SetMesh(nullptr);
    EnRenderObject* geometry = EnDynamicCast<EnRenderObject>(mesh->GetEngineObject());
    ZrEnHairMaterial* material = ZrEnHairMaterial::Get();
    if (!geometry || !material || !EnMaterialInstanceList::ApplyAndActivateMaterial(geometry, material, 0))
        return false;
    return ZrMaterial::SetMesh(mesh);
}
