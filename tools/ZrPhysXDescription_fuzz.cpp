// ZrPhysXDescription_fuzz: libFuzzer target for the zrphysx description reader. The input is a description. No
// input may end the process; a refused one says why, and every accepted one writes a physics file the scene-file
// reader loads.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "physics/ZrPhysXStream.h"
#include "tests/ZrFuzzCheck.h"
#include "tools/physx/ZrPhysXDescription.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    if (size > ZrPhysXDescription::MAX_INPUT_BYTES)
        return 0;
    std::string out, error;
    if (!ZrPhysXDescription::Convert(data, u32(size), out, error)) {
        ZR_FUZZ_CHECK(!error.empty() && out.empty());
        return 0;
    }
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(out.data()), u32(out.size()), &line);
    ZR_FUZZ_CHECK(root);
    ZrRefPtr<ZrPhysXStream> stream = new ZrPhysXStream;
    ZR_FUZZ_CHECK(stream->Load(root.Get()));
    return 0;
}
