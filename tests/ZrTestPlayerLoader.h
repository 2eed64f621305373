// ZrTestPlayerLoader: a definitions loader that records the "Player" elements it is handed, for the loader's tests.
#pragma once

#include "core/ZrXmlDefinitionsLoader.h"
#include "core/ZrXmlNode.h"

#include <string>
#include <vector>

class ZrTestPlayerLoader : public ZrXmlDefinitionsLoader
{
public:
    bool ParseNode(ZrXmlNode* node) override
    {
        if (!(node->GetName() == u"Player"))
            return ZrXmlDefinitionsLoader::ParseNode(node);
        ZrString8 name;
        const bool named = ReadStringAttribute(node, ZrConstString16(u"Name"), name, ATTRIBUTE_REQUIRED);
        m_vNames.push_back(named ? name.CStr() : "?");
        return named;
    }
    std::vector<std::string> m_vNames;
};
