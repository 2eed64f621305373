// ZrCrashReporter_fuzz: libFuzzer target for the crash reporter's outside texts: report texts (UTF-16), typed box
// texts, the endpoint, http_proxy and no_proxy texts, the host's answer, and the UTF-8/UTF-16 conversions. Each is
// accepted or refused without a crash, and what is kept stays terminated within its room. Built with BTV_FUZZ; scripts/fuzz runs it.
// Seeds: btv_fuzz_ZrCrashReporter -seed_corpus=DIR writes valid inputs of each kind to DIR and stops.
#include "core/ZrLogger.h"
#include "io/ZrCrashHandler.h"
#include "io/ZrCrashReporter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
enum : u8
{
    KIND_TEXTS,
    KIND_BOX,
    KIND_ENDPOINT_AND_PROXY,
    KIND_REPLY,
    KIND_DECODE,
    KIND_ENCODE,
    KIND_COUNT
};

u32 Length16(const char16_t* text)
{
    u32 n = 0;
    while (text[n])
        ++n;
    return n;
}

std::vector<char16_t> Units(const u8* data, size_t size)
{
    std::vector<char16_t> units(size / 2 + 1, 0);
    if (size >= 2)
        memcpy(units.data(), data, size / 2 * 2);
    return units;
}

// The next NUL-separated piece of the input, or null past its end.
const char* NextPiece(std::string& all, size_t& at)
{
    if (at > all.size())
        return nullptr;
    const char* piece = all.c_str() + at;
    at += strlen(piece) + 1;
    return piece;
}

void Seed(const char* folder, u32 n, u8 kind, const void* bytes, size_t size)
{
    std::string path = std::string(folder) + "/seed" + std::to_string(n);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(&kind, 1, 1, f);
    fwrite(bytes, 1, size, f);
    fclose(f);
}

void WriteSeeds(const char* folder)
{
    u32 n = 0;
    const char16_t* texts = ZrCrashHandler::GetBuiltInReportTexts();
    Seed(folder, n++, KIND_TEXTS, texts, Length16(texts) * 2);
    const char16_t typed[] = u"It stopped when I saved the season \u00e9\u4e2d\U0001F600";
    Seed(folder, n++, KIND_BOX, typed, sizeof(typed) - 2);
    const char endpoints[][80] = {"reports.example:8080", "host", "a.b-c:1"};
    const char proxies[][80] = {"http://proxy.local:3128/", "proxy:80", ""};
    const char bypass[][80] = {"localhost, reports.example;x", "", "A.B-C"};
    for (u32 i = 0; i < 3; ++i) {
        std::string s = std::string(endpoints[i]) + '\0' + proxies[i] + '\0' + bypass[i];
        Seed(folder, n++, KIND_ENDPOINT_AND_PROXY, s.data(), s.size());
    }
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 96\r\n\r\n" + std::string(96, 'R');
    Seed(folder, n++, KIND_REPLY, reply.data(), reply.size());
    const char utf8[] = "\x20" "Caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80 end";
    Seed(folder, n++, KIND_DECODE, utf8, sizeof(utf8) - 1);
    const char16_t utf16[] = u" Caf\u00e9 \u4e2d \U0001F600 end";
    Seed(folder, n++, KIND_ENCODE, utf16, sizeof(utf16) - 2);
}

void CheckTerminated(const char* text, u32 size)
{
    if (!memchr(text, 0, size))
        abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if (strncmp((*argv)[i], "-seed_corpus=", 13) == 0) {
            WriteSeeds((*argv)[i] + 13);
            exit(0);
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static ZrCrashReporter* s_pReporter = [] {
        ZrLogger::Create();
        return new ZrCrashReporter();
    }();
    if (size < 1 || size > 65536)
        return 0;
    ZrCrashReporter& reporter = *s_pReporter;
    u8 kind = data[0] % KIND_COUNT;
    ++data;
    --size;
    switch (kind) {
    case KIND_TEXTS: {
        std::vector<char16_t> texts = Units(data, size);
        bool valid = ZrCrashReporter::IsValidReportTexts(texts.data());
        // The reporter also wants them to fit its 1,023 units; the handler keeps longer ones cut to that room.
        if (valid && !ZrCrashHandler::IsValidReportTexts(texts.data()))
            abort();
        reporter.Begin(nullptr, 0, 7, texts.data(), 1, 2);
        for (u32 i = 0; i < ZrCrashReporter::TEXT_COUNT; ++i) {
            const char16_t* text = reporter.GetText(i);
            if (!text)
                abort();
            (void)Length16(text);
        }
        ZrCrashHandler::SetReportTexts(texts.data());
        break;
    }
    case KIND_BOX: {
        std::vector<char16_t> typed = Units(data, size);
        reporter.Begin(nullptr, 0, 7, nullptr, 1, 2);
        for (u32 box : {ZrCrashReporter::BOX_DESCRIPTION, ZrCrashReporter::BOX_EMAIL}) {
            reporter.FocusBox(box);
            reporter.LeaveBox(box, typed.data());
            u32 length = 0;
            const char16_t* text = reporter.GetBoxText(box, &length);
            u32 room = box == ZrCrashReporter::BOX_EMAIL ? ZrCrashReporter::EMAIL_MAX : ZrCrashReporter::DESCRIPTION_MAX;
            if (!text || length > room || Length16(text) != length)
                abort();
            (void)Length16(reporter.GetBoxDisplay(box));
        }
        break;
    }
    case KIND_ENDPOINT_AND_PROXY: {
        std::string all(reinterpret_cast<const char*>(data), size);
        size_t at = 0;
        const char* endpoint = NextPiece(all, at);
        const char* proxy = NextPiece(all, at);
        const char* bypass = NextPiece(all, at);
        if (reporter.ParseEndpoint(endpoint)) {
            CheckTerminated(reporter.GetEndpointHost(), ZrCrashReporter::ENDPOINT_HOST_SIZE);
            if (reporter.GetEndpointPort() == 0)
                abort();
        }
        bool known = reporter.ChooseProxy(proxy, bypass);
        CheckTerminated(reporter.GetProxyHost(), ZrCrashReporter::PROXY_HOST_SIZE);
        u32 mode = reporter.GetProxyMode();
        if (known != (mode != ZrCrashReporter::PROXY_UNKNOWN))
            abort();
        if (mode == ZrCrashReporter::PROXY_THROUGH && (reporter.GetProxyPort() < 1 || reporter.GetProxyPort() > 65535))
            abort();
        break;
    }
    case KIND_REPLY: {
        // Exactly the received bytes, so that reading past them is seen.
        std::vector<u8> answer(data, data + size);
        if (reporter.ReadReply(answer.data(), static_cast<u32>(answer.size())) && size < 4 + ZrCrashReporter::REPLY_SIZE)
            abort();
        break;
    }
    case KIND_DECODE: {
        if (size < 1)
            break;
        u32 room = data[0];
        std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        std::vector<char16_t> out(room ? room : 1, 0xFFFF);
        bool complete = false;
        u32 units = ZrCrashHandler::DecodeUtf8(text.c_str(), room ? out.data() : nullptr, room, &complete);
        if (room && (units >= room || out[units] != 0))
            abort();
        if (room && complete) {
            // Whatever decoded whole encodes again within four bytes a unit.
            std::vector<char> back(units * 3 + 1, 'x');
            bool again = false;
            u32 bytes = ZrCrashHandler::EncodeUtf8(out.data(), units, back.data(), static_cast<u32>(back.size()), &again);
            if (bytes >= back.size() || back[bytes] != 0)
                abort();
        }
        break;
    }
    case KIND_ENCODE: {
        if (size < 1)
            break;
        u32 room = data[0];
        std::vector<char16_t> text = Units(data + 1, size - 1);
        u32 length = static_cast<u32>(text.size() - 1);
        std::vector<char> out(room ? room : 1, 'x');
        bool complete = false;
        u32 bytes = ZrCrashHandler::EncodeUtf8(text.data(), length, room ? out.data() : nullptr, room, &complete);
        if (room && (bytes >= room || out[bytes] != 0))
            abort();
        break;
    }
    default:
        break;
    }
    return 0;
}
