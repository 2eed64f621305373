// ZrPlatformProcess: process facts the core asks the OS for: debugger, physical memory, environment.
#pragma once

#include "core/ZrTypes.h"

// True when another process traces this one.
bool ZrPlatformIsDebuggerPresent();
// Physical page counts and the page size; false when the system will not tell.
bool ZrPlatformGetPhysicalPages(u64* totalPages, u64* availablePages, u64* pageSize);
// The environment variable's UTF-8 value, or null when unset. The pointer is valid until the next set.
const char* ZrPlatformGetEnvironment(const char* name);
bool ZrPlatformSetEnvironment(const char* name, const char* value);
