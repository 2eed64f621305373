// EnLODData: the object part of every level-of-detail chooser.
#include "engine/main/EnLODData.h"

#include "engine/main/EnViewerStrings.h"

void EnLODData::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
}

void EnLODData::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnLODData::RegisterStreamables(EnStream& kStream)
{
    return EnObject::RegisterStreamables(kStream);
}

void EnLODData::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
}

// The concrete choosers compare their own fields; the base has none.
bool EnLODData::IsEqual(EnObject*)
{
    return true;
}

void EnLODData::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnLODData"));
}
