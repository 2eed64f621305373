// ZrD3DXEffectParse: the effect-file reader of the D3DX stand-in: cuts an effect text into plain HLSL for the
// shader compiler and a description of its parameters, samplers, techniques and passes (the subset is written
// down in ZrD3DXEffectParse.cpp).
#pragma once

#include "platform/ZrTypes.h"

#include <string>
#include <vector>

// Bounds on outside input: an effect past any of them is refused with its line.
constexpr u32 ZR_D3DX_EFFECT_MAX_TEXT = 1u << 20;
constexpr u32 ZR_D3DX_EFFECT_MAX_NESTING = 64;
constexpr u32 ZR_D3DX_EFFECT_MAX_PARAMETERS = 1024;
constexpr u32 ZR_D3DX_EFFECT_MAX_TECHNIQUES = 256;
constexpr u32 ZR_D3DX_EFFECT_MAX_PASSES = 32;
constexpr u32 ZR_D3DX_EFFECT_MAX_ANNOTATIONS = 64;
constexpr u32 ZR_D3DX_EFFECT_MAX_STATES = 256;
constexpr u32 ZR_D3DX_EFFECT_MAX_STRING = 1024;
constexpr u32 ZR_D3DX_EFFECT_MAX_NAME = 255;
constexpr u32 ZR_D3DX_EFFECT_MAX_ELEMENTS = 4096;
constexpr u32 ZR_D3DX_EFFECT_MAX_INITIALIZER = 16384;

// A parameter or an annotation with D3DX's classes and types (D3DXPARAMETER_CLASS, D3DXPARAMETER_TYPE values).
struct ZrD3DXEffectValueDecl
{
    std::string m_kName;
    std::string m_kSemantic;
    u32 m_uClass = 0;
    u32 m_uType = 3;
    u32 m_uRows = 1;
    u32 m_uColumns = 1;
    u32 m_uElements = 0; // 0: not an array
    std::vector<float> m_kNumbers; // the initializer's (or literal's) numbers, true/false as 1/0
    std::string m_kString;         // a string's value
    u32 m_uLine = 0;
};

struct ZrD3DXEffectStateDecl
{
    u32 m_uState = 0;
    u32 m_uValue = 0;
};

struct ZrD3DXEffectParameterDecl : ZrD3DXEffectValueDecl
{
    std::vector<ZrD3DXEffectValueDecl> m_kAnnotations;
    bool m_bRowMajor = false;
    // A sampler's "Texture = <T>" and its sampler states (D3DSAMPLERSTATETYPE, value).
    std::string m_kSamplerTexture;
    std::vector<ZrD3DXEffectStateDecl> m_kSamplerStates;
};

struct ZrD3DXEffectPassDecl
{
    std::string m_kName;
    std::vector<ZrD3DXEffectValueDecl> m_kAnnotations;
    // A shader assignment: set, and when set the entry point and profile ("" entry for NULL).
    bool m_bVertexSet = false, m_bPixelSet = false;
    std::string m_kVertexEntry, m_kVertexProfile, m_kPixelEntry, m_kPixelProfile;
    std::vector<ZrD3DXEffectStateDecl> m_kRenderStates; // D3DRENDERSTATETYPE, value; in the file's order
    u32 m_uLine = 0;
};

struct ZrD3DXEffectTechniqueDecl
{
    std::string m_kName;
    std::vector<ZrD3DXEffectValueDecl> m_kAnnotations;
    std::vector<ZrD3DXEffectPassDecl> m_kPasses;
};

struct ZrD3DXEffectDescription
{
    std::string m_kHlsl; // the text with semantics, annotations, state blocks, textures and techniques blanked
    std::vector<ZrD3DXEffectParameterDecl> m_kParameters;
    std::vector<ZrD3DXEffectTechniqueDecl> m_kTechniques;
};

// False with "effect(LINE): error: ..." lines in kErrors for anything outside the subset or past a bound. Line
// breaks of the HLSL stay where they were, so the compiler's lines name the file's.
bool ZrD3DXParseEffect(const char* pcText, u32 uLength, ZrD3DXEffectDescription& kOut, std::string& kErrors);

// Direct3D 9 effect state names ("AlphaBlendEnable", "MinFilter"; case ignored) to their numbers, and the value
// names of a state ("SrcAlpha", "Linear", "True"; case ignored, also the D3D prefix forms) to values.
bool ZrD3DXEffectRenderState(const char* pcName, u32& uState);
bool ZrD3DXEffectSamplerState(const char* pcName, u32& uState);
bool ZrD3DXEffectStateValue(bool bSampler, u32 uState, const char* pcValue, u32& uValue);
