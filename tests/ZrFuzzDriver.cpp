// ZrFuzzDriver: replays a fuzz target's corpus without libFuzzer, so that seeds and fault reproducers run as tests.
// Arguments are files or folders (every file inside, in name order); each file is handed to LLVMFuzzerTestOneInput
// in a buffer of exactly its size, as libFuzzer does. A fault aborts the process, which fails the test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace
{
bool RunFile(const std::filesystem::path& path)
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
    LLVMFuzzerTestOneInput(data, bytes.size());
    delete[] data;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // Through a variable: combined with a target that defines it, the compiler would call the test pointless.
    int (*volatile initialize)(int*, char***) = LLVMFuzzerInitialize;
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
        if (!RunFile(file))
            return 1;
        ++run;
    }
    std::printf("%u inputs replayed\n", run);
    return 0;
}
