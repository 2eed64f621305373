// ZrD3DXShaderCompile: HLSL through glslang's front end, its SPIR-V back end and its reflection; the call-argument
// rewrite that gives glslang D3DX's reading of narrowing arguments.
//
// Sections: tokens; types of names; the call rewrite; compiling.
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
// ---- Tokens ----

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

// ---- Types of names ----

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

// ---- Compiling ----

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

std::string ZrD3DXRewriteCallArguments(const char* pcText, u32 uLength)
{
    if (!pcText)
        return {};
    return Rewriter(pcText, uLength).Run();
}

bool ZrD3DXCompileShaderText(const char* pcText, u32 uLength, const char* pcEntry, const char* pcProfile,
                             const ZrD3DXShaderMacro* pkMacros, ZrD3DXShaderCompileResult& kResult)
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
    StartGlslang();

    const EShLanguage eStage =
        uType == ZR_D3DX_PROGRAM_VERTEX ? EShLangVertex : uType == ZR_D3DX_PROGRAM_PIXEL ? EShLangFragment : EShLangGeometry;
    std::string kPreamble;
    for (const ZrD3DXShaderMacro* pk = pkMacros; pk && pk->m_pcName; ++pk)
        kPreamble += std::string("#define ") + pk->m_pcName + " " + (pk->m_pcDefinition ? pk->m_pcDefinition : "") +
                     "\n";
    const std::string kSource = ZrD3DXRewriteCallArguments(pcText, uLength);
    const char* apcStrings[] = {kSource.c_str()};
    const int aiLengths[] = {int(kSource.size())};

    glslang::TShader kShader(eStage);
    kShader.setStringsWithLengths(apcStrings, aiLengths, 1);
    kShader.setPreamble(kPreamble.c_str());
    kShader.setEntryPoint(pcEntry);
    kShader.setSourceEntryPoint(pcEntry);
    kShader.setEnvInput(glslang::EShSourceHlsl, eStage, glslang::EShClientVulkan, 100);
    kShader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    kShader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    kShader.setAutoMapBindings(true);
    kShader.setAutoMapLocations(true);
    const EShMessages eMessages =
        EShMessages(EShMsgReadHlsl | EShMsgHlslDX9Compatible | EShMsgSpvRules | EShMsgVulkanRules);
    const bool bParsed = kShader.parse(GetDefaultResources(), 100, false, eMessages);
    kResult.m_kLog = kShader.getInfoLog();
    if (!bParsed)
        return false;

    glslang::TProgram kProgram;
    kProgram.addShader(&kShader);
    const bool bLinked = kProgram.link(eMessages) && kProgram.mapIO();
    kResult.m_kLog += kProgram.getInfoLog();
    if (!bLinked)
        return false;

    kProgram.buildReflection(EShReflectionDefault);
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
            kVariable.m_uRegister = uSamplers++;
        } else {
            kVariable.m_iOffset = kUniform.offset;
            kVariable.m_uRegister = kUniform.offset >= 0 ? u32(kUniform.offset) / 16 : 0;
        }
        kResult.m_kVariables.push_back(kVariable);
    }

    glslang::SpvOptions kOptions;
    kOptions.validate = false;
    spv::SpvBuildLogger kLogger;
    glslang::GlslangToSpv(*kProgram.getIntermediate(eStage), kResult.m_kSpirv, &kLogger, &kOptions);
    const std::string kSpvLog = kLogger.getAllMessages();
    kResult.m_kLog += kSpvLog;
    kResult.m_bSuccess = !kResult.m_kSpirv.empty();
    return kResult.m_bSuccess;
}
