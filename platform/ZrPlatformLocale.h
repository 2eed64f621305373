// ZrPlatformLocale: the C library locale that scripts are read with, selected on one thread at a time. The Lua lexer
// classifies letters through the C library, and this locale's classes make "!", "$", "&" and "|" letters too.
#pragma once

#include "platform/ZrTypes.h"

// An opaque C library locale.
using ZrPlatformLocale = void*;

// Name of the locale folder that the build compiles from platform/locale/btv_lua_ctype.
constexpr char ZR_PLATFORM_SCRIPT_LOCALE_NAME[] = "btv_lua";

// Loads only the character classes of folder/name/LC_CTYPE; null when missing or unloadable.
ZrPlatformLocale ZrPlatformLocaleLoad(const char* folder, const char* name);
void ZrPlatformLocaleFree(ZrPlatformLocale locale);

// The script locale, made once and kept for the process: the "locale" folder beside the executable first (an
// installed program), then the build tree's. Null when neither holds it; folders receives the folders tried (may be
// null), so that the caller's log line can name them.
ZrPlatformLocale ZrPlatformGetScriptLocale(char* folders, u32 capacity);

// Selects locale for the calling thread only and answers the one it replaced, to be given to Restore.
ZrPlatformLocale ZrPlatformLocaleSelect(ZrPlatformLocale locale);
void ZrPlatformLocaleRestore(ZrPlatformLocale previous);

// Selects a locale for the lifetime of the scope; a null locale selects nothing.
class ZrPlatformLocaleScope
{
public:
    explicit ZrPlatformLocaleScope(ZrPlatformLocale locale)
        : m_pPrevious(locale ? ZrPlatformLocaleSelect(locale) : nullptr), m_bSelected(locale != nullptr)
    {
    }
    ~ZrPlatformLocaleScope()
    {
        if (m_bSelected)
            ZrPlatformLocaleRestore(m_pPrevious);
    }
    ZrPlatformLocaleScope(const ZrPlatformLocaleScope&) = delete;
    ZrPlatformLocaleScope& operator=(const ZrPlatformLocaleScope&) = delete;

private:
    ZrPlatformLocale m_pPrevious;
    bool m_bSelected;
};
