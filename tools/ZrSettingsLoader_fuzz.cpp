// ZrSettingsLoader_fuzz: libFuzzer target for settings files: the input is one file, read through the document
// manager with its conditional filter on and applied with every right. When it applies, the settings it named are
// written back as a file, which must load again to the same values and write back to the same bytes.
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "io/ZrMemStream.h"

#include "tests/ZrFuzzFolder.h"
#include "tests/ZrFuzzCheck.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{
// The keys of the symbols the applied tree names, as the loader narrows them.
void CollectKeys(const ZrXmlNode* node, std::set<std::string>& keys)
{
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* child = node->GetChild(i);
        if (child->GetName() == u"parameters")
            CollectKeys(child, keys);
        ZrString16 name;
        if (child->GetName() == u"symbol" && child->GetAttribute(u"name", name)) {
            ZrString8 key;
            key.FromString16(name);
            keys.insert(std::string(key.CStr()));
        }
    }
}

// Each key's type and text as the settings files write it; empty when the key has no record.
std::vector<std::string> Snapshot(const std::vector<const char*>& keys)
{
    std::vector<std::string> values;
    ZrSettings::Lock();
    for (const char* key : keys) {
        const ZrSettingsRecord* record = ZrSettings::FindLocked(key);
        ZrString16 text;
        std::string value;
        if (record && ZrSettings::FormatRecord(record, &text)) {
            value = std::to_string(record->m_uFlags & ZrSettings::TYPE_MASK) + ":";
            for (u32 i = 0; i < text.Length(); ++i)
                value += std::to_string(u32(text[i])) + ",";
        }
        values.push_back(value);
    }
    ZrSettings::Unlock();
    return values;
}

std::string WriteBack(const std::vector<const char*>& keys)
{
    ZrMemStream out;
    ZR_FUZZ_CHECK(ZrSettings::WriteXml(keys.data(), u32(keys.size()), out));
    return std::string(reinterpret_cast<const char*>(out.GetData()), size_t(out.GetSize()));
}

bool LoadFile(ZrFuzzFolder& folder, const char* name, const void* bytes, size_t size)
{
    ZR_FUZZ_CHECK(folder.Write(name, bytes, size));
    ZrXmlDocManager::GetInstance()->FlushCache();
    // Every right: a registered key refused to a writer would end the process, not test the reader.
    return ZrSettingsLoader::Load(folder.Path(name), ZrSettings::RIGHTS_MASK);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    static bool s_bReady = [] {
        ZrSettings::CreateMutex();
        if (!ZrXmlDocManager::Create())
            return false;
        ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
        ZrXmlConditionalFilter& filter = manager->GetFilter();
        ZrXmlCoreAppFilter::AddCoreConditions(filter);
        filter.AddIntCondition(ZrConstString16(u"width"), 1280);
        filter.AddFloatCondition(ZrConstString16(u"aspect"), 1.5f);
        filter.AddBoolCondition(ZrConstString16(u"full"), true);
        filter.AddStringCondition(ZrConstString16(u"tags"), "a|bb|c");
        manager->SetFilterEnabled(true);
        return true;
    }();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    folder.Clear();
    if (!LoadFile(folder, "in.xml", data, size))
        return 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlDocManager::GetInstance()->GetDocument(folder.Path("in.xml"));
    ZR_FUZZ_CHECK(static_cast<bool>(root));
    std::set<std::string> names;
    CollectKeys(root.Get(), names);
    std::vector<const char*> keys;
    for (const std::string& name : names)
        if (ZrSettings::GetType(name.c_str()) != 0)
            keys.push_back(name.c_str());
    if (keys.empty())
        return 0;

    const std::vector<std::string> before = Snapshot(keys);
    const std::string written = WriteBack(keys);
    ZR_FUZZ_CHECK(LoadFile(folder, "back.xml", written.data(), written.size()));
    ZR_FUZZ_CHECK(Snapshot(keys) == before);
    ZR_FUZZ_CHECK(WriteBack(keys) == written);
    return 0;
}
