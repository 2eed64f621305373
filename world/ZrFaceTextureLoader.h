// ZrFaceTextureLoader: the texture loader of a generated face: its descriptor names the mean texture, the texture
// modes (EGT) and the face coordinates (FG); the faces manager makes or finds the texture.
#pragma once

#include "core/ZrPath.h"
#include "scene/ZrTextureLoader.h"

class ZrFaceTextureLoader : public ZrTextureLoader
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // After the parent's: "mean_texture", "texture_modes" and "face_coords", all required.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrPath Prop_GetMeanTexturePath() const { return m_kMeanTexture; }
        void Prop_SetMeanTexturePath(const ZrPath& path) { SetPath(m_kMeanTexture, m_strMeanTextureRaw, path); }
        ZrPath Prop_GetTextureModesPath() const { return m_kTextureModes; }
        void Prop_SetTextureModesPath(const ZrPath& path) { SetPath(m_kTextureModes, m_strTextureModesRaw, path); }
        ZrPath Prop_GetFaceCoordsPath() const { return m_kFaceCoords; }
        void Prop_SetFaceCoordsPath(const ZrPath& path) { SetPath(m_kFaceCoords, m_strFaceCoordsRaw, path); }

        ZrPath m_kMeanTexture;
        ZrPath m_kTextureModes;
        ZrPath m_kFaceCoords;
        ZrString16 m_strMeanTextureRaw;
        ZrString16 m_strTextureModesRaw;
        ZrString16 m_strFaceCoordsRaw;

    private:
        static void SetPath(ZrPath& field, ZrString16& raw, const ZrPath& path)
        {
            field = path;
            raw.Clear();
        }
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // "<mean texture>, <texture modes>, <face coords>".
    ZrString8 GetSourceName() const override;

protected:
    // The faces manager's texture of the descriptor's inputs; null (logged there) on failure.
    ZrRefPtr<ZrTexture> DoGenerateTexture(ZrTaskContext* context) override;
};
