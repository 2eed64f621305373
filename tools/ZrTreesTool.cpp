// ZrTreesTool: the zrtrees command; writes the tree models and forest files of a small XML description
// (tools/trees/ZrTreesDescription.h) below an output folder, the same bytes for the same description. Nothing is
// written unless the whole description reads; each file goes through a temporary name, and the stamp comes last.
//
// zrtrees DESCRIPTION.xml OUTDIR [STAMP]
#include "tools/ZrToolFiles.h"
#include "tools/trees/ZrTreesDescription.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
bool MakeFolders(const std::string& root, const std::string& relative)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(root) / std::filesystem::path(relative).parent_path();
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: zrtrees DESCRIPTION.xml OUTDIR [STAMP]\n");
        return 2;
    }
    std::string text;
    const char* reason = nullptr;
    if (!ZrToolReadFile(argv[1], &text, &reason)) {
        std::fprintf(stderr, "zrtrees: cannot read %s: %s\n", argv[1], reason);
        return 1;
    }
    std::vector<ZrTreesDescription::File> files;
    std::string error;
    if (!ZrTreesDescription::Read(reinterpret_cast<const u8*>(text.data()), u32(text.size()), files, error)) {
        std::fprintf(stderr, "zrtrees: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::string out = argv[2];
    for (const ZrTreesDescription::File& file : files) {
        const std::string relative = ZrTreesDescription::OutputPath(file.m_strName);
        if (!MakeFolders(out, relative) || !ZrToolWriteFile(out + "/" + relative, file.m_kBytes)) {
            std::fprintf(stderr, "zrtrees: cannot write %s/%s\n", out.c_str(), relative.c_str());
            return 1;
        }
    }
    if (argc == 4 && !ZrToolWriteFile(argv[3], std::vector<u8>{'o', 'k', '\n'})) {
        std::fprintf(stderr, "zrtrees: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
