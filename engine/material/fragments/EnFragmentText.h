// EnFragmentText: a shader fragment written as literal data (stage, name, description, typed resources, code blocks),
// the form in which every fragment library of the engine stores its fragments, and the builder that turns one into a
// library node by the common generator pattern.
#pragma once

#include "platform/ZrTypes.h"

class EnMaterialFragmentNode;
class EnMaterialNodeLibrary;

// One input or output: type variable (semantic/label) = default, count. Empty texts stay unset.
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
    // Stored with its framing: a line break and the indentation before each line, a line break and four blanks
    // after the last.
    const char* m_pcText;
};

struct EnFragmentText
{
    // The largest fragment (the sky's "CalcAtmosphericScatteringValues") has 24 inputs, "SplitRGBA" four outputs,
    // the PCF fragments three blocks.
    static constexpr u32 MAX_INPUTS = 24;
    static constexpr u32 MAX_OUTPUTS = 4;
    static constexpr u32 MAX_CODE = 3;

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

// A new fragment node (reference count 0): type, name, description, the inputs and outputs in order (semantic,
// label, default and count only where the text has them), then the code blocks.
EnMaterialFragmentNode* EnBuildFragmentNode(const EnFragmentText& kText);
// The generators' one step: the built node appended to the library, which holds it.
void EnAddFragmentNode(EnMaterialNodeLibrary* pkLibrary, const EnFragmentText& kText);

// Literal helpers of the fragment tables. A resource: type, variable, semantic, label ("" for none).
#define EN_FR(type, variable, semantic, label) {type, variable, semantic, label, nullptr, 1}
#define EN_FRD(type, variable, semantic, label, defaultText) {type, variable, semantic, label, defaultText, 1}
#define EN_FRN(type, variable, semantic, label, count) {type, variable, semantic, label, nullptr, count}
// Framing: a line break and four blanks before the first line and after the last (lines inside the literal carry
// their own "\n" and indentation).
#define EN_FRAME(text) "\n    " text "\n    "
// The common block sets: A for vertex and pixel programs, P for pixel programs only.
#define EN_LANGUAGE_HLSL_CG "hlsl/Cg"
#define EN_PLATFORMS_ALL "D3D10/DX9/Xenon/PS3"
#define EN_TARGETS_A "vs_1_1/ps_2_0/vs_4_0/ps_4_0"
#define EN_TARGETS_P "ps_2_0/ps_4_0"
#define EN_BLOCK_A(text) {EN_LANGUAGE_HLSL_CG, EN_PLATFORMS_ALL, EN_TARGETS_A, EN_FRAME(text)}
#define EN_BLOCK_P(text) {EN_LANGUAGE_HLSL_CG, EN_PLATFORMS_ALL, EN_TARGETS_P, EN_FRAME(text)}
