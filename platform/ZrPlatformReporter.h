// ZrPlatformReporter: what the crash reporter process needs of the OS: the kernel's random bytes, read-only access
// to report files, and the console it talks to when no window layer draws its dialog.
#pragma once

#include "platform/ZrTypes.h"

// Fills count bytes from the kernel's random source (getrandom); false when the source cannot give them.
bool ZrPlatformRandomBytes(void* out, u32 count);

// Opens a report file for reading by its UTF-8 path and gives its size; -1 when it cannot be opened. Only a regular
// file owned by this user is opened, and a symbolic link is never followed: a report sends nothing it did not write.
i32 ZrPlatformReportFileOpen(const char* path, u64* size);
// Bytes read at an absolute offset (fewer at the end of the file), -1 on a read error.
i64 ZrPlatformReportFileReadAt(i32 file, void* buffer, u32 count, u64 offset);
void ZrPlatformReportFileClose(i32 file);

// True when the standard input is a terminal someone can answer on.
bool ZrPlatformConsoleIsInteractive();
// One line of the standard input without its line end, cut to size - 1 bytes (the rest of the line is dropped);
// the length, or -1 at the end of the input.
i32 ZrPlatformConsoleReadLine(char* buffer, u32 size);
