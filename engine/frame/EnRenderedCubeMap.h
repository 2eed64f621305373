// EnRenderedCubeMap: a rendered texture of six square faces, each owning a 2D buffer of the cube's size; the face
// groups are built with EnRenderTargetGroup::CreateCubeMapGroups.
#pragma once

#include "engine/frame/EnRenderedTexture.h"

class EnRenderedCubeMap : public EnRenderedTexture
{
    EN_DECLARE_RTTI(EnRenderedCubeMap)

public:
    static constexpr u32 FACE_COUNT = 6;

    // Null without a renderer and for a size that is 0 or not a power of two, whatever the renderer supports.
    static EnRenderedCubeMap* Create(u32 size, EnRenderer* renderer, const FormatPreferences& prefs = {});
    ~EnRenderedCubeMap() override;

    // Of face 0.
    u32 GetWidth() const override;
    u32 GetHeight() const override;
    // False for a face above 5.
    bool SetCurrentCubeFace(u32 face);
    u32 GetCurrentCubeFace() const { return m_uCurrentFace; }
    En2DBuffer* GetFaceBuffer(u32 face) const { return face < FACE_COUNT ? m_aspFaces[face].Get() : nullptr; }

private:
    EnRenderedCubeMap() = default;

    u32 m_uCurrentFace = 0;
    EnPointer<En2DBuffer> m_aspFaces[FACE_COUNT];
};
