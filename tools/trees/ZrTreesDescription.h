// ZrTreesDescription: the small XML description from which the zrtrees tool writes the project's tree models
// (".srt") and forest files (".stf"), the same bytes for the same description.
//
//   <trees>
//     <model name="Forests\Club\Broad.srt" sides="8" bottom_radius="0.5" top_radius="0.3" height="6"
//            colour="0.4 0.26 0.12" wind="0.1" bark="BroadBark.dds" leaf="BroadLeaf.dds" billboard="BroadBoard.dds">
//       <card centre="0 0 7" half_width="1" half_height="1" angle="0"/>     one leaf card
//       <cards count="24" seed="3" centre="0 0 7" spread="3 3 2" half_width="1.2" half_height="1"/>  seeded cards
//       <offset at="0 0 6"/>                                                  one centre offset
//     </model>
//     <forest name="Forests\Club\Grounds.stf">
//       <line text="Broad.srt"/>                                              one line as it stands
//       <grove model="Broad.srt" count="12" seed="1" area="-40 -40 40 40" z="0" scale="0.8 1.2"/>  a model block
//     </forest>
//     <cut name="Fixtures\Cut.srt" model="Forests\Club\Broad.srt" bytes="70"/>   a model's first bytes only
//   </trees>
// Names are relative paths ending in ".srt" or ".stf" without ".."; models are limited as the kit's reader limits
// them. Anything else refuses the description with one reason.
#pragma once

#include "platform/ZrTypes.h"

#include <string>
#include <vector>

class ZrTreesDescription
{
public:
    struct File
    {
        std::string m_strName; // as written, backslashes kept
        std::vector<u8> m_kBytes;
    };

    // Reads the description and builds every file; false with the reason in error.
    static bool Read(const u8* bytes, u32 count, std::vector<File>& files, std::string& error);
    // The name as a path below the output folder: backslashes become slashes.
    static std::string OutputPath(const std::string& name);
};
