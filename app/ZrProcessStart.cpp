// ZrProcessStart: the single-instance lock and the application's start, run and teardown with their messages.
#include "app/ZrProcessStart.h"

#include "app/ZrApplication.h"
#include "core/ZrBadFile.h"
#include "core/ZrCommandLine.h"
#include "core/ZrProductIdentity.h"
#include "platform/ZrPlatformProcess.h"

#include <cstdio>

bool ZrAcquireSingleInstanceMutex(i64* handle)
{
    char name[128];
    std::snprintf(name, sizeof(name), "AppUniqueMutex_%s", ZrGetProductIdentity().m_pExecutableName);
    return ZrPlatformAcquireInstanceLock(name, handle) != ZR_INSTANCE_LOCK_HELD;
}

void ZrReleaseSingleInstanceMutex(i64 handle)
{
    ZrPlatformReleaseInstanceLock(handle);
}

void ZrReportAlreadyRunning()
{
    ZrString16 executable;
    executable.FromUtf8(ZrGetProductIdentity().m_pExecutableName);
    const ZrString16 text = ZrString16(u"An instance of %1 is already running").Arg(executable);
    ZrReportApplicationMessage(text.CStr());
}

namespace
{
bool s_bRunFailureReported = false;
} // namespace

void ZrReportRunFailure(const char* cause)
{
    if (s_bRunFailureReported)
        return;
    s_bRunFailureReported = true;
    std::fprintf(stderr, "btv: %s\n", cause ? cause : "");
    std::fflush(stderr);
}

void ZrReportRunNote(const char* note)
{
    std::fprintf(stderr, "btv: %s\n", note ? note : "");
    std::fflush(stderr);
}

bool ZrHasReportedRunFailure()
{
    return s_bRunFailureReported;
}

void ZrClearRunFailure()
{
    s_bRunFailureReported = false;
}

bool ZrRunApplication(ZrApplication* application, ZrCommandLine& commandLine, const ZrProcessModules& modules)
{
    bool success = false;
    switch (application->LoadSettings(&commandLine)) {
    case ZrApplication::LOAD_OK:
        if (modules.m_pInitializeAll && !modules.m_pInitializeAll()) {
            // The module start logged why; the logged lines reach the user when the process ends.
        } else if (application->Initialize()) {
            if (modules.m_pInitialized)
                modules.m_pInitialized();
            application->Run();
            success = !s_bRunFailureReported;
        } else if (ZrGetBadFileCount() > 0) {
            // The damaged file's line (and box) said why the start cannot go on: no more lines.
            s_bRunFailureReported = true;
        } else if (!s_bRunFailureReported) {
            ZrReportApplicationMessage(u"Cannot initialize the application");
        }
        application->Shutdown();
        if (modules.m_pShutdownAll)
            modules.m_pShutdownAll();
        break;
    case ZrApplication::LOAD_FAILED: ZrReportApplicationMessage(u"Cannot load application settings"); break;
    case ZrApplication::LOAD_BAD_COMMAND_LINE: ZrReportApplicationMessage(u"Cannot parse the command line"); break;
    case ZrApplication::LOAD_STOP: success = true; break;
    default: break;
    }
    delete application;
    return success;
}
