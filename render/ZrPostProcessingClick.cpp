// ZrPostProcessingClick: the screen quad, its textures and setters, its drawing, and the recorder of named shader
// constants.
#include "render/ZrPostProcessingClick.h"

#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnTexture.h"
#include "engine/main/EnFrustum.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "engine/mesh/EnMesh.h"

#include <cstdio>
#include <cstring>

ZR_SETTING_ASCII(g_strPostProcessingSampleOffsets, "ZR_POST_PROCESSING_CONSTANT_NAME_SAMPLE_OFFSETS",
                  ZrSettings::CATEGORY_TUNABLE, "avOffsets");
ZR_SETTING_ASCII(g_strPostProcessingSampleWeights, "ZR_POST_PROCESSING_CONSTANT_NAME_SAMPLE_WEIGHTS",
                  ZrSettings::CATEGORY_TUNABLE, "afWeights");

namespace
{
ZrMutex s_kRecordLock;
ZrPostProcessingClick::ConstantRecord s_akRecords[ZrPostProcessingClick::RECORD_CAPACITY];
u32 s_uRecordCount = 0; // all records ever made; the ring keeps the latest
constexpr u8 QUAD_ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;

// The setters run with the size of the target the click draws into.
bool SetConstantsBeforeDrawing(EnRenderClick* click, void*)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    EnRenderTargetGroup* target = click->GetRenderTargetGroup();
    if (!target && renderer)
        target = renderer->GetDefaultRenderTargetGroup();
    const u32 width = target ? target->GetWidth(0) : 0;
    const u32 height = target ? target->GetHeight(0) : 0;
    static_cast<ZrPostProcessingClick*>(click)->SetConstants(width, height);
    return true;
}
} // namespace

bool ZrPostProcessingClick::ConstantsSetter::SetConstants(ZrPostProcessingClick*, u32, u32, u32)
{
    return true;
}

bool ZrPostProcessingClick::KernelConstantsSetter::SetConstants(ZrPostProcessingClick* click, u32 frameCount,
                                                               u32 width, u32 height)
{
    if (!ConstantsSetter::SetConstants(click, frameCount, width, height) || !m_spKernel)
        return false;
    const f32* offsets = nullptr;
    const f32* weights = nullptr;
    u32 count = 0;
    m_spKernel->GetSamples(&offsets, &weights, &count);
    ZrPostProcessingClick::SetShaderConstant(g_strPostProcessingSampleOffsets.CStr(), count * 8, offsets);
    ZrPostProcessingClick::SetShaderConstant(g_strPostProcessingSampleWeights.CStr(), count * 4, weights);
    return true;
}

ZrPostProcessingClick::ZrPostProcessingClick(const char* name, EnMaterial* material, f32 widthFactor,
                                             f32 heightFactor)
    : m_kName(name ? name : ""), m_spMaterial(material), m_fWidthFactor(widthFactor), m_fHeightFactor(heightFactor)
{
    SetName(m_kName.c_str());
    SetPreProcessingCallback(&SetConstantsBeforeDrawing, nullptr);
    // The unit square at z 0, (0, 0) of the texture at its top left (y up in the world, v down in the texture).
    EnPointer<EnMesh> quad = new EnMesh;
    quad->SetName(EnFixedString("PostProcessingQuad"));
    const f32 positions[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const f32 coordinates[8] = {0, heightFactor, widthFactor, heightFactor, 0, 0, widthFactor, 0};
    const u16 indices[6] = {0, 1, 2, 1, 3, 2};
    EnDataStreamRef* index = nullptr;
    if (quad->AddStream(EnRenderObject::GetCommonSemanticName(1), 0, EnDataStreamElement::F_FLOAT32_3, 4,
                        QUAD_ACCESS, EnDataStream::USAGE_VERTEX, positions) &&
        quad->AddStream(EnRenderObject::GetCommonSemanticName(5), 0, EnDataStreamElement::F_FLOAT32_2, 4,
                        QUAD_ACCESS, EnDataStream::USAGE_VERTEX, coordinates))
        index = quad->AddStream(EnRenderObject::GetCommonSemanticName(16), 0, EnDataStreamElement::F_UINT16_1, 6,
                                QUAD_ACCESS, EnDataStream::USAGE_VERTEX_INDEX, indices);
    if (!index) {
        ZR_LOG_ERROR("ZrPostProcessingClick error creating screen aligned quad geometry\n");
        return;
    }
    quad->SetSubmeshCount(1);
    index->BindRegionToSubmesh(0, {0, 6});
    m_spTexturing = new EnTexturingProperty;
    EnPointer<EnPropertyState> state = new EnPropertyState;
    state->SetProperty(m_spTexturing);
    quad->SetPropertyState(state);
    if (m_spMaterial)
        EnMaterialInstanceList::ApplyAndActivateMaterial(quad, m_spMaterial, 0);
    m_spQuad = quad;
}

ZrPostProcessingClick::~ZrPostProcessingClick() = default;

EnMaterial* ZrPostProcessingClick::GetMaterial() const
{
    return m_spMaterial;
}

EnMesh* ZrPostProcessingClick::GetQuad() const
{
    return m_spQuad;
}

void ZrPostProcessingClick::PerformRendering(u32)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer) {
        ZR_LOG_ERROR("ZrPostProcessingClick::PerformRendering error - null renderer, skipping\n");
        return;
    }
    m_uDrawn = 0;
    if (!m_spQuad)
        return;
    EnRenderTargetGroup* target = GetRenderTargetGroup() ? GetRenderTargetGroup()
                                                         : renderer->GetDefaultRenderTargetGroup();
    const f32 width = target && target->GetWidth(0) ? f32(target->GetWidth(0)) : 1.0f;
    const f32 height = target && target->GetHeight(0) ? f32(target->GetHeight(0)) : 1.0f;
    EnTransform world;
    world.m_kTranslate = EnPoint3(-0.5f / width, 0.5f / height, 0.0f);
    m_spQuad->SetLocalTransform(world);
    m_spQuad->SetWorldTransform(world);
    const EnFrustum frustum(-0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 10.0f, true);
    renderer->SetCameraData(EnPoint3(0.5f, 0.5f, -1.0f), EnPoint3(0, 0, 1), EnPoint3(0, 1, 0), EnPoint3(1, 0, 0),
                            frustum, EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
    m_spQuad->RenderImmediate(renderer);
    m_uDrawn = 1;
}

void ZrPostProcessingClick::UpdateConstantsSetters(ZrUpdateContext& context)
{
    for (const ZrRefPtr<ConstantsSetter>& setter : m_kSetters)
        setter->Update(context);
}

void ZrPostProcessingClick::ResetConstantsSetters()
{
    for (const ZrRefPtr<ConstantsSetter>& setter : m_kSetters)
        setter->Reset();
}

bool ZrPostProcessingClick::SetConstants(u32 width, u32 height)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    const u32 frameCount = renderer ? renderer->GetFrameCount() : 0;
    for (const ZrRefPtr<ConstantsSetter>& setter : m_kSetters)
        if (!setter->SetConstants(this, frameCount, width, height))
            return false;
    return true;
}

bool ZrPostProcessingClick::SetTexture(u32 index, EnTexture* texture)
{
    if (!m_spTexturing)
        return false;
    if (EnTexturingProperty::ShaderMap* map = m_spTexturing->GetShaderMap(index)) {
        map->SetTexture(texture);
        map->m_uFlags = u16(map->m_uFlags & ~0x3F00u);
        return true;
    }
    auto* map = new EnTexturingProperty::ShaderMap;
    map->SetTexture(texture);
    map->m_uID = index;
    m_spTexturing->SetShaderMap(index, map);
    return true;
}

EnTexture* ZrPostProcessingClick::GetTexture(u32 index) const
{
    EnTexturingProperty::ShaderMap* map = m_spTexturing ? m_spTexturing->GetShaderMap(index) : nullptr;
    return map && map->GetTexture() ? EnDynamicCast<EnTexture>(map->GetTexture()) : nullptr;
}

void ZrPostProcessingClick::AddConstantsSetter(ConstantsSetter* setter)
{
    if (setter)
        m_kSetters.emplace_back(setter);
}

bool ZrPostProcessingClick::SetShaderConstant(const char* name, u32 size, const void* data)
{
    if (!name || !name[0] || (!data && size != 0)) {
        ZR_LOG_ERROR("ZrPostProcessingClick: a shader constant needs a name and its data\n");
        return false;
    }
    // A constant no loaded shader declares is skipped by the factory.
    if (size && EnShaderFactory::GetInstance())
        EnShaderFactory::UpdateGlobalConstant(EnFixedString(name), size, data);
    ZrMutexScope guard(s_kRecordLock);
    ConstantRecord& record = s_akRecords[s_uRecordCount % RECORD_CAPACITY];
    std::snprintf(record.m_acName, sizeof record.m_acName, "%s", name);
    record.m_uSize = size;
    if (size)
        std::memcpy(record.m_auData, data, size < ConstantRecord::DATA_CAPACITY ? size : ConstantRecord::DATA_CAPACITY);
    ++s_uRecordCount;
    return true;
}

u32 ZrPostProcessingClick::GetRecordCount()
{
    ZrMutexScope guard(s_kRecordLock);
    return s_uRecordCount < RECORD_CAPACITY ? s_uRecordCount : RECORD_CAPACITY;
}

const ZrPostProcessingClick::ConstantRecord* ZrPostProcessingClick::GetRecord(u32 index)
{
    ZrMutexScope guard(s_kRecordLock);
    const u32 kept = s_uRecordCount < RECORD_CAPACITY ? s_uRecordCount : RECORD_CAPACITY;
    if (index >= kept)
        return nullptr;
    return &s_akRecords[(s_uRecordCount - kept + index) % RECORD_CAPACITY];
}

const ZrPostProcessingClick::ConstantRecord* ZrPostProcessingClick::FindRecord(const char* name)
{
    for (u32 i = GetRecordCount(); i-- > 0;) {
        const ConstantRecord* record = GetRecord(i);
        if (name && std::strcmp(record->m_acName, name) == 0)
            return record;
    }
    return nullptr;
}

void ZrPostProcessingClick::ClearRecords()
{
    ZrMutexScope guard(s_kRecordLock);
    s_uRecordCount = 0;
}
