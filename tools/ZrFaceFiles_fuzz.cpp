// ZrFaceFiles_fuzz: libFuzzer target for the face model's FG, EGM and EGT readers. The input's first byte picks the
// reader (its value mod 3) and its top bit the byte-swapping mode; the rest is the file. A read never allocates
// more than its stream holds, and a successful one holds arrays of the sizes its header declares.
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"
#include "tests/ZrFuzzCheck.h"
#include "world/ZrFaceModelFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    if (size == 0 || size > (1u << 20))
        return 0;
    const u32 kind = data[0] % 3;
    ZrRefPtr<ZrMemStream> stream(new ZrMemStream(data + 1, size - 1));
    stream->SetSwap((data[0] & 0x80) != 0);
    if (kind == 0) {
        ZrRefPtr<ZrFaceCoords> coords(new ZrFaceCoords);
        if (coords->Read(*stream))
            for (u32 k = 0; k < ZrFaceCoords::KIND_COUNT; ++k)
                ZR_FUZZ_CHECK(coords->GetCount(ZrFaceCoords::EKind(k)) == coords->m_auCounts[k]);
    } else if (kind == 1) {
        ZrRefPtr<ZrFaceShapeModes> modes(new ZrFaceShapeModes);
        if (modes->Read(*stream)) {
            ZR_FUZZ_CHECK(modes->GetSymmetric().size() == modes->m_uSymmetricCount);
            ZR_FUZZ_CHECK(modes->GetAsymmetric().size() == modes->m_uAsymmetricCount);
            for (const ZrFaceShapeModes::Mode& mode : modes->GetSymmetric())
                ZR_FUZZ_CHECK(mode.m_kDeltas.size() == 3 * u64(modes->m_uVertexCount));
        }
    } else {
        ZrRefPtr<ZrFaceTextureModes> modes(new ZrFaceTextureModes);
        if (modes->Read(*stream)) {
            ZR_FUZZ_CHECK(modes->GetSymmetric().size() == modes->m_uSymmetricCount);
            ZR_FUZZ_CHECK(modes->GetAsymmetric().size() == modes->m_uAsymmetricCount);
            for (const ZrFaceTextureModes::Mode& mode : modes->GetAsymmetric())
                ZR_FUZZ_CHECK(mode.m_kDeltas.size() == 3 * u64(modes->m_uWidth) * modes->m_uHeight);
        }
    }
    return 0;
}
