// ZrCareerRunArguments_fuzz: libFuzzer target for the check of the career options' values. The input holds the
// arguments split at zero bytes (UTF-8; the first is the program path). Whatever comes, the check answers with one
// line at most 200 bytes long, and it accepts only what a plain model of the bounds accepts: every "--days" and
// "--seasons" and "--seed" followed by a whole number in its range, every "--club" by a printable name of 1 to 64
// units, every "--match-engine" by "simulated" or "3d", and never both "--new-career" and "--continue" (other flags,
// such as "--training", take no value and exclude nothing).
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "game/app/ZrCareerRun.h"
#include "tests/ZrFuzzArguments.h"
#include "tests/ZrFuzzCheck.h"

#include <string>
#include <vector>

namespace
{
bool InRange(const std::u16string& value, u64 min, u64 max)
{
    if (value.empty() || value.size() > 10)
        return false;
    u64 number = 0;
    for (char16_t c : value) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + u64(c - u'0');
    }
    return number >= min && number <= max;
}

bool ModelAccepts(const std::vector<std::u16string>& arguments)
{
    bool newCareer = false, continued = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::u16string& a = arguments[i];
        if (a == u"--new-career")
            newCareer = true;
        else if (a == u"--continue")
            continued = true;
        else if (a == u"--days" || a == u"--seasons" || a == u"--club" || a == u"--seed" || a == u"--match-engine") {
            if (i + 1 >= arguments.size())
                return false;
            const std::u16string& v = arguments[++i];
            if (a == u"--days" && !InRange(v, 0, ZrCareerRun::MAX_DAYS))
                return false;
            if (a == u"--seasons" && !InRange(v, 1, ZrCareerRun::MAX_SEASONS))
                return false;
            if (a == u"--seed" && !InRange(v, 0, ZrCareerRun::MAX_SEED))
                return false;
            if (a == u"--match-engine" && v != u"simulated" && v != u"3d")
                return false;
            if (a == u"--club") {
                if (v.empty() || v.size() > ZrCareerRun::MAX_CLUB_NAME)
                    return false;
                for (char16_t c : v)
                    if (c < 0x20 || c == 0x7F)
                        return false;
            }
        }
    }
    return !(newCareer && continued);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bReady = [] {
        ZrLogger::Create();
        ZrSettings::CreateMutex();
        return true;
    }();
    ZR_FUZZ_CHECK(s_bReady);
    if (size > 8192)
        return 0;
    ZrCommandLine commandLine;
    const std::vector<std::u16string> arguments = ZrFuzzAddArguments(data, size, &commandLine);
    std::string error;
    const bool accepted = ZrCareerRun::CheckArguments(commandLine, &error);
    ZR_FUZZ_CHECK(accepted == ModelAccepts(arguments));
    ZR_FUZZ_CHECK(accepted == error.empty());
    ZR_FUZZ_CHECK(error.size() <= 200);
    ZR_FUZZ_CHECK(error.find('\n') == std::string::npos);
    return 0;
}
