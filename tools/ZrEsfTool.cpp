// ZrEsfTool: the zresf command; writes a scene file from a small XML description (tools/esf/ZrEsfDescription.h),
// the same bytes for the same description, so that the build makes the test scenes instead of committing them.
//
// zresf DESCRIPTION.xml OUT.esf [DATA_FOLDER]   with the data folder, every base map must be a file there;
// the textures a description holds itself (<dds>) are written beside OUT.esf
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "engine/main/EnSystem.h"
#include "render/baking/ZrTextureUtils.h"
#include "tools/ZrToolFiles.h"
#include "tools/esf/ZrEsfDescription.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
int Run(const char* description, const char* out, const char* dataFolder)
{
    std::string text;
    const char* reason = nullptr;
    if (!ZrToolReadFile(description, &text, &reason)) {
        std::fprintf(stderr, "zresf: cannot read %s: %s\n", description, reason);
        return 1;
    }
    std::vector<EnPointer<EnObject>> objects;
    std::vector<ZrEsfDescription::SideFile> files;
    std::string error;
    u32 version = 0;
    // A shared skeleton lies beside the description.
    const std::string source = description;
    const size_t cut = source.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string(".") : source.substr(0, cut);
    if (!ZrEsfDescription::Read(reinterpret_cast<const u8*>(text.data()), u32(text.size()), dataFolder, folder,
                                objects, error, &files, &version)) {
        std::fprintf(stderr, "zresf: %s: %s\n", description, error.c_str());
        return 1;
    }
    // Side files go beside the scene file, which is written last.
    const std::string scene = out;
    const size_t slash = scene.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string() : scene.substr(0, slash + 1);
    for (const ZrEsfDescription::SideFile& side : files) {
        ZrString16 path;
        path.FromUtf8((directory + side.m_strName).c_str());
        if (!ZrTextureUtils::SaveTexture(ZrPath(path), side.m_spPixels)) {
            std::fprintf(stderr, "zresf: cannot write %s\n", (directory + side.m_strName).c_str());
            return 1;
        }
    }
    std::vector<u8> file;
    if (!ZrEsfDescription::Save(objects, file, version) || !ZrToolWriteFile(out, file)) {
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
