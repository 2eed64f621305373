// EnInterpolator: the base's answers for an interpolator that drives no value, and the key-based time range.
#include "engine/animation/EnInterpolator.h"

#include "engine/animation/EnKeyChannelQueries.h"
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
    EnKeyTimeRange(*this, fBegin, fEnd);
}

void EnKeyBasedInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnKeyBasedInterpolator"));
}

void* EnKeyBasedInterpolator::GetKeyAt(u32 uIndex, u16 uChannel) const
{
    return EnKeyAddress(*this, uIndex, uChannel);
}
