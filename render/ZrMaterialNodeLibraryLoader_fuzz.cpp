// ZrMaterialNodeLibraryLoader_fuzz: libFuzzer target for the material node library reader. The input is the library
// file. No input may end the process; a load that succeeds made exactly one library, and a refusal said why.
#include "render/ZrMaterialNodeLibraryLoader.h"

#include "core/ZrXmlDocManager.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnSystem.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"

namespace
{
bool Start()
{
    ZrLogger::Create();
    EnEngineStartup();
    EnMainSDM::Init();
    return ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create();
}

class QuietCollector : public ZrMaterialNodeLibraryCollector
{
public:
    void ReportError(const ZrStringBase8& text) override { m_strErrorText = ZrString8(text); }
};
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
    ZR_FUZZ_CHECK(folder.Write("Library.xml", data, size));
    QuietCollector collector;
    const bool loaded = LoadMaterialNodeLibrary(collector, folder.Path("Library.xml"));
    ZR_FUZZ_CHECK(collector.GetLibraryCount() <= 1);
    ZR_FUZZ_CHECK(!loaded || collector.GetLibraryCount() == 1);
    ZR_FUZZ_CHECK(loaded || collector.GetErrorText().Length() != 0);
    if (EnMaterialNodeLibrary* library = collector.GetLibrary(0))
        for (u32 i = 0; i < library->GetNodeCount(); ++i) {
            // Each fragment copies as the materials copy it.
            EnPointer<EnMaterialNode> copy(library->GetNodeAt(i)->Clone());
            ZR_FUZZ_CHECK(copy->GetInputCount() == library->GetNodeAt(i)->GetInputCount());
        }
    return 0;
}
