// ZrProductIdentity: the placeholders, the identity values and the crash-report key taken from the environment.
#include "core/ZrProductIdentity.h"

#include "platform/ZrPlatform.h"
#include "platform/ZrPlatformSystem.h"

#include <cstring>

u8 g_uZrProductIdentitySet = 0;

namespace
{
// The placeholder key is deliberately not 16 characters long.
const char PLACEHOLDER_KEY[] = "KEY";
const char KEY_VARIABLE[] = "BTV_CRASH_REPORT_KEY";

char s_aCrashReportKey[ZrProductIdentity::CRASH_REPORT_KEY_LENGTH + 1] = {};

ZrProductIdentity s_kIdentity = {"PROJECT", PLACEHOLDER_KEY, 0, "BASELINE", 0};
} // namespace

void ZrSetProductIdentity()
{
    s_kIdentity.m_pExecutableName = "Btv.exe";
    s_kIdentity.m_uBuildNumber = 1;
    s_kIdentity.m_pBranchTag = "BTV-01-00-07";
    s_kIdentity.m_uRevision = 26906;

    // Runs before the settings and the logger exist, so the key cannot come from a settings file.
    char value[64];
    i32 length = ZrPlatformGetEnvironment(KEY_VARIABLE, value, sizeof(value));
    if (length == static_cast<i32>(ZrProductIdentity::CRASH_REPORT_KEY_LENGTH)) {
        std::memcpy(s_aCrashReportKey, value, sizeof(s_aCrashReportKey));
        s_kIdentity.m_pCrashReportKey = s_aCrashReportKey;
    } else {
        s_kIdentity.m_pCrashReportKey = PLACEHOLDER_KEY;
        if (length >= 0) {
            static const char note[] = "BTV_CRASH_REPORT_KEY ignored: the key must be 16 characters\n";
            ZrPlatformWriteStderr(note, sizeof(note) - 1);
        }
    }
    // The value stays in the identity only.
    std::memset(value, 0, sizeof(value));
}

const ZrProductIdentity& ZrGetProductIdentity()
{
    return s_kIdentity;
}
