// ZrTreeKitModel_fuzz: libFuzzer target for the tree kit's ".srt" model reader. The input is the file. No input may
// end the process; a file that reads writes back to exactly its own bytes (the format has one spelling), and one that
// does not leaves the model empty and one error report.
#include "platform/treekit/ZrTreeKit.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    while (ZrTreeKit::GetError()) {
    }
    ZrTreeKit::SModel model;
    if (ZrTreeKit::ParseModel(data, size, model)) {
        ZR_FUZZ_CHECK(model.m_aLeafCards.size() <= ZrTreeKit::MODEL_MAX_LEAF_CARDS);
        ZR_FUZZ_CHECK(model.m_aCentreOffsets.size() <= ZrTreeKit::MODEL_MAX_CENTRE_OFFSETS);
        ZrTreeKit::CArray<u8> bytes;
        ZrTreeKit::WriteModel(model, bytes);
        ZR_FUZZ_CHECK(bytes.size() == size && std::memcmp(bytes.data(), data, size) == 0);
        ZrTreeKit::CCore tree;
        ZR_FUZZ_CHECK(tree.LoadTreeFromMemory(data, size, "Fuzz\\Tree.srt", 1.0f));
    } else {
        ZR_FUZZ_CHECK(model.m_aLeafCards.empty() && model.m_aCentreOffsets.empty());
        ZR_FUZZ_CHECK(ZrTreeKit::GetError() != nullptr);
    }
    return 0;
}
