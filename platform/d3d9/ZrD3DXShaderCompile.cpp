// ZrD3DXShaderCompile: HLSL through glslang's front end, its SPIR-V back end and its reflection; the call-argument
// rewrite that gives glslang D3DX's reading of narrowing arguments; Direct3D 9's register assignment, the constant
// table, the SPIR-V patch that names the stage interface by semantic, the profiles, and the Shader Model 4 front
// end (Direct3D 10's reading, its signatures).
//
// Sections: tokens; types of names; the call rewrite; registers; SPIR-V patch; profiles; compiling; Shader Model 4.
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>

namespace
{
//-----------------------------------------------------------------------------
// Tokens
//-----------------------------------------------------------------------------

struct Token
{
    u32 m_uBegin;
    u32 m_uEnd;
    bool m_bWord; // identifier or number
};

// Words and single punctuation characters; comments and preprocessor lines are skipped.
std::vector<Token> Tokenize(const char* pc, u32 n)
{
    std::vector<Token> kTokens;
    u32 i = 0;
    bool bLineStart = true;
    while (i < n) {
        char c = pc[i];
        if (c == '\n') {
            bLineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (bLineStart && c == '#') {
            while (i < n && pc[i] != '\n')
                ++i;
            continue;
        }
        bLineStart = false;
        if (c == '/' && i + 1 < n && pc[i + 1] == '/') {
            while (i < n && pc[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && pc[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(pc[i] == '*' && pc[i + 1] == '/'))
                ++i;
            i = i + 2 < n ? i + 2 : n;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            u32 uBegin = i;
            while (i < n && (std::isalnum(static_cast<unsigned char>(pc[i])) || pc[i] == '_' || pc[i] == '.')) {
                // A dot belongs to a number ("1.0f"), not to a member access.
                if (pc[i] == '.' && !std::isdigit(static_cast<unsigned char>(pc[uBegin])))
                    break;
                ++i;
            }
            kTokens.push_back({uBegin, i, true});
            continue;
        }
        kTokens.push_back({i, i + 1, false});
        ++i;
    }
    return kTokens;
}

//-----------------------------------------------------------------------------
// Types of names
//-----------------------------------------------------------------------------

// A numeric type read from its text: "float" is float of one component, "float3" three; matrices and everything
// else are not vectors.
struct ValueType
{
    std::string m_kBase;
    u32 m_uComponents = 0; // 0: not a scalar or vector type
};

ValueType ParseType(const std::string& k)
{
    static const char* const BASES[] = {"float", "half", "int", "uint", "bool", "double"};
    for (const char* pcBase : BASES) {
        size_t uLen = std::strlen(pcBase);
        if (k.compare(0, uLen, pcBase) != 0)
            continue;
        if (k.size() == uLen)
            return {pcBase, 1};
        if (k.size() == uLen + 1 && k[uLen] >= '1' && k[uLen] <= '4')
            return {pcBase, u32(k[uLen] - '0')};
    }
    return {};
}

struct Parameter
{
    std::string m_kQualifier; // "in", "out", "inout" or empty
    std::string m_kType;
};

struct Function
{
    std::vector<Parameter> m_kParameters;
    bool m_bOverloaded = false;
};

struct Scope
{
    std::map<std::string, std::string> m_kTypes; // variable name → type text
};

class Rewriter
{
public:
    Rewriter(const char* pc, u32 n) : m_pc(pc), m_n(n), m_kTokens(Tokenize(pc, n)) {}

    std::string Run()
    {
        CollectDeclarations();
        RewriteBodies();
        std::string kOut;
        kOut.reserve(m_n + 256);
        u32 uAt = 0;
        for (const Edit& e : m_kEdits) {
            if (e.m_uBegin < uAt)
                continue;
            kOut.append(m_pc + uAt, e.m_uBegin - uAt);
            kOut += e.m_kText;
            uAt = e.m_uEnd;
        }
        kOut.append(m_pc + uAt, m_n - uAt);
        return kOut;
    }

private:
    struct Edit
    {
        u32 m_uBegin, m_uEnd;
        std::string m_kText;
    };
    struct Body
    {
        size_t m_uOpen, m_uClose; // token indices of the braces
        std::vector<Parameter> m_kParameters;
        std::vector<std::string> m_kParameterNames;
    };

    std::string Text(size_t t) const { return std::string(m_pc + m_kTokens[t].m_uBegin, m_kTokens[t].m_uEnd - m_kTokens[t].m_uBegin); }
    bool Is(size_t t, const char* pc) const
    {
        if (t >= m_kTokens.size())
            return false;
        u32 uLen = m_kTokens[t].m_uEnd - m_kTokens[t].m_uBegin;
        return uLen == std::strlen(pc) && std::memcmp(m_pc + m_kTokens[t].m_uBegin, pc, uLen) == 0;
    }
    bool IsWord(size_t t) const { return t < m_kTokens.size() && m_kTokens[t].m_bWord; }

    // The token index of the bracket closing the one at t, or the end.
    size_t Matching(size_t t, const char* pcOpen, const char* pcClose) const
    {
        int iDepth = 0;
        for (size_t i = t; i < m_kTokens.size(); ++i) {
            if (Is(i, pcOpen))
                ++iDepth;
            else if (Is(i, pcClose) && --iDepth == 0)
                return i;
        }
        return m_kTokens.size();
    }

    static bool IsQualifier(const std::string& k)
    {
        return k == "in" || k == "out" || k == "inout" || k == "uniform" || k == "static" || k == "const" ||
               k == "extern" || k == "shared" || k == "volatile" || k == "inline";
    }

    // Parameters between the parentheses at tokens open and close.
    void ReadParameters(size_t uOpen, size_t uClose, std::vector<Parameter>& kParams, std::vector<std::string>& kNames)
    {
        size_t i = uOpen + 1;
        while (i < uClose) {
            size_t uEnd = i;
            int iDepth = 0;
            while (uEnd < uClose && !(iDepth == 0 && Is(uEnd, ","))) {
                if (Is(uEnd, "(") || Is(uEnd, "["))
                    ++iDepth;
                if (Is(uEnd, ")") || Is(uEnd, "]"))
                    --iDepth;
                ++uEnd;
            }
            Parameter kParam;
            std::string kName;
            size_t j = i;
            while (j < uEnd && IsWord(j) && IsQualifier(Text(j))) {
                std::string k = Text(j);
                if (k == "in" || k == "out" || k == "inout")
                    kParam.m_kQualifier = k;
                ++j;
            }
            if (j < uEnd)
                kParam.m_kType = Text(j);
            if (j + 1 < uEnd && IsWord(j + 1))
                kName = Text(j + 1);
            if (!kParam.m_kType.empty()) {
                kParams.push_back(kParam);
                kNames.push_back(kName);
            }
            i = uEnd + 1;
        }
    }

    void CollectDeclarations()
    {
        size_t i = 0;
        while (i < m_kTokens.size()) {
            if (Is(i, "struct") && IsWord(i + 1) && Is(i + 2, "{")) {
                size_t uClose = Matching(i + 2, "{", "}");
                ReadStruct(Text(i + 1), i + 3, uClose);
                i = uClose + 1;
                continue;
            }
            // One top-level statement: up to ";" or a body.
            size_t uStart = i;
            size_t uParen = m_kTokens.size();
            while (i < m_kTokens.size() && !Is(i, ";") && !Is(i, "{")) {
                if (Is(i, "(") && uParen == m_kTokens.size()) {
                    uParen = i;
                    i = Matching(i, "(", ")");
                }
                ++i;
            }
            if (i >= m_kTokens.size())
                break;
            if (Is(i, "{")) {
                size_t uClose = Matching(i, "{", "}");
                if (uParen != m_kTokens.size() && uParen > uStart && IsWord(uParen - 1)) {
                    Body kBody{i, uClose, {}, {}};
                    ReadParameters(uParen, Matching(uParen, "(", ")"), kBody.m_kParameters, kBody.m_kParameterNames);
                    std::string kName = Text(uParen - 1);
                    auto it = m_kFunctions.find(kName);
                    if (it != m_kFunctions.end())
                        it->second.m_bOverloaded = true;
                    else
                        m_kFunctions[kName].m_kParameters = kBody.m_kParameters;
                    m_kBodies.push_back(kBody);
                }
                i = uClose + 1;
                continue;
            }
            ReadDeclaration(uStart, i, m_kGlobals);
            ++i;
        }
    }

    void ReadStruct(const std::string& kName, size_t uBegin, size_t uEnd)
    {
        Scope& kMembers = m_kStructs[kName];
        size_t i = uBegin;
        while (i < uEnd) {
            size_t uStop = i;
            while (uStop < uEnd && !Is(uStop, ";"))
                ++uStop;
            ReadDeclaration(i, uStop, kMembers);
            i = uStop + 1;
        }
    }

    // "[qualifiers] type name [...]" between two tokens; names the first variable only.
    void ReadDeclaration(size_t uBegin, size_t uEnd, Scope& kScope)
    {
        size_t j = uBegin;
        while (j < uEnd && IsWord(j) && IsQualifier(Text(j)))
            ++j;
        if (j + 1 < uEnd && IsWord(j) && IsWord(j + 1) && !std::isdigit(static_cast<unsigned char>(Text(j)[0])))
            kScope.m_kTypes[Text(j + 1)] = Text(j);
    }

    // The type text of an argument, empty when unknown: a name, a member or swizzle path, or a constructor.
    std::string TypeOf(size_t uBegin, size_t uEnd, const Scope& kLocals) const
    {
        if (uBegin >= uEnd || !IsWord(uBegin))
            return {};
        std::string kFirst = Text(uBegin);
        if (Is(uBegin + 1, "(")) {
            // A constructor spanning the whole argument.
            if (Matching(uBegin + 1, "(", ")") + 1 == uEnd && ParseType(kFirst).m_uComponents)
                return kFirst;
            return {};
        }
        std::string kType;
        auto itLocal = kLocals.m_kTypes.find(kFirst);
        if (itLocal != kLocals.m_kTypes.end())
            kType = itLocal->second;
        else if (auto itGlobal = m_kGlobals.m_kTypes.find(kFirst); itGlobal != m_kGlobals.m_kTypes.end())
            kType = itGlobal->second;
        else
            return {};
        size_t i = uBegin + 1;
        while (i < uEnd) {
            if (!Is(i, ".") || !IsWord(i + 1))
                return {};
            std::string kMember = Text(i + 1);
            auto itStruct = m_kStructs.find(kType);
            if (itStruct != m_kStructs.end()) {
                auto itMember = itStruct->second.m_kTypes.find(kMember);
                if (itMember == itStruct->second.m_kTypes.end())
                    return {};
                kType = itMember->second;
            } else {
                ValueType kValue = ParseType(kType);
                if (!kValue.m_uComponents || kMember.size() > 4 ||
                    kMember.find_first_not_of("xyzwrgba") != std::string::npos)
                    return {};
                kType = kMember.size() == 1 ? kValue.m_kBase : kValue.m_kBase + char('0' + kMember.size());
            }
            i += 2;
        }
        return kType;
    }

    void RewriteBodies()
    {
        for (const Body& kBody : m_kBodies) {
            Scope kLocals;
            for (size_t p = 0; p < kBody.m_kParameters.size(); ++p)
                if (!kBody.m_kParameterNames[p].empty())
                    kLocals.m_kTypes[kBody.m_kParameterNames[p]] = kBody.m_kParameters[p].m_kType;
            size_t uStatement = kBody.m_uOpen + 1;
            for (size_t i = kBody.m_uOpen + 1; i < kBody.m_uClose; ++i) {
                if (Is(i, ";") || Is(i, "{") || Is(i, "}")) {
                    uStatement = i + 1;
                    continue;
                }
                if (i == uStatement)
                    ReadDeclaration(i, StatementEnd(i, kBody.m_uClose), kLocals);
                if (IsWord(i) && Is(i + 1, "(")) {
                    size_t uClose = Matching(i + 1, "(", ")");
                    if (uClose >= kBody.m_uClose)
                        break;
                    if (RewriteCall(i, uClose, i == uStatement && Is(uClose + 1, ";"), kLocals))
                        i = uClose;
                }
            }
        }
    }

    size_t StatementEnd(size_t i, size_t uLimit) const
    {
        while (i < uLimit && !Is(i, ";") && !Is(i, "{") && !Is(i, "}"))
            ++i;
        return i;
    }

    // One call of a known function; true when it was rewritten.
    bool RewriteCall(size_t uName, size_t uClose, bool bStatement, const Scope& kLocals)
    {
        auto it = m_kFunctions.find(Text(uName));
        if (it == m_kFunctions.end() || it->second.m_bOverloaded)
            return false;
        const std::vector<Parameter>& kParams = it->second.m_kParameters;
        std::vector<std::pair<size_t, size_t>> kArgs;
        size_t i = uName + 2;
        if (i < uClose) {
            size_t uBegin = i;
            int iDepth = 0;
            for (; i <= uClose; ++i) {
                if (i == uClose || (iDepth == 0 && Is(i, ","))) {
                    kArgs.push_back({uBegin, i});
                    uBegin = i + 1;
                    continue;
                }
                if (Is(i, "(") || Is(i, "["))
                    ++iDepth;
                if (Is(i, ")") || Is(i, "]"))
                    --iDepth;
            }
        }
        if (kArgs.size() != kParams.size())
            return false;
        std::vector<std::string> kTexts(kArgs.size());
        std::string kBefore, kAfter;
        bool bChanged = false;
        for (size_t a = 0; a < kArgs.size(); ++a) {
            // The argument's stretch between its separators keeps every byte; only its expression may change.
            const u32 uSegmentBegin = m_kTokens[kArgs[a].first - 1].m_uEnd;
            const u32 uSegmentEnd = m_kTokens[kArgs[a].second].m_uBegin;
            const bool bEmpty = kArgs[a].second == kArgs[a].first;
            const u32 uB = bEmpty ? uSegmentEnd : m_kTokens[kArgs[a].first].m_uBegin;
            const u32 uE = bEmpty ? uSegmentEnd : m_kTokens[kArgs[a].second - 1].m_uEnd;
            const std::string kLead(m_pc + uSegmentBegin, uB - uSegmentBegin);
            const std::string kArg(m_pc + uB, uE - uB);
            const std::string kTrail(m_pc + uE, uSegmentEnd - uE);
            kTexts[a] = kLead + kArg + kTrail;
            const Parameter& kParam = kParams[a];
            ValueType kParamType = ParseType(kParam.m_kType);
            ValueType kArgType = ParseType(TypeOf(kArgs[a].first, kArgs[a].second, kLocals));
            if (!kParamType.m_uComponents || !kArgType.m_uComponents)
                continue;
            bool bSimple = kArgs[a].second - kArgs[a].first == 1 || !Is(kArgs[a].first + 1, "(");
            if (kParam.m_kQualifier != "out" && kParam.m_kQualifier != "inout" && kParamType.m_uComponents == 1 &&
                kArgType.m_uComponents > 1) {
                kTexts[a] = kLead + (bSimple ? kArg : "(" + kArg + ")") + ".x" + kTrail;
                bChanged = true;
            } else if (kParam.m_kQualifier == "out" && kParamType.m_uComponents > 1 && kArgType.m_uComponents == 1 &&
                       bStatement) {
                std::string kTemp = "zr_CallArg" + std::to_string(m_uTemporaries++);
                kBefore += kParam.m_kType + " " + kTemp + "; ";
                kAfter += " " + kArg + " = " + kTemp + ".x;";
                kTexts[a] = kLead + kTemp + kTrail;
                bChanged = true;
            }
        }
        if (!bChanged)
            return false;
        std::string kCall(m_pc + m_kTokens[uName].m_uBegin, m_kTokens[uName + 1].m_uEnd - m_kTokens[uName].m_uBegin);
        for (size_t a = 0; a < kTexts.size(); ++a)
            kCall += (a ? "," : "") + kTexts[a];
        kCall += ")";
        if (kBefore.empty()) {
            m_kEdits.push_back({m_kTokens[uName].m_uBegin, m_kTokens[uClose].m_uEnd, kCall});
        } else {
            const std::string kBetween(m_pc + m_kTokens[uClose].m_uEnd,
                                       m_kTokens[uClose + 1].m_uBegin - m_kTokens[uClose].m_uEnd);
            m_kEdits.push_back({m_kTokens[uName].m_uBegin, m_kTokens[uClose + 1].m_uEnd,
                                "{ " + kBefore + kCall + kBetween + ";" + kAfter + " }"});
        }
        return true;
    }

    const char* m_pc;
    u32 m_n;
    std::vector<Token> m_kTokens;
    std::map<std::string, Function> m_kFunctions;
    std::map<std::string, Scope> m_kStructs;
    Scope m_kGlobals;
    std::vector<Body> m_kBodies;
    std::vector<Edit> m_kEdits; // in text order, never overlapping
    u32 m_uTemporaries = 0;
};

//-----------------------------------------------------------------------------
// Registers
//-----------------------------------------------------------------------------

// One file-scope constant as its declaration gives it.
struct Declared
{
    std::string m_kName;
    std::string m_kTypeText; // the type as written, for the integer and bool blocks
    std::string m_kArrayText; // "[4]" or empty
    u32 m_uBank = 0;          // 0 float (c), 1 int (i), 2 bool (b), 3 sampler (s)
    u32 m_uClass = 0, m_uType = 3, m_uRows = 1, m_uColumns = 1, m_uElements = 1;
    u32 m_uCount = 1;         // registers
    bool m_bExplicit = false;
    u32 m_uRegister = 0;
    bool m_bAssigned = false;
    u32 m_uInsertAt = 0;      // byte offset where a register annotation goes
    std::vector<float> m_kDefault;
    size_t m_uStatement = 0;  // which statement it came from
};

struct Statement
{
    u32 m_uBegin, m_uEnd; // bytes, the ";" included
    bool m_bMoved;        // an int or bool statement: moved into its block
};

// The base type of a type text: 0 float, 1 int, 2 bool, 3 sampler, 4 texture (no register), 5 unknown; components
// and matrix shape from the suffix.
u32 ClassifyType(const std::string& k, u32& uRows, u32& uColumns, bool& bMatrix, u32& uSamplerType)
{
    uRows = uColumns = 1;
    bMatrix = false;
    uSamplerType = 0;
    struct Sampler
    {
        const char* pcName;
        u32 uType;
    };
    static const Sampler SAMPLERS[] = {{"sampler", 10},   {"sampler1D", 11}, {"sampler2D", 12},
                                       {"sampler3D", 13}, {"samplerCUBE", 14}, {"sampler_state", 10}};
    for (const Sampler& kSampler : SAMPLERS)
        if (k == kSampler.pcName) {
            uSamplerType = kSampler.uType;
            return 3;
        }
    if (k.compare(0, 7, "texture") == 0 || k.compare(0, 7, "Texture") == 0)
        return 4;
    static const struct
    {
        const char* pcBase;
        u32 uBank;
    } BASES[] = {{"float", 0}, {"half", 0}, {"double", 0}, {"min16float", 0}, {"int", 1},
                 {"uint", 1},  {"dword", 1}, {"bool", 2}};
    for (const auto& kBase : BASES) {
        const size_t uLen = std::strlen(kBase.pcBase);
        if (k.compare(0, uLen, kBase.pcBase) != 0)
            continue;
        const std::string kSuffix = k.substr(uLen);
        if (kSuffix.empty())
            return kBase.uBank;
        if (kSuffix.size() == 1 && kSuffix[0] >= '1' && kSuffix[0] <= '4') {
            uColumns = u32(kSuffix[0] - '0');
            return kBase.uBank;
        }
        if (kSuffix.size() == 3 && kSuffix[1] == 'x' && kSuffix[0] >= '1' && kSuffix[0] <= '4' && kSuffix[2] >= '1' &&
            kSuffix[2] <= '4') {
            uRows = u32(kSuffix[0] - '0');
            uColumns = u32(kSuffix[2] - '0');
            bMatrix = true;
            return kBase.uBank;
        }
    }
    if (k == "matrix") {
        uRows = uColumns = 4;
        bMatrix = true;
        return 0;
    }
    if (k == "vector") {
        uColumns = 4;
        return 0;
    }
    return 5;
}

// Finds the file-scope constants of a text (after preprocessing) and writes the text with every register given:
// floats and samplers get "register(...)" annotations, ints and bools move into blocks of their own.
class RegisterAssigner
{
public:
    RegisterAssigner(const std::string& kText, bool bRowMajorDefault)
        : m_kText(kText), m_kTokens(Tokenize(kText.c_str(), u32(kText.size()))), m_bRowMajorDefault(bRowMajorDefault)
    {
        ReadPragmas();
        Collect();
    }

    std::vector<Declared>& Constants() { return m_kDeclared; }

    // Assigns registers (used names first) and gives the rewritten text; false with a message when explicit
    // registers collide.
    bool Assign(const std::vector<std::string>& kUsed, std::string& kOut, std::string& kError)
    {
        std::vector<bool> akTaken[4];
        for (std::vector<bool>& k : akTaken)
            k.assign(8192, false);
        for (Declared& d : m_kDeclared) {
            if (!d.m_bExplicit)
                continue;
            for (u32 r = d.m_uRegister; r < d.m_uRegister + d.m_uCount && r < 8192; ++r) {
                if (akTaken[d.m_uBank][r]) {
                    kError = "error: constant " + d.m_kName + " overlaps another at its register\n";
                    return false;
                }
                akTaken[d.m_uBank][r] = true;
            }
            d.m_bAssigned = true;
        }
        auto isUsed = [&](const std::string& k) {
            for (const std::string& u : kUsed)
                if (u == k)
                    return true;
            return false;
        };
        for (int iPass = 0; iPass < 2; ++iPass)
            for (Declared& d : m_kDeclared) {
                if (d.m_bAssigned || isUsed(d.m_kName) != (iPass == 0))
                    continue;
                std::vector<bool>& kTaken = akTaken[d.m_uBank];
                u32 r = 0;
                for (;; ++r) {
                    if (r + d.m_uCount > 8192) {
                        kError = "error: no registers left for " + d.m_kName + "\n";
                        return false;
                    }
                    bool bFree = true;
                    for (u32 k = r; k < r + d.m_uCount && bFree; ++k)
                        bFree = !kTaken[k];
                    if (bFree)
                        break;
                }
                for (u32 k = r; k < r + d.m_uCount; ++k)
                    kTaken[k] = true;
                d.m_uRegister = r;
                d.m_bAssigned = true;
            }

        // The edits in text order: annotations, moved statements and the two blocks at the first moved one.
        struct Edit
        {
            u32 m_uBegin, m_uEnd;
            std::string m_kText;
        };
        std::vector<Edit> kEdits;
        std::string akBlocks[2];
        u32 uFirstMoved = ~0u;
        for (const Declared& d : m_kDeclared) {
            const Statement& st = m_kStatements[d.m_uStatement];
            if (st.m_bMoved) {
                akBlocks[d.m_uBank - 1] += d.m_kTypeText + " " + d.m_kName + d.m_kArrayText + " : packoffset(c" +
                                           std::to_string(d.m_uRegister) + "); ";
                uFirstMoved = std::min(uFirstMoved, st.m_uBegin);
                continue;
            }
            if (!d.m_bExplicit)
                kEdits.push_back({d.m_uInsertAt, d.m_uInsertAt,
                                  std::string(" : register(") + (d.m_uBank == 3 ? "s" : "c") +
                                      std::to_string(d.m_uRegister) + ")"});
        }
        for (const Statement& st : m_kStatements) {
            if (!st.m_bMoved)
                continue;
            std::string kBlank;
            for (u32 i = st.m_uBegin; i < st.m_uEnd; ++i)
                kBlank += m_kText[i] == '\n' ? '\n' : ' ';
            if (st.m_uBegin == uFirstMoved) {
                std::string kBlocks;
                if (!akBlocks[0].empty())
                    kBlocks += "cbuffer ZrIntConstants { " + akBlocks[0] + "}; ";
                if (!akBlocks[1].empty())
                    kBlocks += "cbuffer ZrBoolConstants { " + akBlocks[1] + "}; ";
                // The blocks stand on the statement's first line so that line numbers stay.
                size_t uBreak = kBlank.find('\n');
                kBlank = kBlocks + (uBreak == std::string::npos ? std::string() : kBlank.substr(uBreak));
            }
            kEdits.push_back({st.m_uBegin, st.m_uEnd, kBlank});
        }
        std::sort(kEdits.begin(), kEdits.end(), [](const Edit& a, const Edit& b) { return a.m_uBegin < b.m_uBegin; });
        kOut.clear();
        u32 uAt = 0;
        for (const Edit& e : kEdits) {
            if (e.m_uBegin < uAt)
                continue;
            kOut.append(m_kText, uAt, e.m_uBegin - uAt);
            kOut += e.m_kText;
            uAt = e.m_uEnd;
        }
        kOut.append(m_kText, uAt, std::string::npos);
        return true;
    }

private:
    std::string Text(size_t t) const
    {
        return m_kText.substr(m_kTokens[t].m_uBegin, m_kTokens[t].m_uEnd - m_kTokens[t].m_uBegin);
    }
    bool Is(size_t t, const char* pc) const { return t < m_kTokens.size() && Text(t) == pc; }

    size_t Matching(size_t t, const char* pcOpen, const char* pcClose) const
    {
        int iDepth = 0;
        for (size_t i = t; i < m_kTokens.size(); ++i) {
            if (Is(i, pcOpen))
                ++iDepth;
            else if (Is(i, pcClose) && --iDepth == 0)
                return i;
        }
        return m_kTokens.size();
    }

    // "#pragma pack_matrix(...)" lines: the packing from there on.
    void ReadPragmas()
    {
        size_t uAt = 0;
        while ((uAt = m_kText.find("pack_matrix", uAt)) != std::string::npos) {
            const size_t uLine = m_kText.rfind('\n', uAt);
            const std::string kHead = m_kText.substr(uLine == std::string::npos ? 0 : uLine + 1,
                                                     uAt - (uLine == std::string::npos ? 0 : uLine + 1));
            if (kHead.find("#") != std::string::npos && kHead.find("pragma") != std::string::npos) {
                const size_t uEnd = m_kText.find('\n', uAt);
                const std::string kLine = m_kText.substr(uAt, uEnd == std::string::npos ? std::string::npos : uEnd - uAt);
                if (kLine.find("row_major") != std::string::npos)
                    m_kPragmas.push_back({u32(uAt), true});
                else if (kLine.find("column_major") != std::string::npos)
                    m_kPragmas.push_back({u32(uAt), false});
            }
            uAt += 11;
        }
    }
    bool RowMajorAt(u32 uOffset) const
    {
        bool b = m_bRowMajorDefault;
        for (const auto& k : m_kPragmas)
            if (k.first < uOffset)
                b = k.second;
        return b;
    }

    void Collect()
    {
        size_t i = 0;
        const size_t n = m_kTokens.size();
        while (i < n) {
            // Blocks that hold no file-scope constants of their own: struct and buffer bodies, techniques.
            if (Is(i, "struct") || Is(i, "cbuffer") || Is(i, "tbuffer") || Is(i, "technique") ||
                Is(i, "technique10") || Is(i, "typedef")) {
                const bool bStruct = Is(i, "struct") || Is(i, "typedef");
                size_t j = i;
                while (j < n && !Is(j, "{") && !Is(j, ";"))
                    ++j;
                if (j < n && Is(j, "{")) {
                    j = Matching(j, "{", "}");
                    // A struct ends at its ";" (it may declare variables first); a buffer's ";" is optional.
                    if (bStruct)
                        while (j < n && !Is(j, ";"))
                            ++j;
                    else if (Is(j + 1, ";"))
                        ++j;
                }
                i = j + 1;
                continue;
            }
            // One top-level statement: up to ";" at depth 0, or a function body.
            const size_t uStart = i;
            bool bParen = false, bAssign = false, bColon = false;
            while (i < n && !Is(i, ";")) {
                if (Is(i, "="))
                    bAssign = true;
                if (Is(i, ":"))
                    bColon = true;
                // A parameter list: "(" before any semantic, register or initializer.
                if (Is(i, "(") && !bAssign && !bColon)
                    bParen = true;
                if (Is(i, "(")) {
                    i = Matching(i, "(", ")");
                } else if (Is(i, "{")) {
                    if (bParen && !bAssign)
                        break; // a function body
                    i = Matching(i, "{", "}");
                } else if (Is(i, "<")) {
                    // Annotations and template arguments.
                    size_t j = i;
                    while (j < n && !Is(j, ">") && !Is(j, ";"))
                        ++j;
                    i = j;
                }
                if (i < n)
                    ++i;
            }
            if (i >= n)
                break;
            if (Is(i, "{")) {
                i = Matching(i, "{", "}") + 1;
                continue;
            }
            if (!bParen || bAssign)
                ReadStatement(uStart, i);
            ++i;
        }
    }
    void ReadStatement(size_t uBegin, size_t uEnd)
    {
        size_t j = uBegin;
        bool bRowMajor = RowMajorAt(m_kTokens[uBegin].m_uBegin);
        while (j < uEnd) {
            const std::string k = Text(j);
            if (k == "static")
                return;
            if (k == "row_major")
                bRowMajor = true;
            else if (k == "column_major")
                bRowMajor = false;
            else if (!(k == "uniform" || k == "extern" || k == "const" || k == "shared" || k == "volatile" ||
                       k == "precise" || k == "nointerpolation"))
                break;
            ++j;
        }
        if (j >= uEnd)
            return;
        std::string kType = Text(j);
        u32 uRows, uColumns, uSamplerType;
        bool bMatrix;
        u32 uBank = ClassifyType(kType, uRows, uColumns, bMatrix, uSamplerType);
        ++j;
        if (Is(j, "<")) {
            // matrix<float, R, C> and vector<float, N>
            std::vector<std::string> kArgs;
            size_t k = j + 1;
            while (k < uEnd && !Is(k, ">")) {
                if (!Is(k, ","))
                    kArgs.push_back(Text(k));
                ++k;
            }
            if (kType == "matrix" && kArgs.size() == 3) {
                u32 r, c, s;
                bool m;
                uBank = ClassifyType(kArgs[0], r, c, m, s);
                uRows = u32(std::atoi(kArgs[1].c_str()));
                uColumns = u32(std::atoi(kArgs[2].c_str()));
                bMatrix = true;
            } else if (kType == "vector" && kArgs.size() == 2) {
                u32 r, c, s;
                bool m;
                uBank = ClassifyType(kArgs[0], r, c, m, s);
                uColumns = u32(std::atoi(kArgs[1].c_str()));
            } else {
                return;
            }
            for (size_t t = j; t <= k && t < uEnd; ++t)
                kType += Text(t);
            j = k + 1;
        }
        if (uBank > 3)
            return;
        const size_t uStatement = m_kStatements.size();
        m_kStatements.push_back({m_kTokens[uBegin].m_uBegin, m_kTokens[uEnd].m_uEnd, uBank == 1 || uBank == 2});
        // Declarators split by "," at depth 0.
        while (j < uEnd) {
            if (!m_kTokens[j].m_bWord)
                return;
            Declared d;
            d.m_kName = Text(j);
            d.m_kTypeText = kType;
            d.m_uBank = uBank;
            d.m_uStatement = uStatement;
            ++j;
            while (Is(j, "[")) {
                const size_t uClose = Matching(j, "[", "]");
                if (uClose >= uEnd)
                    return;
                std::string kCount;
                for (size_t t = j + 1; t < uClose; ++t)
                    kCount += Text(t);
                const int iCount = std::atoi(kCount.c_str());
                d.m_uElements *= u32(iCount > 0 ? iCount : 1);
                for (size_t t = j; t <= uClose; ++t)
                    d.m_kArrayText += Text(t);
                j = uClose + 1;
            }
            d.m_uInsertAt = m_kTokens[j - 1].m_uEnd;
            // Semantics, register, annotations and initializer up to the next declarator.
            while (j < uEnd && !Is(j, ",")) {
                if (Is(j, "register") && Is(j + 1, "(")) {
                    const size_t uClose = Matching(j + 1, "(", ")");
                    std::string kReg;
                    for (size_t t = j + 2; t < uClose; ++t)
                        kReg += Text(t);
                    if (kReg.size() >= 2 && std::isalpha(static_cast<unsigned char>(kReg[0]))) {
                        d.m_bExplicit = true;
                        d.m_uRegister = u32(std::atoi(kReg.c_str() + 1));
                    }
                    j = uClose + 1;
                    continue;
                }
                if (Is(j, "=")) {
                    for (++j; j < uEnd && !Is(j, ","); ++j) {
                        if (Is(j, "{") || Is(j, "(")) {
                            const size_t uClose = Is(j, "{") ? Matching(j, "{", "}") : Matching(j, "(", ")");
                            for (size_t t = j; t < uClose; ++t)
                                AddNumber(t, d.m_kDefault);
                            j = uClose;
                            continue;
                        }
                        AddNumber(j, d.m_kDefault);
                    }
                    break;
                }
                if (Is(j, "<")) {
                    while (j < uEnd && !Is(j, ">"))
                        ++j;
                }
                ++j;
            }
            if (uBank == 3) {
                d.m_uClass = 4;
                d.m_uType = uSamplerType;
                d.m_uCount = d.m_uElements;
            } else {
                d.m_uRows = uRows;
                d.m_uColumns = uColumns;
                d.m_uType = uBank == 0 ? 3 : uBank == 1 ? 2 : 1;
                if (bMatrix) {
                    d.m_uClass = bRowMajor ? 2 : 3;
                    d.m_uCount = (bRowMajor ? uRows : uColumns) * d.m_uElements;
                } else {
                    d.m_uClass = uColumns > 1 ? 1 : 0;
                    d.m_uCount = d.m_uElements;
                }
            }
            m_kDeclared.push_back(d);
            if (Is(j, ","))
                ++j;
        }
    }

    void AddNumber(size_t t, std::vector<float>& k) const
    {
        if (!m_kTokens[t].m_bWord)
            return;
        const std::string s = Text(t);
        if (!std::isdigit(static_cast<unsigned char>(s[0])))
            return;
        float f = std::strtof(s.c_str(), nullptr);
        if (t > 0 && Is(t - 1, "-"))
            f = -f;
        k.push_back(f);
    }

    const std::string& m_kText;
    std::vector<Token> m_kTokens;
    bool m_bRowMajorDefault;
    std::vector<std::pair<u32, bool>> m_kPragmas;
    std::vector<Declared> m_kDeclared;
    std::vector<Statement> m_kStatements;
};

//-----------------------------------------------------------------------------
// SPIR-V patch
//-----------------------------------------------------------------------------

constexpr u32 SPV_OP_NAME = 5;
constexpr u32 SPV_OP_DECORATE = 71;
constexpr u32 SPV_OP_VARIABLE = 59;
constexpr u32 SPV_DECORATION_LOCATION = 30;
constexpr u32 SPV_DECORATION_BUILTIN = 11;
constexpr u32 SPV_STORAGE_INPUT = 1;
constexpr u32 SPV_STORAGE_OUTPUT = 3;
constexpr u32 SPV_BUILTIN_POSITION = 0;
constexpr u32 SPV_BUILTIN_POINT_SIZE = 1;
constexpr u32 SPV_BUILTIN_FRAG_DEPTH = 22;

// A located interface variable: its Direct3D 9 semantic (whose usage picks the built-ins) and the semantic text it is
// named by.
struct InterfaceEntry
{
    bool m_bOutput;
    u32 m_uLocation;
    ZrD3DXShaderSemantic m_kSemantic;
    std::string m_kName;
};
constexpr u32 NO_USAGE = 0xFFFF; // Shader Model 4 semantics: none is made built in here

void PutSpirvString(std::vector<u32>& k, const std::string& s)
{
    const size_t uWords = s.size() / 4 + 1;
    const size_t uAt = k.size();
    k.resize(uAt + uWords, 0);
    std::memcpy(&k[uAt], s.data(), s.size());
}

// Names the interface by semantic and makes the position, point size and depth outputs built in.
bool PatchSpirv(std::vector<u32>& kWords, bool bVertex, const std::vector<InterfaceEntry>& kEntries)
{
    if (kWords.size() < 5)
        return false;
    // Variables of the interface: id → storage class; locations: id → location.
    std::map<u32, u32> kStorage, kLocation;
    for (size_t i = 5; i < kWords.size();) {
        const u32 uCount = kWords[i] >> 16, uOp = kWords[i] & 0xFFFF;
        if (uCount == 0 || i + uCount > kWords.size())
            return false;
        if (uOp == SPV_OP_VARIABLE && uCount >= 4)
            kStorage[kWords[i + 2]] = kWords[i + 3];
        if (uOp == SPV_OP_DECORATE && uCount >= 4 && kWords[i + 2] == SPV_DECORATION_LOCATION)
            kLocation[kWords[i + 1]] = kWords[i + 3];
        i += uCount;
    }
    std::map<u32, std::string> kNames;
    std::map<u32, u32> kBuiltIns;
    for (const auto& [uId, uLocation] : kLocation) {
        auto itStorage = kStorage.find(uId);
        if (itStorage == kStorage.end())
            continue;
        const bool bOutput = itStorage->second == SPV_STORAGE_OUTPUT;
        if (!bOutput && itStorage->second != SPV_STORAGE_INPUT)
            continue;
        for (const InterfaceEntry& e : kEntries) {
            if (e.m_bOutput != bOutput || e.m_uLocation != uLocation)
                continue;
            const std::string& kSemantic = e.m_kName;
            if (bVertex && bOutput && e.m_kSemantic.m_uUsage == 0 && e.m_kSemantic.m_uUsageIndex == 0)
                kBuiltIns[uId] = SPV_BUILTIN_POSITION;
            else if (bVertex && bOutput && e.m_kSemantic.m_uUsage == 4)
                kBuiltIns[uId] = SPV_BUILTIN_POINT_SIZE;
            else if (!bVertex && bOutput && e.m_kSemantic.m_uUsage == 12)
                kBuiltIns[uId] = SPV_BUILTIN_FRAG_DEPTH;
            const char* pcPrefix = bVertex ? (bOutput ? "V_" : "A_") : (bOutput ? "P_" : "V_");
            kNames[uId] = pcPrefix + kSemantic;
        }
    }
    std::vector<u32> kOut(kWords.begin(), kWords.begin() + 5);
    for (size_t i = 5; i < kWords.size();) {
        const u32 uCount = kWords[i] >> 16, uOp = kWords[i] & 0xFFFF;
        if (uOp == SPV_OP_NAME && uCount >= 2 && kNames.count(kWords[i + 1])) {
            std::vector<u32> kInstruction{0, kWords[i + 1]};
            PutSpirvString(kInstruction, kNames[kWords[i + 1]]);
            kInstruction[0] = (u32(kInstruction.size()) << 16) | SPV_OP_NAME;
            kOut.insert(kOut.end(), kInstruction.begin(), kInstruction.end());
        } else if (uOp == SPV_OP_DECORATE && uCount >= 4 && kWords[i + 2] == SPV_DECORATION_LOCATION &&
                   kBuiltIns.count(kWords[i + 1])) {
            kOut.insert(kOut.end(), {kWords[i], kWords[i + 1], SPV_DECORATION_BUILTIN, kBuiltIns[kWords[i + 1]]});
        } else {
            kOut.insert(kOut.end(), kWords.begin() + long(i), kWords.begin() + long(i + uCount));
        }
        i += uCount;
    }
    kWords.swap(kOut);
    return true;
}

//-----------------------------------------------------------------------------
// Profiles
//-----------------------------------------------------------------------------

struct ProfileRow
{
    const char* pcName;
    ZrD3DXProfileInfo kInfo;
};
const ProfileRow PROFILES[] = {
    {"vs_1_1", {0xFFFE0101, 256, 16, 16, 0}}, {"vs_2_0", {0xFFFE0200, 256, 16, 16, 0}},
    {"vs_2_a", {0xFFFE0201, 256, 16, 16, 0}}, {"vs_2_sw", {0xFFFE02FF, 8192, 2048, 2048, 0}},
    {"vs_3_0", {0xFFFE0300, 256, 16, 16, 4}}, {"vs_3_sw", {0xFFFE03FF, 8192, 2048, 2048, 4}},
    {"ps_1_1", {0xFFFF0101, 8, 0, 0, 4}},     {"ps_1_2", {0xFFFF0102, 8, 0, 0, 4}},
    {"ps_1_3", {0xFFFF0103, 8, 0, 0, 4}},     {"ps_1_4", {0xFFFF0104, 8, 0, 0, 6}},
    {"ps_2_0", {0xFFFF0200, 32, 16, 16, 16}}, {"ps_2_a", {0xFFFF0201, 32, 16, 16, 16}},
    {"ps_2_b", {0xFFFF0201, 32, 16, 16, 16}}, {"ps_2_sw", {0xFFFF02FF, 8192, 2048, 2048, 16}},
    {"ps_3_0", {0xFFFF0300, 224, 16, 16, 16}}, {"ps_3_sw", {0xFFFF03FF, 8192, 2048, 2048, 16}},
};

const char* const USAGE_NAMES[] = {"POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL",   "PSIZE",
                                   "TEXCOORD", "TANGENT",     "BINORMAL",     "TESSFACTOR", "POSITIONT",
                                   "COLOR",    "FOG",         "DEPTH",        "SAMPLE"};

//-----------------------------------------------------------------------------
// Compiling
//-----------------------------------------------------------------------------

void StartGlslang()
{
    static std::once_flag s_kOnce;
    std::call_once(s_kOnce, [] { glslang::InitializeProcess(); });
}

bool StartsWithNoCase(const char* pc, const char* pcPrefix)
{
    for (; *pcPrefix; ++pc, ++pcPrefix)
        if (std::tolower(static_cast<unsigned char>(*pc)) != *pcPrefix)
            return false;
    return true;
}
} // namespace

u32 ZrD3DXProgramTypeOfProfile(const char* pcProfile)
{
    if (!pcProfile)
        return ZR_D3DX_PROGRAM_UNKNOWN;
    if (StartsWithNoCase(pcProfile, "vs_"))
        return ZR_D3DX_PROGRAM_VERTEX;
    if (StartsWithNoCase(pcProfile, "ps_"))
        return ZR_D3DX_PROGRAM_PIXEL;
    if (StartsWithNoCase(pcProfile, "gs_"))
        return ZR_D3DX_PROGRAM_GEOMETRY;
    return ZR_D3DX_PROGRAM_UNKNOWN;
}

namespace
{
bool IsHlslWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Calls fn(begin, end) for each run of word letters in the text, in order; fn may change letters but not the size.
template <class Fn> void ForEachHlslWord(const std::string& kText, Fn fn)
{
    for (size_t i = 0; i < kText.size();) {
        if (!IsHlslWordChar(kText[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < kText.size() && IsHlslWordChar(kText[j]))
            ++j;
        fn(i, j);
        i = j;
    }
}

// glslang's HLSL front end crashes on mul() with a one-component vector ("float1"): such types become the scalar
// they stand for (Direct3D 9 treats them alike), padded so that columns and lines stay.
void ScalarizeOneComponentTypes(std::string& kText)
{
    static const char* const TYPES[] = {"float1", "half1", "double1", "int1", "uint1", "bool1", "dword1"};
    ForEachHlslWord(kText, [&](size_t i, size_t j) {
        for (const char* pc : TYPES)
            if (kText.compare(i, j - i, pc) == 0)
                kText[j - 1] = ' ';
    });
}

// glslang's HLSL front end crashes on an entry point with an unnamed parameter ("float4 Ps(float2) : COLOR0"):
// false when a definition or declaration of the entry has one (a lone "void" is no parameter).
bool EntryParametersNamed(const std::string& kText, const char* pcEntry)
{
    const std::string kEntry = pcEntry ? pcEntry : "";
    if (kEntry.empty())
        return true;
    for (size_t at = kText.find(kEntry); at != std::string::npos; at = kText.find(kEntry, at + 1)) {
        if ((at > 0 && IsHlslWordChar(kText[at - 1])) || (at + kEntry.size() < kText.size() && IsHlslWordChar(kText[at + kEntry.size()])))
            continue;
        size_t i = at + kEntry.size();
        while (i < kText.size() && std::isspace(static_cast<unsigned char>(kText[i])))
            ++i;
        if (i >= kText.size() || kText[i] != '(')
            continue;
        // Only a definition or declaration: its return type stands before it (a call follows an operator or a
        // keyword such as "return").
        size_t p = at;
        while (p > 0 && std::isspace(static_cast<unsigned char>(kText[p - 1])))
            --p;
        size_t q = p;
        while (q > 0 && IsHlslWordChar(kText[q - 1]))
            --q;
        const std::string kBefore = kText.substr(q, p - q);
        if (kBefore.empty() || kBefore == "return" || kBefore == "else" || kBefore == "do" || kBefore == "case")
            continue;
        // Each parameter up to its ':' or '=' must hold two words at least (type and name).
        u32 uDepth = 0, uWords = 0;
        bool bInWord = false, bCounting = true, bAny = false;
        std::string kFirstWord, kWord;
        for (++i; i < kText.size(); ++i) {
            const char c = kText[i];
            if (IsHlslWordChar(c)) {
                if (!bInWord && bCounting && uDepth == 0) {
                    ++uWords;
                    kWord.clear();
                }
                if (bCounting && uDepth == 0)
                    kWord += c;
                bInWord = true;
                bAny = true;
                continue;
            }
            if (bInWord && uWords == 1 && kFirstWord.empty())
                kFirstWord = kWord;
            bInWord = false;
            if (c == '(' || c == '<' || c == '[') {
                ++uDepth;
            } else if ((c == ')' || c == '>' || c == ']') && uDepth > 0) {
                --uDepth;
            } else if (uDepth == 0 && (c == ':' || c == '=')) {
                bCounting = false;
            } else if (uDepth == 0 && (c == ',' || c == ')')) {
                const bool bVoidOnly = c == ')' && uWords == 1 && kFirstWord == "void";
                if (bAny && uWords < 2 && !bVoidOnly)
                    return false;
                if (c == ')')
                    break;
                uWords = 0;
                bCounting = true;
                bAny = false;
                kFirstWord.clear();
            }
        }
    }
    return true;
}

} // namespace

std::string ZrD3DXRewriteCallArguments(const char* pcText, u32 uLength)
{
    if (!pcText)
        return {};
    return Rewriter(pcText, uLength).Run();
}

bool ZrD3DXGetProfileInfo(const char* pcProfile, ZrD3DXProfileInfo& kInfo)
{
    if (!pcProfile)
        return false;
    for (const ProfileRow& row : PROFILES) {
        const char* a = row.pcName;
        const char* b = pcProfile;
        while (*a && std::tolower(static_cast<unsigned char>(*b)) == *a) {
            ++a;
            ++b;
        }
        if (!*a && !*b) {
            kInfo = row.kInfo;
            return true;
        }
    }
    return false;
}

const char* ZrD3DXUsageName(u32 uUsage)
{
    return uUsage < std::size(USAGE_NAMES) ? USAGE_NAMES[uUsage] : "UNKNOWN";
}

bool ZrD3DXParseSemantic(const char* pcSemantic, u32& uUsage, u32& uIndex)
{
    if (!pcSemantic || !*pcSemantic)
        return false;
    std::string k;
    for (const char* pc = pcSemantic; *pc; ++pc)
        k += char(std::toupper(static_cast<unsigned char>(*pc)));
    size_t uDigits = k.size();
    while (uDigits > 0 && std::isdigit(static_cast<unsigned char>(k[uDigits - 1])))
        --uDigits;
    uIndex = uDigits < k.size() ? u32(std::atoi(k.c_str() + uDigits)) : 0;
    std::string kBase = k.substr(0, uDigits);
    if (kBase == "SV_POSITION")
        kBase = "POSITION";
    else if (kBase == "SV_TARGET")
        kBase = "COLOR";
    else if (kBase == "SV_DEPTH")
        kBase = "DEPTH";
    else if (kBase == "VPOS")
        kBase = "POSITION";
    for (u32 u = 0; u < std::size(USAGE_NAMES); ++u)
        if (kBase == USAGE_NAMES[u]) {
            uUsage = u;
            return true;
        }
    return false;
}

namespace
{
// glslang's includer over the caller's function; the text lives until glslang releases it.
class IncludeBridge final : public glslang::TShader::Includer
{
public:
    explicit IncludeBridge(const ZrD3DXShaderIncludeFunction& k) : m_k(k) {}
    IncludeResult* includeSystem(const char* pcName, const char*, size_t) override { return Open(true, pcName); }
    IncludeResult* includeLocal(const char* pcName, const char*, size_t) override { return Open(false, pcName); }
    void releaseInclude(IncludeResult* pk) override
    {
        if (!pk)
            return;
        delete static_cast<std::string*>(pk->userData);
        delete pk;
    }

private:
    IncludeResult* Open(bool bSystem, const char* pcName)
    {
        if (!m_k || !pcName)
            return nullptr;
        std::string* pkText = new std::string;
        if (!m_k(bSystem, pcName, *pkText)) {
            delete pkText;
            return nullptr;
        }
        return new IncludeResult(pcName, pkText->data(), pkText->size(), pkText);
    }
    const ZrD3DXShaderIncludeFunction& m_k;
};

// The two front ends: Direct3D 9's reading (sampler2D, tex2D) and Shader Model 4's (Texture2D.Sample, cbuffers).
const EShMessages DX9_MESSAGES =
    EShMessages(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules | EShMsgVulkanRules);
const EShMessages SM4_MESSAGES = EShMessages(EShMsgReadHlsl | EShMsgSpvRules | EShMsgVulkanRules);
// Shader Model 4 with D3D10_SHADER_ENABLE_BACKWARDS_COMPATIBILITY reads with Direct3D 9's messages (sampler2D,
// tex2D) but keeps Shader Model 4's register mapping: bSM4 tells the two uses of those messages apart.
void Configure(glslang::TShader& kShader, EShLanguage eStage, const char* pcEntry, bool bSM4)
{
    kShader.setEntryPoint(pcEntry);
    kShader.setSourceEntryPoint(pcEntry);
    kShader.setEnvInput(glslang::EShSourceHlsl, eStage, glslang::EShClientVulkan, 100);
    kShader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    kShader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    // Shader Model 4 keeps the registers the text names (b, t, s); the rest get theirs from the reflection.
    kShader.setHlslIoMapping(bSM4);
    kShader.setAutoMapBindings(true);
    if (bSM4) {
        // Each kind in a range of its own: without one, every unnamed texture and sampler would get binding 0.
        kShader.setShiftBinding(glslang::EResTexture, ZR_D3DX_SM4_TEXTURE_BINDING_BASE);
        kShader.setShiftBinding(glslang::EResSampler, ZR_D3DX_SM4_SAMPLER_BINDING_BASE);
    }
    kShader.setAutoMapLocations(true);
}

// One parse and link of a whole text; the shader and program live as long as this.
struct Parsed
{
    std::unique_ptr<glslang::TShader> m_pkShader;
    std::unique_ptr<glslang::TProgram> m_pkProgram;

    bool Run(const std::string& kText, EShLanguage eStage, const char* pcEntry, std::string& kLog,
             EShMessages eMessages = DX9_MESSAGES, bool bSM4 = false)
    {
        m_pkShader = std::make_unique<glslang::TShader>(eStage);
        const char* apcStrings[] = {kText.c_str()};
        const int aiLengths[] = {int(kText.size())};
        m_pkShader->setStringsWithLengths(apcStrings, aiLengths, 1);
        Configure(*m_pkShader, eStage, pcEntry, bSM4);
        const bool bParsed = m_pkShader->parse(GetDefaultResources(), 100, false, eMessages);
        kLog += m_pkShader->getInfoLog();
        if (!bParsed)
            return false;
        m_pkProgram = std::make_unique<glslang::TProgram>();
        m_pkProgram->addShader(m_pkShader.get());
        const bool bLinked = m_pkProgram->link(eMessages) && m_pkProgram->mapIO();
        kLog += m_pkProgram->getInfoLog();
        if (!bLinked)
            return false;
        m_pkProgram->buildReflection(EShReflectionDefault | EShReflectionAllIOVariables | EShReflectionIntermediateIO);
        return true;
    }
};

// glslang's HLSL front end crashes in mul() when it must shorten a matrix of one column (after a shorter vector) or
// of one row (before one): false when the text calls mul() and names such a matrix ("float4x1", "matrix<float, 1,
// 3>"), whatever the call's arguments, since their types are not known before the parse.
bool MulWithoutOneLineMatrices(const std::string& kText)
{
    bool bMul = false, bOneLine = false;
    ForEachHlslWord(kText, [&](size_t i, size_t j) {
        const std::string kWord = kText.substr(i, j - i);
        if (kWord == "mul") {
            bMul = true;
        } else if (kWord == "matrix") {
            // matrix<type, rows, columns>
            std::string kArgs;
            size_t k = j;
            while (k < kText.size() && kText[k] != '>' && kText[k] != ';' && kArgs.size() < 64)
                if (!std::isspace(static_cast<unsigned char>(kText[k++])))
                    kArgs += kText[k - 1];
            const size_t uRows = kArgs.find(',');
            const size_t uColumns = uRows == std::string::npos ? uRows : kArgs.find(',', uRows + 1);
            if (uColumns != std::string::npos) {
                const std::string kRows = kArgs.substr(uRows + 1, uColumns - uRows - 1);
                const std::string kColumns = kArgs.substr(uColumns + 1);
                if ((kRows == "1") != (kColumns == "1"))
                    bOneLine = true;
            }
        } else if (kWord.size() >= 4 && kWord[kWord.size() - 2] == 'x') {
            static const char* const TYPES[] = {"float", "half", "double", "int", "uint", "bool", "dword"};
            const std::string kBase = kWord.substr(0, kWord.size() - 3);
            const char cRows = kWord[kWord.size() - 3], cColumns = kWord.back();
            const bool bShape = cRows >= '1' && cRows <= '4' && cColumns >= '1' && cColumns <= '4';
            if (bShape && (cRows == '1') != (cColumns == '1') &&
                std::any_of(std::begin(TYPES), std::end(TYPES), [&](const char* pc) { return kBase == pc; }))
                bOneLine = true;
        }
    });
    return !(bMul && bOneLine);
}

// Whether the bracket that closes at uClose holds an if, while, for or switch statement's head or a cast to a
// built-in type ("(float2)").
bool OpensStatementOrCast(const std::string& kText, size_t uClose)
{
    size_t uOpen = uClose;
    for (u32 uDepth = 0;; --uOpen) {
        if (kText[uOpen] == ')')
            ++uDepth;
        else if (kText[uOpen] == '(' && --uDepth == 0)
            break;
        if (uOpen == 0)
            return false;
    }
    size_t uEnd = uOpen;
    while (uEnd > 0 && std::isspace(static_cast<unsigned char>(kText[uEnd - 1])))
        --uEnd;
    size_t uStart = uEnd;
    while (uStart > 0 && IsHlslWordChar(kText[uStart - 1]))
        --uStart;
    const std::string kBefore = kText.substr(uStart, uEnd - uStart);
    if (kBefore == "if" || kBefore == "while" || kBefore == "for" || kBefore == "switch")
        return true;
    // A name before the bracket makes it a call, unless it is a keyword that ends no operand.
    if (!kBefore.empty() && kBefore != "return" && kBefore != "else" && kBefore != "do" && kBefore != "case")
        return false;
    std::string kInside = kText.substr(uOpen + 1, uClose - uOpen - 1);
    kInside.erase(std::remove_if(kInside.begin(), kInside.end(),
                                 [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }),
                  kInside.end());
    static const char* const TYPES[] = {"float", "half", "double", "int", "uint", "bool", "dword"};
    for (const char* pcType : TYPES) {
        const size_t uLength = std::strlen(pcType);
        if (kInside.compare(0, uLength, pcType) != 0)
            continue;
        const std::string kShape = kInside.substr(uLength);
        if (kShape.empty() || (kShape.size() == 1 && kShape[0] >= '1' && kShape[0] <= '4') ||
            (kShape.size() == 3 && kShape[0] >= '1' && kShape[0] <= '4' && kShape[1] == 'x' && kShape[2] >= '1' &&
             kShape[2] <= '4'))
            return true;
    }
    return false;
}

// glslang's HLSL front end crashes where a postfix "++" or "--" steps what is no variable ("1++", "F()++", a constant
// or undeclared name) as an argument, a returned value or an element of an initializer list, while it reports the
// prefix form as an error. The text with each postfix step moved before its operand (lines kept) is parsed first: its
// errors are the text's, and a text it passes steps only variables. False, with the log, when it fails or a step's
// operand cannot be found.
bool StepsOnlyVariables(const std::string& kText, EShLanguage eStage, const char* pcEntry, EShMessages eMessages,
                        bool bSM4, std::string& kLog)
{
    auto IsSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // The last character before at that is not a space, or npos.
    auto Before = [&](size_t at) {
        while (at > 0 && IsSpace(kText[at - 1]))
            --at;
        return at > 0 ? at - 1 : std::string::npos;
    };
    std::string kMoved = kText;
    std::vector<std::pair<size_t, char>> kInserts; // where each step goes, and its sign
    bool bAfterStep = false;
    for (size_t i = 0; i + 1 < kText.size(); ++i) {
        const char c = kText[i];
        if (c == '"') {
            for (++i; i < kText.size() && kText[i] != '"' && kText[i] != '\n'; ++i)
                if (kText[i] == '\\')
                    ++i;
            bAfterStep = false;
            continue;
        }
        if (c == '#' && (i == 0 || kText[i - 1] == '\n')) {
            while (i + 1 < kText.size() && kText[i + 1] != '\n')
                ++i;
            continue;
        }
        if ((c != '+' && c != '-') || kText[i + 1] != c) {
            if (!IsSpace(c))
                bAfterStep = false;
            continue;
        }
        // Postfix after an operand's end, unless an operand follows: then it is the prefix of that one after a
        // keyword ("return ++i"), a statement's head ("if (a) ++i") or a cast ("(int)++i"); other junk ("F() ++b")
        // is moved as a postfix step, so that it is refused.
        const size_t uLast = Before(i);
        size_t uNext = i + 2;
        while (uNext < kText.size() && IsSpace(kText[uNext]))
            ++uNext;
        const bool bAfterOperand =
            uLast != std::string::npos && (IsHlslWordChar(kText[uLast]) || kText[uLast] == ')' || kText[uLast] == ']');
        const bool bBeforeOperand = uNext < kText.size() && (IsHlslWordChar(kText[uNext]) || kText[uNext] == '(');
        bool bPostfix = bAfterOperand;
        if (bAfterOperand && bBeforeOperand) {
            size_t uWord = uLast + 1;
            while (uWord > 0 && IsHlslWordChar(kText[uWord - 1]))
                --uWord;
            const std::string kWord = kText.substr(uWord, uLast + 1 - uWord);
            if (IsHlslWordChar(kText[uLast]))
                bPostfix = kWord != "return" && kWord != "else" && kWord != "do" && kWord != "case";
            else if (kText[uLast] == ')')
                bPostfix = !OpensStatementOrCast(kText, uLast);
        }
        if (bAfterStep || !bPostfix) {
            // A step right after a postfix step steps its value, never a variable.
            if (bAfterStep) {
                kLog += "error: a value stepped twice by ++ or --\n";
                return false;
            }
            ++i;
            continue;
        }
        // The operand: a name, a call or a bracketed expression, then any ".member" or "[index]" after it.
        size_t uStart = uLast;
        for (;;) {
            size_t j = uStart;
            if (kText[j] == ')' || kText[j] == ']') {
                const char cOpen = kText[j] == ')' ? '(' : '[';
                u32 uDepth = 0;
                for (;; --j) {
                    if (kText[j] == ')' || kText[j] == ']')
                        ++uDepth;
                    else if ((kText[j] == '(' || kText[j] == '[') && --uDepth == 0)
                        break;
                    if (j == 0) {
                        kLog += "error: ++ or -- after an unbalanced bracket\n";
                        return false;
                    }
                }
                uStart = j;
                const size_t uPrev = Before(j);
                if (uPrev != std::string::npos &&
                    (IsHlslWordChar(kText[uPrev]) || (cOpen == '[' && (kText[uPrev] == ')' || kText[uPrev] == ']')))) {
                    uStart = uPrev;
                    continue;
                }
                break;
            }
            while (j > 0 && IsHlslWordChar(kText[j - 1]))
                --j;
            uStart = j;
            const size_t uPrev = Before(j);
            if (uPrev == std::string::npos || kText[uPrev] != '.')
                break;
            const size_t uOwner = Before(uPrev);
            if (uOwner == std::string::npos ||
                !(IsHlslWordChar(kText[uOwner]) || kText[uOwner] == ')' || kText[uOwner] == ']'))
                break;
            uStart = uOwner;
        }
        // Moved after another operand's end ("a b++"), the step would be that one's postfix step again: two operands
        // in a row stand only after a keyword, a statement's head or a cast.
        const size_t uAhead = Before(uStart);
        if (uAhead != std::string::npos) {
            bool bJunk = kText[uAhead] == ']' || (kText[uAhead] == ')' && !OpensStatementOrCast(kText, uAhead));
            if (IsHlslWordChar(kText[uAhead])) {
                size_t uWord = uAhead + 1;
                while (uWord > 0 && IsHlslWordChar(kText[uWord - 1]))
                    --uWord;
                const std::string kWord = kText.substr(uWord, uAhead + 1 - uWord);
                bJunk = kWord != "return" && kWord != "else" && kWord != "do" && kWord != "case";
            }
            if (bJunk) {
                kLog += "error: ++ or -- on an operand that follows another\n";
                return false;
            }
        }
        kMoved[i] = kMoved[i + 1] = ' ';
        kInserts.push_back({uStart, c});
        bAfterStep = true;
        ++i;
    }
    if (kInserts.empty())
        return true;
    std::sort(kInserts.begin(), kInserts.end(),
              [](const std::pair<size_t, char>& a, const std::pair<size_t, char>& b) { return a.first > b.first; });
    for (const auto& [uAt, cSign] : kInserts)
        kMoved.insert(uAt, std::string(2, cSign) + " ");
    Parsed kCheck;
    return kCheck.Run(kMoved, eStage, pcEntry, kLog, eMessages, bSM4);
}

// The text with the macros defined and the includes served.
bool Preprocess(const char* pcText, u32 uLength, EShLanguage eStage, const char* pcEntry,
                const ZrD3DXShaderMacro* pkMacros, const ZrD3DXShaderCompileOptions& kOptions, EShMessages eMessages,
                std::string& kPreprocessed, std::string& kLog, bool bSM4 = false)
{
    std::string kPreamble;
    for (const ZrD3DXShaderMacro* pk = pkMacros; pk && pk->m_pcName; ++pk)
        kPreamble += std::string("#define ") + pk->m_pcName + " " + (pk->m_pcDefinition ? pk->m_pcDefinition : "") +
                     "\n";
    glslang::TShader kShader(eStage);
    const char* apcStrings[] = {pcText};
    const int aiLengths[] = {int(uLength)};
    kShader.setStringsWithLengths(apcStrings, aiLengths, 1);
    kShader.setPreamble(kPreamble.c_str());
    Configure(kShader, eStage, pcEntry, bSM4);
    IncludeBridge kIncludes(kOptions.m_kInclude);
    const bool bDone =
        kShader.preprocess(GetDefaultResources(), 100, ENoProfile, false, false, eMessages, &kPreprocessed, kIncludes);
    kLog += kShader.getInfoLog();
    return bDone;
}

void ReadVariables(glslang::TProgram& kProgram, std::vector<ZrD3DXShaderVariable>& kOut)
{
    u32 uSamplers = 0;
    for (int i = 0; i < kProgram.getNumUniformVariables(); ++i) {
        const glslang::TObjectReflection& kUniform = kProgram.getUniform(i);
        ZrD3DXShaderVariable kVariable;
        kVariable.m_kName = kUniform.name;
        kVariable.m_uTypeCode = u32(kUniform.glDefineType);
        const glslang::TType* pkType = kUniform.getType();
        // The declared length: the reflection's own size counts only up to the highest element read.
        kVariable.m_uArraySize = pkType && pkType->isSizedArray() ? u32(pkType->getOuterArraySize()) : 1;
        kVariable.m_bSampler = pkType && pkType->getBasicType() == glslang::EbtSampler;
        if (kVariable.m_bSampler) {
            const int iBinding = kUniform.getBinding();
            kVariable.m_uRegister = iBinding >= 0 ? u32(iBinding) : uSamplers;
            ++uSamplers;
        } else {
            kVariable.m_iOffset = kUniform.offset;
            kVariable.m_uRegister = kUniform.offset >= 0 ? u32(kUniform.offset) / 16 : 0;
        }
        kOut.push_back(kVariable);
    }
}

void ReadInterface(glslang::TProgram& kProgram, bool bOutputs, std::vector<InterfaceEntry>& kEntries,
                   std::vector<ZrD3DXShaderSemantic>& kSemantics)
{
    const int iCount = bOutputs ? kProgram.getNumPipeOutputs() : kProgram.getNumPipeInputs();
    for (int i = 0; i < iCount; ++i) {
        const glslang::TObjectReflection& k = bOutputs ? kProgram.getPipeOutput(i) : kProgram.getPipeInput(i);
        const glslang::TType* pkType = k.getType();
        if (!pkType || !pkType->getQualifier().hasLocation() || !pkType->getQualifier().semanticName)
            continue;
        ZrD3DXShaderSemantic kSemantic;
        if (!ZrD3DXParseSemantic(pkType->getQualifier().semanticName, kSemantic.m_uUsage, kSemantic.m_uUsageIndex))
            continue;
        kSemantic.m_uComponents = pkType->isMatrix() ? 4u : u32(pkType->getVectorSize());
        kEntries.push_back({bOutputs, u32(pkType->getQualifier().layoutLocation), kSemantic,
                            std::string(ZrD3DXUsageName(kSemantic.m_uUsage)) +
                                std::to_string(kSemantic.m_uUsageIndex)});
        kSemantics.push_back(kSemantic);
    }
}
} // namespace

bool ZrD3DXCompileShaderText(const char* pcText, u32 uLength, const char* pcEntry, const char* pcProfile,
                             const ZrD3DXShaderMacro* pkMacros, ZrD3DXShaderCompileResult& kResult)
{
    return ZrD3DXCompileShaderText(pcText, uLength, pcEntry, pcProfile, pkMacros, ZrD3DXShaderCompileOptions(),
                                   kResult);
}

bool ZrD3DXCompileShaderText(const char* pcText, u32 uLength, const char* pcEntry, const char* pcProfile,
                             const ZrD3DXShaderMacro* pkMacros, const ZrD3DXShaderCompileOptions& kOptions,
                             ZrD3DXShaderCompileResult& kResult)
{
    kResult = ZrD3DXShaderCompileResult();
    u32 uType = ZrD3DXProgramTypeOfProfile(pcProfile);
    if (uType == ZR_D3DX_PROGRAM_UNKNOWN) {
        kResult.m_kLog = std::string("error: unknown shader profile \"") + (pcProfile ? pcProfile : "(null)") + "\"\n";
        return false;
    }
    if (!pcText || uLength == 0) {
        kResult.m_kLog = "error: empty shader text\n";
        return false;
    }
    if (!pcEntry || !*pcEntry) {
        kResult.m_kLog = "error: no entry point\n";
        return false;
    }
    // Profiles Direct3D 9 lacks (geometry programs) compile without register limits.
    ZrD3DXProfileInfo kProfile;
    const bool bD3D9Profile = ZrD3DXGetProfileInfo(pcProfile, kProfile);
    StartGlslang();

    const EShLanguage eStage =
        uType == ZR_D3DX_PROGRAM_VERTEX ? EShLangVertex : uType == ZR_D3DX_PROGRAM_PIXEL ? EShLangFragment : EShLangGeometry;
    const bool bRowMajor = (kOptions.m_uFlags & 0x8) != 0; // D3DXSHADER_PACKMATRIX_ROWMAJOR
    // Preprocessed once: macros and includes resolved, so that the register pass sees every declaration.
    std::string kPreprocessed;
    if (!Preprocess(pcText, uLength, eStage, pcEntry, pkMacros, kOptions, DX9_MESSAGES, kPreprocessed, kResult.m_kLog))
        return false;
    std::string kSource = ZrD3DXRewriteCallArguments(kPreprocessed.c_str(), u32(kPreprocessed.size()));
    ScalarizeOneComponentTypes(kSource);
    if (!EntryParametersNamed(kSource, pcEntry)) {
        kResult.m_kLog += std::string("error: every parameter of ") + pcEntry + "() needs a name\n";
        return false;
    }
    if (!MulWithoutOneLineMatrices(kSource)) {
        kResult.m_kLog += "error: mul() beside a matrix of one row or one column\n";
        return false;
    }
    if (!StepsOnlyVariables(kSource, eStage, pcEntry, DX9_MESSAGES, false, kResult.m_kLog))
        return false;
    // The flag's packing stands first; "#line" keeps the text's line numbers.
    if (bRowMajor)
        kSource = "#pragma pack_matrix(row_major)\n#line 1\n" + kSource;

    // A first parse finds the constants the program reads; they get the first registers.
    std::vector<std::string> kUsed;
    {
        Parsed kFirst;
        std::string kLog;
        if (!kFirst.Run(kSource, eStage, pcEntry, kLog)) {
            kResult.m_kLog += kLog;
            return false;
        }
        std::vector<ZrD3DXShaderVariable> kVariables;
        ReadVariables(*kFirst.m_pkProgram, kVariables);
        for (const ZrD3DXShaderVariable& v : kVariables)
            kUsed.push_back(v.m_kName);
    }
    RegisterAssigner kAssigner(kSource, bRowMajor);
    std::string kAssigned, kError;
    if (!kAssigner.Assign(kUsed, kAssigned, kError)) {
        kResult.m_kLog += kError;
        return false;
    }

    Parsed kFinal;
    if (!kFinal.Run(kAssigned, eStage, pcEntry, kResult.m_kLog))
        return false;
    glslang::TProgram& kProgram = *kFinal.m_pkProgram;
    ReadVariables(kProgram, kResult.m_kVariables);

    // The constant table: the read constants in declaration order, with their registers.
    ZrD3DXShaderProgram& kOut = kResult.m_kProgram;
    kOut.m_kProfile = pcProfile;
    kOut.m_uFlags = kOptions.m_uFlags;
    for (const Declared& d : kAssigner.Constants()) {
        bool bRead = false;
        for (const ZrD3DXShaderVariable& v : kResult.m_kVariables)
            bRead |= v.m_kName == d.m_kName;
        if (!bRead)
            continue;
        ZrD3DXShaderConstant c;
        c.m_kName = d.m_kName;
        static const u32 REGISTER_SETS[] = {2, 1, 0, 3}; // float4, int4, bool, sampler
        c.m_uRegisterSet = REGISTER_SETS[d.m_uBank];
        c.m_uRegisterIndex = d.m_uRegister;
        c.m_uRegisterCount = d.m_uCount;
        c.m_uClass = d.m_uClass;
        c.m_uType = d.m_uType;
        c.m_uRows = d.m_uRows;
        c.m_uColumns = d.m_uColumns;
        c.m_uElements = d.m_uElements;
        c.m_kDefault = d.m_kDefault;
        if (bD3D9Profile) {
            static const char BANKS[] = {'c', 'i', 'b', 's'};
            const u32 auLimits[] = {kProfile.m_uFloatRegisters, kProfile.m_uIntRegisters, kProfile.m_uBoolRegisters,
                                    kProfile.m_uSamplers};
            if (c.m_uRegisterIndex + c.m_uRegisterCount > auLimits[d.m_uBank]) {
                kResult.m_kLog += "error: constant " + c.m_kName + " needs " + BANKS[d.m_uBank] +
                                  std::to_string(c.m_uRegisterIndex + c.m_uRegisterCount - 1) + ", beyond the " +
                                  std::to_string(auLimits[d.m_uBank]) + " registers of " + pcProfile + "\n";
                return false;
            }
        }
        kOut.m_kConstants.push_back(c);
    }

    std::vector<InterfaceEntry> kEntries;
    ReadInterface(kProgram, false, kEntries, kOut.m_kInputs);
    ReadInterface(kProgram, true, kEntries, kOut.m_kOutputs);

    glslang::SpvOptions kSpvOptions;
    kSpvOptions.validate = false;
    spv::SpvBuildLogger kLogger;
    glslang::GlslangToSpv(*kProgram.getIntermediate(eStage), kResult.m_kSpirv, &kLogger, &kSpvOptions);
    kResult.m_kLog += kLogger.getAllMessages();
    if (kResult.m_kSpirv.empty() || !PatchSpirv(kResult.m_kSpirv, eStage == EShLangVertex, kEntries)) {
        kResult.m_kLog += "error: no SPIR-V came out\n";
        kResult.m_kSpirv.clear();
        return false;
    }
    kOut.m_kSpirv = kResult.m_kSpirv;
    kResult.m_bSuccess = true;
    return true;
}

//-----------------------------------------------------------------------------
// Shader Model 4
//-----------------------------------------------------------------------------

bool ZrD3DXIsSM4Profile(const char* pcProfile)
{
    if (!pcProfile || std::strlen(pcProfile) != 6)
        return false;
    const bool bStage = StartsWithNoCase(pcProfile, "vs_4_") || StartsWithNoCase(pcProfile, "ps_4_") ||
                        StartsWithNoCase(pcProfile, "gs_4_");
    return bStage && (pcProfile[5] == '0' || pcProfile[5] == '1');
}

namespace
{
// "TEXCOORD3" to "TEXCOORD" and 3, upper case.
void SplitSemantic(const char* pc, std::string& kName, u32& uIndex)
{
    kName.clear();
    for (; pc && *pc; ++pc)
        kName += char(std::toupper(static_cast<unsigned char>(*pc)));
    size_t uDigits = kName.size();
    while (uDigits > 0 && std::isdigit(static_cast<unsigned char>(kName[uDigits - 1])))
        --uDigits;
    uIndex = uDigits < kName.size() ? u32(std::strtoul(kName.c_str() + uDigits, nullptr, 10)) : 0;
    kName.resize(uDigits);
}

u32 SystemValueOf(glslang::TBuiltInVariable e, const std::string& kSemantic)
{
    switch (e) {
    case glslang::EbvPosition:
    case glslang::EbvFragCoord: return 1;
    case glslang::EbvVertexIndex: return 6;
    case glslang::EbvInstanceIndex: return 8;
    case glslang::EbvFace: return 9;
    case glslang::EbvFragDepth: return 65;
    default: break;
    }
    return kSemantic == "SV_TARGET" ? 64 : 0;
}

// One side of the stage's signature, located variables by location, built-ins after; the located ones become
// entries of the SPIR-V renaming.
// bPositionOut: a vertex output "POSITION0" is the position (SV_Position), as backwards-compatible compiles read it.
void ReadSignature(glslang::TProgram& kProgram, bool bOutputs, std::vector<InterfaceEntry>& kEntries,
                   std::vector<ZrD3DXSM4Parameter>& kParameters, bool bPositionOut = false)
{
    std::vector<std::pair<u32, ZrD3DXSM4Parameter>> kLocated, kBuiltIn;
    const int iCount = bOutputs ? kProgram.getNumPipeOutputs() : kProgram.getNumPipeInputs();
    for (int i = 0; i < iCount; ++i) {
        const glslang::TObjectReflection& k = bOutputs ? kProgram.getPipeOutput(i) : kProgram.getPipeInput(i);
        const glslang::TType* pkType = k.getType();
        if (!pkType)
            continue;
        const glslang::TQualifier& kQualifier = pkType->getQualifier();
        ZrD3DXSM4Parameter kParameter;
        SplitSemantic(kQualifier.semanticName ? kQualifier.semanticName : "", kParameter.m_kSemantic,
                      kParameter.m_uIndex);
        kParameter.m_uSystemValue = SystemValueOf(kQualifier.builtIn, kParameter.m_kSemantic);
        const glslang::TBasicType eBasic = pkType->getBasicType();
        kParameter.m_uComponentType = eBasic == glslang::EbtUint ? 1 : eBasic == glslang::EbtInt ? 2 : 3;
        const u32 uComponents = pkType->isMatrix() ? 4u : std::max(1, pkType->getVectorSize());
        kParameter.m_uMask = (1u << std::min(uComponents, 4u)) - 1;
        if (kQualifier.builtIn != glslang::EbvNone || !kQualifier.hasLocation()) {
            if (kParameter.m_kSemantic.empty())
                continue;
            kBuiltIn.push_back({u32(kBuiltIn.size()), kParameter});
            continue;
        }
        if (kParameter.m_kSemantic.empty())
            continue;
        const u32 uLocation = u32(kQualifier.layoutLocation);
        kLocated.push_back({uLocation, kParameter});
        ZrD3DXShaderSemantic kNoBuiltIn;
        kNoBuiltIn.m_uUsage = NO_USAGE;
        if (bPositionOut && kParameter.m_uIndex == 0 && strcasecmp(kParameter.m_kSemantic.c_str(), "POSITION") == 0) {
            kNoBuiltIn.m_uUsage = 0;
            kNoBuiltIn.m_uUsageIndex = 0;
            kLocated.back().second.m_uSystemValue = 1;
        }
        kEntries.push_back({bOutputs, uLocation, kNoBuiltIn,
                            kParameter.m_kSemantic + std::to_string(kParameter.m_uIndex)});
    }
    std::stable_sort(kLocated.begin(), kLocated.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [uLocation, kParameter] : kLocated) {
        kParameter.m_uRegister = u32(kParameters.size());
        kParameters.push_back(kParameter);
    }
    for (auto& [uOrder, kParameter] : kBuiltIn) {
        kParameter.m_uRegister = u32(kParameters.size());
        kParameters.push_back(kParameter);
    }
}
} // namespace

bool ZrD3DXCompileShaderTextSM4(const char* pcText, u32 uLength, const char* pcEntry, const char* pcProfile,
                                const ZrD3DXShaderMacro* pkMacros, const ZrD3DXShaderCompileOptions& kOptions,
                                ZrD3DXSM4Program& kOut, std::string& kLog)
{
    kOut = ZrD3DXSM4Program();
    kLog.clear();
    if (!ZrD3DXIsSM4Profile(pcProfile)) {
        kLog = std::string("error: unknown shader profile \"") + (pcProfile ? pcProfile : "(null)") + "\"\n";
        return false;
    }
    if (!pcText || uLength == 0) {
        kLog = "error: empty shader text\n";
        return false;
    }
    if (!pcEntry || !*pcEntry) {
        kLog = "error: no entry point\n";
        return false;
    }
    StartGlslang();
    const u32 uType = ZrD3DXProgramTypeOfProfile(pcProfile);
    const EShLanguage eStage =
        uType == ZR_D3DX_PROGRAM_VERTEX ? EShLangVertex : uType == ZR_D3DX_PROGRAM_PIXEL ? EShLangFragment : EShLangGeometry;
    std::string kSource;
    const bool bCompatible = (kOptions.m_uFlags & 0x1000) != 0; // D3D10_SHADER_ENABLE_BACKWARDS_COMPATIBILITY
    const EShMessages eMessages = bCompatible ? DX9_MESSAGES : SM4_MESSAGES;
    if (!Preprocess(pcText, uLength, eStage, pcEntry, pkMacros, kOptions, eMessages, kSource, kLog, true))
        return false;
    if ((kOptions.m_uFlags & 0x8) != 0) // D3D10_SHADER_PACK_MATRIX_ROW_MAJOR
        kSource = "#pragma pack_matrix(row_major)\n#line 1\n" + kSource;
    if (!MulWithoutOneLineMatrices(kSource)) {
        kLog += "error: mul() beside a matrix of one row or one column\n";
        return false;
    }
    if (!StepsOnlyVariables(kSource, eStage, pcEntry, eMessages, true, kLog))
        return false;
    Parsed kParsed;
    if (!kParsed.Run(kSource, eStage, pcEntry, kLog, eMessages, true))
        return false;
    glslang::TProgram& kProgram = *kParsed.m_pkProgram;
    std::vector<InterfaceEntry> kEntries;
    ReadSignature(kProgram, false, kEntries, kOut.m_kInputs);
    ReadSignature(kProgram, true, kEntries, kOut.m_kOutputs,
                  bCompatible && eStage == EShLangVertex);

    glslang::SpvOptions kSpvOptions;
    kSpvOptions.validate = false;
    spv::SpvBuildLogger kLogger;
    std::vector<u32> kSpirv;
    glslang::GlslangToSpv(*kProgram.getIntermediate(eStage), kSpirv, &kLogger, &kSpvOptions);
    kLog += kLogger.getAllMessages();
    if (kSpirv.empty() || !PatchSpirv(kSpirv, eStage == EShLangVertex, kEntries)) {
        kLog += "error: no SPIR-V came out\n";
        return false;
    }
    kOut.m_kProfile = pcProfile;
    kOut.m_uFlags = kOptions.m_uFlags;
    kOut.m_kSpirv.swap(kSpirv);
    std::string kError;
    if (!ZrD3DXReflectSM4(kOut, kError)) {
        kLog += "error: " + kError + "\n";
        kOut = ZrD3DXSM4Program();
        return false;
    }
    return true;
}
