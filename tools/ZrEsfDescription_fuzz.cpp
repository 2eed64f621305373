// ZrEsfDescription_fuzz: libFuzzer target for zresf's description reader: any bytes are read as a description;
// whatever it accepts is saved and must load again as a scene file. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrHeightMap.h"
#include "tests/ZrFuzzCheck.h"
#include "tools/esf/ZrEsfDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        EnEngineStartup();
        EnMainSDM::Init();
        ZrHeightMap::RegisterCreator();
        return true;
    }();
    (void)s_bStarted;
    // Descriptions are small: a large input only slows the search.
    if (size > (1u << 20))
        return 0;
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    if (!ZrEsfDescription::Read(data, u32(size), objects, error))
        return 0;
    std::vector<u8> file;
    ZR_FUZZ_CHECK(ZrEsfDescription::Save(objects, file));
    EnStream stream;
    ZR_FUZZ_CHECK(stream.LoadFromMemory(file.data(), u32(file.size())));
    ZR_FUZZ_CHECK(stream.GetObjectCount() == objects.size());
    return 0;
}
