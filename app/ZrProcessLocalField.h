// ZrProcessLocalField: the stream walkers of a class with one field whose value belongs to the running process (an
// id from a process-wide counter, the real time it ran), not to the state a stream keeps: the field keeps its place
// in a stream (so that older streams still read) with a zero value, and reading takes nothing into it. For classes
// of plain fields only: no properties, no counted pointers.
#pragma once

#include "platform/ZrTypes.h"

class ZrRttiGenericType;
class ZrRttiProcess;

struct ZrProcessLocalField
{
    // The class's fields in order, the named one written as zero; parents first, through their own walkers.
    static void Write(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process, const char* field);
    // The class's fields in order, the named one read and dropped.
    static void Read(const ZrRttiGenericType* type, void* data, u32 count, ZrRttiProcess* process, const char* field);
};
