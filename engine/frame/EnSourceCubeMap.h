// EnSourceCubeMap: a source texture of six faces of equal size, format and level count, read from one file (a cube
// DDS) or, in old scene files, assembled from six face files.
#pragma once

#include "engine/frame/EnSourceTexture.h"

class EnFileLocator;
class EnRenderer;

class EnSourceCubeMap : public EnSourceTexture
{
public:
    static constexpr EnRTTI ms_RTTI{"EnSourceCubeMap", &EnClassRecords::EnSourceTexture};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    EN_DECLARE_STREAM

public:
    static constexpr u32 FACES = 6;

    // Reads the file at once while preloading is on and has pkRenderer make its data; null when it refuses.
    static EnSourceCubeMap* Create(const char* pcFileName, EnRenderer* pkRenderer, const FormatPreferences& kPrefs);
    static EnObject* CreateObject(const char* const*, u32);
    ~EnSourceCubeMap() override;

    // New pixel data of six faces copied level by level from the six given; null when a face is missing or the
    // faces differ in width, height, format or level count.
    static EnPixelData* AssembleFaces(EnPixelData* const apkFaces[FACES]);
    // Finds each face file through the search path, reads it and assembles the six; false when any fails.
    bool CreateFromFaceFiles(const char* const apcNames[FACES], EnFileLocator& kSearchPath);

    void LoadPixelDataFromFile() override;
    bool CreateRendererData() override;
    void PostLinkObject(EnStream& kStream) override;

private:
    EnSourceCubeMap() = default;

    u32 m_uPendingFaces = 0;
};
