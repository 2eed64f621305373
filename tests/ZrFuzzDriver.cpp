// ZrFuzzDriver: replays a fuzz target's corpus without libFuzzer, so that seeds and fault reproducers run as tests.
// The first argument names the target; the others are files or folders (every file inside, in name order). Each
// file is handed to the target in a buffer of exactly its size, as libFuzzer does. A fault aborts the process, which
// fails the test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ZrFuzzTargets.h"

namespace
{
bool RunFile(const ZrFuzzTarget& target, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A heap block of the input's exact size, so that a sanitizer sees a read past its end.
    uint8_t* data = new uint8_t[bytes.size() ? bytes.size() : 1];
    std::copy(bytes.begin(), bytes.end(), data);
    std::fprintf(stderr, "running %s (%zu bytes)\n", path.c_str(), bytes.size());
    target.m_pfnRun(data, bytes.size());
    delete[] data;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const ZrFuzzTarget* target = nullptr;
    for (size_t i = 0; argc > 1 && i < g_uZrFuzzTargetCount; ++i)
        if (std::strcmp(g_akZrFuzzTargets[i].m_pcName, argv[1]) == 0)
            target = &g_akZrFuzzTargets[i];
    if (!target) {
        std::fprintf(stderr, "usage: btv_replay TARGET FILE-OR-FOLDER...: no fuzz target named %s\n",
                     argc > 1 ? argv[1] : "(none)");
        return 1;
    }
    // The target sees its program name and the inputs, as under libFuzzer.
    argv[1] = argv[0];
    --argc;
    ++argv;
    // Through a variable: the compiler would otherwise call a test of a weak function's address pointless.
    int (*volatile initialize)(int*, char***) = target->m_pfnInitialize;
    if (initialize)
        initialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        // Absolute: a target may change the current directory.
        std::filesystem::path path = std::filesystem::absolute(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error)) {
            for (const auto& entry : std::filesystem::directory_iterator(path, error))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(path, error))
            files.push_back(path);
        else {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            return 1;
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    uint32_t run = 0;
    for (const auto& file : files) {
        if (!RunFile(*target, file))
            return 1;
        ++run;
    }
    std::printf("%u inputs replayed\n", run);
    return 0;
}
