// ZrPhysXTool: the zrphysx command; writes a physics scene file from a compact description
// (tools/physx/ZrPhysXDescription.h), the same text for the same description, so that the build makes the game's
// physics files instead of committing them.
//
// zrphysx DESCRIPTION.xml OUT.xml
#include "core/ZrLogger.h"
#include "tools/ZrToolFiles.h"
#include "tools/physx/ZrPhysXDescription.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: zrphysx DESCRIPTION.xml OUT.xml\n");
        return 2;
    }
    ZrLogger::Create();
    std::string text;
    const char* reason = nullptr;
    if (!ZrToolReadFile(argv[1], &text, &reason)) {
        std::fprintf(stderr, "zrphysx: cannot read %s: %s\n", argv[1], reason);
        return 1;
    }
    std::string out, error;
    if (!ZrPhysXDescription::Convert(reinterpret_cast<const u8*>(text.data()), u32(text.size()), out, error)) {
        std::fprintf(stderr, "zrphysx: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!ZrToolWriteFile(argv[2], std::vector<u8>(out.begin(), out.end()))) {
        std::fprintf(stderr, "zrphysx: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
