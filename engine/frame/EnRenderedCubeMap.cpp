// EnRenderedCubeMap: creation of the six faces and the face selection.
#include "engine/frame/EnRenderedCubeMap.h"

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnColor.h"

EnRenderedCubeMap* EnRenderedCubeMap::Create(u32 size, EnRenderer* renderer, const FormatPreferences& prefs)
{
    if (!renderer || !EnIsPowerOfTwo(size))
        return nullptr;
    EnRenderedCubeMap* cube = new EnRenderedCubeMap();
    cube->m_kFormatPrefs = prefs;
    for (EnPointer<En2DBuffer>& face : cube->m_aspFaces)
        face = En2DBuffer::Create(size, size);
    if (!renderer->CreateRenderedCubeMapRendererData(cube)) {
        cube->DeleteThis();
        return nullptr;
    }
    return cube;
}

EnRenderedCubeMap::~EnRenderedCubeMap()
{
    for (EnPointer<En2DBuffer>& face : m_aspFaces)
        face.Release();
}

u32 EnRenderedCubeMap::GetWidth() const
{
    return m_aspFaces[0] ? m_aspFaces[0]->GetWidth() : 0;
}

u32 EnRenderedCubeMap::GetHeight() const
{
    return m_aspFaces[0] ? m_aspFaces[0]->GetHeight() : 0;
}

bool EnRenderedCubeMap::SetCurrentCubeFace(u32 face)
{
    if (face >= FACE_COUNT)
        return false;
    m_uCurrentFace = face;
    return true;
}
