// ZrXmlDocFileOpener: the XML reader and writer's stream forms, and the file reader that gives the XML document
// manager (core, which cannot open files) the bytes of its documents.
#include "core/ZrAllocator.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "io/ZrFileStream.h"

namespace
{
// Sequential streams are read in growing chunks from this size.
constexpr u32 XML_FIRST_CHUNK = 2048;

bool WriteXmlToStream(void* context, const u8* bytes, u32 count)
{
    ZrStream& stream = *static_cast<ZrStream*>(context);
    return stream.Write(bytes, count) == count && stream.IsSuccess();
}

bool ReadXmlFile(const ZrPath& path, u8** data, u32* size, ZrString16& error)
{
    ZrFileStream* stream = new ZrFileStream(path, ZrFileStream::READ_ONLY);
    if (!stream) {
        error = u"out of memory";
        return false;
    }
    ZrRefObject::AddRef(stream);
    bool success = stream->IsOpened() && stream->IsSuccess();
    // An empty file reads as no bytes: the parser then reports the document as malformed.
    if (success && !ZrXmlReader::ReadAll(*stream, data, size))
        success = stream->IsSuccess();
    if (!success) {
        const char16_t* message = stream->GetErrorMessage();
        error = message ? message : u"";
    }
    ZrRefObject::Release(stream);
    return success;
}

// Installed during static initialisation, before any document is asked for.
struct XmlDocOpenerInstaller
{
    XmlDocOpenerInstaller()
    {
        ZrXmlDocManager::FileOpener opener;
        opener.m_pRead = ReadXmlFile;
        ZrXmlDocManager::SetFileOpener(opener);
    }
} s_kXmlDocOpenerInstaller;
} // namespace

bool ZrXmlReader::ReadAll(ZrStream& stream, u8** data, u32* size)
{
    *data = nullptr;
    *size = 0;
    if (!stream.IsSequential()) {
        const u64 total = stream.GetSize();
        const u64 position = stream.GetPosition();
        if (!stream.IsSuccess() || total <= position || total - position > MAX_INPUT_BYTES)
            return false;
        const u32 count = static_cast<u32>(total - position);
        u8* buffer = static_cast<u8*>(ZrAllocator::Alloc(count, 4));
        if (!buffer)
            return false;
        if (stream.Read(buffer, count) != count) {
            ZrAllocator::Free(buffer);
            return false;
        }
        *data = buffer;
        *size = count;
        return true;
    }
    // Sequential streams cannot tell their size: growing chunks until a read comes back short.
    u32 capacity = XML_FIRST_CHUNK;
    u32 used = 0;
    u8* buffer = static_cast<u8*>(ZrAllocator::Alloc(capacity, 4));
    while (buffer) {
        const u32 wanted = capacity - used;
        const u64 got = stream.Read(buffer + used, wanted);
        used += static_cast<u32>(got < wanted ? got : wanted);
        if (got < wanted)
            break;
        const u64 grown = (static_cast<u64>(capacity) * 3 / 2 + 2051) & ~3ull;
        if (grown > MAX_INPUT_BYTES) {
            ZrAllocator::Free(buffer);
            return false;
        }
        u8* larger = static_cast<u8*>(ZrAllocator::Realloc(buffer, static_cast<u32>(grown), 4));
        if (!larger)
            ZrAllocator::Free(buffer);
        buffer = larger;
        capacity = static_cast<u32>(grown);
    }
    if (!buffer)
        return false;
    if (used == 0) {
        ZrAllocator::Free(buffer);
        return false;
    }
    *data = buffer;
    *size = used;
    return true;
}

ZrRefPtr<ZrXmlNode> ZrXmlReader::Parse(ZrStream& stream, u32* line)
{
    u8* data = nullptr;
    u32 size = 0;
    if (!ReadAll(stream, &data, &size)) {
        if (line)
            *line = 0;
        return ZrRefPtr<ZrXmlNode>();
    }
    ZrRefPtr<ZrXmlNode> root = ParseBytes(data, size, line);
    ZrAllocator::Free(data);
    return root;
}

ZrRefPtr<ZrXmlNode> ZrXmlNode::Parse(ZrStream& stream, u32* line)
{
    return ZrXmlReader::Parse(stream, line);
}

bool ZrXmlNode::ExportDocument(ZrStream& stream, const ZrXmlNode* root)
{
    if (!stream.IsSuccess())
        return false;
    return ExportDocument(WriteXmlToStream, &stream, root);
}

bool ZrXmlNode::Export(ZrStream& stream, u32 depth, bool indent) const
{
    return Export(WriteXmlToStream, &stream, depth, indent);
}
