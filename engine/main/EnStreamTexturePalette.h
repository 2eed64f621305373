// EnStreamTexturePalette: the textures a stream hands to the objects it loads, by file name, so that a scene names
// each texture file once. Searching all textures of the process arrives with the frame renderer's texture list.
#pragma once

#include "engine/main/EnObject.h"
#include "engine/main/EnSharedString.h"

class EnStreamTexturePalette : public EnObject
{
public:
    EnStreamTexturePalette();
    ~EnStreamTexturePalette() override;

    // The mapped texture, or null (the requester is never answered).
    virtual EnObject* GetTexture(const char* pcName, EnObject* pkRequester);
    // Maps a name to a texture (held); null removes the name.
    virtual void SetTexture(const char* pcName, EnObject* pkTexture);
    virtual void SetSearchAll(bool b) { m_bSearchAll = b; }
    virtual bool GetSearchAll() const { return m_bSearchAll; }
    u32 GetCount() const { return m_kTextures.GetCount(); }

private:
    // Keyed by the interned name; each value holds one reference and the key one string reference.
    EnPtrMap<const char*, EnObject*> m_kTextures;
    bool m_bSearchAll = false;
};
