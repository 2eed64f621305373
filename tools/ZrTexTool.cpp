// ZrTexTool: the zrtex command; paints the textures of a small XML description (tools/tex/ZrTexDescription.h) and
// writes them as DDS files below an output folder, the same bytes for the same description. Nothing is written
// unless the whole description reads; each file is the texture utilities' DDS bytes, written through the tools' writer
// (a temporary name and a rename; a file already holding them stays), and the stamp comes last.
//
// zrtex DESCRIPTION.xml OUTDIR [STAMP]
#include "core/ZrLogger.h"
#include "engine/frame/EnPixelData.h"
#include "engine/main/EnSystem.h"
#include "render/baking/ZrTextureUtils.h"
#include "tools/ZrToolFiles.h"
#include "tools/tex/ZrTexDescription.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

namespace
{
// Every folder of the path below the root, made in order.
bool MakeFolders(const std::string& root, const std::string& relative)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(root) / std::filesystem::path(relative).parent_path();
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

int Run(const char* description, const std::string& out, const char* stamp)
{
    std::string text;
    const char* reason = nullptr;
    if (!ZrToolReadFile(description, &text, &reason)) {
        std::fprintf(stderr, "zrtex: cannot read %s: %s\n", description, reason);
        return 1;
    }
    std::vector<ZrTexDescription::Texture> textures;
    std::string error;
    if (!ZrTexDescription::Read(reinterpret_cast<const u8*>(text.data()), u32(text.size()), textures, error)) {
        std::fprintf(stderr, "zrtex: %s: %s\n", description, error.c_str());
        return 1;
    }
    std::vector<EnPointer<EnPixelData>> files;
    for (const ZrTexDescription::Texture& texture : textures) {
        files.push_back(ZrTexDescription::BuildPixels(texture));
        if (!files.back()) {
            std::fprintf(stderr, "zrtex: %s: %s cannot be stored\n", description, texture.m_strName.c_str());
            return 1;
        }
    }
    for (size_t i = 0; i < textures.size(); ++i) {
        const std::string relative = ZrTexDescription::OutputPath(textures[i].m_strName);
        const std::vector<u8> bytes = ZrTextureUtils::BuildDds(*files[i]);
        if (bytes.empty() || !MakeFolders(out, relative) || !ZrToolWriteFile(out + "/" + relative, bytes)) {
            std::fprintf(stderr, "zrtex: cannot write %s/%s\n", out.c_str(), relative.c_str());
            return 1;
        }
    }
    if (stamp && !ZrToolWriteFile(stamp, std::vector<u8>{'o', 'k', '\n'})) {
        std::fprintf(stderr, "zrtex: cannot write %s\n", stamp);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: zrtex DESCRIPTION.xml OUTDIR [STAMP]\n");
        return 2;
    }
    ZrLogger::Create();
    EnEngineStartup();
    const int result = Run(argv[1], argv[2], argc == 4 ? argv[3] : nullptr);
    EnEngineShutdown();
    return result;
}
