// ZrEngineFilesLoader fuzz target: paths from scene files and data reach the engine's file factory and path-kind
// hooks. Whatever the path (marker in any case or place, slashes, overlong components), only a last component that
// is exactly a registered fake path opens the registered stream, a hidden marker opens nothing, and no '/' is left
// for the file system. Disk paths are only asked for their kind, so the target never opens outside files.
#include "io/ZrMemStream.h"
#include "scene/ZrEngineFilesLoader.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <cstring>
#include <strings.h>
#include <string>

namespace
{
const char CONTENT[] = "registered bytes";

struct FuzzLoader
{
    FuzzLoader()
    {
        ZrTestStartSceneFramework();
        // A fresh loader: the one stream is ZrEngineFilesLoader:00000001.
        ZrEngineFilesLoader::Destroy();
        ZrEngineFilesLoader::Create();
        m_kStream = new ZrMemStream(CONTENT, sizeof CONTENT - 1);
        m_strFake = ZrEngineFilesLoader::Instance()->RegisterStream(m_kStream.Get());
    }
    ZrRefPtr<ZrStream> m_kStream;
    std::string m_strFake;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static FuzzLoader s_kLoader;
    const std::string path(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));

    const ZrString8 normal = ZrEngineFilesLoader::NormalizeSlashes(path.c_str());
    ZR_FUZZ_CHECK(normal.Length() == path.size());
    ZR_FUZZ_CHECK(std::strchr(normal.CStr(), '/') == nullptr);

    ZrString8 key;
    const ZrEngineFilesLoader::EFakePathKind kind = ZrEngineFilesLoader::FindFakePathKey(normal, &key);
    const char* last = std::strrchr(normal.CStr(), '\\');
    const char* component = last ? last + 1 : normal.CStr();
    if (kind == ZrEngineFilesLoader::FAKE_PATH_KEY) {
        ZR_FUZZ_CHECK(std::strcmp(key.CStr(), component) == 0);
        ZR_FUZZ_CHECK(strncasecmp(component, ZrEngineFilesLoader::FAKE_PATH_MARKER,
                                  ZrEngineFilesLoader::FAKE_PATH_MARKER_LENGTH) == 0);
    }

    if (kind == ZrEngineFilesLoader::FAKE_PATH_NONE) {
        ZR_FUZZ_CHECK(ZrEngineFilesLoader::GetPathKind(path.c_str()) <= EN_PATH_DIRECTORY);
        return 0;
    }
    EnFile* file = ZrEngineFilesLoader::OpenFile(path.c_str(), EnFile::READ_ONLY, 0);
    const bool registered = kind == ZrEngineFilesLoader::FAKE_PATH_KEY && s_kLoader.m_strFake == component;
    ZR_FUZZ_CHECK((file != nullptr) == registered);
    ZR_FUZZ_CHECK(ZrEngineFilesLoader::CheckAccess(path.c_str(), EnFile::READ_ONLY) == registered);
    if (file) {
        char buffer[sizeof CONTENT];
        ZR_FUZZ_CHECK(file->Read(buffer, sizeof buffer) == sizeof CONTENT - 1);
        ZR_FUZZ_CHECK(std::memcmp(buffer, CONTENT, sizeof CONTENT - 1) == 0);
        delete file;
    }
    return 0;
}
