// EnVSMBlurFragments: the shader fragments of the variance-shadow-map blur material, as text: node type, name,
// description, typed resources and code blocks of the 35 fragments of its own, and the order of the 44 nodes of its
// library (the other nine come from the standard library's generators). Six of its own are also the standard
// library's ("TransformPosition", "TexTransformApply", "NormalizeFloat4", "NormalizeFloat2", "FloatToFloat3",
// "FloatToFloat4"): their generators live here and both libraries call them.
#pragma once

#include "engine/material/fragments/EnFragmentText.h"

class EnVSMBlurFragments
{
public:
    static constexpr u32 NODE_COUNT = 44;
    static constexpr u32 OWN_COUNT = 35;
    static constexpr u32 LIBRARY_VERSION = 2;

    // The library's nodes in order; null past the end.
    static const char* GetNodeName(u32 index);
    // Whether the node at index is one of the standard library's fragments built by its generator.
    static bool IsShared(u32 index);
    // The material's own fragment of that name, or null (shared and unknown names).
    static const EnFragmentText* Find(const char* name);
    static const EnFragmentText& GetOwn(u32 index);
};
