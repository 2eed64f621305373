// EnEsfImageFileReader: the stream reset under the source-texture lock, the load and the one-object check.
#include "engine/frame/EnEsfImageFileReader.h"

#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnStream.h"

EnEsfImageFileReader::EnEsfImageFileReader() : m_pkStream(new EnStream) {}

EnEsfImageFileReader::~EnEsfImageFileReader()
{
    delete m_pkStream;
}

bool EnEsfImageFileReader::CanReadFile(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".esf");
}

EnPixelData* EnEsfImageFileReader::Load(EnByteStream& kFile)
{
    // The source-texture lock first, then the reader's, as a scene load that links textures takes them: the stream
    // is reset under both, and loaded under the reader's alone.
    EnSourceTexture::ms_kLock.Lock();
    m_kLock.Lock();
    m_pkStream->Reset();
    EnSourceTexture::ms_kLock.Unlock();
    EnPixelData* pkResult = nullptr;
    if (m_pkStream->LoadFromStream(&kFile) && m_pkStream->GetObjectCount() == 1) {
        // A copy: the loaded object lives in the stream's tables (and a load's arena) until the next reset.
        auto* pk = EnDynamicCast<EnPixelData>(m_pkStream->GetObjectAt(0));
        // Bounded as every reader's images: sides, faces and a chain no longer than the full one.
        if (pk && pk->GetStorageBlock() && pk->GetWidth(0) >= 1 && pk->GetWidth(0) <= MAX_SIDE &&
            pk->GetHeight(0) >= 1 && pk->GetHeight(0) <= MAX_SIDE &&
            (pk->GetNumFaces() == 1 || pk->GetNumFaces() == EnPixelData::MAX_FACES) &&
            pk->GetNumMipmapLevels() <= EnPixelFormat::GetNumMipmapLevels(pk->GetWidth(0), pk->GetHeight(0)))
            pkResult = new EnPixelData(*pk);
    }
    m_pkStream->Reset();
    m_kLock.Unlock();
    return pkResult;
}

EnPixelData* EnEsfImageFileReader::ReadFile(EnByteStream& kFile, EnPixelData*)
{
    return Load(kFile);
}

bool EnEsfImageFileReader::ReadHeader(EnByteStream& kFile, u32& uWidth, u32& uHeight, EnPixelFormat& kFormat,
                                      bool& bMipmapped, u32& uFaces)
{
    EnPointer<EnPixelData> sp(Load(kFile));
    if (!sp)
        return false;
    uWidth = sp->GetWidth(0);
    uHeight = sp->GetHeight(0);
    kFormat = sp->GetPixelFormat();
    bMipmapped = sp->GetNumMipmapLevels() > 1;
    uFaces = sp->GetNumFaces();
    return true;
}
