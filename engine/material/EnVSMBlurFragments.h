// EnVSMBlurFragments: the shader fragments of the variance-shadow-map blur material, as text: node type, name,
// description, typed resources and code blocks of the 35 fragments of its own, and the order of the 44 nodes of its
// library (the other nine come from the standard library's generators). The material's library builder makes one
// fragment node from each entry.
#pragma once

#include "core/ZrTypes.h"

// One input or output: type variable [semantic, label] (= default), count.
struct EnFragmentResourceText
{
    const char* m_pcType;
    const char* m_pcVariable;
    const char* m_pcSemantic;
    const char* m_pcLabel;
    const char* m_pcDefault; // null without a default
    u32 m_uCount;
};

struct EnFragmentCodeText
{
    const char* m_pcLanguage;
    const char* m_pcPlatforms;
    const char* m_pcTargets;
    // Framed as the fragment libraries store their bodies: a line break and four spaces before each line, a line
    // break and four spaces after the last.
    const char* m_pcText;
};

struct EnFragmentText
{
    static constexpr u32 MAX_INPUTS = 5;
    static constexpr u32 MAX_OUTPUTS = 2;
    static constexpr u32 MAX_CODE = 2;

    const char* m_pcNodeType;
    const char* m_pcName;
    const char* m_pcDescription;
    EnFragmentResourceText m_akInputs[MAX_INPUTS];
    u32 m_uInputs;
    EnFragmentResourceText m_akOutputs[MAX_OUTPUTS];
    u32 m_uOutputs;
    EnFragmentCodeText m_akCode[MAX_CODE];
    u32 m_uCode;
};

class EnVSMBlurFragments
{
public:
    static constexpr u32 NODE_COUNT = 44;
    static constexpr u32 OWN_COUNT = 35;
    static constexpr u32 LIBRARY_VERSION = 2;

    // The library's nodes in order; null past the end.
    static const char* GetNodeName(u32 index);
    // Whether the node at index is one of the standard library's fragments.
    static bool IsShared(u32 index);
    // The material's own fragment of that name, or null (shared and unknown names).
    static const EnFragmentText* Find(const char* name);
    static const EnFragmentText& GetOwn(u32 index);
};
