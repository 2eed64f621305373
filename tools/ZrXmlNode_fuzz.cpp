// ZrXmlNode_fuzz: libFuzzer target for the XML reader; every tree it accepts must export and read back. Built by hand:
// clang++ -std=c++20 -mcx16 -g -O1 -fsanitize=fuzzer,address,undefined -I. tools/ZrXmlNode_fuzz.cpp $(ls core/*.cpp platform/*.cpp | grep -v -e _test -e _bench) io/ZrStream.cpp io/ZrMemStream.cpp -lpthread -o build/xml_fuzz && build/xml_fuzz -max_total_time=120
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "io/ZrMemStream.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    if (size > 1 << 20)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, static_cast<u32>(size), &line);
    if (!root)
        return 0;
    if (line != 0)
        std::abort();
    root->CountNodes();
    ZrMemStream out;
    if (!ZrXmlNode::ExportDocument(out, root.Get()))
        std::abort();
    ZrRefPtr<ZrXmlNode> back = ZrXmlReader::ParseBytes(out.GetData(), static_cast<u32>(out.GetSize()), &line);
    // The writer's output is always readable, into a tree of the same shape.
    if (!back || back->CountNodes() != root->CountNodes())
        std::abort();
    return 0;
}
