// ZrFxXml: the small bounded XML reader of the player's movie files (elements, attributes, character references,
// comments, declarations); text content is not kept because movie files carry everything in attributes.
#pragma once

#include "platform/ZrTypes.h"

#include <string>
#include <utility>
#include <vector>

struct ZrFxXmlElement
{
    std::string m_strName;
    std::vector<std::pair<std::string, std::string>> m_aAttributes;
    std::vector<ZrFxXmlElement> m_aChildren;
    u32 m_uLine = 1;

    // The attribute's value, or null.
    const std::string* Find(const char* name) const;
};

// Parses a whole document into root; on failure false with the reason and line in error. Depth, element count and
// text lengths are bounded so that a hostile file costs little.
bool ZrFxParseXml(const char* data, size_t size, ZrFxXmlElement& root, std::string& error);
