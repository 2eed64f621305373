// ZrUrlOpener: turns a URL into an open stream by its scheme ("http" or "file"); scripts reach it as OpenRead and
// OpenWrite.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrUrl.h"
#include "io/ZrStream.h"

class ZrUrlOpener : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // "http": a connected HTTP stream (or one whose error says why not); "file": a read-only file stream; else none.
    static ZrRefPtr<ZrStream> OpenRead(const ZrUrl& url);
    // "file": a write-only file stream; else none.
    static ZrRefPtr<ZrStream> OpenWrite(const ZrUrl& url);

    // The same streams with no reference taken yet, for callers that take the first one themselves (the script
    // bridge, which registers these as OpenRead and OpenWrite).
    static ZrStream* NewReadStream(const ZrUrl& url);
    static ZrStream* NewWriteStream(const ZrUrl& url);
};
