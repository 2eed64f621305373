// ZrXmlObjectHolder: an XML file of reflected objects and the game stream that loads them; the club information
// screen keeps two. Loaded reads false until a load succeeds.
#pragma once

#include "app/ZrGameStream.h"
#include "core/ZrPath.h"

#include <memory>

class ZrXmlObjectHolder
{
public:
    explicit ZrXmlObjectHolder(const ZrPath& path);
    virtual ~ZrXmlObjectHolder();
    ZrXmlObjectHolder(const ZrXmlObjectHolder&) = delete;
    ZrXmlObjectHolder& operator=(const ZrXmlObjectHolder&) = delete;

    // Loads the file into the stream's objects without clearing them first; answers the loaded flag.
    virtual bool Load();
    bool IsLoaded() const { return m_bLoaded; }
    const ZrPath& GetPath() const { return m_kPath; }
    ZrGameStream* GetStream() const { return m_pStream.get(); }

private:
    ZrPath m_kPath;
    std::unique_ptr<ZrGameStream> m_pStream;
    bool m_bLoaded = false;
};
