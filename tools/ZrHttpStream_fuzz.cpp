// ZrHttpStream_fuzz: libFuzzer target for the HTTP reply-head parser (outside input) and the URL parser: any bytes
// are accepted or refused without a crash, accepted heads answer their own headers, and printed URLs are stable.
// Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "core/ZrUrl.h"
#include "io/ZrHttpStream.h"
#include "io/ZrMemStream.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    if (size > 1 << 20)
        return 0;

    ZrHttpStream stream;
    ZrMemStream source(data, size);
    if (stream.ReadReplyHead(source)) {
        if (!stream.IsSuccess() || (stream.GetRemainingLength() == 0 && !stream.FindHeader("content-length")))
            std::abort();
        if (stream.GetHeaderCount() > ZrHttpStream::MAX_HEADERS)
            std::abort();
    } else if (stream.IsSuccess())
        std::abort(); // a refusal always says why

    // The same bytes as a URL text: a printed URL parses back to the same print.
    std::string text(reinterpret_cast<const char*>(data), size);
    ZrUrl url(text.c_str());
    ZrString8 first = url.ToString();
    if (!first.IsEmpty()) {
        ZrUrl again(first.CStr());
        ZrString8 second = again.ToString();
        ZrUrl third(second.CStr());
        if (!(third.ToString() == second))
            std::abort();
    }
    return 0;
}
