// ZrToolFiles: whole-file reading for the build tools, which read their inputs with the C library before the
// program's file system runs.
#pragma once

#include <cstdio>
#include <string>

// Appends the file's bytes to out; false when it cannot be opened or a read fails part way.
inline bool ZrToolReadFile(const char* path, std::string* out)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        out->append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
