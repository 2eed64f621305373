// ZrPhysXEnums: the enumeration and flag vocabulary of physics scene files, one table of names and values per SDK
// type, with the parsers of one value and of a flag set (an element whose children name flags holding booleans).
#pragma once

#include "core/ZrString.h"

class ZrPhysXStream;
class ZrXmlNode;

class ZrPhysXEnums
{
public:
    enum EType
    {
        NX_PARAMETER,
        NX_FILTER_OP,
        NX_TIME_STEP_METHOD,
        NX_SIMULATION_TYPE,
        NX_THREAD_PRIORITY,
        NX_SCENE_FLAGS,
        NX_PRUNING_STRUCTURE,
        NX_BROAD_PHASE_TYPE,
        NX_COMBINE_MODE,
        NX_MATERIAL_FLAG,
        NX_MESH_FLAGS,
        NX_CLOTH_MESH_FLAGS,
        NX_CLOTH_VERTEX_FLAGS,
        NX_ACTOR_FLAG,
        NX_BODY_FLAG,
        NX_SHAPE_COMPARTMENT_TYPE,
        NX_SHAPE_FLAG,
        NX_CAPSULE_SHAPE_FLAG,
        NX_MESH_SHAPE_FLAG,
        NX_MESH_PAGING_MODE,
        NX_CONTACT_PAIR_FLAG,
        NX_CLOTH_FLAG,
        TYPE_COUNT
    };

    struct Entry
    {
        ZrConstString16 m_kName;
        u32 m_uValue;
        bool m_bIgnored; // only in the parameter table: such a parameter is skipped by the reader
    };

    struct Table
    {
        const char* m_pTypeName; // "NxParameter", ...
        const Entry* m_pEntries;
        u32 m_uCount;
        bool m_bFlags; // a flag set (values ORed) rather than one value
    };

    static const Table& GetTable(EType eType);
    // One row's value by its exact name; else "Unknown <type> value: <text>" and false, the value unchanged.
    static bool Parse(EType eType, const ZrStringBase16& text, u32& value, ZrPhysXStream& reader);
    // The OR of the rows whose first child of their name holds true; absent flags count as false, children of
    // other tags are not looked at. A child whose text is no boolean fails at once.
    static bool ParseFlags(EType eType, const ZrXmlNode* element, u32& value, ZrPhysXStream& reader);
    // The ignored mark of the first parameter row of the value; true when no row holds it.
    static bool IsIgnoredParameter(u32 value);
    // The first parameter row of the value, or a row of empty name.
    static const Entry& FindParameterEntry(u32 value);
};
