// ZrD3DXShaderBlob_fuzz: libFuzzer target for the code-blob reader that .vso/.pso files and program caches feed:
// no read past the input, and a blob that reads writes back to one that reads the same.
#include "platform/d3d9/ZrD3DXShaderCompile.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<u32> words(size / 4);
    if (!words.empty())
        std::memcpy(words.data(), data, words.size() * 4);
    const u32 length = ZrD3DXShaderBlobLength(words.data(), u32(words.size()));
    ZR_FUZZ_CHECK(length <= words.size());
    ZrD3DXShaderProgram program;
    if (!ZrD3DXReadShaderBlob(words.data(), u32(words.size()), program))
        return 0;
    const std::vector<u32> again = ZrD3DXWriteShaderBlob(program);
    ZrD3DXShaderProgram back;
    ZR_FUZZ_CHECK(ZrD3DXReadShaderBlob(again.data(), u32(again.size()), back));
    ZR_FUZZ_CHECK(back.m_kProfile == program.m_kProfile && back.m_kSpirv == program.m_kSpirv);
    ZR_FUZZ_CHECK(back.m_kConstants.size() == program.m_kConstants.size());
    ZR_FUZZ_CHECK(back.m_kInputs.size() == program.m_kInputs.size());
    return 0;
}
