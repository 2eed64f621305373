// ZrTestDescriptorLoad: a descriptor of type D loaded from one XML element's attributes, for the mesh collections'
// descriptor tests.
#pragma once

#include "app/ZrGameStream.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "platform/ZrTypes.h"

#include <string>

// Null when the element does not parse or the load fails; the stream keeps the load's message.
template <class D>
ZrRefPtr<D> ZrTestLoadDescriptor(ZrGameStream& stream, const std::string& attributes)
{
    const std::string xml = "<meshes " + attributes + "/>";
    ZrRefPtr<ZrXmlNode> node =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(xml.c_str()), u32(xml.size()), nullptr);
    if (!node)
        return ZrRefPtr<D>();
    ZrRefPtr<D> descriptor(new D);
    stream.PushLoadNode(node.Get());
    const bool loaded = descriptor->StreamLoadAttributes(stream) && descriptor->StreamLoad(stream);
    stream.PopLoadNode();
    return loaded ? descriptor : ZrRefPtr<D>();
}
