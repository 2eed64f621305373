// ZrUrlOpener: the scheme decides the stream; the whole scheme text is compared, so "https" opens nothing.
#include "io/ZrUrlOpener.h"

#include "core/ZrLogger.h"
#include "core/ZrRegexp.h"
#include "io/ZrFileStream.h"
#include "io/ZrHttpStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
bool SchemeIs(const ZrUrl& url, const char* name)
{
    const ZrString8& scheme = url.GetScheme();
    u32 i = 0;
    for (; i < scheme.Length(); ++i) {
        char c = scheme[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (name[i] == 0 || c != name[i])
            return false;
    }
    return name[i] == 0;
}
} // namespace

ZrStream* ZrUrlOpener::NewReadStream(const ZrUrl& url)
{
    if (SchemeIs(url, "http")) {
        ZrHttpStream* stream = new ZrHttpStream();
        if (!stream) {
            ZR_LOG_ERROR("ZrUrlOpener: no memory for an HTTP stream\n");
            return nullptr;
        }
        stream->SetUrl(url);
        stream->Connect(5000); // the caller reads the outcome from the stream's error
        return stream;
    }
    if (SchemeIs(url, "file"))
        return new ZrFileStream(url, ZrFileStream::READ_ONLY);
    ZR_LOG_ERROR("ZrUrlOpener: no stream for the scheme \"%s\"\n", url.GetScheme().CStr());
    return nullptr;
}

ZrStream* ZrUrlOpener::NewWriteStream(const ZrUrl& url)
{
    if (SchemeIs(url, "file"))
        return new ZrFileStream(url, ZrFileStream::WRITE_ONLY);
    ZR_LOG_ERROR("ZrUrlOpener: no writable stream for the scheme \"%s\"\n", url.GetScheme().CStr());
    return nullptr;
}

ZrRefPtr<ZrStream> ZrUrlOpener::OpenRead(const ZrUrl& url)
{
    return ZrRefPtr<ZrStream>(NewReadStream(url));
}

ZrRefPtr<ZrStream> ZrUrlOpener::OpenWrite(const ZrUrl& url)
{
    return ZrRefPtr<ZrStream>(NewWriteStream(url));
}

// The URL and regular-expression values live in core/, below the registry; their descriptors are defined here.
namespace
{
constexpr u16 FLAGS_VALUE = 0;

void BuildUrlOpener(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrUrlOpener::NewReadStream>(type, "OpenRead");
    ZrRttiRegisterStaticFunction<&ZrUrlOpener::NewWriteStream>(type, "OpenWrite");
}

void BuildUrl(ZrRttiGenericClass* type)
{
    ZrRttiRegisterConstructor<ZrUrl, const ZrString8&>(type);
    ZrRttiRegisterMethod<ZrUrl, &ZrUrl::ToString8>(type, "ToString8");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrUrl, "ZrUrl", ZrRttiObject, RTTI_MODULE_CORE, 134, FLAGS_VALUE, BuildUrl)
ZR_RTTI_DEFINE_CLASS(ZrRegexp, "ZrRegexp", ZrRttiObject, RTTI_MODULE_CORE, 117, FLAGS_VALUE, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUrlOpener, "ZrUrlOpener", ZrRttiObject, RTTI_MODULE_CORE, 135, ZR_RTTI_FLAGS_NEVER_CREATED,
                     BuildUrlOpener)
