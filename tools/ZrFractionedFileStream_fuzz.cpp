// ZrFractionedFileStream_fuzz: libFuzzer target for split files. The input's first byte sets the part size; the rest
// is a list of writes and seeks applied to a write stream and to a plain model of the file. The parts on disk must
// hold the model's bytes cut at the part size, and a read stream over them must answer every seek and read as the
// model does, across part boundaries and at the end.
#include "io/ZrFractionedFileStream.h"

#include "tests/ZrFuzzFolder.h"
#include "tests/ZrFuzzCheck.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
// Reads the input as a list of small numbers, giving 0 once it is used up.
struct Cursor
{
    const u8* m_pData;
    size_t m_uSize;
    size_t m_uAt = 0;
    bool AtEnd() const { return m_uAt >= m_uSize; }
    u32 Next() { return AtEnd() ? 0 : m_pData[m_uAt++]; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    if (size < 1 || size > 4096)
        return 0;
    folder.Clear();
    const u32 partSize = 1 + data[0] % 64;
    const ZrPath pattern = folder.Path("split%1.bin");
    std::string model;
    {
        ZrWriteFractionedFileStream writer(pattern, partSize);
        ZR_FUZZ_CHECK(writer.IsSuccess());
        Cursor in{data + 1, size - 1};
        u64 position = 0;
        while (!in.AtEnd()) {
            const u32 op = in.Next();
            if (op % 4 == 3) {
                // A seek inside the written bytes or to their end.
                const u64 to = ((op / 4) * 61 + in.Next()) % (model.size() + 1);
                ZR_FUZZ_CHECK(writer.Seek(i64(to), ZrStream::SEEK_ORIGIN_BEGIN));
                position = to;
            } else {
                std::string bytes(1 + op % 97, '\0');
                for (char& c : bytes)
                    c = char(in.Next() ^ op);
                ZR_FUZZ_CHECK(writer.Write(bytes.data(), bytes.size()) == bytes.size());
                if (model.size() < position + bytes.size())
                    model.resize(position + bytes.size());
                model.replace(position, bytes.size(), bytes);
                position += bytes.size();
            }
            ZR_FUZZ_CHECK(writer.GetPosition() == position && writer.GetSize() == model.size());
        }
    }

    // The parts: the model cut at the part size, and nothing after the last.
    const u32 parts = u32((model.size() + partSize - 1) / partSize);
    for (u32 part = 0; part < parts; ++part) {
        const std::filesystem::path file = folder.Root() / ("split" + std::string(part < 1000 ? "0" : "") +
                                                            std::string(part < 100 ? "0" : "") +
                                                            std::string(part < 10 ? "0" : "") + std::to_string(part) + ".bin");
        std::error_code error;
        ZR_FUZZ_CHECK(std::filesystem::file_size(file, error) == std::min<u64>(partSize, model.size() - u64(part) * partSize));
    }
    if (model.empty())
        return 0;
    ZR_FUZZ_CHECK(ZrFractionedFileStream::CountParts(pattern) == parts);

    ZrReadFractionedFileStream reader;
    ZR_FUZZ_CHECK(reader.Open(pattern) && reader.GetPartCount() == parts && reader.GetSize() == model.size());
    std::string whole(model.size(), '\0');
    ZR_FUZZ_CHECK(reader.Read(whole.data(), whole.size()) == model.size() && whole == model && reader.IsAtEnd());
    ZR_FUZZ_CHECK(!reader.Seek(i64(model.size()) + 1, ZrStream::SEEK_ORIGIN_BEGIN));
    // Seeks and reads driven by the same input, each checked against the model.
    Cursor in{data, size};
    std::string buffer;
    while (!in.AtEnd()) {
        const u64 at = (in.Next() * 257u + in.Next()) % (model.size() + 1);
        const u64 ask = in.Next() % 150;
        ZR_FUZZ_CHECK(reader.Seek(i64(at), ZrStream::SEEK_ORIGIN_BEGIN) && reader.GetPosition() == at);
        buffer.assign(ask + 8, '\0');
        const u64 got = reader.Read(buffer.data(), ask);
        ZR_FUZZ_CHECK(got == std::min<u64>(ask, model.size() - at));
        ZR_FUZZ_CHECK(buffer.compare(0, got, model, at, got) == 0 && reader.GetPosition() == at + got);
    }
    return 0;
}
