// ZrProcessStart: the order of the process's start and teardown around the application object: the single-instance
// lock, the settings, the code modules, Initialize, Run and Shutdown, and the exit code. The entry function calls it.
#pragma once

#include "platform/ZrTypes.h"

class ZrApplication;
class ZrCommandLine;

// The code modules' start and stop; run only when the settings loaded, and stopped exactly when started. A start
// that answers false skips the application's Initialize and Run; Shutdown and the modules' stop still run.
struct ZrProcessModules
{
    bool (*m_pInitializeAll)() = nullptr;
    void (*m_pShutdownAll)() = nullptr;
    // Called once the application has initialised, before it runs.
    void (*m_pInitialized)() = nullptr;
};

// True when this is the only running instance; *handle then holds the lock until ZrReleaseSingleInstanceMutex. A
// lock file that cannot be made counts as success (with no handle). The name is "AppUniqueMutex_" + executable.
bool ZrAcquireSingleInstanceMutex(i64* handle);
void ZrReleaseSingleInstanceMutex(i64 handle);
// Passes "An instance of %1 is already running", %1 the executable's name, to the message callback.
void ZrReportAlreadyRunning();

// A start or run that fails after telling the user why in one line of its own ("btv: " and the cause on stderr):
// the run then ends with exit code 1 and the entry prints none of the logged records. The first line only is printed.
void ZrReportRunFailure(const char* cause);
bool ZrHasReportedRunFailure();
// A line the run tells the user on its way ("btv: " and the note on stderr), with no failure.
void ZrReportRunNote(const char* note);
// For tests: forgets a reported failure.
void ZrClearRunFailure();

// Loads the settings, starts the modules, runs the application and shuts everything down in order; destroys the
// application in every case. True on success (and for a clean stop such as the help text); false after
// ZrReportRunFailure.
bool ZrRunApplication(ZrApplication* application, ZrCommandLine& commandLine, const ZrProcessModules& modules);
