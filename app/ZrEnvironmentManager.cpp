// ZrEnvironmentManager: cache keys, the capture workflow with its thread masks, the six-face render of a probe, the
// export to and read-back from the cache, and the hand-over to the consumer.
#include "app/ZrEnvironmentManager.h"

#include "app/ZrCamera.h"
#include "app/ZrErrorContext.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnDdsImageFileReader.h"
#include "engine/frame/EnRenderer.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "render/baking/ZrTextureBakerManager.h"
#include "render/environment/ZrAtmosphere.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrCachedResourceManager.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cstdio>

namespace
{
const ZrConstString16 ATTRIBUTE_REVISION(u"revision_id");
const ZrConstString16 ATTRIBUTE_VERSION(u"version");

ZrCachedResourceManager* s_pCache = nullptr;

// The camera looks along the first column of each.
const ZrMat3 FACE_ROTATIONS[ZrEnvironmentManager::FACE_COUNT] = {
    ZrMat3(1, 0, 0, 0, 1, 0, 0, 0, 1),  ZrMat3(-1, 0, 0, 0, 1, 0, 0, 0, -1), ZrMat3(0, 0, -1, 1, 0, 0, 0, -1, 0),
    ZrMat3(0, 0, -1, -1, 0, 0, 0, 1, 0), ZrMat3(0, 0, -1, 0, 1, 0, 1, 0, 0),  ZrMat3(0, 0, 1, 0, 1, 0, -1, 0, 0),
};

// The renderer manager's background, opaque and transparent passes.
constexpr u32 CAPTURED_PASSES[] = {ZrRendererManager::PASS_BACKGROUND, ZrRendererManager::PASS_OPAQUE,
                                   ZrRendererManager::PASS_TRANSPARENT};
} // namespace

namespace
{
void BuildProbe(ZrRttiGenericClass* type)
{
    using P = ZrEnvironmentProbe;
    ZrRttiRegisterMethod<P, &P::Prop_GetPosition>(type, "Prop_GetPosition");
    ZrRttiRegisterMethod<P, &P::Prop_SetPosition>(type, "Prop_SetPosition");
}

void BuildProbeDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrEnvironmentProbe::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetPosition>(type, "Prop_GetPosition");
    ZrRttiRegisterMethod<D, &D::Prop_SetPosition>(type, "Prop_SetPosition");
    ZrRttiRegisterMethod<D, &D::Prop_GetMapSize>(type, "Prop_GetMapSize");
    ZrRttiRegisterMethod<D, &D::Prop_SetMapSize>(type, "Prop_SetMapSize");
    ZrRttiRegisterMethod<D, &D::Prop_GetNearDistance>(type, "Prop_GetNearDistance");
    ZrRttiRegisterMethod<D, &D::Prop_SetNearDistance>(type, "Prop_SetNearDistance");
    ZrRttiRegisterMethod<D, &D::Prop_GetFarDistance>(type, "Prop_GetFarDistance");
    ZrRttiRegisterMethod<D, &D::Prop_SetFarDistance>(type, "Prop_SetFarDistance");
}

u32 DefaultMapSize()
{
    return ZrSettings::GetUintUnsafe("ZR_ENVIRONMENT_PROBE_DEFAULT_MAP_SIZE");
}
f32 DefaultNear()
{
    return ZrSettings::GetFloatUnsafe("ZR_ENVIRONMENT_PROBE_DEFAULT_NEAR_DISTANCE");
}
f32 DefaultFar()
{
    return ZrSettings::GetFloatUnsafe("ZR_ENVIRONMENT_PROBE_DEFAULT_FAR_DISTANCE");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnvironmentProbe, "ZrEnvironmentProbe", ZrObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEnvironmentProbe, 6, BuildProbe)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnvironmentProbe::Descriptor, "ZrEnvironmentProbe::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEnvironmentProbe_Descriptor, 6, BuildProbeDescriptor)

ZrEnvironmentProbe::Descriptor::Descriptor() : m_uSize(DefaultMapSize()), m_fNear(DefaultNear()), m_fFar(DefaultFar())
{
}

bool ZrEnvironmentProbe::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    static constexpr ZrConstString16 NEAR_NAME{u"near"};
    static constexpr ZrConstString16 FAR_NAME{u"far"};
    if (!stream.ReadVectorAttribute(node, ZrSceneNames::NAME_POSITION, m_vPosition))
        return false;
    if (node->HasAttribute(ZrSceneNames::NAME_MAP_SIZE) &&
        !stream.ReadIntegerAttribute(node, ZrSceneNames::NAME_MAP_SIZE, m_uSize))
        return false;
    if (node->HasAttribute(NEAR_NAME) && !stream.ReadFloatAttribute(node, NEAR_NAME, m_fNear))
        return false;
    return !node->HasAttribute(FAR_NAME) || stream.ReadFloatAttribute(node, FAR_NAME, m_fFar);
}

bool ZrEnvironmentProbe::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    ZrGameStream::WriteVectorAttribute(node, ZrSceneNames::NAME_POSITION, m_vPosition);
    if (m_uSize != DefaultMapSize()) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", m_uSize);
        node->SetAttributeFromText(ZrSceneNames::NAME_MAP_SIZE, text);
    }
    if (m_fNear != DefaultNear())
        ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"near"), m_fNear);
    if (m_fFar != DefaultFar())
        ZrGameStream::WriteFloatAttribute(node, ZrConstString16(u"far"), m_fFar);
    return true;
}

ZrEnvironmentProbe::ZrEnvironmentProbe() : m_uSize(DefaultMapSize()), m_fNear(DefaultNear()), m_fFar(DefaultFar())
{
}

void ZrEnvironmentProbe::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrEnvironmentProbe::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        return true;
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    m_vPosition = own->m_vPosition;
    m_uSize = own->m_uSize;
    m_fNear = own->m_fNear;
    m_fFar = own->m_fFar;
    return true;
}
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnvironmentManager, "ZrEnvironmentManager", ZrLevelComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrEnvironmentManager, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEnvironmentManager::Descriptor, "ZrEnvironmentManager::Descriptor", ZrDescriptor,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEnvironmentManager_Descriptor, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRenderModeManager, "ZrRenderModeManager", ZrLevelComponent, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrRenderModeManager, 6, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------

bool ZrEnvironmentManager::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return false;
    m_uRevision = 0;
    if (node->HasAttribute(ATTRIBUTE_REVISION) && !stream.ReadIntegerAttribute(node, ATTRIBUTE_REVISION, m_uRevision))
        return false;
    m_strVersion.Clear();
    return !node->HasAttribute(ATTRIBUTE_VERSION) || stream.ReadStringAttribute(node, ATTRIBUTE_VERSION, m_strVersion);
}

bool ZrEnvironmentManager::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    ZrString16 revision;
    revision.SetNumber(m_uRevision);
    node->SetAttribute(ATTRIBUTE_REVISION, revision);
    ZrGameStream::WriteStringAttribute(node, ATTRIBUTE_VERSION, m_strVersion);
    return true;
}

//-----------------------------------------------------------------------------
// One probe's map
//-----------------------------------------------------------------------------

ZrEnvironmentManager::Map::Map(ZrEnvironmentManager* manager, ZrEnvironmentProbe* probe, Consumer* consumer,
                               std::vector<Parameter> parameters)
    : m_pManager(manager), m_kProbe(probe), m_kConsumer(consumer), m_kParameters(std::move(parameters)),
      m_pCachePath(new ZrPath())
{
}

ZrEnvironmentManager::Map::~Map()
{
    delete m_pCachePath;
}

const ZrPath& ZrEnvironmentManager::Map::GetCachePath() const
{
    return *m_pCachePath;
}

ZrString16 ZrEnvironmentManager::Map::GetKey() const
{
    ZrString16 key = ZrString16(u"X=%1 Y=%2 Size=%3 Near=%4 Far=%5 Version=%6 Rev=%7")
                         .Arg(m_kProbe->m_vPosition.m_fX)
                         .Arg(m_kProbe->m_vPosition.m_fY)
                         .Arg(m_kProbe->m_uSize)
                         .Arg(m_kProbe->m_fNear)
                         .Arg(m_kProbe->m_fFar)
                         .Arg(m_pManager->m_strVersion)
                         .Arg(m_pManager->m_uRevision);
    for (const Parameter& parameter : m_kParameters)
    {
        const ZrString16 piece = ZrString16(u" \"%1\"=%2").Arg(parameter.m_strName).Arg(parameter.m_fValue);
        key.Append(piece.CStr(), piece.Length());
    }
    return key;
}

void ZrEnvironmentManager::Map::FindInCache()
{
    ZrCachedResourceManager* cache = GetCache();
    if (!cache)
        return;
    ZrRefPtr<ZrStream> found = cache->FindCachedFile(GetKey(), *m_pCachePath);
    if (found)
        LoadCached();
}

void ZrEnvironmentManager::Map::Render()
{
    ZrLevel* level = m_pManager->GetLevel();
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!level || !renderer || m_kProbe->m_uSize == 0)
        return;
    const bool swapped = renderer->GetInvertedWinding();
    renderer->SetInvertedWinding(true);

    std::vector<EnPointer<EnRenderTargetGroup>> groups;
    m_kFaces.clear();
    for (u32 face = 0; face < FACE_COUNT; ++face) {
        EnPointer<En2DBuffer> buffer(renderer->CreateRenderTexture(m_kProbe->m_uSize, m_kProbe->m_uSize));
        EnPointer<EnRenderTargetGroup> group(buffer ? EnRenderTargetGroup::Create(buffer, renderer) : nullptr);
        if (!group) {
            ZR_LOG_ERROR("ZrEnvironmentManager: cannot create the %ux%u cube render target\n", m_kProbe->m_uSize,
                         m_kProbe->m_uSize);
            m_kFaces.clear();
            renderer->SetInvertedWinding(swapped);
            return;
        }
        m_kFaces.push_back(buffer);
        groups.push_back(group);
    }

    // A 90 degree field of view from the probe's position.
    ZrRefPtr<ZrCamera> remembered(level->GetOverrideCamera());
    ZrRefPtr<ZrCamera> camera(new ZrCamera());
    if (EnCamera* engine = camera->GetEnCamera()) {
        EnFrustum frustum;
        frustum.m_fLeft = -1.0f;
        frustum.m_fRight = 1.0f;
        frustum.m_fTop = 1.0f;
        frustum.m_fBottom = -1.0f;
        frustum.m_fNear = m_kProbe->m_fNear;
        frustum.m_fFar = m_kProbe->m_fFar;
        frustum.m_bOrtho = false;
        engine->SetViewFrustum(frustum);
    }
    camera->SetTranslation(m_kProbe->m_vPosition);
    ZrUpdateContext context;
    for (u32 face = 0; face < FACE_COUNT; ++face) {
        for (PassRecord& record : m_pManager->m_kPasses)
            record.m_pPass->SetOutputTarget(groups[face]);
        camera->SetRotation(FACE_ROTATIONS[face]);
        camera->Update(context);
        level->SetOverrideCamera(camera.Get());
        level->Update(context);
        for (PassRecord& record : m_pManager->m_kPasses)
            record.m_pPass->Render();
    }
    level->SetOverrideCamera(remembered.Get());
    renderer->SetInvertedWinding(swapped);
}

void ZrEnvironmentManager::Map::Export()
{
    bool exported = false;
    ZrTextureBakerManager* baker = ZrTextureBakerManager::Get();
    if (baker && m_kFaces.size() == FACE_COUNT) {
        En2DBuffer* faces[FACE_COUNT];
        for (u32 face = 0; face < FACE_COUNT; ++face)
            faces[face] = m_kFaces[face];
        // A DXT1 cube written beside the cache file and moved over it, so a cut write never leaves a damaged map.
        exported = baker->ExportCubeFaces(faces, *m_pCachePath);
    }
    if (!exported)
        ZR_LOG_WARNING("Failed to export the cube map: '%s'\n", ZrToUtf8(*m_pCachePath).CStr());
    m_kFaces.clear();
}

void ZrEnvironmentManager::Map::LoadCached()
{
    m_spLoaded = nullptr;
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(*m_pCachePath, ZrFileStream::READ_ONLY));
    if (!stream->IsOpened() || stream->GetError() != 0)
        return;
    const u64 size = stream->GetSize();
    std::vector<u8> bytes(size);
    if (size == 0 || stream->Read(bytes.data(), size) != size)
        return;
    m_spLoaded = EnDdsImageFileReader::ReadFile(bytes.data(), size, EnTexture::FormatPreferences());
}

void ZrEnvironmentManager::Map::Apply()
{
    if (!m_spLoaded) {
        ZR_LOG_ERROR("ZrEnvironmentManager error: could not load cached environmentmap from \"%s\" - the original "
                     "environment map will be used\n",
                     ZrToUtf8(*m_pCachePath).CStr());
        return;
    }
    if (m_kConsumer)
        m_kConsumer->SetEnvironmentMap(m_spLoaded);
    m_spLoaded = nullptr;
}

//-----------------------------------------------------------------------------
// The manager
//-----------------------------------------------------------------------------

ZrEnvironmentManager::ZrEnvironmentManager() = default;

ZrEnvironmentManager::~ZrEnvironmentManager()
{
    ClearEnvironmentMaps();
}

bool ZrEnvironmentManager::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        const Descriptor* own = static_cast<const Descriptor*>(descriptor);
        m_uRevision = own->m_uRevision;
        m_strVersion = own->m_strVersion;
    }
    return true;
}

void ZrEnvironmentManager::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

void ZrEnvironmentManager::AddEnvironmentMap(ZrEnvironmentProbe* probe, Consumer* consumer,
                                             std::vector<Parameter> parameters)
{
    if (probe)
        m_kMaps.push_back(new Map(this, probe, consumer, std::move(parameters)));
}

ZrTask* ZrEnvironmentManager::NewTask(ZrTaskJob* job, u32 affinity)
{
    ZrTask* task = ZrTask::Create();
    if (!task)
        return nullptr;
    task->SetJob(job);
    task->SetAffinityMask(affinity);
    return task;
}

bool ZrEnvironmentManager::BuildUpdateWorkflow(const UpdateContext& context)
{
    std::vector<Map*> pending;
    for (Map* map : m_kMaps) {
        map->m_pManager = this;
        map->FindInCache();
        if (map->m_spLoaded)
            map->Apply();
        else
            pending.push_back(map);
    }
    if (pending.empty() || !context.m_pWorkflow) {
        ClearEnvironmentMaps();
        return false;
    }
    ZrTask* forced = NewTask(&m_kForcedUpdatesJob, ZrTask::AFFINITY_MAIN_THREAD);
    ZrTask* begin = NewTask(&m_kBeginJob, ZrTask::AFFINITY_RENDERER);
    ZrTask* end = NewTask(&m_kEndJob, ZrTask::AFFINITY_RENDERER);
    ZrTask* clear = NewTask(&m_kClearJob, ZrTask::AFFINITY_MAIN_THREAD);
    std::vector<ZrTask*> tasks = {forced, begin, end, clear};
    bool built = forced && begin && end && clear;
    if (built) {
        if (context.m_pPreceding)
            forced->AddDependency(context.m_pPreceding);
        begin->AddDependency(forced);
        for (Map* map : pending) {
            ZrTask* render = NewTask(&map->m_kRenderJob, ZrTask::AFFINITY_RENDERER);
            ZrTask* write = NewTask(&map->m_kExportJob, ZrTask::AFFINITY_RENDERER);
            ZrTask* load = NewTask(&map->m_kLoadCachedJob, ZrTask::AFFINITY_WORKERS);
            ZrTask* apply = NewTask(&map->m_kApplyJob, ZrTask::AFFINITY_WORKERS);
            tasks.insert(tasks.end(), {render, write, load, apply});
            if (!render || !write || !load || !apply) {
                built = false;
                break;
            }
            render->AddDependency(begin);
            write->AddDependency(render);
            load->AddDependency(write);
            apply->AddDependency(load);
            end->AddDependency(apply);
        }
        clear->AddDependency(end);
        if (context.m_pFollowing)
            context.m_pFollowing->AddDependency(clear);
    }
    for (ZrTask* task : tasks)
        if (task) {
            if (built)
                context.m_pWorkflow->AddTask(task);
            task->Release();
        }
    if (!built) {
        ZR_LOG_ERROR("ZrEnvironmentManager: the task system has no room for the capture\n");
        ClearEnvironmentMaps();
    }
    return built;
}

void ZrEnvironmentManager::ForcedUpdates()
{
    ZrLevel* level = GetLevel();
    if (!level)
        return;
    const u32 count = ZrSettings::GetUintUnsafe("ZR_ENVIRONMENT_MANAGER_FORCED_UPDATES_COUNT");
    for (u32 i = 0; i < count; ++i) {
        ZrUpdateContext context;
        level->Update(context);
    }
}

void ZrEnvironmentManager::BeginCapture()
{
    ZrLevel* level = GetLevel();
    if (level) {
        level->StartRendering();
        level->StartShadows();
    }
    // The atmosphere's two fog switches stay off while the faces draw; EndCapture gives them back.
    m_kAtmosphere = nullptr;
    auto* component = level ? static_cast<ZrAtmosphereLevelComponent*>(ZrComponentsTarget::FindInComponentArray(
                                  level->GetComponents(), ZrAtmosphereLevelComponent::GetStaticRtti()))
                            : nullptr;
    if (ZrAtmosphere* atmosphere = component ? component->GetAtmosphere() : nullptr) {
        m_kAtmosphere = atmosphere;
        m_bSavedFogFromAtmosphere = atmosphere->GetFogFromAtmosphere();
        m_bSavedClearWithFog = atmosphere->GetClearWithFog();
        atmosphere->SetFogFromAtmosphere(false);
        atmosphere->SetClearWithFog(false);
    }
    m_pRenderer = ZrRendererManager::Get();
    m_kPasses.clear();
    if (!m_pRenderer)
        return;
    for (u32 index : CAPTURED_PASSES) {
        PassRecord record;
        record.m_pPass = m_pRenderer->GetRenderPass(index);
        if (!record.m_pPass)
            continue;
        record.m_spSaved = record.m_pPass->GetOutputTarget();
        record.m_bHadTarget = record.m_spSaved != nullptr;
        m_kPasses.push_back(record);
    }
}

void ZrEnvironmentManager::EndCapture()
{
    for (PassRecord& record : m_kPasses)
        record.m_pPass->SetOutputTarget(record.m_bHadTarget ? record.m_spSaved.Get() : nullptr);
    m_kPasses.clear();
    m_pRenderer = nullptr;
    if (m_kAtmosphere) {
        m_kAtmosphere->SetFogFromAtmosphere(m_bSavedFogFromAtmosphere);
        m_kAtmosphere->SetClearWithFog(m_bSavedClearWithFog);
        m_kAtmosphere = nullptr;
    }
    if (ZrLevel* level = GetLevel()) {
        level->StopRendering();
        level->StopShadows();
    }
}

void ZrEnvironmentManager::ClearEnvironmentMaps()
{
    for (Map* map : m_kMaps)
        delete map;
    m_kMaps.clear();
}

//-----------------------------------------------------------------------------
// The process-wide cache
//-----------------------------------------------------------------------------

void ZrEnvironmentManager::CreateStatic()
{
    if (s_pCache)
        return;
    s_pCache = new ZrCachedResourceManager();
    s_pCache->GetNaming().SetExtension(ZrString16(u"dds"));
}

void ZrEnvironmentManager::DestroyStatic()
{
    delete s_pCache;
    s_pCache = nullptr;
}

bool ZrEnvironmentManager::AddSourceDirectory(const ZrPath& path)
{
    return s_pCache && s_pCache->AddSourceDirectory(path, false);
}

bool ZrEnvironmentManager::SetOutputDirectory(const ZrPath& path)
{
    return s_pCache && s_pCache->SetOutputDirectory(path);
}

ZrCachedResourceManager* ZrEnvironmentManager::GetCache()
{
    return s_pCache;
}

const ZrMat3& ZrEnvironmentManager::GetFaceRotation(u32 face)
{
    return FACE_ROTATIONS[face < FACE_COUNT ? face : 0];
}
