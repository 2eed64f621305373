// ZrBtvLoadingFiles_fuzz: libFuzzer target for the game application's two outside documents: the input is read as
// the loading interface's configuration (then the slides of three labels are chosen) and as a preload list. Whatever
// it holds, both answer without crashing, the configuration keeps at most its bound of tips, and chosen slides fill
// every label.
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvProgress.h"
#include "game/app/ZrGameApplication.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrSceneFrameworkTestStart.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = [] {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrRandomizer::SeedAll();
        return true;
    }();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 65536)
        return 0;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZR_FUZZ_CHECK(folder.Write("in.xml", data, size));
    ZrXmlDocManager::GetInstance()->FlushCache();

    ZrSettings::SetString16Unsafe("ZR_BTV_PROGRESS_CONFIGURATION", folder.Path("in.xml").ToString16());
    ZrRefPtr<ZrBtvProgress> progress(new ZrBtvProgress());
    if (progress->LoadConfiguration()) {
        ZR_FUZZ_CHECK(progress->GetTips().size() <= ZrBtvProgress::MAX_TIPS);
        progress->SetLabelCount(3);
        if (progress->ChooseSlides())
            ZR_FUZZ_CHECK(progress->GetLabels().size() == 3);
    }
    ZrGameApplication::LoadPreloadList(folder.Path("in.xml"));
    return 0;
}
