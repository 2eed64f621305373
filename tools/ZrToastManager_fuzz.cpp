// ZrToastManager_fuzz: libFuzzer target for toast definition files. The file names text and icon settings of any
// key: registered ones of every type, open ones written with rights the toasts may not read, and unknown ones. No
// input may end the process; every definition is stored with its definition values and can be raised.
#include "club/toasts/ZrToastManager.h"

#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrObjectModelTestSupport.h"

namespace
{
u32 CountEvents(const ZrXmlNode* root)
{
    u32 count = 0;
    for (u32 i = 0; i < root->GetChildCount(); ++i)
        count += root->GetChild(i)->GetName() == u"Event" ? 1 : 0;
    return count;
}

bool Start()
{
    ZrStartObjectModelForTests();
    // Open keys that only a language file or the installation wrote.
    ZrSettings::SetString16Value("ZR_FUZZ_TOAST_LANGUAGE", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"text"));
    ZrSettings::SetUint("ZR_FUZZ_TOAST_INSTALL", ZrSettings::RIGHTS_INSTALL, 3);
    return ZrXmlDocManager::Create();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = Start();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZR_FUZZ_CHECK(folder.Write("toasts.xml", data, size));
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, u32(size), &line);
    const u32 events = root ? CountEvents(root.Get()) : 0;

    ZrRefPtr<ZrToastManager> manager(new ZrToastManager());
    manager->GetDefinitionsLoader().LoadFile(folder.Path("toasts.xml"));
    ZR_FUZZ_CHECK(manager->GetDefinitionCount() <= events);
    for (const auto& entry : manager->m_kDefinitions) {
        ZR_FUZZ_CHECK(entry.second.m_uId == 0 && entry.second.m_fRemainingTime == 0.0f);
        const ZrString16 name(entry.first.c_str());
        const u32 id = RaiseDefinedToast(manager.Get(), name);
        const ZrToast* toast = manager->FindToast(id);
        ZR_FUZZ_CHECK(toast && toast->m_strText == entry.second.m_strText);
        manager->PerformToastFunction(nullptr, *manager->FindToast(id));
    }
    return 0;
}
