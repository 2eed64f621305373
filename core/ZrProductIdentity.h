// ZrProductIdentity: who this program is (executable, build, branch, crash-report key), read by the command line and
// the crash handler and reporter.
#pragma once

#include "platform/ZrTypes.h"

struct ZrProductIdentity
{
    static constexpr u32 CRASH_REPORT_KEY_LENGTH = 16;

    const char* m_pExecutableName; // "PROJECT" until set
    // A secret shared with the report endpoint: never logged, never in a settings file or a script-visible setting.
    const char* m_pCrashReportKey;
    u32 m_uBuildNumber;
    const char* m_pBranchTag; // "BASELINE" until set
    u32 m_uRevision;
};

// Sets the identity; the crash-report key comes from the environment variable BTV_CRASH_REPORT_KEY and keeps its
// placeholder (of the wrong length, so the upload refuses to send) when the variable is unset or not 16 characters.
void ZrSetProductIdentity();
const ZrProductIdentity& ZrGetProductIdentity();

// The byte flag that the entry function sets after ZrSetProductIdentity; the crash handler reads it.
extern u8 g_uZrProductIdentitySet;
