// ZrXmlObjectHolder: the stream made with the holder and the load that sets the flag.
#include "screens/club/ZrXmlObjectHolder.h"

ZrXmlObjectHolder::ZrXmlObjectHolder(const ZrPath& path) : m_kPath(path), m_pStream(std::make_unique<ZrGameStream>())
{
}

ZrXmlObjectHolder::~ZrXmlObjectHolder() = default;

bool ZrXmlObjectHolder::Load()
{
    m_bLoaded = false;
    if (m_pStream)
        m_bLoaded = m_pStream->Load(m_kPath, false);
    return m_bLoaded;
}
