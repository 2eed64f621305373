// ZrD3DXShaderGlsl: a compiled program's SPIR-V as GLSL 330 for the OpenGL device (SPIRV-Cross's C API): register
// banks flattened to arrays, samplers named by register, the stage interface met by semantic names; and the
// wrapper mains of a linked pair (vec4 varyings, Direct3D 9's half-pixel move, alpha test and fog). Programs that
// copy whole arrays of a bank are made legal by SPIRV-Tools' passes first.
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <spirv-tools/optimizer.hpp>
#include <spirv_cross/spirv_cross_c.h>

#include <cstring>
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
        spvc_compiler_options options = nullptr;
        spvc_compiler_create_compiler_options(compiler, &options);
        spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_VULKAN_SEMANTICS, SPVC_FALSE);
        spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
        spvc_compiler_install_compiler_options(compiler, options);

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
        // Varyings meet by name: their locations go; vertex inputs are found by name as well.
        const spvc_resource_type varyings =
            stage.m_bVertex ? SPVC_RESOURCE_TYPE_STAGE_OUTPUT : SPVC_RESOURCE_TYPE_STAGE_INPUT;
        ResourceList(resources, varyings, &list, &count);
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
                stage.m_bWritesColor0 |= list[i].name && std::strcmp(list[i].name, "P_COLOR0") == 0;
        }
        const char* source = nullptr;
        if (spvc_compiler_compile(compiler, &source) != SPVC_SUCCESS || !source)
            break;
        std::string body = source;
        const size_t version = body.find("#version");
        if (version != std::string::npos)
            body.erase(version, body.find('\n', version) - version + 1);
        const size_t main = body.find("void main()");
        if (main == std::string::npos) {
            error = "the translated program has no main";
            break;
        }
        body.replace(main, 11, "void zr_main()");
        for (const ZrD3DXGlslVarying& v : stage.m_kVaryings)
            MakePrivate(body, stage.m_bVertex ? "out" : "in", v.m_kName);
        stage.m_kBody = body;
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

void ZrD3DXLinkGlsl(const ZrD3DXGlslStage& vertex, const ZrD3DXGlslStage& pixel, std::string& vertexText,
                    std::string& pixelText)
{
    //-----------------------------------------------------------------------------
    // vertex
    //-----------------------------------------------------------------------------
    std::string decl, body;
    for (const ZrD3DXGlslVarying& v : vertex.m_kVaryings) {
        decl += "out vec4 Z" + v.m_kName + ";\n";
        body += "    Z" + v.m_kName + " = " + Widen(v) + ";\n";
    }
    for (const ZrD3DXGlslVarying& v : pixel.m_kVaryings)
        if (!FindVarying(vertex, v.m_kName)) {
            decl += "out vec4 Z" + v.m_kName + ";\n";
            body += "    Z" + v.m_kName + " = vec4(0.0);\n";
        }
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
    for (const ZrD3DXGlslVarying& v : pixel.m_kVaryings) {
        decl += "in vec4 Z" + v.m_kName + ";\n";
        body += "    " + v.m_kName + " = " + Narrow(v) + ";\n";
    }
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
