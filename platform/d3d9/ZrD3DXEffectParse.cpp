// ZrD3DXEffectParse: the effect-file reader of the D3DX stand-in.
//
// The project's effect subset (gamedata/README.md repeats it for authors):
// - File scope is HLSL as for programs: functions, structs, typedefs, preprocessor lines and global variables, one
//   name per declaration. "#include" lines are replaced by their files before reading (D3DXCreateEffect does it,
//   through the caller's include handler); other directives stay for the compiler and do not apply to the effect
//   syntax below (no macros in techniques, no conditional parameters).
// - A global may carry a semantic ("float4x4 WVP : WORLDVIEWPROJECTION;") and, after it, an annotation block
//   "< string|int|float|bool name = literal; ... >"; "static" globals are no parameters. Register bindings
//   (": register(c4)") stay for the compiler.
// - "texture", "texture1D/2D/3D/CUBE" objects (annotations allowed, no initializer) and "string" globals are
//   parameters only; the compiler never sees them.
// - Samplers ("sampler", "sampler1D/2D/3D/CUBE") may be set with "= sampler_state { Texture = <T>; MinFilter =
//   Linear; ... }" using Direct3D 9 sampler-state names.
// - "technique Name < ... > { pass Name < ... > { ... } ... }" (names and annotations optional). A pass holds
//   "VertexShader = compile vs_3_0 Fn();" / "PixelShader = compile ps_3_0 Fn();" (or "= NULL;") and render-state
//   assignments "State = Value;" with Direct3D 9 effect state names and their value names (case ignored) or
//   numbers.
// Anything else fails with its line; every count, length and nesting depth is bounded (ZrD3DXEffectParse.h).
#include "platform/d3d9/ZrD3DXEffectParse.h"

#include "platform/d3d9/ZrD3D9.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Named, not anonymous: a unity build puts this file beside the compiler's own token types.
namespace ZrD3DXEffectParseDetail
{
enum EValueKind : u8
{
    VK_DWORD,
    VK_FLOAT,
    VK_BOOL,
    VK_BLEND,
    VK_BLENDOP,
    VK_CMP,
    VK_CULL,
    VK_FILL,
    VK_SHADE,
    VK_STENCILOP,
    VK_ZB,
    VK_FOG,
    VK_TEXF,
    VK_ADDRESS,
    VK_MCS,
};

struct StateName
{
    const char* m_pcName; // lower case, no underscores
    u32 m_uState;
    EValueKind m_eKind;
};

const StateName RENDER_STATES[] = {
    {"zenable", 7, VK_ZB},
    {"fillmode", 8, VK_FILL},
    {"shademode", 9, VK_SHADE},
    {"zwriteenable", 14, VK_BOOL},
    {"alphatestenable", 15, VK_BOOL},
    {"lastpixel", 16, VK_BOOL},
    {"srcblend", 19, VK_BLEND},
    {"destblend", 20, VK_BLEND},
    {"cullmode", 22, VK_CULL},
    {"zfunc", 23, VK_CMP},
    {"alpharef", 24, VK_DWORD},
    {"alphafunc", 25, VK_CMP},
    {"ditherenable", 26, VK_BOOL},
    {"alphablendenable", 27, VK_BOOL},
    {"fogenable", 28, VK_BOOL},
    {"specularenable", 29, VK_BOOL},
    {"fogcolor", 34, VK_DWORD},
    {"fogtablemode", 35, VK_FOG},
    {"fogstart", 36, VK_FLOAT},
    {"fogend", 37, VK_FLOAT},
    {"fogdensity", 38, VK_FLOAT},
    {"rangefogenable", 48, VK_BOOL},
    {"stencilenable", 52, VK_BOOL},
    {"stencilfail", 53, VK_STENCILOP},
    {"stencilzfail", 54, VK_STENCILOP},
    {"stencilpass", 55, VK_STENCILOP},
    {"stencilfunc", 56, VK_CMP},
    {"stencilref", 57, VK_DWORD},
    {"stencilmask", 58, VK_DWORD},
    {"stencilwritemask", 59, VK_DWORD},
    {"texturefactor", 60, VK_DWORD},
    {"wrap0", 128, VK_DWORD},
    {"wrap1", 129, VK_DWORD},
    {"wrap2", 130, VK_DWORD},
    {"wrap3", 131, VK_DWORD},
    {"wrap4", 132, VK_DWORD},
    {"wrap5", 133, VK_DWORD},
    {"wrap6", 134, VK_DWORD},
    {"wrap7", 135, VK_DWORD},
    {"clipping", 136, VK_BOOL},
    {"lighting", 137, VK_BOOL},
    {"ambient", 139, VK_DWORD},
    {"fogvertexmode", 140, VK_FOG},
    {"colorvertex", 141, VK_BOOL},
    {"localviewer", 142, VK_BOOL},
    {"normalizenormals", 143, VK_BOOL},
    {"diffusematerialsource", 145, VK_MCS},
    {"specularmaterialsource", 146, VK_MCS},
    {"ambientmaterialsource", 147, VK_MCS},
    {"emissivematerialsource", 148, VK_MCS},
    {"vertexblend", 151, VK_DWORD},
    {"clipplaneenable", 152, VK_DWORD},
    {"pointsize", 154, VK_FLOAT},
    {"pointsizemin", 155, VK_FLOAT},
    {"pointspriteenable", 156, VK_BOOL},
    {"pointscaleenable", 157, VK_BOOL},
    {"pointscalea", 158, VK_FLOAT},
    {"pointscaleb", 159, VK_FLOAT},
    {"pointscalec", 160, VK_FLOAT},
    {"multisampleantialias", 161, VK_BOOL},
    {"multisamplemask", 162, VK_DWORD},
    {"patchedgestyle", 163, VK_DWORD},
    {"pointsizemax", 166, VK_FLOAT},
    {"indexedvertexblendenable", 167, VK_BOOL},
    {"colorwriteenable", 168, VK_DWORD},
    {"tweenfactor", 170, VK_FLOAT},
    {"blendop", 171, VK_BLENDOP},
    {"positiondegree", 172, VK_DWORD},
    {"normaldegree", 173, VK_DWORD},
    {"scissortestenable", 174, VK_BOOL},
    {"slopescaledepthbias", 175, VK_FLOAT},
    {"antialiasedlineenable", 176, VK_BOOL},
    {"mintessellationlevel", 178, VK_FLOAT},
    {"maxtessellationlevel", 179, VK_FLOAT},
    {"adaptivetessx", 180, VK_FLOAT},
    {"adaptivetessy", 181, VK_FLOAT},
    {"adaptivetessz", 182, VK_FLOAT},
    {"adaptivetessw", 183, VK_FLOAT},
    {"enableadaptivetessellation", 184, VK_BOOL},
    {"twosidedstencilmode", 185, VK_BOOL},
    {"ccwstencilfail", 186, VK_STENCILOP},
    {"ccwstencilzfail", 187, VK_STENCILOP},
    {"ccwstencilpass", 188, VK_STENCILOP},
    {"ccwstencilfunc", 189, VK_CMP},
    {"colorwriteenable1", 190, VK_DWORD},
    {"colorwriteenable2", 191, VK_DWORD},
    {"colorwriteenable3", 192, VK_DWORD},
    {"blendfactor", 193, VK_DWORD},
    {"srgbwriteenable", 194, VK_BOOL},
    {"depthbias", 195, VK_FLOAT},
    {"wrap8", 198, VK_DWORD},
    {"wrap9", 199, VK_DWORD},
    {"wrap10", 200, VK_DWORD},
    {"wrap11", 201, VK_DWORD},
    {"wrap12", 202, VK_DWORD},
    {"wrap13", 203, VK_DWORD},
    {"wrap14", 204, VK_DWORD},
    {"wrap15", 205, VK_DWORD},
    {"separatealphablendenable", 206, VK_BOOL},
    {"srcblendalpha", 207, VK_BLEND},
    {"destblendalpha", 208, VK_BLEND},
    {"blendopalpha", 209, VK_BLENDOP},
};

const StateName SAMPLER_STATES[] = {
    {"addressu", 1, VK_ADDRESS},     {"addressv", 2, VK_ADDRESS},       {"addressw", 3, VK_ADDRESS},
    {"bordercolor", 4, VK_DWORD},    {"magfilter", 5, VK_TEXF},         {"minfilter", 6, VK_TEXF},
    {"mipfilter", 7, VK_TEXF},       {"mipmaplodbias", 8, VK_FLOAT},    {"maxmiplevel", 9, VK_DWORD},
    {"maxanisotropy", 10, VK_DWORD}, {"srgbtexture", 11, VK_BOOL},      {"elementindex", 12, VK_DWORD},
    {"dmapoffset", 13, VK_DWORD},
};

struct ValueName
{
    EValueKind m_eKind;
    const char* m_pcName; // lower case, no underscores
    u32 m_uValue;
};

const ValueName VALUE_NAMES[] = {
    {VK_BLEND, "zero", 1},           {VK_BLEND, "one", 2},              {VK_BLEND, "srccolor", 3},
    {VK_BLEND, "invsrccolor", 4},    {VK_BLEND, "srcalpha", 5},         {VK_BLEND, "invsrcalpha", 6},
    {VK_BLEND, "destalpha", 7},      {VK_BLEND, "invdestalpha", 8},     {VK_BLEND, "destcolor", 9},
    {VK_BLEND, "invdestcolor", 10},  {VK_BLEND, "srcalphasat", 11},     {VK_BLEND, "bothsrcalpha", 12},
    {VK_BLEND, "bothinvsrcalpha", 13}, {VK_BLEND, "blendfactor", 14},   {VK_BLEND, "invblendfactor", 15},
    {VK_BLENDOP, "add", 1},          {VK_BLENDOP, "subtract", 2},       {VK_BLENDOP, "revsubtract", 3},
    {VK_BLENDOP, "min", 4},          {VK_BLENDOP, "max", 5},            {VK_CMP, "never", 1},
    {VK_CMP, "less", 2},             {VK_CMP, "equal", 3},              {VK_CMP, "lessequal", 4},
    {VK_CMP, "greater", 5},          {VK_CMP, "notequal", 6},           {VK_CMP, "greaterequal", 7},
    {VK_CMP, "always", 8},           {VK_CULL, "none", 1},              {VK_CULL, "cw", 2},
    {VK_CULL, "ccw", 3},             {VK_FILL, "point", 1},             {VK_FILL, "wireframe", 2},
    {VK_FILL, "solid", 3},           {VK_SHADE, "flat", 1},             {VK_SHADE, "gouraud", 2},
    {VK_SHADE, "phong", 3},          {VK_STENCILOP, "keep", 1},         {VK_STENCILOP, "zero", 2},
    {VK_STENCILOP, "replace", 3},    {VK_STENCILOP, "incrsat", 4},      {VK_STENCILOP, "decrsat", 5},
    {VK_STENCILOP, "invert", 6},     {VK_STENCILOP, "incr", 7},         {VK_STENCILOP, "decr", 8},
    {VK_ZB, "false", 0},             {VK_ZB, "true", 1},                {VK_ZB, "usew", 2},
    {VK_FOG, "none", 0},             {VK_FOG, "exp", 1},                {VK_FOG, "exp2", 2},
    {VK_FOG, "linear", 3},           {VK_TEXF, "none", 0},              {VK_TEXF, "point", 1},
    {VK_TEXF, "linear", 2},          {VK_TEXF, "anisotropic", 3},       {VK_TEXF, "pyramidalquad", 6},
    {VK_TEXF, "gaussianquad", 7},    {VK_ADDRESS, "wrap", 1},           {VK_ADDRESS, "mirror", 2},
    {VK_ADDRESS, "clamp", 3},        {VK_ADDRESS, "border", 4},         {VK_ADDRESS, "mirroronce", 5},
    {VK_MCS, "material", 0},         {VK_MCS, "color1", 1},             {VK_MCS, "color2", 2},
};

// The prefix of the Direct3D enumerator names of a kind ("D3DBLEND_ONE"), normalised.
const char* KindPrefix(EValueKind eKind)
{
    switch (eKind) {
    case VK_BLEND: return "d3dblend";
    case VK_BLENDOP: return "d3dblendop";
    case VK_CMP: return "d3dcmp";
    case VK_CULL: return "d3dcull";
    case VK_FILL: return "d3dfill";
    case VK_SHADE: return "d3dshade";
    case VK_STENCILOP: return "d3dstencilop";
    case VK_ZB: return "d3dzb";
    case VK_FOG: return "d3dfog";
    case VK_TEXF: return "d3dtexf";
    case VK_ADDRESS: return "d3dtaddress";
    case VK_MCS: return "d3dmcs";
    default: return nullptr;
    }
}

std::string Normalise(const char* pc)
{
    std::string k;
    for (; *pc; ++pc)
        if (*pc != '_')
            k += char(std::tolower(static_cast<unsigned char>(*pc)));
    return k;
}

const StateName* FindState(bool bSampler, const char* pcName)
{
    const std::string k = Normalise(pcName);
    if (bSampler) {
        for (const StateName& s : SAMPLER_STATES)
            if (k == s.m_pcName)
                return &s;
    } else {
        for (const StateName& s : RENDER_STATES)
            if (k == s.m_pcName)
                return &s;
    }
    return nullptr;
}

const StateName* FindStateByNumber(bool bSampler, u32 uState)
{
    if (bSampler) {
        for (const StateName& s : SAMPLER_STATES)
            if (s.m_uState == uState)
                return &s;
    } else {
        for (const StateName& s : RENDER_STATES)
            if (s.m_uState == uState)
                return &s;
    }
    return nullptr;
}

bool NamedValue(EValueKind eKind, const char* pcValue, u32& uValue)
{
    std::string k = Normalise(pcValue);
    if (k == "true" || k == "false") {
        uValue = k == "true" ? 1 : 0;
        return true;
    }
    const char* pcPrefix = KindPrefix(eKind);
    if (pcPrefix && k.compare(0, std::strlen(pcPrefix), pcPrefix) == 0)
        k.erase(0, std::strlen(pcPrefix));
    for (const ValueName& v : VALUE_NAMES)
        if (v.m_eKind == eKind && k == v.m_pcName) {
            uValue = v.m_uValue;
            return true;
        }
    return false;
}

enum ETokenKind : u8
{
    TK_END,
    TK_IDENT,
    TK_NUMBER,
    TK_STRING,
    TK_PUNCT,
    TK_HASH,
    TK_BAD,
};

struct Token
{
    ETokenKind m_eKind = TK_END;
    u32 m_uBegin = 0, m_uEnd = 0, m_uLine = 1;
    std::string m_kText; // a string's value without quotes

    bool Is(char c) const { return m_eKind == TK_PUNCT && m_kText.size() == 1 && m_kText[0] == c; }
    bool IsIdent(const char* pc) const { return m_eKind == TK_IDENT && m_kText == pc; }
    bool IsIdentNoCase(const char* pc) const
    {
        if (m_eKind != TK_IDENT || m_kText.size() != std::strlen(pc))
            return false;
        for (size_t i = 0; i < m_kText.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(m_kText[i])) != std::tolower(static_cast<unsigned char>(pc[i])))
                return false;
        return true;
    }
};

class Parser
{
public:
    Parser(const char* pcText, u32 uLength, ZrD3DXEffectDescription& kOut, std::string& kErrors)
        : m_pcText(pcText), m_uLength(uLength), m_kOut(kOut), m_kErrors(kErrors)
    {
    }

    bool Run()
    {
        m_kOut.m_kHlsl.assign(m_pcText, m_uLength);
        for (;;) {
            Token k = Next();
            if (m_bFailed)
                return false;
            if (k.m_eKind == TK_END)
                return true;
            if (k.m_eKind == TK_HASH || k.Is(';'))
                continue;
            if (k.m_eKind != TK_IDENT)
                return Fail(k.m_uLine, "unexpected \"" + Excerpt(k) + "\" at file scope");
            bool bOk;
            if (k.m_kText == "technique")
                bOk = Technique(k);
            else if (k.m_kText.compare(0, 9, "technique") == 0 || k.m_kText == "pass")
                bOk = Fail(k.m_uLine, "\"" + k.m_kText + "\" is not in the effect subset");
            else if (k.m_kText == "struct" || k.m_kText == "typedef")
                bOk = SkipStatement();
            else
                bOk = Declaration(k);
            if (!bOk)
                return false;
        }
    }

private:
    bool Fail(u32 uLine, const std::string& kMessage)
    {
        if (!m_bFailed) {
            char acLine[32];
            std::snprintf(acLine, sizeof(acLine), "effect(%u): error: ", uLine);
            m_kErrors += acLine + kMessage + "\n";
        }
        m_bFailed = true;
        return false;
    }

    std::string Excerpt(const Token& k) const
    {
        return std::string(m_pcText + k.m_uBegin, std::min<u32>(k.m_uEnd - k.m_uBegin, 32));
    }

    void Blank(u32 uBegin, u32 uEnd)
    {
        for (u32 i = uBegin; i < uEnd && i < m_kOut.m_kHlsl.size(); ++i)
            if (m_kOut.m_kHlsl[i] != '\n')
                m_kOut.m_kHlsl[i] = ' ';
    }

    //-----------------------------------------------------------------------------
    // tokens
    //-----------------------------------------------------------------------------
    char At(u32 i) const { return i < m_uLength ? m_pcText[i] : '\0'; }

    void SkipSpace()
    {
        while (m_uAt < m_uLength) {
            const char c = m_pcText[m_uAt];
            if (c == '\n') {
                ++m_uLine;
                ++m_uAt;
                m_bLineStart = true;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_uAt;
            } else if (c == '/' && At(m_uAt + 1) == '/') {
                while (m_uAt < m_uLength && m_pcText[m_uAt] != '\n')
                    ++m_uAt;
            } else if (c == '/' && At(m_uAt + 1) == '*') {
                m_uAt += 2;
                while (m_uAt < m_uLength && !(m_pcText[m_uAt] == '*' && At(m_uAt + 1) == '/')) {
                    if (m_pcText[m_uAt] == '\n')
                        ++m_uLine;
                    ++m_uAt;
                }
                m_uAt = m_uAt < m_uLength ? m_uAt + 2 : m_uLength;
            } else {
                break;
            }
        }
    }

    Token Lex()
    {
        SkipSpace();
        Token k;
        k.m_uBegin = m_uAt;
        k.m_uLine = m_uLine;
        if (m_uAt >= m_uLength) {
            k.m_eKind = TK_END;
            k.m_uEnd = m_uAt;
            return k;
        }
        const char c = m_pcText[m_uAt];
        const bool bLineStart = m_bLineStart;
        m_bLineStart = false;
        if (c == '#') {
            if (!bLineStart) {
                k.m_eKind = TK_BAD;
                k.m_uEnd = m_uAt + 1;
                return k;
            }
            // A preprocessor line stays for the compiler; continuation lines belong to it.
            while (m_uAt < m_uLength && m_pcText[m_uAt] != '\n') {
                if (m_pcText[m_uAt] == '\\' && At(m_uAt + 1) == '\n') {
                    ++m_uLine;
                    ++m_uAt;
                }
                ++m_uAt;
            }
            k.m_eKind = TK_HASH;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            while (m_uAt < m_uLength &&
                   (std::isalnum(static_cast<unsigned char>(m_pcText[m_uAt])) || m_pcText[m_uAt] == '_'))
                ++m_uAt;
            k.m_eKind = TK_IDENT;
            k.m_kText.assign(m_pcText + k.m_uBegin, m_uAt - k.m_uBegin);
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && std::isdigit(static_cast<unsigned char>(At(m_uAt + 1))))) {
            while (m_uAt < m_uLength) {
                const char d = m_pcText[m_uAt];
                if (std::isalnum(static_cast<unsigned char>(d)) || d == '.')
                    ++m_uAt;
                else if ((d == '+' || d == '-') && (At(m_uAt - 1) == 'e' || At(m_uAt - 1) == 'E') &&
                         !(At(k.m_uBegin + 1) == 'x' || At(k.m_uBegin + 1) == 'X'))
                    ++m_uAt;
                else
                    break;
            }
            k.m_eKind = TK_NUMBER;
            k.m_kText.assign(m_pcText + k.m_uBegin, m_uAt - k.m_uBegin);
        } else if (c == '"') {
            ++m_uAt;
            k.m_eKind = TK_STRING;
            while (m_uAt < m_uLength && m_pcText[m_uAt] != '"' && m_pcText[m_uAt] != '\n') {
                char d = m_pcText[m_uAt++];
                if (d == '\\' && m_uAt < m_uLength && m_pcText[m_uAt] != '\n') {
                    d = m_pcText[m_uAt++];
                    d = d == 'n' ? '\n' : d == 't' ? '\t' : d;
                }
                if (k.m_kText.size() >= ZR_D3DX_EFFECT_MAX_STRING) {
                    k.m_eKind = TK_BAD;
                    break;
                }
                k.m_kText += d;
            }
            if (k.m_eKind == TK_STRING && At(m_uAt) == '"')
                ++m_uAt;
            else
                k.m_eKind = TK_BAD;
        } else {
            ++m_uAt;
            k.m_eKind = TK_PUNCT;
            k.m_kText.assign(1, c);
        }
        k.m_uEnd = m_uAt;
        return k;
    }

    Token Next()
    {
        if (m_bHasPeek) {
            m_bHasPeek = false;
            return m_kPeek;
        }
        Token k = Lex();
        if (k.m_eKind == TK_BAD)
            Fail(k.m_uLine, k.m_uEnd > k.m_uBegin && m_pcText[k.m_uBegin] == '"'
                                ? "unterminated or overlong string"
                                : "unexpected \"" + Excerpt(k) + "\"");
        if (k.m_eKind == TK_IDENT && k.m_kText.size() > ZR_D3DX_EFFECT_MAX_NAME)
            Fail(k.m_uLine, "name longer than 255 characters");
        return k;
    }

    const Token& Peek()
    {
        if (!m_bHasPeek) {
            m_kPeek = Next();
            m_bHasPeek = true;
        }
        return m_kPeek;
    }

    bool Expect(char c, Token* pkOut = nullptr)
    {
        Token k = Next();
        if (m_bFailed)
            return false;
        if (!k.Is(c))
            return Fail(k.m_uLine, std::string("expected '") + c + "', found \"" + Excerpt(k) + "\"");
        if (pkOut)
            *pkOut = k;
        return true;
    }

    bool ExpectIdent(Token& k, const char* pcWhat)
    {
        k = Next();
        if (m_bFailed)
            return false;
        if (k.m_eKind != TK_IDENT)
            return Fail(k.m_uLine, std::string("expected ") + pcWhat + ", found \"" + Excerpt(k) + "\"");
        return true;
    }

    // After an opening bracket: skips to its partner (brackets of every kind nest), bounded.
    bool SkipBalanced(char cOpen, Token& kClose)
    {
        std::string kStack(1, cOpen == '(' ? ')' : cOpen == '[' ? ']' : '}');
        for (;;) {
            Token k = Next();
            if (m_bFailed)
                return false;
            if (k.m_eKind == TK_END)
                return Fail(k.m_uLine, std::string("unclosed '") + cOpen + "'");
            if (k.m_eKind != TK_PUNCT)
                continue;
            const char c = k.m_kText[0];
            if (c == '(' || c == '[' || c == '{') {
                if (kStack.size() >= ZR_D3DX_EFFECT_MAX_NESTING)
                    return Fail(k.m_uLine, "nesting deeper than 64");
                kStack += c == '(' ? ')' : c == '[' ? ']' : '}';
            } else if (c == ')' || c == ']' || c == '}') {
                if (c != kStack.back())
                    return Fail(k.m_uLine, std::string("unbalanced '") + c + "'");
                kStack.pop_back();
                if (kStack.empty()) {
                    kClose = k;
                    return true;
                }
            }
        }
    }

    // "struct ... { ... } ;" and "typedef ... ;": kept for the compiler.
    bool SkipStatement()
    {
        for (;;) {
            Token k = Next();
            if (m_bFailed)
                return false;
            if (k.m_eKind == TK_END)
                return Fail(k.m_uLine, "unfinished declaration");
            if (k.Is(';'))
                return true;
            Token kClose;
            if ((k.Is('{') || k.Is('(') || k.Is('[')) && !SkipBalanced(k.m_kText[0], kClose))
                return false;
        }
    }

    //-----------------------------------------------------------------------------
    // types
    //-----------------------------------------------------------------------------
    static bool ScalarBase(const std::string& k, u32& uType, size_t& uLength)
    {
        static const struct
        {
            const char* m_pcName;
            u32 m_uType;
        } BASES[] = {{"float", 3}, {"half", 3}, {"double", 3}, {"uint", 2}, {"int", 2}, {"dword", 2}, {"bool", 1}};
        for (const auto& b : BASES)
            if (k.compare(0, std::strlen(b.m_pcName), b.m_pcName) == 0) {
                uType = b.m_uType;
                uLength = std::strlen(b.m_pcName);
                return true;
            }
        return false;
    }

    static bool NumericShape(const std::string& k, bool bRowMajor, ZrD3DXEffectValueDecl& d)
    {
        size_t uBase = 0;
        if (!ScalarBase(k, d.m_uType, uBase))
            return false;
        const std::string kRest = k.substr(uBase);
        if (kRest.empty()) {
            d.m_uClass = 0;
            return true;
        }
        auto Digit = [](char c) { return c >= '1' && c <= '4'; };
        if (kRest.size() == 1 && Digit(kRest[0])) {
            d.m_uClass = 1;
            d.m_uColumns = u32(kRest[0] - '0');
            return true;
        }
        if (kRest.size() == 3 && Digit(kRest[0]) && kRest[1] == 'x' && Digit(kRest[2])) {
            d.m_uClass = bRowMajor ? 2 : 3;
            d.m_uRows = u32(kRest[0] - '0');
            d.m_uColumns = u32(kRest[2] - '0');
            return true;
        }
        return false;
    }

    static bool ObjectType(const std::string& k, u32& uType)
    {
        static const struct
        {
            const char* m_pcName;
            u32 m_uType;
        } TEXTURES[] = {{"texture", 5}, {"texture1d", 6}, {"texture2d", 7}, {"texture3d", 8}, {"texturecube", 9}};
        std::string kLower;
        for (char c : k)
            kLower += char(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& t : TEXTURES)
            if (kLower == t.m_pcName) {
                uType = t.m_uType;
                return true;
            }
        // Samplers keep HLSL's spelling: the compiler reads their declarations.
        static const struct
        {
            const char* m_pcName;
            u32 m_uType;
        } SAMPLERS[] = {{"sampler", 10}, {"sampler1D", 11}, {"sampler2D", 12}, {"sampler3D", 13}, {"samplerCUBE", 14}};
        for (const auto& s : SAMPLERS)
            if (k == s.m_pcName) {
                uType = s.m_uType;
                return true;
            }
        if (k == "string") {
            uType = 4;
            return true;
        }
        return false;
    }

    // "vector<float, 4>" / "matrix<float, 4, 4>" after the keyword.
    bool TemplateShape(const Token& kType, bool bRowMajor, ZrD3DXEffectValueDecl& d)
    {
        Token k;
        if (!Expect('<') || !ExpectIdent(k, "a scalar type"))
            return false;
        u32 uBaseType = 0;
        size_t uBase = 0;
        if (!ScalarBase(k.m_kText, uBaseType, uBase) || uBase != k.m_kText.size())
            return Fail(k.m_uLine, "unsupported type in \"" + kType.m_kText + "<...>\"");
        u32 auSize[2] = {0, 0};
        const u32 uCount = kType.m_kText == "matrix" ? 2 : 1;
        for (u32 i = 0; i < uCount; ++i) {
            Token kNumber = Next();
            if (!kNumber.Is(',') || (kNumber = Next()).m_eKind != TK_NUMBER || kNumber.m_kText.size() != 1 ||
                kNumber.m_kText[0] < '1' || kNumber.m_kText[0] > '4')
                return Fail(kNumber.m_uLine, "expected a size of 1 to 4");
            auSize[i] = u32(kNumber.m_kText[0] - '0');
        }
        if (!Expect('>'))
            return false;
        d.m_uType = uBaseType;
        if (uCount == 1) {
            d.m_uClass = 1;
            d.m_uColumns = auSize[0];
        } else {
            d.m_uClass = bRowMajor ? 2 : 3;
            d.m_uRows = auSize[0];
            d.m_uColumns = auSize[1];
        }
        return true;
    }

    //-----------------------------------------------------------------------------
    // literals
    //-----------------------------------------------------------------------------
    // An optionally negated number, or true/false.
    bool Literal(Token& k, float& fValue)
    {
        bool bNegative = false;
        if (k.Is('-')) {
            bNegative = true;
            k = Next();
        }
        if (k.IsIdent("true") || k.IsIdent("false")) {
            fValue = k.IsIdent("true") ? 1.0f : 0.0f;
            return !bNegative;
        }
        if (k.m_eKind != TK_NUMBER)
            return false;
        std::string kText = k.m_kText;
        const bool bHex = kText.size() > 2 && kText[0] == '0' && (kText[1] == 'x' || kText[1] == 'X');
        while (!bHex && !kText.empty() && std::strchr("fFhHlLuU", kText.back()))
            kText.pop_back();
        char* pcEnd = nullptr;
        fValue = bHex ? float(std::strtoul(kText.c_str(), &pcEnd, 16)) : std::strtof(kText.c_str(), &pcEnd);
        if (!pcEnd || *pcEnd)
            return false;
        if (bNegative)
            fValue = -fValue;
        return true;
    }

    // An integer state value (decimal or hex, optionally negated), float bits for float states.
    bool NumberValue(Token& k, bool bFloat, u32& uValue)
    {
        bool bNegative = false;
        if (k.Is('-')) {
            bNegative = true;
            k = Next();
        }
        if (k.m_eKind != TK_NUMBER)
            return false;
        std::string kText = k.m_kText;
        const bool bHex = kText.size() > 2 && kText[0] == '0' && (kText[1] == 'x' || kText[1] == 'X');
        while (!bHex && !kText.empty() && std::strchr("fFhHlLuU", kText.back()))
            kText.pop_back();
        char* pcEnd = nullptr;
        if (bFloat) {
            float f = bHex ? float(std::strtoul(kText.c_str(), &pcEnd, 16)) : std::strtof(kText.c_str(), &pcEnd);
            if (bNegative)
                f = -f;
            std::memcpy(&uValue, &f, 4);
        } else {
            if (kText.find_first_of(".eE") != std::string::npos && !bHex)
                return false;
            const unsigned long long u = std::strtoull(kText.c_str(), &pcEnd, bHex ? 16 : 10);
            if (u > 0xFFFFFFFFull)
                return false;
            uValue = bNegative ? u32(0u - u32(u)) : u32(u);
        }
        return pcEnd && !*pcEnd;
    }

    // An int value takes only what an int holds: the cast of anything else is undefined.
    static bool IsInt(float f) { return f >= -2147483648.0f && f < 2147483648.0f; }

    // After '<': "type name = literal;" entries up to '>'.
    bool Annotations(std::vector<ZrD3DXEffectValueDecl>& kList, Token& kClose)
    {
        for (;;) {
            Token k = Next();
            if (m_bFailed)
                return false;
            if (k.Is('>')) {
                kClose = k;
                return true;
            }
            ZrD3DXEffectValueDecl a;
            a.m_uLine = k.m_uLine;
            if (k.IsIdent("string")) {
                a.m_uClass = 4;
                a.m_uType = 4;
            } else if (k.IsIdent("int") || k.IsIdent("float") || k.IsIdent("bool")) {
                a.m_uClass = 0;
                a.m_uType = k.IsIdent("int") ? 2 : k.IsIdent("float") ? 3 : 1;
            } else {
                return Fail(k.m_uLine, "an annotation is string, int, float or bool, not \"" + Excerpt(k) + "\"");
            }
            if (kList.size() >= ZR_D3DX_EFFECT_MAX_ANNOTATIONS)
                return Fail(k.m_uLine, "more than 64 annotations");
            Token kName;
            if (!ExpectIdent(kName, "an annotation name") || !Expect('='))
                return false;
            a.m_kName = kName.m_kText;
            Token kValue = Next();
            if (m_bFailed)
                return false;
            if (a.m_uType == 4) {
                if (kValue.m_eKind != TK_STRING)
                    return Fail(kValue.m_uLine, "annotation \"" + a.m_kName + "\" needs a string");
                a.m_kString = kValue.m_kText;
            } else {
                float f = 0;
                if (!Literal(kValue, f))
                    return Fail(kValue.m_uLine, "annotation \"" + a.m_kName + "\" needs a number");
                if (a.m_uType == 2 && !IsInt(f))
                    return Fail(kValue.m_uLine, "annotation \"" + a.m_kName + "\" is out of the int range");
                a.m_kNumbers.push_back(a.m_uType == 3 ? f : a.m_uType == 1 ? (f != 0 ? 1.0f : 0.0f) : float(i32(f)));
            }
            if (!Expect(';'))
                return false;
            kList.push_back(std::move(a));
        }
    }

    //-----------------------------------------------------------------------------
    // declarations
    //-----------------------------------------------------------------------------
    bool Declaration(const Token& kFirst)
    {
        static const char* const MODIFIERS[] = {"static", "uniform", "extern", "shared", "const", "volatile",
                                                "row_major", "column_major", "inline", "precise"};
        bool bStatic = false, bRowMajor = false;
        Token k = kFirst;
        for (;;) {
            bool bModifier = false;
            for (const char* pc : MODIFIERS)
                if (k.IsIdent(pc))
                    bModifier = true;
            if (!bModifier)
                break;
            bStatic |= k.IsIdent("static");
            bRowMajor |= k.IsIdent("row_major");
            k = Next();
            if (m_bFailed)
                return false;
        }
        if (k.m_eKind != TK_IDENT)
            return Fail(k.m_uLine, "expected a type, found \"" + Excerpt(k) + "\"");
        const Token kType = k;
        ZrD3DXEffectParameterDecl d;
        d.m_uLine = kType.m_uLine;
        d.m_bRowMajor = bRowMajor;
        bool bKnown = false, bObject = false;
        if ((kType.IsIdent("vector") || kType.IsIdent("matrix")) && Peek().Is('<')) {
            if (!TemplateShape(kType, bRowMajor, d))
                return false;
            bKnown = true;
        } else if (kType.IsIdent("matrix")) {
            d.m_uClass = bRowMajor ? 2 : 3;
            d.m_uRows = d.m_uColumns = 4;
            bKnown = true;
        } else if (kType.IsIdent("vector")) {
            d.m_uClass = 1;
            d.m_uColumns = 4;
            bKnown = true;
        } else if (NumericShape(kType.m_kText, bRowMajor, d)) {
            bKnown = true;
        } else if (ObjectType(kType.m_kText, d.m_uType)) {
            d.m_uClass = 4;
            bKnown = bObject = true;
        }
        Token kName;
        if (!ExpectIdent(kName, "a name"))
            return false;
        d.m_kName = kName.m_kText;
        if (Peek().Is('(')) {
            Token kClose;
            Next();
            if (!SkipBalanced('(', kClose))
                return false;
            for (;;) {
                Token kAfter = Next();
                if (m_bFailed)
                    return false;
                if (kAfter.Is(';'))
                    return true;
                if (kAfter.Is('{'))
                    return SkipBalanced('{', kClose);
                if (kAfter.Is(':')) {
                    Token kSemantic;
                    if (!ExpectIdent(kSemantic, "a semantic"))
                        return false;
                    continue;
                }
                return Fail(kAfter.m_uLine, "expected a function body, found \"" + Excerpt(kAfter) + "\"");
            }
        }
        if (!bKnown && !bStatic)
            return Fail(kType.m_uLine, "unsupported parameter type \"" + kType.m_kText + "\"");
        const bool bTexture = bObject && d.m_uType >= 5 && d.m_uType <= 9;
        const bool bSampler = bObject && d.m_uType >= 10 && d.m_uType <= 14;
        const bool bString = bObject && d.m_uType == 4;
        k = Next();
        if (k.Is('[')) {
            Token kSize = Next();
            float fSize = 0;
            if (m_bFailed || !Literal(kSize, fSize) || fSize < 1 || fSize > ZR_D3DX_EFFECT_MAX_ELEMENTS ||
                fSize != float(u32(fSize)))
                return Fail(kSize.m_uLine, "an array size is a number from 1 to 4096");
            d.m_uElements = u32(fSize);
            if (!Expect(']'))
                return false;
            k = Next();
            if (k.Is('['))
                return Fail(k.m_uLine, "arrays of arrays are not in the effect subset");
            if (bObject)
                return Fail(k.m_uLine, "arrays of textures, samplers or strings are not in the effect subset");
        }
        while (k.Is(':')) {
            const u32 uColon = k.m_uBegin;
            Token kSemantic;
            if (!ExpectIdent(kSemantic, "a semantic"))
                return false;
            if (kSemantic.IsIdent("register") || kSemantic.IsIdent("packoffset")) {
                Token kClose;
                if (!Expect('(') || !SkipBalanced('(', kClose))
                    return false;
            } else {
                if (!d.m_kSemantic.empty())
                    return Fail(kSemantic.m_uLine, "two semantics on \"" + d.m_kName + "\"");
                d.m_kSemantic = kSemantic.m_kText;
                Blank(uColon, kSemantic.m_uEnd);
            }
            k = Next();
        }
        if (k.Is('<')) {
            Token kClose;
            if (!Annotations(d.m_kAnnotations, kClose))
                return false;
            Blank(k.m_uBegin, kClose.m_uEnd);
            k = Next();
        }
        if (k.Is('=')) {
            if (bTexture)
                return Fail(k.m_uLine, "a texture takes no initializer");
            const u32 uEquals = k.m_uBegin;
            if (bSampler) {
                Token kClose;
                if (!SamplerState(d, kClose))
                    return false;
                Blank(uEquals, kClose.m_uEnd);
                k = Next();
            } else if (!Initializer(d, k)) {
                return false;
            }
        }
        if (m_bFailed)
            return false;
        if (k.Is(','))
            return Fail(k.m_uLine, "one name per declaration");
        if (!k.Is(';'))
            return Fail(k.m_uLine, "expected ';' after \"" + d.m_kName + "\", found \"" + Excerpt(k) + "\"");
        if (bTexture || bString)
            Blank(kFirst.m_uBegin, k.m_uEnd);
        if (bStatic)
            return true;
        if (m_kOut.m_kParameters.size() >= ZR_D3DX_EFFECT_MAX_PARAMETERS)
            return Fail(kName.m_uLine, "more than 1024 parameters");
        for (const ZrD3DXEffectParameterDecl& e : m_kOut.m_kParameters)
            if (e.m_kName == d.m_kName)
                return Fail(kName.m_uLine, "\"" + d.m_kName + "\" declared twice");
        m_kOut.m_kParameters.push_back(std::move(d));
        return true;
    }

    // After '=': the numbers (and a string's text) up to the ';' at this level, which k receives.
    bool Initializer(ZrD3DXEffectParameterDecl& d, Token& k)
    {
        u32 uDepth = 0;
        for (;;) {
            k = Next();
            if (m_bFailed)
                return false;
            if (k.m_eKind == TK_END)
                return Fail(k.m_uLine, "unfinished initializer of \"" + d.m_kName + "\"");
            if (uDepth == 0 && (k.Is(';') || k.Is(',')))
                return true;
            if (k.Is('{') || k.Is('(')) {
                if (++uDepth > ZR_D3DX_EFFECT_MAX_NESTING)
                    return Fail(k.m_uLine, "nesting deeper than 64");
            } else if (k.Is('}') || k.Is(')')) {
                if (uDepth == 0)
                    return Fail(k.m_uLine, "unbalanced initializer of \"" + d.m_kName + "\"");
                --uDepth;
            } else if (k.m_eKind == TK_STRING) {
                d.m_kString = k.m_kText;
            } else if (k.m_eKind == TK_NUMBER || k.IsIdent("true") || k.IsIdent("false") ||
                       (k.Is('-') && (Peek().m_eKind == TK_NUMBER))) {
                float f = 0;
                if (!Literal(k, f))
                    return Fail(k.m_uLine, "bad number in the initializer of \"" + d.m_kName + "\"");
                if (d.m_kNumbers.size() >= ZR_D3DX_EFFECT_MAX_INITIALIZER)
                    return Fail(k.m_uLine, "initializer longer than 16384 numbers");
                if (d.m_uType == 2 && !IsInt(f))
                    return Fail(k.m_uLine, "a number of the initializer of \"" + d.m_kName + "\" is out of the int range");
                d.m_kNumbers.push_back(f);
            }
        }
    }

    // After '=' of a sampler: "sampler_state { Texture = <T>; State = Value; ... }".
    bool SamplerState(ZrD3DXEffectParameterDecl& d, Token& kClose)
    {
        Token k;
        if (!ExpectIdent(k, "sampler_state") || !k.IsIdent("sampler_state"))
            return Fail(k.m_uLine, "a sampler is set with sampler_state { ... }");
        if (!Expect('{'))
            return false;
        for (;;) {
            Token kName = Next();
            if (m_bFailed)
                return false;
            if (kName.Is('}')) {
                kClose = kName;
                return true;
            }
            if (kName.m_eKind != TK_IDENT)
                return Fail(kName.m_uLine, "expected a sampler state, found \"" + Excerpt(kName) + "\"");
            if (!Expect('='))
                return false;
            if (kName.IsIdentNoCase("texture")) {
                Token kOpen = Next(), kTexture;
                const bool bBracket = kOpen.Is('<') || kOpen.Is('(');
                if (bBracket ? !ExpectIdent(kTexture, "a texture name") : (kTexture = kOpen).m_eKind != TK_IDENT)
                    return Fail(kOpen.m_uLine, "Texture = <name>; names a texture");
                if (bBracket && !Expect(kOpen.Is('<') ? '>' : ')'))
                    return false;
                d.m_kSamplerTexture = kTexture.m_kText;
            } else {
                u32 uState = 0, uValue = 0;
                if (!ZrD3DXEffectSamplerState(kName.m_kText.c_str(), uState))
                    return Fail(kName.m_uLine, "unknown sampler state \"" + kName.m_kText + "\"");
                if (!StateValue(true, uState, kName.m_kText, uValue))
                    return false;
                if (d.m_kSamplerStates.size() >= ZR_D3DX_EFFECT_MAX_STATES)
                    return Fail(kName.m_uLine, "more than 256 states");
                d.m_kSamplerStates.push_back({uState, uValue});
            }
            if (!Expect(';'))
                return false;
        }
    }

    bool StateValue(bool bSampler, u32 uState, const std::string& kName, u32& uValue)
    {
        Token k = Next();
        if (m_bFailed)
            return false;
        if (k.m_eKind == TK_IDENT) {
            if (!ZrD3DXEffectStateValue(bSampler, uState, k.m_kText.c_str(), uValue))
                return Fail(k.m_uLine, "\"" + k.m_kText + "\" is no value of " + kName);
            return true;
        }
        const StateName* pkState = FindStateByNumber(bSampler, uState);
        if (!NumberValue(k, pkState && pkState->m_eKind == VK_FLOAT, uValue))
            return Fail(k.m_uLine, "bad value of " + kName);
        return true;
    }

    //-----------------------------------------------------------------------------
    // techniques
    //-----------------------------------------------------------------------------
    bool Technique(const Token& kKeyword)
    {
        if (m_kOut.m_kTechniques.size() >= ZR_D3DX_EFFECT_MAX_TECHNIQUES)
            return Fail(kKeyword.m_uLine, "more than 256 techniques");
        ZrD3DXEffectTechniqueDecl t;
        Token k = Next();
        if (k.m_eKind == TK_IDENT) {
            t.m_kName = k.m_kText;
            k = Next();
        }
        if (k.Is('<')) {
            Token kClose;
            if (!Annotations(t.m_kAnnotations, kClose))
                return false;
            k = Next();
        }
        if (m_bFailed)
            return false;
        if (!k.Is('{'))
            return Fail(k.m_uLine, "expected '{' of technique \"" + t.m_kName + "\"");
        for (;;) {
            k = Next();
            if (m_bFailed)
                return false;
            if (k.Is('}'))
                break;
            if (!k.IsIdent("pass"))
                return Fail(k.m_uLine, "expected a pass, found \"" + Excerpt(k) + "\"");
            if (t.m_kPasses.size() >= ZR_D3DX_EFFECT_MAX_PASSES)
                return Fail(k.m_uLine, "more than 32 passes");
            ZrD3DXEffectPassDecl p;
            if (!Pass(k, p))
                return false;
            t.m_kPasses.push_back(std::move(p));
        }
        Blank(kKeyword.m_uBegin, k.m_uEnd);
        m_kOut.m_kTechniques.push_back(std::move(t));
        return true;
    }

    bool Pass(const Token& kKeyword, ZrD3DXEffectPassDecl& p)
    {
        p.m_uLine = kKeyword.m_uLine;
        Token k = Next();
        if (k.m_eKind == TK_IDENT) {
            p.m_kName = k.m_kText;
            k = Next();
        }
        if (k.Is('<')) {
            Token kClose;
            if (!Annotations(p.m_kAnnotations, kClose))
                return false;
            k = Next();
        }
        if (m_bFailed)
            return false;
        if (!k.Is('{'))
            return Fail(k.m_uLine, "expected '{' of pass \"" + p.m_kName + "\"");
        for (;;) {
            Token kName = Next();
            if (m_bFailed)
                return false;
            if (kName.Is('}'))
                return true;
            if (kName.m_eKind != TK_IDENT)
                return Fail(kName.m_uLine, "expected a state, found \"" + Excerpt(kName) + "\"");
            if (!Expect('='))
                return false;
            const bool bVertex = kName.IsIdentNoCase("VertexShader");
            if (bVertex || kName.IsIdentNoCase("PixelShader")) {
                bool& bSet = bVertex ? p.m_bVertexSet : p.m_bPixelSet;
                if (bSet)
                    return Fail(kName.m_uLine, kName.m_kText + " set twice");
                bSet = true;
                Token kValue = Next();
                if (kValue.IsIdentNoCase("null") || (kValue.m_eKind == TK_NUMBER && kValue.m_kText == "0")) {
                    // no program for this stage
                } else if (kValue.IsIdent("compile")) {
                    Token kProfile, kEntry;
                    if (!ExpectIdent(kProfile, "a profile") || !ExpectIdent(kEntry, "an entry point") ||
                        !Expect('('))
                        return false;
                    if (!Next().Is(')'))
                        return Fail(kValue.m_uLine, "write compile <profile> <function>() with no arguments");
                    const bool bProfileVertex = kProfile.m_kText.compare(0, 3, "vs_") == 0;
                    if (bProfileVertex != bVertex)
                        return Fail(kProfile.m_uLine, "profile " + kProfile.m_kText + " for " + kName.m_kText);
                    (bVertex ? p.m_kVertexEntry : p.m_kPixelEntry) = kEntry.m_kText;
                    (bVertex ? p.m_kVertexProfile : p.m_kPixelProfile) = kProfile.m_kText;
                } else {
                    return Fail(kValue.m_uLine, kName.m_kText + " = compile <profile> <function>(); or NULL");
                }
            } else {
                u32 uState = 0, uValue = 0;
                if (!ZrD3DXEffectRenderState(kName.m_kText.c_str(), uState))
                    return Fail(kName.m_uLine, "unknown state \"" + kName.m_kText + "\"");
                if (!StateValue(false, uState, kName.m_kText, uValue))
                    return false;
                if (p.m_kRenderStates.size() >= ZR_D3DX_EFFECT_MAX_STATES)
                    return Fail(kName.m_uLine, "more than 256 states");
                p.m_kRenderStates.push_back({uState, uValue});
            }
            if (!Expect(';'))
                return false;
        }
    }

    const char* m_pcText;
    u32 m_uLength;
    ZrD3DXEffectDescription& m_kOut;
    std::string& m_kErrors;
    u32 m_uAt = 0;
    u32 m_uLine = 1;
    bool m_bLineStart = true;
    bool m_bFailed = false;
    bool m_bHasPeek = false;
    Token m_kPeek;
};
} // namespace ZrD3DXEffectParseDetail

using namespace ZrD3DXEffectParseDetail;

bool ZrD3DXEffectRenderState(const char* pcName, u32& uState)
{
    const StateName* pk = pcName ? FindState(false, pcName) : nullptr;
    if (pk)
        uState = pk->m_uState;
    return pk != nullptr;
}

bool ZrD3DXEffectSamplerState(const char* pcName, u32& uState)
{
    const StateName* pk = pcName ? FindState(true, pcName) : nullptr;
    if (pk)
        uState = pk->m_uState;
    return pk != nullptr;
}

bool ZrD3DXEffectStateValue(bool bSampler, u32 uState, const char* pcValue, u32& uValue)
{
    const StateName* pk = FindStateByNumber(bSampler, uState);
    return pk && pcValue && NamedValue(pk->m_eKind, pcValue, uValue);
}

bool ZrD3DXParseEffect(const char* pcText, u32 uLength, ZrD3DXEffectDescription& kOut, std::string& kErrors)
{
    kOut = ZrD3DXEffectDescription();
    // Callers may count the text's final zero.
    while (pcText && uLength && pcText[uLength - 1] == '\0')
        --uLength;
    if (!pcText || uLength == 0) {
        kErrors += "effect(0): error: empty effect\n";
        return false;
    }
    if (uLength > ZR_D3DX_EFFECT_MAX_TEXT) {
        kErrors += "effect(0): error: effect longer than 1 MiB\n";
        return false;
    }
    if (std::memchr(pcText, '\0', uLength)) {
        kErrors += "effect(0): error: a zero byte in the text\n";
        return false;
    }
    Parser kParser(pcText, uLength, kOut, kErrors);
    if (kParser.Run())
        return true;
    kOut = ZrD3DXEffectDescription();
    return false;
}
