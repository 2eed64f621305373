// ZrAiAgentSetupLoader_fuzz: libFuzzer target for agent set-up files. The input holds up to two files split at a zero
// byte (a.xml, b.xml; a.xml may include b.xml); the set-up folder is read. Every set-up read has its own label, no
// more set-ups exist than "Setup" elements were written, and each answers its object file and base name; the read is
// weighed with a weather word taken from the input's length, and every model list stays within its bound with
// finite, non-negative weights.
#include "ai/ZrAiAgentSetupManager.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"

#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"

#include <cstdlib>
#include <string>

namespace
{
u32 CountSetups(const ZrXmlNode* node)
{
    u32 count = node->GetName() == u"Setup" ? 1 : 0;
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        count += CountSetups(node->GetChild(i));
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
    const char* names[] = {"a.xml", "b.xml"};
    u32 written = 0;
    size_t start = 0;
    for (u32 file = 0; file < 2 && start <= size; ++file) {
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        ZR_FUZZ_CHECK(folder.Write(names[file], data + start, end - start));
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data + start, u32(end - start), &line);
        if (root)
            written += CountSetups(root.Get());
        start = end + 1;
    }

    ZrRefPtr<ZrAiAgentSetupManager> manager(new ZrAiAgentSetupManager());
    const char16_t* const words[] = {u"", u"Rainy", u"Warm", u"Cold"};
    manager->SetWeatherWord(ZrString16(words[size % 4]));
    manager->LoadSetups(folder.Path(""));
    const auto& setups = manager->GetSetups();
    // Each file is read once even when the other includes it.
    ZR_FUZZ_CHECK(setups.size() <= written);
    for (size_t i = 0; i < setups.size(); ++i) {
        for (size_t j = i + 1; j < setups.size(); ++j)
            ZR_FUZZ_CHECK(setups[i].m_kLabel.m_uValue != setups[j].m_kLabel.m_uValue);
        ZR_FUZZ_CHECK(manager->FindSetup(setups[i].m_kLabel) == &setups[i]);
        (void)manager->GetAiAgentSetupStreamPath(setups[i].m_kLabel);
        (void)manager->GetSetupBaseName(setups[i].m_kLabel);
        ZR_FUZZ_CHECK(setups[i].m_aModelEntries.size() <= ZrAiAgentSetupLoader::MAX_MODEL_ENTRIES);
        for (const ZrAiAgentSetupManager::ModelEntry& entry : setups[i].m_aModelEntries)
            ZR_FUZZ_CHECK(entry.m_fWeight >= 0.0f && entry.m_fWeight <= 1.0e30f);
    }
    return 0;
}
