// ZrMain: the process entry of btv; sets the product identity, starts the core through the root module, shuts down.
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSystem.h"
#include "io/ZrCrashHandler.h"

namespace
{
// Stands in for the game application's module until the game lands: it needs only the core.
class ZrBtvRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override { ZrLibraryModule::Start(ZrCoreLibraryModule::Get()); }
};

ZrBtvRootModule s_kRootModule;
} // namespace

int main(int argc, char** argv)
{
    if (!g_uZrProductIdentitySet) {
        ZrSetProductIdentity();
        g_uZrProductIdentitySet = 1;
    }
    ZrCrashHandler::Install(argc, argv);
    ZrLogger::s_pErrorCallback = ZrSystem::ShowMessageBox;
    ZrLogger::s_pErrorUserData = nullptr;

    ZrStartOptions options;
    options.m_pRootModule = &s_kRootModule;
    options.m_uMainScratchStackSize = 65536;
    ZrSystem::Start(options);

    // Single-instance check, archives, the application and its settings come here as they land.
    ZrRandomizer::SeedAll();
    bool success = true;
    // The application runs and shuts down here.
    ZrRandomizer::ShutdownAll();

    success = ZrSystem::Shutdown(success);
    return success ? 0 : 1;
}
