// ZrMain: the process entry of btv; sets the product identity, starts the core, reads the start-up settings through
// one command line, and shuts down.
#include "core/ZrCommandLine.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSystem.h"
#include "io/ZrCrashHandler.h"
#include "io/ZrCrashReporter.h"
#include "io/ZrSocialManager.h"

namespace
{
// Stands in for the game application's module until the game lands: the core and the online services.
class ZrBtvRootModule : public ZrLibraryModule
{
public:
    void StartDependencies() override
    {
        ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
        ZrLibraryModule::Start(ZrSocialModule::Get());
    }
};

ZrBtvRootModule s_kRootModule;

// The folder the application works in, given with "-w" or "--working-dir"; the application moves there.
ZR_SETTING_UCS2(g_strApplicationWorkingDirectory, "ZR_APPLICATION_WORKING_DIRECTORY", ZrSettings::CATEGORY_STARTUP,
                u"");

// What the application base class declares: its settings folders, in this order, and its own options.
void DeclareApplicationSettings(ZrCommandLine& commandLine)
{
    ZrString16 application(u"Settings/");
    application.Append(GetApplicationName());
    commandLine.AddSettingsFolder(ZrPath(u"Settings/Modules"), ZrSettings::RIGHTS_CONFIG);
    commandLine.AddSettingsFolder(ZrPath(u"Settings/Language"), ZrSettings::RIGHTS_LANGUAGE);
    commandLine.AddSettingsFolder(ZrPath(application + u"/Application"), ZrSettings::RIGHTS_CONFIG);
    commandLine.AddSettingsFolder(ZrPath(application + u"/Language"), ZrSettings::RIGHTS_LANGUAGE);
    commandLine.SetLoadInstallationSettings(true);
    commandLine.SetLoadUserSettings(true);
    commandLine.AddCommand(ZrConstString16(u"--help"));
    commandLine.AddCommand(ZrConstString16(u"-h"));
    commandLine.AddValueOption(ZrConstString16(u"-w"), "ZR_APPLICATION_WORKING_DIRECTORY",
                               "The working directory of the application");
    commandLine.AddValueOption(ZrConstString16(u"--working-dir"), "ZR_APPLICATION_WORKING_DIRECTORY", nullptr);
}
} // namespace

int main(int argc, char** argv)
{
    ZrCommandLine::SaveProcessArguments(argc, argv);
    if (!g_uZrProductIdentitySet) {
        ZrSetProductIdentity();
        g_uZrProductIdentitySet = 1;
    }
    // Started with "/CRASHREPORT", Install runs the report through this hook and ends the process.
    ZrCrashHandler::s_pShowReport = ZrCrashReporter::ShowReportFromHandler;
    ZrCrashHandler::Install(argc, argv);
    ZrLogger::s_pErrorCallback = ZrSystem::ShowMessageBox;
    ZrLogger::s_pErrorUserData = nullptr;

    ZrStartOptions options;
    options.m_pRootModule = &s_kRootModule;
    options.m_uMainScratchStackSize = 65536;
    ZrSystem::Start(options);

    bool success = true;
    bool runApplication = true;
    {
        ZrCommandLine commandLine;
        commandLine.CollectArguments();
        DeclareApplicationSettings(commandLine);
        switch (commandLine.Run()) {
        case ZrCommandLine::RESULT_OK:
            break;
        case ZrCommandLine::RESULT_CONFIG_FAILED:
            ZR_LOG_ERROR("The application's configuration or language settings could not be read\n");
            success = false;
            runApplication = false;
            break;
        case ZrCommandLine::RESULT_INSTALLATION_FAILED:
        case ZrCommandLine::RESULT_USER_FAILED:
            // The user's own settings are not worth stopping for: the defaults stand where they failed.
            ZR_LOG_ERROR("Ignoring user settings files. They seems corrupt\n");
            break;
        case ZrCommandLine::RESULT_HELP:
        default:
            // The help has been shown; nothing more to do.
            runApplication = false;
            break;
        }

        if (runApplication) {
            ZrRandomizer::SeedAll();
            // The application initialises, runs and shuts down here.
            ZrRandomizer::ShutdownAll();
        }
    }

    success = ZrSystem::Shutdown(success);
    return success ? 0 : 1;
}
