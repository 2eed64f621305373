// ZrFuzzArguments: the command-line fuzz targets' reading of an input: the arguments split at zero bytes (UTF-8; the
// first is the program path), added to the command line and kept as UTF-16 units for the targets' models.
#pragma once

#include "core/ZrCommandLine.h"

#include <string>
#include <vector>

inline std::vector<std::u16string> ZrFuzzAddArguments(const u8* data, size_t size, ZrCommandLine* commandLine)
{
    std::vector<std::u16string> arguments;
    size_t start = 0;
    while (start <= size) {
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        ZrString16 argument;
        argument.FromUtf8(ZrConstString8(reinterpret_cast<const char*>(data + start), u32(end - start)));
        arguments.push_back(std::u16string(argument.CStr(), argument.Length()));
        commandLine->AddArgument(argument);
        start = end + 1;
    }
    return arguments;
}
