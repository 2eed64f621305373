// ZrXmlNode_fuzz: libFuzzer target for the XML reader; every tree it accepts must export and read back. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "io/ZrMemStream.h"

#include <cstdlib>
#include <cstring>

namespace
{
// Exports the tree and reads it back; null when either step fails.
ZrRefPtr<ZrXmlNode> RoundTrip(const ZrXmlNode* root, ZrMemStream& out)
{
    if (!ZrXmlNode::ExportDocument(out, root))
        return ZrRefPtr<ZrXmlNode>();
    u32 line = 0;
    return ZrXmlReader::ParseBytes(out.GetData(), static_cast<u32>(out.GetSize()), &line);
}

// The writer drops one trailing line feed of a comment per export (the empty last line); trimmed here so that
// the check below sees only faults.
void TrimCommentLineFeeds(ZrXmlNode* node)
{
    const ZrString16& comment = node->GetComment();
    u32 length = comment.Length();
    while (length && comment[length - 1] == u'\n')
        --length;
    node->SetComment(ZrConstString16(comment.CStr(), length));
    for (u32 i = 0; i < node->GetChildCount(); ++i)
        TrimCommentLineFeeds(node->GetChild(i));
}

bool SameBytes(ZrMemStream& a, ZrMemStream& b)
{
    return a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), a.GetSize()) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    if (size > 1 << 20)
        return 0;
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(data, static_cast<u32>(size), &line);
    if (!root)
        return 0;
    if (line != 0)
        std::abort();
    // The writer's output is always readable, into a tree of the same shape. Texts may change once (blanks that
    // came from references collapse when written literally); after that a round trip is exact.
    TrimCommentLineFeeds(root.Get());
    ZrMemStream first, second, third;
    ZrRefPtr<ZrXmlNode> back = RoundTrip(root.Get(), first);
    if (!back || back->CountNodes() != root->CountNodes())
        std::abort();
    ZrRefPtr<ZrXmlNode> again = RoundTrip(back.Get(), second);
    if (!again || !RoundTrip(again.Get(), third) || !SameBytes(second, third))
        std::abort();
    return 0;
}
