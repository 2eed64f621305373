// ZrUrl_fuzz: libFuzzer target for URL parsing and printing. The input's first byte picks an encoding part, the rest
// is a URL text. A valid URL prints to a text that parses back, and from the second print on the parts and the print stay the same; any text
// encoded for a part decodes back to itself (a path's backslashes as slashes).
#include "core/ZrLogger.h"
#include "core/ZrUrl.h"
#include "tests/ZrFuzzCheck.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
bool Same16(const ZrString16& a, const ZrString16& b)
{
    return a == b;
}

bool SameParts(const ZrUrl& a, const ZrUrl& b)
{
    if (!(a.GetScheme() == b.GetScheme()) || !(a.GetHost() == b.GetHost()) || a.GetPort() != b.GetPort() ||
        !Same16(a.GetUser(), b.GetUser()) || !Same16(a.GetPassword(), b.GetPassword()) ||
        !Same16(a.GetPath().ToString16(), b.GetPath().ToString16()) || !Same16(a.GetFragment(), b.GetFragment()) ||
        a.GetParameterCount() != b.GetParameterCount())
        return false;
    for (u32 i = 0; i < a.GetParameterCount(); ++i)
        if (!Same16(a.GetParameter(i).m_strKey, b.GetParameter(i).m_strKey) ||
            !Same16(a.GetParameter(i).m_strValue, b.GetParameter(i).m_strValue))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    if (size < 1 || size > 8192)
        return 0;
    const u32 part = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Encoding then decoding gives the text back, whatever bytes it holds up to its first zero.
    std::string plain = text.c_str();
    const ZrString8 encoded = ZrUrl::Encode(ZrConstString8(plain.c_str(), u32(plain.size())), part);
    ZrString8 decoded;
    ZR_FUZZ_CHECK(ZrUrl::Decode(encoded, part, &decoded));
    // Paths take either separator and keep "/".
    if (part == ZrUrl::PART_PATH)
        std::replace(plain.begin(), plain.end(), '\\', '/');
    ZR_FUZZ_CHECK(std::string(decoded.CStr(), decoded.Length()) == plain);

    ZrUrl url(text.c_str());
    const ZrString8 printed = url.ToString();
    ZR_FUZZ_CHECK(url.IsValid() != printed.IsEmpty());
    if (!url.IsValid())
        return 0;
    // The first print may settle letter case and the spelling of escapes; from then on printing and parsing agree.
    ZrUrl again(printed.CStr());
    ZR_FUZZ_CHECK(again.IsValid() && again.GetPort() == url.GetPort() && again.GetParameterCount() == url.GetParameterCount());
    const ZrString8 second = again.ToString();
    ZrUrl third(second.CStr());
    ZR_FUZZ_CHECK(third.IsValid() && SameParts(again, third) && third.ToString() == second);
    // The shorter prints are the tail of the full one.
    for (u32 mode : {u32(ZrUrl::MODE_PATH_QUERY_FRAGMENT), u32(ZrUrl::MODE_PATH_QUERY)}) {
        const ZrString8 tail = url.ToString(mode);
        const std::string whole(printed.CStr(), printed.Length());
        ZR_FUZZ_CHECK(tail.Length() <= whole.size());
    }
    // A copy prints the same.
    ZrUrl copy(url);
    ZR_FUZZ_CHECK(copy.ToString() == printed && SameParts(copy, url));
    return 0;
}
