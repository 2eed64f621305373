// ZrInputManager benchmark (by hand): headless, one frame of input reads every device and evaluates every trigger of
// the bundled triggers file once; the cost per frame should stay within 1% of a 60 Hz frame (167 microseconds).
#include "app/ZrApplication.h"
#include "app/ZrInputManager.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrSystem.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "platform/ZrPlatformProcess.h"
#include "rtti/ZrRttiManager.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
constexpr double FRAME_60HZ_SECONDS = 1.0 / 60.0;

class ZrBenchInputRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override { ZrLibraryModule::Start(ZrCoreLibraryModule::Get()); }
};

class ZrBenchInputApplication : public ZrApplication
{
public:
    bool Initialize() override { return true; }
    void RunFrame() override {}
    void SetWindow(ZrWindowWin32* window) { m_kWindow = window; }
};

void BM_InputFrameWithEveryTrigger(benchmark::State& state)
{
    static ZrBenchInputRootModule s_kRoot;
    ZrPlatformSetEnvironment("SDL_VIDEODRIVER", "dummy");
    if (ZrSystem::GetState() != ZrSystem::STATE_RUNNING) {
        ZrStartOptions options;
        options.m_pRootModule = &s_kRoot;
        ZrSystem::Start(options);
    }
    ZrRttiManager::InitModule(RTTI_MODULE_ENGINE);
    EnBlockPoolAllocator* allocator = nullptr;
    if (!EnMemGetInstalledAllocator()) {
        allocator = new EnBlockPoolAllocator;
        EnMemInstallAllocator(allocator);
    }
    {
        ZrBenchInputApplication application;
        ZrRefPtr<ZrWindowWin32> window = ZrWindowWin32::CreateMainWindow();
        ZrWindowSettings settings;
        settings.m_uWidth = 1024;
        settings.m_uHeight = 768;
        std::ifstream in(BTV_WORLD_DIR "/../Settings/InputTriggers/ZrInputTriggers.xml", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), static_cast<u32>(text.size()), &line);
        if (!window->Create(settings) || !root) {
            state.SkipWithError("no window or no triggers file");
            return;
        }
        application.SetWindow(window.Get());
        ZrInputManager::Create();
        ZrInputManager* input = ZrInputManager::Instance();
        input->LoadConfigFromRoot(*root, 0xFFFF, false, true);
        std::vector<ZrInputTrigger*> triggers;
        for (u32 i = 0; i < root->GetChildCount(); ++i) {
            ZrString16 name;
            if (root->GetChild(i)->GetAttribute(u"name", name))
                if (ZrInputTrigger* trigger = input->FindTriggerByName(ZrToUtf8(name)))
                    triggers.push_back(trigger);
        }
        for (auto _ : state) {
            input->BeginFrame();
            f32 sum = 0.0f;
            for (ZrInputTrigger* trigger : triggers)
                sum += trigger->GetValue() + (trigger->GetBoolValue() ? 1.0f : 0.0f);
            benchmark::DoNotOptimize(sum);
            input->EndFrame();
        }
        // Seconds per frame over the seconds of a 60 Hz frame: the counter is the inverse of a rate, so the
        // iterations are weighted by the frame's length.
        state.counters["share_of_60Hz_frame"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * FRAME_60HZ_SECONDS,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        ZrInputManager::Destroy();
        application.SetWindow(nullptr);
    }
    if (allocator) {
        EnMemInstallAllocator(nullptr);
        delete allocator;
    }
}
BENCHMARK(BM_InputFrameWithEveryTrigger);
} // namespace
