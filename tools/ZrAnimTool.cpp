// ZrAnimTool: the zranim command; writes every ".kf" file the game plays and the four animation database documents
// from the shared skeleton and the motion description (tools/anim/ZrAnimDescription.h), the same bytes for the same
// description, so that the build makes the animation data instead of committing it.
//
// zranim SKELETON.xml MOTIONS.xml DATA_FOLDER STAMP   every file goes to its data path under the folder; the stamp
// is written last, so that a failed run leaves the build to run it again
#include "core/ZrLogger.h"
#include "engine/animation/EnAnimationSDM.h"
#include "engine/main/EnMainSDM.h"
#include "engine/main/EnSystem.h"
#include "tools/ZrToolFiles.h"
#include "tools/anim/ZrAnimDescription.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
int Run(const char* skeletonPath, const char* motionsPath, const std::string& folder, const char* stamp)
{
    std::string skeletonText, motionsText;
    const char* reason = nullptr;
    if (!ZrToolReadFile(skeletonPath, &skeletonText, &reason) || !ZrToolReadFile(motionsPath, &motionsText, &reason)) {
        std::fprintf(stderr, "zranim: cannot read its description: %s\n", reason);
        return 1;
    }
    ZrAnimDescription::Skeleton skeleton;
    std::string error;
    if (!ZrAnimDescription::ReadSkeleton(skeletonText, skeleton, error)) {
        std::fprintf(stderr, "zranim: %s: %s\n", skeletonPath, error.c_str());
        return 1;
    }
    std::vector<ZrAnimDescription::OutputFile> files;
    if (!ZrAnimDescription::Build(skeleton, motionsText, files, error)) {
        std::fprintf(stderr, "zranim: %s: %s\n", motionsPath, error.c_str());
        return 1;
    }
    for (const ZrAnimDescription::OutputFile& file : files) {
        std::string path = folder + "/" + file.m_strPath;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        std::error_code failure;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failure);
        if (failure || !ZrToolWriteFile(path, file.m_kBytes)) {
            std::fprintf(stderr, "zranim: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!ZrToolWriteFile(stamp, std::vector<u8>{'o', 'k', '\n'})) {
        std::fprintf(stderr, "zranim: cannot write %s\n", stamp);
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: zranim SKELETON.xml MOTIONS.xml DATA_FOLDER STAMP\n");
        return 2;
    }
    ZrLogger::Create();
    EnEngineStartup();
    EnMainSDM::Init();
    EnAnimationSDM::Init();
    const int result = Run(argv[1], argv[2], argv[3], argv[4]);
    EnAnimationSDM::Shutdown();
    EnMainSDM::Shutdown();
    EnEngineShutdown();
    return result;
}
