// EnInterpolator: the base's answers for an interpolator that drives no value, and the key-based time range.
#include "engine/animation/EnInterpolator.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

namespace
{
// Files of this one version carry four bytes after the object part of every interpolator.
constexpr u32 FOUR_BYTE_VERSION = EnStreamVersion(20, 5, 0, 1);
} // namespace

bool EnInterpolator::Update(f32, EnObjectNET*, EnQuatTransform&)
{
    return false;
}
bool EnInterpolator::Update(f32, EnObjectNET*, EnColorA&)
{
    return false;
}
bool EnInterpolator::Update(f32, EnObjectNET*, EnPoint3&)
{
    return false;
}
bool EnInterpolator::Update(f32, EnObjectNET*, EnQuaternion&)
{
    return false;
}
bool EnInterpolator::Update(f32, EnObjectNET*, f32&)
{
    return false;
}
bool EnInterpolator::Update(f32, EnObjectNET*, bool&)
{
    return false;
}

void EnInterpolator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    fBegin = fEnd = 0.0f;
}

EnPointer<EnInterpolator> EnInterpolator::GetSequenceInterpolator(f32, f32)
{
    return static_cast<EnInterpolator*>(Clone());
}

void EnInterpolator::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    if (kStream.GetFileVersion() == FOUR_BYTE_VERSION) {
        u8 au[4];
        for (u8& u : au)
            kStream.Read(u);
    }
}

void EnInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnInterpolator"));
}

void EnKeyBasedInterpolator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    fBegin = FLT_MAX;
    fEnd = -FLT_MAX;
    for (u16 c = 0; c < GetKeyChannelCount(); ++c) {
        const u8* pu = static_cast<const u8*>(GetKeyArray(c));
        const u32 n = GetKeyCount(c);
        if (!pu || n == 0)
            continue;
        const f32 fFirst = *reinterpret_cast<const f32*>(pu);
        const f32 fLast = *reinterpret_cast<const f32*>(pu + size_t(n - 1) * GetKeyStride(c));
        fBegin = fFirst < fBegin ? fFirst : fBegin;
        fEnd = fLast > fEnd ? fLast : fEnd;
    }
    if (fBegin == FLT_MAX && fEnd == -FLT_MAX)
        fBegin = fEnd = 0.0f;
}

void EnKeyBasedInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnKeyBasedInterpolator"));
}

void* EnKeyBasedInterpolator::GetKeyAt(u32 uIndex, u16 uChannel) const
{
    u8* pu = static_cast<u8*>(GetKeyArray(uChannel));
    return pu ? pu + size_t(uIndex) * GetKeyStride(uChannel) : nullptr;
}
