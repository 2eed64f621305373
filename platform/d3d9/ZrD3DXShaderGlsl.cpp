// ZrD3DXShaderGlsl: a compiled program's SPIR-V as GLSL 330 for the OpenGL device (SPIRV-Cross's C API): register
// banks flattened to arrays, samplers named by register, the stage interface met by semantic names; and the
// wrapper mains of a linked pair (vec4 varyings, Direct3D 9's half-pixel move, alpha test and fog). Programs that
// copy whole arrays of a bank are made legal by SPIRV-Tools' passes first. Shader Model 4 programs: Direct3D 10's
// reflection of their buffers and bindings, and their GLSL with each buffer a vec4 array read at Direct3D 10's
// offsets (int members read through their bits) and each texture-sampler pair one combined sampler.
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <spirv-tools/libspirv.h>
#include <spirv-tools/optimizer.hpp>
#include <spirv_cross/spirv_cross_c.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
void OnError(void* user, const char* text)
{
    std::string* error = static_cast<std::string*>(user);
    if (error->empty())
        *error = text ? text : "SPIRV-Cross failed";
}

// SPIR-V from a cache file is outside input, and SPIRV-Cross's parser trusts its words: each instruction's length,
// opcode and operands, every id against the bound, then the rules of the module's version are checked first.
bool WellFormed(const std::vector<u32>& spirv, std::string& error)
{
    spv_context context = spvContextCreate(SPV_ENV_UNIVERSAL_1_6);
    if (!context) {
        error = "no SPIRV-Tools context";
        return false;
    }
    struct Ids
    {
        u32 m_uBound = 0, m_uWords = 0;
        bool m_bPast = false, m_bUnaligned = false;
    } ids;
    ids.m_uWords = u32(std::min<size_t>(spirv.size(), 0xFFFFFFFFu));
    // Each id is defined by an instruction of two words or more: a larger bound only makes the parser allocate.
    auto header = [](void* user, spv_endianness_t, uint32_t, uint32_t, uint32_t, uint32_t bound, uint32_t) {
        Ids* k = static_cast<Ids*>(user);
        k->m_uBound = bound;
        k->m_bPast = bound > k->m_uWords;
        return k->m_bPast ? SPV_ERROR_INVALID_BINARY : SPV_SUCCESS;
    };
    auto instruction = [](void* user, const spv_parsed_instruction_t* inst) {
        Ids* k = static_cast<Ids*>(user);
        for (uint16_t i = 0; i < inst->num_operands; ++i) {
            const spv_parsed_operand_t& o = inst->operands[i];
            const bool id = o.type == SPV_OPERAND_TYPE_ID || o.type == SPV_OPERAND_TYPE_TYPE_ID ||
                            o.type == SPV_OPERAND_TYPE_RESULT_ID || o.type == SPV_OPERAND_TYPE_MEMORY_SEMANTICS_ID ||
                            o.type == SPV_OPERAND_TYPE_SCOPE_ID;
            if (id && (o.offset >= inst->num_words || inst->words[o.offset] >= k->m_uBound)) {
                k->m_bPast = true;
                return SPV_ERROR_INVALID_ID;
            }
        }
        // Shader Model 4 values are 32 bits wide at offsets and strides of whole words: SPIRV-Cross asserts on a
        // flattened buffer read at any other offset.
        const u16 op = inst->opcode;
        const uint32_t* w = inst->words;
        const u32 n = inst->num_words;
        const bool width = (op == 21 || op == 22) && n >= 3 && w[2] != 32; // OpTypeInt, OpTypeFloat
        const bool decoration = op == 71 && n >= 4 && (w[2] == 6 || w[2] == 7 || w[2] == 35) && w[3] % 4 != 0;
        const bool member = op == 72 && n >= 5 && (w[3] == 6 || w[3] == 7 || w[3] == 35) && w[4] % 4 != 0;
        if (width || decoration || member) {
            k->m_bUnaligned = true;
            return SPV_ERROR_INVALID_BINARY;
        }
        return SPV_SUCCESS;
    };
    spv_diagnostic diagnostic = nullptr;
    spv_result_t result = spvBinaryParse(context, &ids, spirv.data(), spirv.size(), header, instruction, &diagnostic);
    // Then the rules of its version (an id of the wrong kind would have SPIRV-Cross size things by any value).
    const u32 minor = spirv.size() > 1 && (spirv[1] >> 16) == 1 ? (spirv[1] >> 8) & 0xFF : 0xFF;
    const spv_target_env envs[] = {SPV_ENV_UNIVERSAL_1_0, SPV_ENV_UNIVERSAL_1_1, SPV_ENV_UNIVERSAL_1_2,
                                   SPV_ENV_UNIVERSAL_1_3, SPV_ENV_UNIVERSAL_1_4, SPV_ENV_UNIVERSAL_1_5,
                                   SPV_ENV_UNIVERSAL_1_6};
    if (result == SPV_SUCCESS && minor > 6)
        result = SPV_ERROR_WRONG_VERSION;
    if (result == SPV_SUCCESS) {
        spv_context rules = spvContextCreate(envs[minor]);
        spv_const_binary_t binary{spirv.data(), spirv.size()};
        result = rules ? spvValidate(rules, &binary, &diagnostic) : SPV_ERROR_INTERNAL;
        if (rules)
            spvContextDestroy(rules);
    }
    if (ids.m_bPast)
        error = "malformed SPIR-V: an id or bound past its words";
    else if (ids.m_bUnaligned)
        error = "malformed SPIR-V: a value not 32 bits wide or not at a whole word";
    else if (result != SPV_SUCCESS)
        error = std::string("malformed SPIR-V: ") +
                (diagnostic && diagnostic->error ? diagnostic->error : "the parser refused it");
    spvDiagnosticDestroy(diagnostic);
    spvContextDestroy(context);
    return result == SPV_SUCCESS;
}

// The stage's resources of one kind.
void ResourceList(spvc_resources resources, spvc_resource_type type, const spvc_reflected_resource** list,
                  size_t* count)
{
    *list = nullptr;
    *count = 0;
    spvc_resources_get_resource_list_for_type(resources, type, list, count);
}

// "out vec2 V_TEXCOORD0;" and "in ..." lines become private globals of the same type.
void MakePrivate(std::string& text, const char* qualifier, const std::string& name)
{
    const std::string tail = " " + name + ";";
    size_t at = 0;
    while ((at = text.find(tail, at)) != std::string::npos) {
        const size_t line = text.rfind('\n', at);
        const size_t begin = line == std::string::npos ? 0 : line + 1;
        const std::string head = text.substr(begin, at - begin);
        const std::string prefix = std::string(qualifier) + " ";
        const size_t q = head.find(prefix);
        if (q != std::string::npos && head.find("uniform") == std::string::npos) {
            text.erase(begin + q, prefix.size());
            return;
        }
        at += tail.size();
    }
}

std::string Widen(const ZrD3DXGlslVarying& v)
{
    switch (v.m_uComponents) {
    case 1: return "vec4(" + v.m_kName + ", 0.0, 0.0, 1.0)";
    case 2: return "vec4(" + v.m_kName + ", 0.0, 1.0)";
    case 3: return "vec4(" + v.m_kName + ", 1.0)";
    default: return v.m_kName;
    }
}

std::string Narrow(const ZrD3DXGlslVarying& v)
{
    const std::string wide = "Z" + v.m_kName;
    switch (v.m_uComponents) {
    case 1: return wide + ".x";
    case 2: return wide + ".xy";
    case 3: return wide + ".xyz";
    default: return wide;
    }
}

const ZrD3DXGlslVarying* FindVarying(const ZrD3DXGlslStage& stage, const std::string& name)
{
    for (const ZrD3DXGlslVarying& v : stage.m_kVaryings)
        if (v.m_kName == name)
            return &v;
    return nullptr;
}

void UseGlsl330(spvc_compiler compiler)
{
    spvc_compiler_options options = nullptr;
    spvc_compiler_create_compiler_options(compiler, &options);
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
    spvc_compiler_install_compiler_options(compiler, options);
}

// Varyings meet by name: their locations go; vertex inputs are found by name as well; a pixel stage tells whether
// it writes the first target.
void NameInterface(spvc_compiler compiler, spvc_resources resources, const char* color0, ZrD3DXGlslStage& stage)
{
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;
    ResourceList(resources, stage.m_bVertex ? SPVC_RESOURCE_TYPE_STAGE_OUTPUT : SPVC_RESOURCE_TYPE_STAGE_INPUT, &list,
                 &count);
    for (size_t i = 0; i < count; ++i) {
        const std::string name = list[i].name ? list[i].name : "";
        spvc_compiler_unset_decoration(compiler, list[i].id, SpvDecorationLocation);
        if (name.compare(0, 2, "V_") != 0)
            continue;
        const spvc_type t = spvc_compiler_get_type_handle(compiler, list[i].type_id);
        stage.m_kVaryings.push_back({name, spvc_type_get_vector_size(t)});
    }
    if (stage.m_bVertex) {
        ResourceList(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, &list, &count);
        for (size_t i = 0; i < count; ++i) {
            spvc_compiler_unset_decoration(compiler, list[i].id, SpvDecorationLocation);
            if (list[i].name)
                stage.m_kAttributes.push_back(list[i].name);
        }
    } else {
        ResourceList(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, &list, &count);
        for (size_t i = 0; i < count; ++i)
            stage.m_bWritesColor0 |= list[i].name && std::strcmp(list[i].name, color0) == 0;
    }
}

// The stage's GLSL as a body for the pair's wrapper: no version line, main renamed "zr_main", the varyings private.
bool CompileBody(spvc_compiler compiler, ZrD3DXGlslStage& stage, std::string& error)
{
    const char* source = nullptr;
    if (spvc_compiler_compile(compiler, &source) != SPVC_SUCCESS || !source)
        return false;
    std::string body = source;
    const size_t version = body.find("#version");
    if (version != std::string::npos)
        body.erase(version, body.find('\n', version) - version + 1);
    const size_t main = body.find("void main()");
    if (main == std::string::npos) {
        error = "the translated program has no main";
        return false;
    }
    body.replace(main, 11, "void zr_main()");
    for (const ZrD3DXGlslVarying& v : stage.m_kVaryings)
        MakePrivate(body, stage.m_bVertex ? "out" : "in", v.m_kName);
    stage.m_kBody = body;
    return true;
}

bool Translate(const std::vector<u32>& spirv, u32 type, u32 majorVersion, ZrD3DXGlslStage& stage, std::string& error)
{
    stage = ZrD3DXGlslStage();
    error.clear();
    stage.m_bVertex = type == ZR_D3DX_PROGRAM_VERTEX;
    stage.m_uMajorVersion = majorVersion;
    const std::string prefix = stage.m_bVertex ? "ZrVs" : "ZrPs";

    spvc_context context = nullptr;
    if (spvc_context_create(&context) != SPVC_SUCCESS) {
        error = "no SPIRV-Cross context";
        return false;
    }
    spvc_context_set_error_callback(context, OnError, &error);
    bool ok = false;
    do {
        spvc_parsed_ir ir = nullptr;
        if (spvc_context_parse_spirv(context, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS)
            break;
        spvc_compiler compiler = nullptr;
        if (spvc_context_create_compiler(context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                         &compiler) != SPVC_SUCCESS)
            break;
        UseGlsl330(compiler);

        spvc_resources resources = nullptr;
        if (spvc_compiler_create_shader_resources(compiler, &resources) != SPVC_SUCCESS)
            break;
        const spvc_reflected_resource* list = nullptr;
        size_t count = 0;
        ResourceList(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, &list, &count);
        for (size_t i = 0; i < count; ++i) {
            const char* block = spvc_compiler_get_name(compiler, list[i].base_type_id);
            const std::string name = block ? block : "";
            size_t bytes = 0;
            spvc_compiler_get_declared_struct_size(compiler, spvc_compiler_get_type_handle(compiler, list[i].base_type_id),
                                                   &bytes);
            const u32 registers = u32((bytes + 15) / 16);
            std::string bank;
            if (name == "ZrIntConstants") {
                bank = "Ints";
                stage.m_uIntRegisters = registers;
            } else if (name == "ZrBoolConstants") {
                bank = "Bools";
                stage.m_uBoolRegisters = registers;
            } else {
                bank = "Floats";
                stage.m_uFloatRegisters = registers;
            }
            // A flattened block takes its type's name.
            spvc_compiler_set_name(compiler, list[i].id, (prefix + bank).c_str());
            spvc_compiler_set_name(compiler, list[i].base_type_id, (prefix + bank).c_str());
            spvc_compiler_unset_decoration(compiler, list[i].id, SpvDecorationBinding);
            spvc_compiler_unset_decoration(compiler, list[i].id, SpvDecorationDescriptorSet);
            spvc_compiler_flatten_buffer_block(compiler, list[i].id);
        }
        ResourceList(resources, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE, &list, &count);
        for (size_t i = 0; i < count; ++i) {
            const u32 binding = spvc_compiler_get_decoration(compiler, list[i].id, SpvDecorationBinding);
            const SpvDim dim = spvc_type_get_image_dimension(spvc_compiler_get_type_handle(compiler, list[i].type_id));
            stage.m_kSamplers.push_back(binding);
            stage.m_kSamplerDimensions.push_back(dim == SpvDimCube ? 6u : dim == SpvDim3D ? 3u : 2u);
            spvc_compiler_set_name(compiler, list[i].id, (prefix + "Sampler" + std::to_string(binding)).c_str());
            spvc_compiler_unset_decoration(compiler, list[i].id, SpvDecorationBinding);
            spvc_compiler_unset_decoration(compiler, list[i].id, SpvDecorationDescriptorSet);
        }
        NameInterface(compiler, resources, "P_COLOR0", stage);
        if (!CompileBody(compiler, stage, error))
            break;
        ok = true;
    } while (false);
    spvc_context_destroy(context);
    if (!ok && error.empty())
        error = "SPIRV-Cross failed";
    return ok;
}

// HLSL passes arrays by value: a function taking a whole array of a register bank copies it, an access chain that a
// flattened bank cannot serve. Inlined, with the copies propagated (the passes that make HLSL's SPIR-V legal) and
// the chains combined, the program reads the bank's elements directly.
bool Legalized(const std::vector<u32>& spirv, std::vector<u32>& out)
{
    spvtools::Optimizer optimizer(SPV_ENV_UNIVERSAL_1_0);
    optimizer.RegisterLegalizationPasses();
    optimizer.RegisterPass(spvtools::CreateScalarReplacementPass(0));
    optimizer.RegisterPass(spvtools::CreateSSARewritePass());
    optimizer.RegisterPass(spvtools::CreateAggressiveDCEPass());
    // A load of a whole array read element by element becomes loads of those elements, each one chain.
    optimizer.RegisterPass(spvtools::CreateReduceLoadSizePass(1.1));
    optimizer.RegisterPass(spvtools::CreateCombineAccessChainsPass());
    optimizer.RegisterPass(spvtools::CreateAggressiveDCEPass());
    return optimizer.Run(spirv.data(), spirv.size(), &out) && !out.empty();
}

// A flattened block is one vec4 array, so all its members must share a basic type. Direct3D 10 buffers mix ints
// and floats: each 32-bit int or uint member (scalar, vector or array of them) becomes a float of its shape and
// every load from it is bit-cast back, so the flattened bank carries the int's bits unchanged at its offset. False
// where the program reaches such a member otherwise than by access chains and loads of scalars or vectors.
bool FloatMixedBlocks(const std::vector<u32>& in, std::vector<u32>& out)
{
    if (in.size() < 5)
        return false;
    struct Inst
    {
        size_t m_uAt;
        u32 m_uCount, m_uOp;
    };
    std::vector<Inst> insts;
    for (size_t at = 5; at < in.size();) {
        const u32 count = in[at] >> 16;
        if (count == 0 || at + count > in.size())
            return false;
        insts.push_back({at, count, in[at] & 0xFFFF});
        at += count;
    }
    out = in;
    // Each id is defined by an instruction of two words or more: a larger bound is not a module of ours.
    const u32 ids = in[3];
    if (ids > in.size())
        return false;
    u32 bound = ids;
    std::vector<u32> ints(bound, 0); // 1 int32, 2 uint32
    std::vector<u32> floatVec(5, 0); // float32 (1) and its vectors of 2 to 4
    struct Pair
    {
        u32 m_uA = 0, m_uB = 0;
    };
    std::vector<Pair> vectors(bound), arrays(bound), pointers(bound);
    std::vector<u32> matrices(bound, 0), strides(bound, 0), structAt(bound, 0), blocks(bound, 0);
    std::vector<u32> variables(bound, 0); // pointee struct of a Uniform variable
    std::vector<std::vector<u32>> members(bound);
    std::vector<size_t> declaredAt(ids, insts.size());
    size_t functions = insts.size();
    for (size_t i = 0; i < insts.size(); ++i) {
        const u32* w = &in[insts[i].m_uAt];
        const u32 n = insts[i].m_uCount;
        auto id = [&](u32 k) { return k < n && w[k] < ids ? w[k] : 0u; };
        if (insts[i].m_uOp >= SpvOpTypeVoid && insts[i].m_uOp <= SpvOpTypeForwardPointer && id(1))
            declaredAt[w[1]] = i;
        switch (insts[i].m_uOp) {
        case SpvOpTypeInt:
            if (n >= 4 && id(1) && w[2] == 32)
                ints[w[1]] = w[3] ? 1 : 2;
            break;
        case SpvOpTypeFloat:
            if (n >= 3 && id(1) && w[2] == 32 && !floatVec[1])
                floatVec[1] = w[1];
            break;
        case SpvOpTypeVector:
            if (n >= 4 && id(1))
                vectors[w[1]] = {w[2], w[3]};
            break;
        case SpvOpTypeMatrix:
            if (n >= 4 && id(1))
                matrices[w[1]] = w[2];
            break;
        case SpvOpTypeArray:
            if (n >= 4 && id(1))
                arrays[w[1]] = {w[2], w[3]};
            break;
        case SpvOpTypeStruct:
            if (id(1)) {
                members[w[1]].assign(w + 2, w + n);
                structAt[w[1]] = u32(i);
            }
            break;
        case SpvOpTypePointer:
            if (n >= 4 && id(1))
                pointers[w[1]] = {w[2], w[3]};
            break;
        case SpvOpVariable:
            if (n >= 4 && id(2) && id(1) && w[3] == SpvStorageClassUniform && pointers[w[1]].m_uB < ids)
                variables[w[2]] = pointers[w[1]].m_uB;
            break;
        case SpvOpDecorate:
            if (n >= 3 && id(1) && w[2] == SpvDecorationBlock)
                blocks[w[1]] = 1;
            if (n >= 4 && id(1) && w[2] == SpvDecorationArrayStride)
                strides[w[1]] = w[3];
            break;
        case SpvOpFunction:
            functions = std::min(functions, i);
            break;
        default:
            break;
        }
    }
    if (!floatVec[1])
        return false;
    // 'f' float-based, 'i' int-based, 0 anything else (structs, bools, other widths). Types nest only so deep
    // (a malformed module's loop of arrays ends there).
    constexpr u32 DEPTH = 16;
    std::function<char(u32, u32)> kindAt = [&](u32 t, u32 depth) -> char {
        if (t >= ids || depth > DEPTH)
            return 0;
        if (t == floatVec[1] || matrices[t])
            return 'f';
        if (ints[t])
            return 'i';
        if (vectors[t].m_uA)
            return kindAt(vectors[t].m_uA, depth + 1);
        if (arrays[t].m_uA)
            return kindAt(arrays[t].m_uA, depth + 1);
        return 0;
    };
    auto kind = [&](u32 t) { return kindAt(t, 0); };
    std::vector<u32> targets;
    for (u32 v = 0; v < ids; ++v) {
        const u32 s = variables[v];
        if (!s || !blocks[s] || members[s].empty())
            continue;
        bool f = false, i = false, other = false;
        for (u32 m : members[s]) {
            const char k = kind(m);
            f |= k == 'f';
            i |= k == 'i';
            other |= k == 0;
        }
        if (f && i && !other && std::find(targets.begin(), targets.end(), s) == targets.end())
            targets.push_back(s);
    }
    if (targets.empty())
        return false;
    size_t firstTarget = insts.size();
    for (u32 s : targets)
        firstTarget = std::min<size_t>(firstTarget, structAt[s]);
    // Only types declared before the first changed block serve it; the rest are made anew there.
    if (declaredAt[floatVec[1]] > firstTarget)
        return false;
    for (u32 v = 0; v < ids; ++v)
        if (vectors[v].m_uA == floatVec[1] && vectors[v].m_uB >= 2 && vectors[v].m_uB <= 4 &&
            !floatVec[vectors[v].m_uB] && declaredAt[v] < firstTarget)
            floatVec[vectors[v].m_uB] = v;

    // New types go before the first changed block (their parts are declared before it), array strides beside the
    // int arrays' own.
    std::vector<u32> types, decorations;
    std::vector<u32> floatOf(ids, 0);
    auto add = [&](std::vector<u32>& to, std::initializer_list<u32> words) {
        to.push_back(u32(words.size()) << 16 | *words.begin());
        to.insert(to.end(), words.begin() + 1, words.end());
    };
    std::function<u32(u32)> toFloat = [&](u32 t) -> u32 {
        if (t >= ids)
            return 0;
        if (ints[t])
            return floatVec[1];
        if (floatOf[t])
            return floatOf[t];
        u32 made = 0;
        if (vectors[t].m_uA) {
            const u32 c = vectors[t].m_uB;
            if (c < 2 || c > 4)
                return 0;
            if (!floatVec[c]) {
                floatVec[c] = bound++;
                add(types, {SpvOpTypeVector, floatVec[c], floatVec[1], c});
            }
            made = floatVec[c];
        } else if (arrays[t].m_uA) {
            const u32 e = toFloat(arrays[t].m_uA);
            if (!e)
                return 0;
            made = bound++;
            add(types, {SpvOpTypeArray, made, e, arrays[t].m_uB});
            if (strides[t])
                add(decorations, {SpvOpDecorate, made, SpvDecorationArrayStride, strides[t]});
        }
        return floatOf[t] = made;
    };
    std::vector<std::pair<u32, u32>> uniformPointers; // (pointee, pointer)
    for (u32 p = 0; p < ids; ++p)
        if (pointers[p].m_uA == SpvStorageClassUniform && pointers[p].m_uB && declaredAt[p] < firstTarget)
            uniformPointers.push_back({pointers[p].m_uB, p});
    auto pointerTo = [&](u32 t) -> u32 {
        for (const auto& p : uniformPointers)
            if (p.first == t)
                return p.second;
        const u32 made = bound++;
        add(types, {SpvOpTypePointer, made, SpvStorageClassUniform, t});
        uniformPointers.push_back({t, made});
        return made;
    };
    std::vector<std::vector<u32>> original(ids);
    for (u32 s : targets) {
        original[s] = members[s];
        for (size_t m = 0; m < members[s].size(); ++m)
            if (kind(members[s][m]) == 'i') {
                const u32 f = toFloat(members[s][m]);
                if (!f)
                    return false;
                out[insts[structAt[s]].m_uAt + 2 + m] = f;
            }
    }
    // Constants of the module's int types, for the chains' member indices.
    std::vector<u32> constant(ids, 0xFFFFFFFF);
    for (size_t i = 0; i < functions; ++i)
        if (insts[i].m_uOp == SpvOpConstant && insts[i].m_uCount >= 4) {
            const u32* w = &in[insts[i].m_uAt];
            if (w[1] < ids && ints[w[1]] && w[2] < ids)
                constant[w[2]] = w[3];
        }
    // Pointers into a changed member: their original pointee.
    std::vector<u32> reached(ids, 0);
    std::vector<u8> isTarget(ids, 0);
    for (u32 v = 0; v < ids; ++v)
        if (variables[v] && std::find(targets.begin(), targets.end(), variables[v]) != targets.end())
            isTarget[v] = 1;
    std::vector<std::pair<size_t, std::vector<u32>>> casts; // (after instruction, bitcast)
    for (size_t i = functions; i < insts.size(); ++i) {
        const size_t at = insts[i].m_uAt;
        const u32 n = insts[i].m_uCount, op = insts[i].m_uOp;
        const u32* w = &in[at];
        if ((op == SpvOpAccessChain || op == SpvOpInBoundsAccessChain) && n >= 4 && w[3] < ids &&
            (isTarget[w[3]] || reached[w[3]])) {
            u32 t = isTarget[w[3]] ? variables[w[3]] : reached[w[3]];
            for (u32 k = 4; k < n; ++k) {
                if (t >= ids)
                    return false;
                if (!original[t].empty() || !members[t].empty()) {
                    const std::vector<u32>& m = original[t].empty() ? members[t] : original[t];
                    const u32 index = w[k] < ids ? constant[w[k]] : 0xFFFFFFFF;
                    if (index >= m.size())
                        return false;
                    t = m[index];
                } else if (arrays[t].m_uA)
                    t = arrays[t].m_uA;
                else if (vectors[t].m_uA)
                    t = vectors[t].m_uA;
                else if (matrices[t])
                    t = matrices[t];
                else
                    return false;
            }
            if (n == 4 || w[2] >= ids || (t < ids && !original[t].empty()))
                return false;
            if (kind(t) != 'i')
                continue;
            const u32 f = toFloat(t);
            if (!f)
                return false;
            out[at + 1] = pointerTo(f);
            reached[w[2]] = t;
            continue;
        }
        if (op == SpvOpLoad && n >= 4 && w[3] < ids && reached[w[3]]) {
            const u32 t = reached[w[3]];
            if (arrays[t].m_uA)
                return false;
            const u32 loaded = bound++;
            out[at + 1] = toFloat(t);
            out[at + 2] = loaded;
            casts.push_back({i, {4u << 16 | SpvOpBitcast, t, w[2], loaded}});
            continue;
        }
        for (u32 k = 1; k < n; ++k)
            if (w[k] < ids && (isTarget[w[k]] || reached[w[k]]))
                return false;
    }
    // Reassembled: the new decorations after the last decoration, the new types before the first changed block,
    // each bit-cast after its load.
    size_t lastDecoration = 0;
    for (size_t i = 0; i < functions; ++i)
        if (insts[i].m_uOp == SpvOpDecorate || insts[i].m_uOp == SpvOpMemberDecorate)
            lastDecoration = i;
    std::vector<u32> result(out.begin(), out.begin() + 5);
    size_t cast = 0;
    for (size_t i = 0; i < insts.size(); ++i) {
        if (i == firstTarget)
            result.insert(result.end(), types.begin(), types.end());
        result.insert(result.end(), out.begin() + insts[i].m_uAt, out.begin() + insts[i].m_uAt + insts[i].m_uCount);
        if (i == lastDecoration)
            result.insert(result.end(), decorations.begin(), decorations.end());
        for (; cast < casts.size() && casts[cast].first == i; ++cast)
            result.insert(result.end(), casts[cast].second.begin(), casts[cast].second.end());
    }
    result[3] = bound;
    out.swap(result);
    return true;
}
} // namespace

bool ZrD3DXTranslateToGlsl(const ZrD3DXShaderProgram& program, ZrD3DXGlslStage& stage, std::string& error)
{
    stage = ZrD3DXGlslStage();
    error.clear();
    if (program.m_kSpirv.empty()) {
        error = program.m_kAssembly.empty() ? "the program has no SPIR-V" : "assembled programs have no OpenGL form";
        return false;
    }
    const u32 type = ZrD3DXProgramTypeOfProfile(program.m_kProfile.c_str());
    if (type != ZR_D3DX_PROGRAM_VERTEX && type != ZR_D3DX_PROGRAM_PIXEL) {
        error = "only vertex and pixel programs translate";
        return false;
    }
    const u32 majorVersion = program.m_kProfile.size() > 3 ? u32(program.m_kProfile[3] - '0') : 3;
    if (!WellFormed(program.m_kSpirv, error))
        return false;
    if (Translate(program.m_kSpirv, type, majorVersion, stage, error))
        return true;
    std::vector<u32> legal;
    if (error.find("flattened") == std::string::npos || !Legalized(program.m_kSpirv, legal))
        return false;
    const std::string first = error;
    if (Translate(legal, type, majorVersion, stage, error))
        return true;
    error = first;
    return false;
}

namespace
{
// The vertex stage's vec4 outputs, those the pixel stage reads and the vertex stage lacks written 0.
void VertexVaryings(const ZrD3DXGlslStage& vertex, const ZrD3DXGlslStage& pixel, std::string& decl, std::string& body)
{
    for (const ZrD3DXGlslVarying& v : vertex.m_kVaryings) {
        decl += "out vec4 Z" + v.m_kName + ";\n";
        body += "    Z" + v.m_kName + " = " + Widen(v) + ";\n";
    }
    for (const ZrD3DXGlslVarying& v : pixel.m_kVaryings)
        if (!FindVarying(vertex, v.m_kName)) {
            decl += "out vec4 Z" + v.m_kName + ";\n";
            body += "    Z" + v.m_kName + " = vec4(0.0);\n";
        }
}

// The pixel stage's vec4 inputs narrowed into its private varyings.
void PixelVaryings(const ZrD3DXGlslStage& pixel, std::string& decl, std::string& body)
{
    for (const ZrD3DXGlslVarying& v : pixel.m_kVaryings) {
        decl += "in vec4 Z" + v.m_kName + ";\n";
        body += "    " + v.m_kName + " = " + Narrow(v) + ";\n";
    }
}
} // namespace

void ZrD3DXLinkGlsl(const ZrD3DXGlslStage& vertex, const ZrD3DXGlslStage& pixel, std::string& vertexText,
                    std::string& pixelText)
{
    //-----------------------------------------------------------------------------
    // vertex
    //-----------------------------------------------------------------------------
    std::string decl, body;
    VertexVaryings(vertex, pixel, decl, body);
    vertexText = "#version 330\n" + vertex.m_kBody + decl +
                 "uniform vec2 ZrHalfPixel;\n"
                 "void main()\n{\n    zr_main();\n" +
                 body +
                 // Direct3D 9 puts pixel centres on integer positions: half a pixel left and up of OpenGL's.
                 "    gl_Position.xy += ZrHalfPixel * gl_Position.w;\n}\n";

    //-----------------------------------------------------------------------------
    // pixel
    //-----------------------------------------------------------------------------
    decl.clear();
    body.clear();
    PixelVaryings(pixel, decl, body);
    const bool vertexFog = FindVarying(vertex, "V_FOG0") && !FindVarying(pixel, "V_FOG0");
    if (vertexFog)
        decl += "in vec4 ZV_FOG0;\n";
    std::string tail;
    if (pixel.m_bWritesColor0) {
        decl += "uniform int ZrAlphaFunc;\nuniform float ZrAlphaRef;\n";
        tail += "    float zrA = P_COLOR0.a;\n"
                "    bool zrPass = ZrAlphaFunc == 1 ? false : ZrAlphaFunc == 2 ? zrA < ZrAlphaRef :"
                " ZrAlphaFunc == 3 ? zrA == ZrAlphaRef : ZrAlphaFunc == 4 ? zrA <= ZrAlphaRef :"
                " ZrAlphaFunc == 5 ? zrA > ZrAlphaRef : ZrAlphaFunc == 6 ? zrA != ZrAlphaRef :"
                " ZrAlphaFunc == 7 ? zrA >= ZrAlphaRef : true;\n"
                "    if (!zrPass)\n        discard;\n";
        // Below ps_3_0 the fog stage follows the pixel program.
        if (pixel.m_uMajorVersion < 3) {
            decl += "uniform int ZrFogMode;\nuniform vec4 ZrFogColor;\nuniform vec3 ZrFogRange;\n";
            tail += "    if (ZrFogMode != 0) {\n"
                    "        float z = gl_FragCoord.z;\n"
                    "        float f = ZrFogMode == 1 ? " +
                    std::string(vertexFog || FindVarying(pixel, "V_FOG0") ? "ZV_FOG0.x" : "1.0") +
                    " : ZrFogMode == 2 ? exp(-ZrFogRange.z * z) : ZrFogMode == 3 ? exp(-(ZrFogRange.z * z) * "
                    "(ZrFogRange.z * z)) : (ZrFogRange.y - z) / max(ZrFogRange.y - ZrFogRange.x, 1e-6);\n"
                    "        P_COLOR0.rgb = mix(ZrFogColor.rgb, P_COLOR0.rgb, clamp(f, 0.0, 1.0));\n"
                    "    }\n";
        }
    }
    pixelText = "#version 330\n" + pixel.m_kBody + decl + "void main()\n{\n" + body + "    zr_main();\n" + tail + "}\n";
}

//-----------------------------------------------------------------------------
// Shader Model 4
//-----------------------------------------------------------------------------

namespace
{
// One bound resource of the SPIR-V with its Direct3D 10 kind and bind point.
struct Bound
{
    spvc_variable_id m_uId = 0;
    spvc_type_id m_uBaseType = 0;
    spvc_type_id m_uType = 0;
    u32 m_uKind = 0; // 0 constant buffer, 2 texture, 3 sampler
    std::string m_kName;
    u32 m_uPoint = 0;
    u32 m_uCount = 1;
};

constexpr u32 COMBINED_KIND = 4;

// The program's buffers, textures and samplers; registers named in the text kept, the others numbered from the
// lowest free one of their kind in declaration order.
void CollectBound(spvc_compiler compiler, spvc_resources resources, std::vector<Bound>& bound)
{
    // Kind 4: Direct3D 9's combined samplers (sampler2D and kin) that backwards-compatible compiles keep.
    const spvc_resource_type kinds[] = {SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, SPVC_RESOURCE_TYPE_SEPARATE_IMAGE,
                                        SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE};
    const u32 codes[] = {0, 2, 3, COMBINED_KIND};
    for (u32 k = 0; k < 4; ++k) {
        const spvc_reflected_resource* list = nullptr;
        size_t count = 0;
        ResourceList(resources, kinds[k], &list, &count);
        std::vector<Bound> of;
        std::vector<bool> taken;
        for (size_t i = 0; i < count; ++i) {
            Bound b;
            b.m_uId = list[i].id;
            b.m_uBaseType = list[i].base_type_id;
            b.m_uType = list[i].type_id;
            b.m_uKind = codes[k];
            const char* name = k == 0 ? spvc_compiler_get_name(compiler, list[i].base_type_id) : list[i].name;
            b.m_kName = name && *name ? name : list[i].name ? list[i].name : "";
            if (b.m_kName == "$Global")
                b.m_kName = "$Globals";
            const spvc_type t = spvc_compiler_get_type_handle(compiler, list[i].type_id);
            if (k != 0 && spvc_type_get_num_array_dimensions(t) == 1 && spvc_type_array_dimension_is_literal(t, 0))
                b.m_uCount = std::max(1u, u32(spvc_type_get_array_dimension(t, 0)));
            if (spvc_compiler_has_decoration(compiler, b.m_uId, SpvDecorationBinding)) {
                b.m_uPoint = spvc_compiler_get_decoration(compiler, b.m_uId, SpvDecorationBinding);
                const u32 base = k == 1 || k == 3 ? ZR_D3DX_SM4_TEXTURE_BINDING_BASE
                                 : k == 2         ? ZR_D3DX_SM4_SAMPLER_BINDING_BASE
                                                  : 0;
                if (base && b.m_uPoint >= base && b.m_uPoint < base + 1000)
                    b.m_uPoint -= base;
                else if (k == 3 && b.m_uPoint >= ZR_D3DX_SM4_SAMPLER_BINDING_BASE &&
                         b.m_uPoint < ZR_D3DX_SM4_SAMPLER_BINDING_BASE + 1000)
                    b.m_uPoint -= ZR_D3DX_SM4_SAMPLER_BINDING_BASE;
                if (taken.size() < b.m_uPoint + b.m_uCount)
                    taken.resize(b.m_uPoint + b.m_uCount, false);
                for (u32 u = 0; u < b.m_uCount; ++u)
                    taken[b.m_uPoint + u] = true;
            } else {
                b.m_uPoint = 0xFFFFFFFF;
            }
            of.push_back(b);
        }
        for (Bound& b : of) {
            if (b.m_uPoint != 0xFFFFFFFF)
                continue;
            u32 point = 0;
            for (;; ++point) {
                bool free = true;
                for (u32 u = 0; u < b.m_uCount && free; ++u)
                    free = point + u >= taken.size() || !taken[point + u];
                if (free)
                    break;
            }
            b.m_uPoint = point;
            if (taken.size() < point + b.m_uCount)
                taken.resize(point + b.m_uCount, false);
            for (u32 u = 0; u < b.m_uCount; ++u)
                taken[point + u] = true;
        }
        bound.insert(bound.end(), of.begin(), of.end());
    }
}

u32 TypeCode(spvc_basetype type)
{
    switch (type) {
    case SPVC_BASETYPE_BOOLEAN: return 1;
    case SPVC_BASETYPE_INT32: return 2;
    case SPVC_BASETYPE_UINT32: return 19;
    case SPVC_BASETYPE_STRUCT: return 0;
    default: return 3;
    }
}

u32 DimensionOf(spvc_type image)
{
    switch (spvc_type_get_image_dimension(image)) {
    case SpvDim1D: return 2;
    case SpvDim3D: return 8;
    case SpvDimCube: return 9;
    default: return 4;
    }
}

// One member of a constant buffer as Direct3D 10 reflects it. glslang gives a matrix of R rows and C columns in
// HLSL as R SPIR-V columns of C components, with the majorness turned over.
ZrD3DXSM4Variable ReflectMember(spvc_compiler compiler, spvc_type block, spvc_type_id blockId, unsigned index)
{
    ZrD3DXSM4Variable v;
    const char* name = spvc_compiler_get_member_name(compiler, blockId, index);
    v.m_kName = name ? name : "";
    unsigned offset = 0;
    spvc_compiler_type_struct_member_offset(compiler, block, index, &offset);
    v.m_uOffset = offset;
    const spvc_type t = spvc_compiler_get_type_handle(compiler, spvc_type_get_member_type(block, index));
    const spvc_basetype base = spvc_type_get_basetype(t);
    v.m_uType = TypeCode(base);
    if (spvc_type_get_num_array_dimensions(t) > 0 && spvc_type_array_dimension_is_literal(t, 0))
        v.m_uElements = u32(spvc_type_get_array_dimension(t, 0));
    u32 element = 0, stride = 16;
    if (base == SPVC_BASETYPE_STRUCT) {
        v.m_uClass = 5;
        size_t bytes = 0;
        spvc_compiler_get_declared_struct_member_size(compiler, block, index, &bytes);
        element = u32(bytes);
        stride = (element + 15) / 16 * 16;
        if (v.m_uElements > 0)
            element = stride;
    } else {
        const u32 columns = spvc_type_get_columns(t), components = spvc_type_get_vector_size(t);
        if (columns > 1) {
            const bool spirvRowMajor = spvc_compiler_has_member_decoration(compiler, blockId, index, SpvDecorationRowMajor);
            v.m_uRows = columns;
            v.m_uColumns = components;
            v.m_uClass = spirvRowMajor ? 3 : 2;
            const u32 registers = spirvRowMajor ? v.m_uColumns : v.m_uRows;
            const u32 perRegister = spirvRowMajor ? v.m_uRows : v.m_uColumns;
            element = 16 * (registers - 1) + 4 * perRegister;
            stride = 16 * registers;
        } else {
            v.m_uColumns = components;
            v.m_uClass = components > 1 ? 1 : 0;
            element = 4 * components;
        }
    }
    v.m_uSize = v.m_uElements > 1 ? stride * (v.m_uElements - 1) + element : element;
    return v;
}

// Runs f on a compiler of the SPIR-V; false with SPIRV-Cross's reason.
template <class F>
bool WithCompiler(const std::vector<u32>& spirv, std::string& error, F&& f)
{
    error.clear();
    spvc_context context = nullptr;
    if (spvc_context_create(&context) != SPVC_SUCCESS) {
        error = "no SPIRV-Cross context";
        return false;
    }
    spvc_context_set_error_callback(context, OnError, &error);
    bool ok = false;
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    spvc_resources resources = nullptr;
    if (spvc_context_parse_spirv(context, spirv.data(), spirv.size(), &ir) == SPVC_SUCCESS &&
        spvc_context_create_compiler(context, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) ==
            SPVC_SUCCESS &&
        spvc_compiler_create_shader_resources(compiler, &resources) == SPVC_SUCCESS)
        ok = f(compiler, resources);
    spvc_context_destroy(context);
    if (!ok && error.empty())
        error = "SPIRV-Cross failed";
    return ok;
}

bool TranslateSM4(const std::vector<u32>& spirv, u32 type, ZrD3DXGlslStageSM4& out, std::string& error)
{
    out = ZrD3DXGlslStageSM4();
    ZrD3DXGlslStage& stage = out.m_kStage;
    stage.m_bVertex = type == ZR_D3DX_PROGRAM_VERTEX;
    stage.m_uMajorVersion = 4;
    // Each stage's names are its own: the two stages of a linked program share one uniform namespace.
    const std::string prefix = stage.m_bVertex ? "ZrVs" : "ZrPs";
    return WithCompiler(spirv, error, [&](spvc_compiler compiler, spvc_resources resources) {
        UseGlsl330(compiler);
        std::vector<Bound> bound;
        CollectBound(compiler, resources, bound);
        for (const Bound& b : bound) {
            if (b.m_uKind != 0)
                continue;
            size_t bytes = 0;
            spvc_compiler_get_declared_struct_size(compiler, spvc_compiler_get_type_handle(compiler, b.m_uBaseType),
                                                   &bytes);
            const std::string name = prefix + "Cb" + std::to_string(b.m_uPoint);
            out.m_kConstantBuffers.push_back({b.m_uPoint, u32((bytes + 15) / 16), name});
            spvc_compiler_set_name(compiler, b.m_uId, name.c_str());
            spvc_compiler_set_name(compiler, b.m_uBaseType, name.c_str());
            spvc_compiler_unset_decoration(compiler, b.m_uId, SpvDecorationBinding);
            spvc_compiler_unset_decoration(compiler, b.m_uId, SpvDecorationDescriptorSet);
            if (spvc_compiler_flatten_buffer_block(compiler, b.m_uId) != SPVC_SUCCESS)
                return false;
        }
        // Texture.Load reads without a sampler: it pairs with a stand-in one.
        spvc_variable_id dummy = 0;
        spvc_compiler_build_dummy_sampler_for_combined_images(compiler, &dummy);
        if (spvc_compiler_build_combined_image_samplers(compiler) != SPVC_SUCCESS)
            return false;
        const spvc_combined_image_sampler* pairs = nullptr;
        size_t pairCount = 0;
        spvc_compiler_get_combined_image_samplers(compiler, &pairs, &pairCount);
        for (size_t i = 0; i < pairCount; ++i) {
            ZrD3DXGlslTextureSampler p;
            p.m_uTexture = p.m_uSampler = 0xFFFFFFFF;
            for (const Bound& b : bound) {
                if (b.m_uId == pairs[i].image_id)
                    p.m_uTexture = b.m_uPoint;
                if (b.m_uId == pairs[i].sampler_id)
                    p.m_uSampler = b.m_uPoint;
            }
            p.m_kName = prefix + "Tex" + std::to_string(p.m_uTexture) + "S" +
                        (p.m_uSampler == 0xFFFFFFFF ? std::string("N") : std::to_string(p.m_uSampler));
            for (const Bound& b : bound)
                if (b.m_uId == pairs[i].image_id) {
                    const u32 d = DimensionOf(spvc_compiler_get_type_handle(compiler, b.m_uBaseType));
                    p.m_uDimension = d == 9 ? 6u : d == 8 ? 3u : 2u;
                }
            spvc_compiler_set_name(compiler, pairs[i].combined_id, p.m_kName.c_str());
            spvc_compiler_unset_decoration(compiler, pairs[i].combined_id, SpvDecorationBinding);
            spvc_compiler_unset_decoration(compiler, pairs[i].combined_id, SpvDecorationDescriptorSet);
            out.m_kTextureSamplers.push_back(p);
        }
        // A combined sampler is its register's texture read with its register's sampler.
        for (const Bound& b : bound) {
            if (b.m_uKind != COMBINED_KIND)
                continue;
            ZrD3DXGlslTextureSampler p;
            p.m_uTexture = p.m_uSampler = b.m_uPoint;
            p.m_kName = prefix + "Tex" + std::to_string(p.m_uTexture) + "S" + std::to_string(p.m_uSampler);
            const u32 d = DimensionOf(spvc_compiler_get_type_handle(compiler, b.m_uBaseType));
            p.m_uDimension = d == 9 ? 6u : d == 8 ? 3u : 2u;
            spvc_compiler_set_name(compiler, b.m_uId, p.m_kName.c_str());
            spvc_compiler_unset_decoration(compiler, b.m_uId, SpvDecorationBinding);
            spvc_compiler_unset_decoration(compiler, b.m_uId, SpvDecorationDescriptorSet);
            out.m_kTextureSamplers.push_back(p);
        }
        NameInterface(compiler, resources, "P_SV_TARGET0", stage);
        return CompileBody(compiler, stage, error);
    });
}
} // namespace

bool ZrD3DXReflectSM4(ZrD3DXSM4Program& program, std::string& error)
{
    program.m_kConstantBuffers.clear();
    program.m_kResources.clear();
    if (!WellFormed(program.m_kSpirv, error))
        return false;
    return WithCompiler(program.m_kSpirv, error, [&](spvc_compiler compiler, spvc_resources resources) {
        std::vector<Bound> bound;
        CollectBound(compiler, resources, bound);
        for (const Bound& b : bound) {
            ZrD3DXSM4Resource r;
            r.m_kName = b.m_kName;
            r.m_uType = b.m_uKind;
            r.m_uBindPoint = b.m_uPoint;
            r.m_uBindCount = b.m_uCount;
            if (b.m_uKind == 2 || b.m_uKind == COMBINED_KIND)
                r.m_uDimension = DimensionOf(spvc_compiler_get_type_handle(compiler, b.m_uBaseType));
            if (b.m_uKind == COMBINED_KIND) {
                // As Direct3D 10 reflects it: a texture and a sampler of the name in one register each.
                r.m_uType = 2;
                program.m_kResources.push_back(r);
                r.m_uType = 3;
                r.m_uDimension = 0;
            }
            program.m_kResources.push_back(r);
            if (b.m_uKind != 0)
                continue;
            const spvc_type block = spvc_compiler_get_type_handle(compiler, b.m_uBaseType);
            ZrD3DXSM4ConstantBuffer buffer;
            buffer.m_kName = b.m_kName;
            size_t bytes = 0;
            spvc_compiler_get_declared_struct_size(compiler, block, &bytes);
            buffer.m_uSize = u32((bytes + 15) / 16 * 16);
            const spvc_buffer_range* ranges = nullptr;
            size_t rangeCount = 0;
            spvc_compiler_get_active_buffer_ranges(compiler, b.m_uId, &ranges, &rangeCount);
            const unsigned members = spvc_type_get_num_member_types(block);
            for (unsigned i = 0; i < members; ++i) {
                ZrD3DXSM4Variable v = ReflectMember(compiler, block, b.m_uBaseType, i);
                v.m_bUsed = false;
                for (size_t r2 = 0; r2 < rangeCount; ++r2)
                    v.m_bUsed |= ranges[r2].index == i;
                buffer.m_kVariables.push_back(v);
            }
            program.m_kConstantBuffers.push_back(buffer);
        }
        // Constant buffers, textures, samplers: the combined samplers' halves join their kinds.
        std::stable_sort(program.m_kResources.begin(), program.m_kResources.end(),
                         [](const ZrD3DXSM4Resource& a, const ZrD3DXSM4Resource& b) { return a.m_uType < b.m_uType; });
        return true;
    });
}

bool ZrD3DXTranslateSM4ToGlsl(const ZrD3DXSM4Program& program, ZrD3DXGlslStageSM4& stage, std::string& error)
{
    stage = ZrD3DXGlslStageSM4();
    error.clear();
    if (program.m_kSpirv.empty()) {
        error = "the program has no SPIR-V";
        return false;
    }
    const u32 type = ZrD3DXProgramTypeOfProfile(program.m_kProfile.c_str());
    if (type != ZR_D3DX_PROGRAM_VERTEX && type != ZR_D3DX_PROGRAM_PIXEL) {
        error = "only vertex and pixel programs translate";
        return false;
    }
    // The modules derived below (legalized, ints rewritten) are this translation's own.
    if (!WellFormed(program.m_kSpirv, error))
        return false;
    if (TranslateSM4(program.m_kSpirv, type, stage, error))
        return true;
    if (error.find("flattened") == std::string::npos)
        return false;
    const std::string first = error;
    std::vector<u32> legal, floated;
    if (FloatMixedBlocks(program.m_kSpirv, floated) && TranslateSM4(floated, type, stage, error))
        return true;
    if (Legalized(program.m_kSpirv, legal) &&
        (TranslateSM4(legal, type, stage, error) ||
         (FloatMixedBlocks(legal, floated) && TranslateSM4(floated, type, stage, error))))
        return true;
    error = first;
    return false;
}

void ZrD3DXLinkGlslSM4(const ZrD3DXGlslStageSM4& vertexSM4, const ZrD3DXGlslStageSM4& pixelSM4,
                       std::string& vertexText, std::string& pixelText)
{
    const ZrD3DXGlslStage& vertex = vertexSM4.m_kStage;
    const ZrD3DXGlslStage& pixel = pixelSM4.m_kStage;
    std::string decl, body;
    VertexVaryings(vertex, pixel, decl, body);
    vertexText = "#version 330\n" + vertex.m_kBody + decl + "void main()\n{\n    zr_main();\n" + body + "}\n";
    decl.clear();
    body.clear();
    PixelVaryings(pixel, decl, body);
    pixelText = "#version 330\n" + pixel.m_kBody + decl + "void main()\n{\n" + body + "    zr_main();\n}\n";
}
