// ZrXmlDocFileOpener: gives the XML document manager (core, which cannot open files) its file streams.
#include "core/ZrXmlDocManager.h"
#include "io/ZrFileStream.h"

namespace
{
ZrStream* OpenForReading(const ZrPath& path, ZrString16& error)
{
    ZrFileStream* stream = new ZrFileStream(path, ZrFileStream::READ_ONLY);
    if (!stream) {
        error = u"out of memory";
        return nullptr;
    }
    ZrRefObject::AddRef(stream);
    if (!stream->IsOpened() || !stream->IsSuccess()) {
        const char16_t* message = stream->GetErrorMessage();
        error = message ? message : u"";
        ZrRefObject::Release(stream);
        return nullptr;
    }
    return stream;
}

void Close(ZrStream* stream)
{
    ZrRefObject::Release(stream);
}

// Installed during static initialisation, before any document is asked for.
struct XmlDocOpenerInstaller
{
    XmlDocOpenerInstaller()
    {
        ZrXmlDocManager::FileOpener opener;
        opener.m_pOpen = OpenForReading;
        opener.m_pClose = Close;
        ZrXmlDocManager::SetFileOpener(opener);
    }
} s_kXmlDocOpenerInstaller;
} // namespace
