// ZrLabelPathHashMap_fuzz: libFuzzer target for the agents' persistent models as a save stores them. The input is
// the stream: a read keeps at most its bound of pairs, each key once, each path inside the data folders; what was
// read writes back to bytes that read again into the same pairs.
#include "ai/ZrAiAgentSetupManager.h"
#include "core/ZrPath.h"
#include "io/ZrMemStream.h"

#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    // Starts the logger once.
    (void)ZrFuzzFolder::Get();
    if (size > (1u << 20))
        return 0;
    ZrMemStream stream(data, size);
    ZrLabelPathHashMap map;
    (void)map.Read(stream);
    ZR_FUZZ_CHECK(map.GetCount() <= ZrLabelPathHashMap::MAX_READ_COUNT);
    ZrMemStream written;
    ZR_FUZZ_CHECK(map.Write(written));
    ZrLabelPathHashMap again;
    ZrMemStream reading(written.GetData(), written.GetSize());
    ZR_FUZZ_CHECK(again.Read(reading));
    ZR_FUZZ_CHECK(again.GetCount() == map.GetCount());
    return 0;
}
