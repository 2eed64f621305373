// ZrPlatformLocale: newlocale and uselocale behind the platform API; LOCPATH names the project's locale folders for
// the one newlocale call that reads them.
#include "platform/ZrPlatformLocale.h"

#include "platform/ZrSanitizer.h"
#include "platform/ZrPlatformCrash.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <mutex>
#include <string>

#if ZR_ASAN
// glibc's newlocale keeps the list it builds from LOCPATH (once per process, a few bytes): not the program's leak.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:argz_add_sep\n";
}

// A used suppression is no finding: the table of them would fill the stderr that tests read for the program's own lines.
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif

namespace
{
std::mutex s_kMutex;
locale_t s_pScriptLocale = nullptr;

// Only LC_CTYPE is loaded; every other category of the result is the C locale's.
locale_t LoadFrom(const char* path, const char* name)
{
    // glibc reads LOCPATH at each newlocale call: point it at the folders for this call alone and put back what the
    // user had, so later locale look-ups of the program (none today) see the environment they were given.
    const char* previous = std::getenv("LOCPATH");
    std::string saved = previous ? previous : "";
    setenv("LOCPATH", path, 1);
    locale_t locale = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
    if (previous)
        setenv("LOCPATH", saved.c_str(), 1);
    else
        unsetenv("LOCPATH");
    return locale;
}
} // namespace

ZrPlatformLocale ZrPlatformLocaleLoad(const char* folder, const char* name)
{
    if (!folder || !folder[0] || !name || !name[0])
        return nullptr;
    std::lock_guard<std::mutex> guard(s_kMutex);
    return LoadFrom(folder, name);
}

void ZrPlatformLocaleFree(ZrPlatformLocale locale)
{
    if (locale)
        freelocale(static_cast<locale_t>(locale));
}

ZrPlatformLocale ZrPlatformGetScriptLocale(char* folders, u32 capacity)
{
    std::lock_guard<std::mutex> guard(s_kMutex);
    // Installed programs carry the folder beside the executable; the build tree's executables find it there too,
    // and the compiled-in build folder serves binaries that run from elsewhere.
    std::string path;
    char executable[4096];
    if (ZrPlatformGetExecutablePath(executable, sizeof(executable))) {
        const char* slash = std::strrchr(executable, '/');
        if (slash)
            path.assign(executable, static_cast<size_t>(slash - executable)).append("/locale");
    }
#ifdef BTV_LOCALE_DIR
    if (path != BTV_LOCALE_DIR)
        path.append(path.empty() ? "" : ":").append(BTV_LOCALE_DIR);
#endif
    if (folders && capacity > 0) {
        size_t length = path.size() < capacity - 1 ? path.size() : capacity - 1;
        std::memcpy(folders, path.data(), length);
        folders[length] = 0;
    }
    if (!s_pScriptLocale && !path.empty())
        s_pScriptLocale = LoadFrom(path.c_str(), ZR_PLATFORM_SCRIPT_LOCALE_NAME);
    return s_pScriptLocale;
}

ZrPlatformLocale ZrPlatformLocaleSelect(ZrPlatformLocale locale)
{
    return uselocale(static_cast<locale_t>(locale));
}

void ZrPlatformLocaleRestore(ZrPlatformLocale previous)
{
    if (previous)
        uselocale(static_cast<locale_t>(previous));
}
