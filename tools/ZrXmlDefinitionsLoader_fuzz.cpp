// ZrXmlDefinitionsLoader_fuzz: libFuzzer target for definitions files with includes. The input holds up to four
// files split at zero bytes (a.xml, b.xml, c.xml, d.xml); a.xml is loaded, then everything is reloaded. No load may
// read a file again and again: the elements handed over stay within the files' nodes times the includes plus one
// (a file including itself twice once took 2^33 loads). Loaded files are distinct and among those written.
#include "core/ZrXmlDefinitionsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"

#include "tests/ZrFuzzFolder.h"
#include "tests/ZrFuzzCheck.h"

#include <cstdlib>
#include <string>

namespace
{
// Reads a few attributes of "Player" elements through the definitions, and counts every element handed over.
class CountingLoader : public ZrXmlDefinitionsLoader
{
public:
    bool ParseNode(ZrXmlNode* node) override
    {
        ZR_FUZZ_CHECK(++m_uCalls <= m_uLimit);
        if (!(node->GetName() == u"Player"))
            return ZrXmlDefinitionsLoader::ParseNode(node);
        ZrString8 name;
        ZrLabel8 label;
        bool flag = false;
        f32 value = 0.0f;
        bool ok = ReadStringAttribute(node, ZrConstString16(u"Name"), name, ATTRIBUTE_REQUIRED);
        ok = ReadLabelAttribute(node, ZrConstString16(u"Label"), label, ATTRIBUTE_OPTIONAL) && ok;
        ok = ReadBoolAttribute(node, ZrConstString16(u"Flag"), flag, ATTRIBUTE_OPTIONAL) && ok;
        ok = ReadFloatAttribute(node, ZrConstString16(u"Value"), value, ATTRIBUTE_OPTIONAL) && ok;
        ok = ReadStringAttribute(node, ZrConstString16(u"Forbidden"), name, ATTRIBUTE_FORBIDDEN) && ok;
        (void)DescribeNode(node);
        return ok;
    }
    u64 m_uCalls = 0;
    u64 m_uLimit = 0;
};

u32 CountIncludes(const ZrXmlNode* node)
{
    u32 count = node->GetName() == u"Include" ? 1 : 0;
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        count += CountIncludes(node->GetChild(i));
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    static bool s_bReady = ZrXmlDocManager::Create();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    const char* names[] = {"a.xml", "b.xml", "c.xml", "d.xml"};
    u64 nodes = 0;
    u64 includes = 0;
    size_t start = 0;
    for (u32 file = 0; file < 4 && start <= size; ++file) {
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        ZR_FUZZ_CHECK(folder.Write(names[file], data + start, end - start));
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data + start, u32(end - start), &line);
        if (root) {
            nodes += root->CountNodes();
            includes += CountIncludes(root.Get());
        }
        start = end + 1;
    }

    CountingLoader loader;
    loader.m_uLimit = nodes * (includes + 1);
    loader.LoadFile(ZrPath(u"a.xml"));
    ZR_FUZZ_CHECK(loader.GetLoadedFileCount() <= 4);
    for (u32 i = 1; i < loader.GetLoadedFileCount(); ++i)
        ZR_FUZZ_CHECK(ZrPath::Compare(loader.GetLoadedFile(i - 1), loader.GetLoadedFile(i)) < 0);
    loader.m_uCalls = 0;
    loader.ReloadAll();
    ZR_FUZZ_CHECK(loader.GetLoadedFileCount() <= 4);
    return 0;
}
