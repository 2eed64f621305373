// EnSourceCubeMap: creation, face assembly, the old six-file scene record and the renderer data.
#include "engine/frame/EnSourceCubeMap.h"

#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnPath.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstring>

namespace
{
// The last version that stores six face names and six links.
constexpr u32 LAST_SIX_FACE_VERSION = EnStreamVersion(10, 3, 0, 5);
} // namespace

EnSourceCubeMap* EnSourceCubeMap::Create(const char* pcFileName, EnRenderer* pkRenderer,
                                         const FormatPreferences& kPrefs)
{
    if (!pcFileName)
        return nullptr;
    EnPointer<EnSourceCubeMap> sp(new EnSourceCubeMap);
    sp->m_kFormatPrefs = kPrefs;
    sp->SetNames(pcFileName);
    if (IsPreloading()) {
        sp->LoadPixelDataFromFile();
        if (pkRenderer && !pkRenderer->CreateSourceCubeMapRendererData(sp))
            return nullptr;
    }
    return sp.Detach();
}

EnObject* EnSourceCubeMap::CreateObject(const char* const*, u32)
{
    return new EnSourceCubeMap;
}

EnSourceCubeMap::~EnSourceCubeMap()
{
    m_spPixelData = nullptr;
}

EnPixelData* EnSourceCubeMap::AssembleFaces(EnPixelData* const apkFaces[FACES])
{
    const EnPixelData* pk0 = apkFaces[0];
    if (!pk0 || !pk0->GetStorageBlock())
        return nullptr;
    for (u32 f = 1; f < FACES; ++f) {
        const EnPixelData* pk = apkFaces[f];
        if (!pk || !pk->GetStorageBlock() || pk->GetWidth(0) != pk0->GetWidth(0) ||
            pk->GetHeight(0) != pk0->GetHeight(0) || pk->GetPixelFormat() != pk0->GetPixelFormat() ||
            pk->GetNumMipmapLevels() != pk0->GetNumMipmapLevels())
            return nullptr;
    }
    EnPixelData* pkCube = new EnPixelData(pk0->GetWidth(0), pk0->GetHeight(0), pk0->GetPixelFormat(),
                                          pk0->GetNumMipmapLevels(), FACES);
    if (pkCube->GetNumMipmapLevels() != pk0->GetNumMipmapLevels() || pkCube->GetNumFaces() != FACES) {
        delete pkCube;
        return nullptr;
    }
    for (u32 f = 0; f < FACES; ++f)
        for (u32 l = 0; l < pkCube->GetNumMipmapLevels(); ++l)
            std::memcpy(pkCube->GetPixels(l, f), apkFaces[f]->GetPixels(l, 0), pkCube->GetSizeInBytes(l));
    if (pk0->GetPalette())
        pkCube->SetPalette(pk0->GetPalette()->Clone());
    return pkCube;
}

bool EnSourceCubeMap::CreateFromFaceFiles(const char* const apcNames[FACES], EnFileLocator& kSearchPath)
{
    EnImageConverter* pkConverter = EnImageConverter::GetImageConverter();
    EnPointer<EnPixelData> aspFaces[FACES];
    EnPixelData* apkFaces[FACES] = {};
    for (u32 f = 0; f < FACES && pkConverter; ++f) {
        if (!apcNames[f])
            return false;
        char acName[EN_MAX_PATH], acPlatform[EN_MAX_PATH], acFound[EN_MAX_PATH];
        std::strncpy(acName, apcNames[f], sizeof(acName) - 1);
        acName[sizeof(acName) - 1] = 0;
        EnImageConverter::NormalizeFileName(acName);
        if (!EnImageConverter::ConvertFilenameToPlatformSpecific(acName, acPlatform, sizeof(acPlatform)))
            return false;
        kSearchPath.SetFilePath(acPlatform);
        kSearchPath.Reset();
        bool bFound = false;
        while (!bFound && kSearchPath.GetNextPath(acFound, sizeof(acFound)))
            bFound = EnFile::GetPathKind(acFound) == EN_PATH_FILE;
        kSearchPath.Reset();
        aspFaces[f] = pkConverter->ReadImageFile(bFound ? acFound : acPlatform, nullptr);
        apkFaces[f] = aspFaces[f];
    }
    m_spPixelData = AssembleFaces(apkFaces);
    return m_spPixelData != nullptr;
}

void EnSourceCubeMap::LoadPixelDataFromFile()
{
    if (m_spPixelData || m_kPlatformFileName.IsNull())
        return;
    if (EnImageConverter* pk = EnImageConverter::GetImageConverter())
        m_spPixelData = pk->ReadImageFile(m_kPlatformFileName.GetString(), nullptr);
}

bool EnSourceCubeMap::CreateRendererData()
{
    EnRenderer* pk = EnRenderer::GetRenderer();
    return !pk || pk->CreateSourceCubeMapRendererData(this);
}

void EnSourceCubeMap::PostLinkObject(EnStream&)
{
    if (!IsPreloading())
        return;
    // Not under the texture-data lock, the innermost one: making the renderer data takes it itself.
    CreateRendererData();
}

void EnSourceCubeMap::StreamLoad(EnStream& kStream)
{
    if (kStream.GetFileVersion() > LAST_SIX_FACE_VERSION) {
        EnSourceTexture::StreamLoad(kStream);
        return;
    }
    LoadTexturePart(kStream);
    const bool bExternal = kStream.ReadBool();
    EnFixedString akNames[FACES];
    for (EnFixedString& k : akNames)
        kStream.LoadInlineString(k);
    for (u32 f = 0; f < FACES; ++f)
        kStream.ReadLinkID();
    m_uPendingFaces = FACES;
    if (bExternal) {
        const char* apc[FACES];
        for (u32 f = 0; f < FACES; ++f)
            apc[f] = akNames[f].GetString();
        CreateFromFaceFiles(apc, kStream.GetSearchPath());
    }
    ReadPreferencesAndStatic(kStream);
}

void EnSourceCubeMap::StreamLink(EnStream& kStream)
{
    if (m_uPendingFaces != FACES) {
        EnSourceTexture::StreamLink(kStream);
        return;
    }
    LinkTexturePart(kStream);
    m_uPendingFaces = 0;
    EnPixelData* apkFaces[FACES];
    for (EnPixelData*& pk : apkFaces)
        pk = EnDynamicCast<EnPixelData>(kStream.ResolveLinkID());
    if (!m_spPixelData)
        m_spPixelData = AssembleFaces(apkFaces);
}

bool EnSourceCubeMap::RegisterStreamables(EnStream& kStream)
{
    return EnSourceTexture::RegisterStreamables(kStream);
}

void EnSourceCubeMap::StreamSave(EnStream& kStream)
{
    EnSourceTexture::StreamSave(kStream);
}

bool EnSourceCubeMap::IsEqual(EnObject* pkOther)
{
    return EnSourceTexture::IsEqual(pkOther);
}

void EnSourceCubeMap::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnTexture::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnSourceCubeMap"));
    EnAppendViewerString(*pkStrings, EnViewerStringText("m_kFilename", m_kFileName.GetString()));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bStatic", m_bStatic));
}
