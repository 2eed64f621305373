// ZrApplication: settings and command-line options, the working directory, the main loop and quitting.
#include "app/ZrApplication.h"

#include "core/ZrBadFile.h"
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformFile.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrSceneClassIndex.h"

ZrEventId g_kEventApplicationQuit("ZR_APPLICATION_QUIT_EVENT");

namespace
{
void BuildApplication(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrApplication::Instance>(type, "Instance");
    ZrRttiRegisterMethod<ZrApplication, &ZrApplication::ReloadSettings>(type, "ReloadSettings");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrApplication, "ZrApplication", ZrRttiVirtualObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrApplication, ZR_RTTI_FLAGS_NEVER_CREATED, BuildApplication)

ZrApplication* ZrApplication::s_pInstance = nullptr;

namespace
{
ZR_SETTING_UCS2(s_kWorkingDirectory, "ZR_APPLICATION_WORKING_DIRECTORY", ZrSettings::CATEGORY_STARTUP, u"./");

ZrEventDelegate QuitDelegate(ZrApplication* application, ZrEventHandler handler)
{
    return ZrEventDelegate{application, handler};
}
} // namespace

void ZrReportApplicationMessage(const char16_t* text)
{
    if (ZrLogger::s_pErrorCallback)
        ZrLogger::s_pErrorCallback(text, ZrLogger::s_pErrorUserData);
}

ZrApplication::ZrApplication()
{
    s_pInstance = this;
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Subscribe(&g_kEventApplicationQuit, QuitDelegate(this, &ZrApplication::OnQuitEvent));
}

ZrApplication::~ZrApplication()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Unsubscribe(&g_kEventApplicationQuit, QuitDelegate(this, &ZrApplication::OnQuitEvent));
        // A later application at this address must not find this one's requests still pending.
        events->ApplyPendingSubscriptions();
    }
    m_kWindow = nullptr;
}

void ZrApplication::OnQuitEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrApplication*>(object)->Quit();
}

bool ZrApplication::GetResourceId(u32, i32*)
{
    return false;
}

void ZrApplication::RegisterCommandLineOptions()
{
    ZrCommandLine& commandLine = *m_pCommandLine;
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

namespace
{
// The process's folder before the working-directory option moved it; a plain array, as it outlives the string pool.
constexpr u32 FOLDER_UNITS = 4096;
char16_t s_acStartFolder[FOLDER_UNITS] = {};
} // namespace

ZrPath ZrApplication::FromStartFolder(const ZrPath& path)
{
    if (!path.IsValid() || !path.IsRelative() || path.m_iDriveDelim >= 0)
        return path;
    char16_t current[FOLDER_UNITS];
    const char16_t* start = s_acStartFolder;
    if (!start[0])
        start = ZrPlatformGetWorkingDirectory(current, FOLDER_UNITS) != 0 ? current : nullptr;
    if (!start)
        return path;
    ZrPath absolute(start);
    absolute.AppendText(path.ToString16());
    absolute.Normalize();
    return absolute.IsValid() ? absolute : path;
}

bool ZrApplication::SetWorkingDirectory(const ZrPath& path)
{
    if (!s_acStartFolder[0] && ZrPlatformGetWorkingDirectory(s_acStartFolder, FOLDER_UNITS) == 0)
        s_acStartFolder[0] = 0;
    // A folder the user names is taken from the process's own folder, ".." included: the rule that a path stays on
    // its drive guards paths read from data, not this one.
    if (path.IsValid() && path.IsRelative() && path.m_iDriveDelim < 0) {
        char16_t current[FOLDER_UNITS];
        if (ZrPlatformGetWorkingDirectory(current, FOLDER_UNITS) != 0) {
            ZrPath absolute(current);
            absolute.AppendText(path.ToString16());
            absolute.Normalize();
            if (absolute.IsValid())
                return ZrFileSystem::ScriptSetCurrentDir(absolute, false);
        }
    }
    return ZrFileSystem::ScriptSetCurrentDir(path, false);
}

i32 ZrApplication::LoadSettings(ZrCommandLine* commandLine)
{
    m_pCommandLine = commandLine;
    RegisterCommandLineOptions();

    // A damaged settings file told in its own line needs no second, vaguer one (the second pass reads it again).
    const u32 told = ZrGetBadFileCount();
    const i32 first = commandLine->Run();
    if (first == ZrCommandLine::RESULT_INSTALLATION_FAILED || first == ZrCommandLine::RESULT_USER_FAILED) {
        if (ZrGetBadFileCount() == told)
            ZR_LOG_ERROR("Ignoring user settings files. They seems corrupt\n");
    } else if (first != ZrCommandLine::RESULT_OK) {
        return first;
    }

    const ZrPath directory(ZrSettings::GetString16Unsafe("ZR_APPLICATION_WORKING_DIRECTORY"));
    if (!directory.IsEmpty() && !(directory == ZrPath(u"./")) && !(directory == ZrPath(u".\\"))) {
        if (!SetWorkingDirectory(directory)) {
            ZR_LOG_ERROR("Cannot set %s as the working directory\n", ZrToUtf8(directory.ToString16()).CStr());
            return LOAD_FAILED;
        }
    }

    // Again, from the working directory: its settings folders override the defaults.
    const i32 second = commandLine->Run();
    if (second == ZrCommandLine::RESULT_INSTALLATION_FAILED || second == ZrCommandLine::RESULT_USER_FAILED) {
        if (ZrGetBadFileCount() == told)
            ZR_LOG_ERROR("Ignoring user settings files. They seems corrupt\n");
    } else if (second != ZrCommandLine::RESULT_OK) {
        return second;
    }

    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(ZrEventMessage(&g_kEventCoreInitialSettingsLoaded, nullptr)))
        ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
    return LOAD_OK;
}

bool ZrApplication::ReloadSettings()
{
    if (!m_pCommandLine)
        return false;
    // Cached documents would give back the values of the first load.
    m_pCommandLine->ClearDocuments();
    return m_pCommandLine->Run() == ZrCommandLine::RESULT_OK;
}

void ZrApplication::Run()
{
    if (m_kWindow)
        m_kWindow->RunMessageLoop();
    m_bMainLoopFinished = true;
    // Work still queued would run against objects the shutdown is about to release.
    if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get())
        scheduler->CancelAll();
    // Scripts loaded from here on are not kept; the cached ones go now, while their objects still exist.
    if (ZrScriptCacheManager* scripts = ZrScriptCacheManager::Instance())
        scripts->DisableCaching();
}

void ZrApplication::Quit()
{
    if (m_kWindow)
        m_kWindow->Close();
}
