// ZrTreesForestFile: the text forest file (".stf"): blocks of a model line naming a ".srt" file, a count line and
// that many instance lines "x y z [rotation [scale]]". Reading never fails: what cannot be read takes its default,
// and the first sign of damage is answered so that the user can be told.
// A model line naming a path already read adds its block's instances to that model, so every path is listed once.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrTreesForestFile
{
public:
    // More instances of one model (over all its blocks) are not kept; a count never runs past the lines the file
    // holds.
    static constexpr u32 MAX_INSTANCES_PER_MODEL = 100000;

    struct Instance
    {
        f32 m_afPosition[3] = {};
        f32 m_fRotation = 0.0f; // radians
        f32 m_fScale = 1.0f;
    };
    struct Model
    {
        ZrString8 m_strPath; // the forest file's folder followed by the model line
        std::vector<Instance> m_aInstances;
    };

    // directory: the forest file's folder as 8-bit text, with its trailing separator (or empty). Answers null for a
    // whole file, else why it looks damaged (a phrase without a full stop): no model at all, a count that cannot be
    // read or asks for more lines than are left, or an instance line without its three coordinates.
    static const char* Parse(const u8* bytes, size_t size, const char* directory, std::vector<Model>& models);
};
