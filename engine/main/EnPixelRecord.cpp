// EnPixelRecord: the shared head of the pixel images' scene-file records.
#include "engine/main/EnPixelRecord.h"

#include "engine/main/EnPixelFormat.h"
#include "engine/main/EnStream.h"

void EnPixelRecord::SaveHead(EnStream& kStream, const EnPixelFormat& kFormat, EnObject* pkPalette, u32 uLevels,
                             u32 uBytesPerPixel, const u32* puWidths, const u32* puHeights, const u32* puOffsets)
{
    kFormat.SaveBinary(kStream);
    kStream.SaveLinkID(pkPalette);
    kStream.Write(uLevels);
    kStream.Write(uBytesPerPixel);
    for (u32 i = 0; i < uLevels; ++i) {
        kStream.Write(puWidths[i]);
        kStream.Write(puHeights[i]);
        kStream.Write(puOffsets[i]);
    }
}

EnObject* EnPixelRecord::LinkPalette(EnStream& kStream)
{
    return EnObject::IsKindOf(&EnClassRecords::EnPalette, kStream.ResolveLinkID());
}

bool EnPixelRecord::RegisterStreamables(EnObject* pkImage, EnObject* pkPalette, EnStream& kStream)
{
    if (!pkImage->EnObject::RegisterStreamables(kStream))
        return false;
    if (pkPalette)
        pkPalette->RegisterStreamables(kStream);
    return true;
}
