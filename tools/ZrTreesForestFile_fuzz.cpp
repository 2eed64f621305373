// ZrTreesForestFile_fuzz: libFuzzer target for the forest file reader. The input is the file. No input may end the
// process; every model path holds ".srt", no model has more instances than the cap, all models together never hold
// more instances than the file has lines, and a file without a model is answered as damaged.
#include "render/trees/ZrTreesForestFile.h"
#include "tests/ZrFuzzCheck.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    std::vector<ZrTreesForestFile::Model> models;
    const char* damage = ZrTreesForestFile::Parse(data, size, "Forests\\", models);
    ZR_FUZZ_CHECK(!models.empty() || damage != nullptr);
    size_t lines = 1, total = 0;
    for (size_t i = 0; i < size; ++i)
        lines += data[i] == '\n' || data[i] == '\r';
    for (const auto& model : models) {
        ZR_FUZZ_CHECK(std::strstr(model.m_strPath.CStr(), ".srt") != nullptr);
        ZR_FUZZ_CHECK(model.m_aInstances.size() <= ZrTreesForestFile::MAX_INSTANCES_PER_MODEL);
        for (const auto& instance : model.m_aInstances)
            ZR_FUZZ_CHECK(std::isfinite(instance.m_fScale) && std::isfinite(instance.m_afPosition[0]));
        total += model.m_aInstances.size() + 2;
    }
    ZR_FUZZ_CHECK(total <= lines + 1);
    return 0;
}
