// ZrD3DXEffect_fuzz: libFuzzer target for the effect-file reader and the effect compiler behind it (effect files
// are outside input): no read past the text, the HLSL keeps the text's length and line breaks, every count stays
// within its bound, and an effect the compiler takes describes what the reader found.
#include "platform/d3d9/ZrD3DXEffect.h"
#include "platform/d3d9/ZrD3DXEffectParse.h"
#include "tests/ZrFuzzCheck.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    // Each pass compiles its programs: keep inputs to the size of real effect files.
    if (size > 65536)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ZrD3DXEffectDescription description;
    std::string errors;
    const bool parsed = ZrD3DXParseEffect(text.data(), u32(text.size()), description, errors);
    if (!parsed) {
        ZR_FUZZ_CHECK(!errors.empty() && description.m_kParameters.empty() && description.m_kTechniques.empty());
        return 0;
    }
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\0')
        trimmed.pop_back();
    ZR_FUZZ_CHECK(description.m_kHlsl.size() == trimmed.size());
    ZR_FUZZ_CHECK(std::count(description.m_kHlsl.begin(), description.m_kHlsl.end(), '\n') ==
                  std::count(trimmed.begin(), trimmed.end(), '\n'));
    ZR_FUZZ_CHECK(description.m_kParameters.size() <= ZR_D3DX_EFFECT_MAX_PARAMETERS);
    ZR_FUZZ_CHECK(description.m_kTechniques.size() <= ZR_D3DX_EFFECT_MAX_TECHNIQUES);
    for (const ZrD3DXEffectParameterDecl& p : description.m_kParameters) {
        ZR_FUZZ_CHECK(p.m_kAnnotations.size() <= ZR_D3DX_EFFECT_MAX_ANNOTATIONS);
        ZR_FUZZ_CHECK(p.m_uElements <= ZR_D3DX_EFFECT_MAX_ELEMENTS);
    }
    for (const ZrD3DXEffectTechniqueDecl& t : description.m_kTechniques)
        ZR_FUZZ_CHECK(t.m_kPasses.size() <= ZR_D3DX_EFFECT_MAX_PASSES);
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* log = nullptr;
    if (SUCCEEDED(D3DXCreateEffectCompiler(text.data(), UINT(text.size()), nullptr, nullptr, 0, &compiler, &log))) {
        D3DXEFFECT_DESC desc{};
        ZR_FUZZ_CHECK(SUCCEEDED(compiler->GetDesc(&desc)));
        ZR_FUZZ_CHECK(desc.Parameters == description.m_kParameters.size());
        ZR_FUZZ_CHECK(desc.Techniques == description.m_kTechniques.size());
        for (UINT t = 0; t < desc.Techniques; ++t) {
            D3DXTECHNIQUE_DESC technique{};
            ZR_FUZZ_CHECK(SUCCEEDED(compiler->GetTechniqueDesc(compiler->GetTechnique(t), &technique)));
            for (UINT p = 0; p < technique.Passes; ++p) {
                D3DXPASS_DESC pass{};
                ZR_FUZZ_CHECK(SUCCEEDED(compiler->GetPassDesc(compiler->GetPass(compiler->GetTechnique(t), p), &pass)));
            }
        }
        compiler->Release();
    }
    if (log)
        log->Release();
    return 0;
}
