// ZrAudioDirector_fuzz: libFuzzer target for the audio director's configuration and the player-configurator file it
// names: the first input byte splits the rest into "Config.xml" and "Sounds.xml". Whatever the files hold, the
// director keeps at most one entry per child, a prepared player answers a configurator or none, its cross-fades end
// within their time, and stopping all its sounds leaves it keeping none.
#include "core/ZrXmlDocManager.h"
#include "media/audio/ZrAudioDirector.h"
#include "media/audio/ZrAudioModule.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzFolder.h"
#include "tests/ZrSceneTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrStartSceneForTests();
        ZrFuzzFolder::Get();
        if (!ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::Create();
        // Silent and initialised: the players' configurations resolve against nothing and warn.
        ZrSound::TestHooks::SetDrivers(nullptr, 0);
        ZrLibraryModule::Start(ZrAudioModule::Get());
        ZrDesignerEventManager::CreateInstance();
        ZrDesignerEventManager::Get()->Initialize(0, ZrDesignerEventManager::SPEAKER_MODE_OFF);
        return true;
    }();
    (void)s_bStarted;
    if (size < 1 || size > (1u << 20))
        return 0;
    const size_t split = 1 + (size - 1) * data[0] / 255;
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    folder.Clear();
    ZrXmlDocManager::GetInstance()->FlushCache();
    if (!folder.Write("Config.xml", data + 1, split - 1) || !folder.Write("Sounds.xml", data + split, size - split))
        return 0;

    ZrRefPtr<ZrAudioDirector> director(new ZrAudioDirector());
    const bool loaded = director->LoadConfiguration(folder.Path("Config.xml"));
    ZR_FUZZ_CHECK(loaded || director->GetConfiguredPlayerCount() == 0);
    for (const char* name : {"MUSIC", "AMBIENCE"}) {
        ZrDesignerEventComplexPlayerConfigurator* sounds = director->PreparePlayer(ZrLabel8(name));
        ZR_FUZZ_CHECK(director->PreparePlayer(ZrLabel8(name)) == sounds);
        if (!sounds)
            continue;
        sounds->Update();
        director->PlaySound(ZrLabel8(name), ZrLabel8("Grounds"));
        director->CrossFadeSounds(ZrLabel8(name), ZrLabel8("Grounds"), ZrLabel8(name), ZrLabel8("Quiet"), 100, 0.5f,
                                  true, false, data[0] % 3, false);
        director->FadeOutPlayer(ZrLabel8(name), 100);
        // The fades run out within their time and leave no cross-fade behind.
        ZrUpdateContext step;
        step.SetUpdateTimeDelta(0.06f);
        for (int i = 0; i < 6; ++i)
            director->Update(step);
        ZR_FUZZ_CHECK(director->GetRunningFadeCount() == 0);
        director->StopAllSounds(ZrLabel8(name));
        ZR_FUZZ_CHECK(sounds->GetKeptPlayerCount() == 0);
    }
    return 0;
}
