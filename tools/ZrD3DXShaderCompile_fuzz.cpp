// ZrD3DXShaderCompile_fuzz: libFuzzer target for the call-argument rewrite that reads every HLSL text before it is
// compiled (effect files among them). The rewrite only inserts: the text never shrinks, a text without a call stays
// as it was, and line breaks stay where they were.
#include "platform/d3d9/ZrD3DXShaderCompile.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    // Nested calls cost the rewrite a scan each; real programs stay far below this.
    if (size > 8192)
        return 0;
    const char* pc = reinterpret_cast<const char*>(data);
    const std::string kOut = ZrD3DXRewriteCallArguments(pc, u32(size));
    ZR_FUZZ_CHECK(kOut.size() >= size);
    if (!std::memchr(pc, '(', size))
        ZR_FUZZ_CHECK(kOut == std::string(pc, size));
    // Line breaks stay where they were, so that the compiler's line numbers name the generator's lines.
    size_t uIn = 0, uOut = 0;
    for (size_t i = 0; i < size; ++i)
        uIn += pc[i] == '\n';
    for (char c : kOut)
        uOut += c == '\n';
    ZR_FUZZ_CHECK(uIn == uOut);
    return 0;
}
