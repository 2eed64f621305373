// ZrEsfTool: the zresf command; writes a scene file from a small XML description (tools/esf/ZrEsfDescription.h),
// the same bytes for the same description, so that the build makes the test scenes instead of committing them.
//
// zresf DESCRIPTION.xml OUT.esf [DATA_FOLDER]   with the data folder, every material's texture must be a file there
#include "core/ZrLogger.h"
#include "engine/main/EnSystem.h"
#include "tools/ZrToolFiles.h"
#include "tools/esf/ZrEsfDescription.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Through a temporary file, so that a failed write leaves no half file under the output's name.
bool WriteWhole(const std::string& path, const std::vector<u8>& bytes)
{
    const std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}

int Run(const char* description, const char* out, const char* dataFolder)
{
    std::string text;
    const char* reason = nullptr;
    if (!ZrToolReadFile(description, &text, &reason)) {
        std::fprintf(stderr, "zresf: cannot read %s: %s\n", description, reason);
        return 1;
    }
    std::vector<EnPointer<EnObject>> objects;
    std::string error;
    if (!ZrEsfDescription::Read(reinterpret_cast<const u8*>(text.data()), u32(text.size()), dataFolder, objects,
                                error)) {
        std::fprintf(stderr, "zresf: %s: %s\n", description, error.c_str());
        return 1;
    }
    std::vector<u8> file;
    if (!ZrEsfDescription::Save(objects, file) || !WriteWhole(out, file)) {
        std::fprintf(stderr, "zresf: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: zresf DESCRIPTION.xml OUT.esf [DATA_FOLDER]\n");
        return 2;
    }
    ZrLogger::Create();
    EnEngineStartup();
    const int result = Run(argv[1], argv[2], argc == 4 ? argv[3] : "");
    EnEngineShutdown();
    return result;
}
