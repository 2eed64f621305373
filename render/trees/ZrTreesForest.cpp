// ZrTreesForest: forest files read into models and instances, the kit views made from engine cameras, culling of
// the main view and the shadow splits, and the kit passes; the manager owns the models and the shared state.
#include "render/trees/ZrTreesForest.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9SourceTextureData.h"
#include "engine/frame/EnPSSMConfiguration.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnFrustum.h"
#include "io/ZrBadFilePath.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformFile.h"
#include "platform/d3d9/ZrD3D9.h"
#include "render/trees/ZrTreesForestFile.h"
#include "render/trees/ZrTreesInstance.h"
#include "render/trees/ZrTreesManager.h"
#include "render/trees/ZrTreesRenderClick.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesForest, "ZrTreesForest", ZrObject, RTTI_MODULE_TREES, 18, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesForest::Descriptor, "ZrTreesForest::Descriptor", ZrDescriptor, RTTI_MODULE_TREES,
                             17, 6, nullptr)

ZR_SETTING_BOOL(g_bTreesUseBetterCulling, "ZR_TREES_USE_BETTER_CULLING", ZrSettings::CATEGORY_TUNABLE, true);

namespace
{
const ZrConstString16 NAME_TREES_STF(u"stf");
constexpr u64 MAX_TREES_FOREST_FILE_SIZE = 64u << 20;

// The whole file, or false with the reason.
bool ReadForestBytes(const ZrPath& path, std::vector<u8>& bytes, const char*& reason)
{
    i64 file = ZrPlatformFileOpen(path.CStr(), ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
    if (file == ZR_PLATFORM_INVALID_FILE) {
        reason = "The file cannot be opened";
        return false;
    }
    u64 size = 0;
    bool ok = ZrPlatformFileGetSize(file, &size) && size <= MAX_TREES_FOREST_FILE_SIZE;
    if (ok) {
        bytes.resize(size_t(size));
        ok = size == 0 || ZrPlatformFileRead(file, bytes.data(), u32(size)) == u32(size);
    }
    ZrPlatformFileClose(file);
    if (!ok)
        reason = "The file cannot be read";
    return ok;
}

f32 SquaredToSplit(const f32* a, const EnPoint3& b)
{
    const f32 x = a[0] - b.m_fX, y = a[1] - b.m_fY, z = a[2] - b.m_fZ;
    return x * x + y * y + z * z;
}
} // namespace

bool ZrTreesForest::Descriptor::StreamLoad(ZrGameStream& stream)
{
    return ZrDescriptor::StreamLoad(stream) &&
           stream.ReadPathAttribute(stream.GetCurrentLoadNode(), NAME_TREES_STF, m_kForestFile);
}

bool ZrTreesForest::Descriptor::StreamSave(ZrGameStream& stream)
{
    return ZrDescriptor::StreamSave(stream) &&
           stream.WritePathAttribute(stream.GetCurrentSaveNode(), NAME_TREES_STF, m_kForestFile);
}

ZrTreesForest::ZrTreesForest() : m_kKitForestRI(m_kKitForest)
{
    m_kMainView.m_fTuning0 = 2.0f;
    m_kMainView.m_fTuning1 = 3.0f;
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager)
        return;
    const ZrTreesConfiguration& c = manager->GetConfiguration();
    m_eTransparencyMode = c.m_iTransparentTextureMode;
    m_bRenderBranches = c.m_bRenderBranches;
    m_bRenderFronds = c.m_bRenderFronds;
    m_bRenderLeafMeshes = c.m_bRenderLeafMeshes;
    m_bRenderLeafCards = c.m_bRenderLeafCards;
    m_bRenderBillboards = c.m_bRenderBillboards;
    const u32 threads = manager->GetCullingThreadCount();
    if (threads == 0 || !c.m_bMultiThreaded || !c.m_bCullingByThread)
        return;
    const i32 views = std::min<i32>(c.m_kRenderInfo.m_iShadowMapCount, i32(MAX_SPLITS)) + 1;
    for (i32 v = 0, thread = 0; v <= views; ++v, thread = (thread + 1) % i32(threads)) {
        ZrTreesCullingThread* t = manager->GetCullingThread(u32(thread));
        const u32 task = v == 0 ? t->AddCullTask(0, &m_kMainView, &m_kKitForest, &m_kMainCull, nullptr)
                                : t->AddCullTask(1, &m_akSplitCullView[(v - 1) % MAX_SPLITS], &m_kKitForest,
                                                 &m_akSplitCull[(v - 1) % MAX_SPLITS], &m_kMainView);
        manager->RecordViewTask(u32(v), u32(thread), task);
    }
}

ZrTreesForest::~ZrTreesForest()
{
    // The manager lists forests without holding them: one that a level loaded while the graphics never started (no
    // device) would stay listed past its level, and the next level's start would walk it.
    if (ZrTreesManager* manager = ZrTreesManager::GetInstance())
        manager->RemoveForest(this);
}

void ZrTreesForest::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrTreesForest::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    const bool own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti());
    if (!ZrObject::StreamInit(descriptor, context))
        return false;
    if (!own) {
        ZR_LOG_ERROR("Error opening tree model from file %s. %s\n", "", "no forest descriptor");
        return false;
    }
    return LoadForestFile(static_cast<Descriptor*>(descriptor)->m_kForestFile);
}

bool ZrTreesForest::LoadForestFile(const ZrPath& path)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    const ZrString8 text = ZrToUtf8(path);
    std::vector<u8> bytes;
    const char* reason = "";
    if (!manager || !path.IsValid() || path.IsEmpty() || !ReadForestBytes(path, bytes, reason)) {
        ZR_LOG_ERROR("Error opening tree model from file %s. %s\n", text.CStr(),
                     manager ? reason : "no trees manager");
        // A file that stands there and cannot be read (a folder in its place) is told, and the level goes on
        // without its trees; a missing one fails the level.
        const bool stands = manager && path.IsValid() && !path.IsEmpty() &&
                            (ZrFileSystem::IsDirectory(path) || ZrFileSystem::ExistFile(path));
        if (!stands)
            return false;
        ZrReportBadFileAt(path, "it cannot be read");
        bytes.clear();
    }
    std::vector<ZrTreesForestFile::Model> models;
    // The forest keeps what it could read; the user learns that the file is damaged.
    if (const char* damage =
            ZrTreesForestFile::Parse(bytes.data(), bytes.size(), ZrToUtf8(path.GetDirectory()).CStr(), models))
        ZrReportBadFileAt(path, damage);

    m_aTreeModels.clear();
    m_aTreeModels.reserve(models.size());
    // Two paths may give one model, which the forest lists once: each block places its instances on that entry.
    std::vector<ZrTreesBase*> blockModels(models.size(), nullptr);
    bool ok = true;
    for (size_t i = 0; i < models.size(); ++i) {
        ZrRefPtr<ZrTreesBase> model = manager->LoadTreeModel(models[i].m_strPath.CStr());
        if (!model) {
            ZR_LOG_ERROR("Failed to load SRT file [%s]\n", models[i].m_strPath.CStr());
            ok = false;
            continue;
        }
        AddTreeModel(model.Get());
        blockModels[i] = model.Get();
    }
    if (!ok)
        return false;
    const ZrTreeKit::SLodRange range = MakeLodRange(manager->GetQualityRecord().m_fLodScale);
    for (size_t i = 0; i < models.size(); ++i) {
        ZrTreesBase* model = blockModels[i];
        model->SetLodRange(range);
        model->ReserveInstances(model->GetInstanceCount() + u32(models[i].m_aInstances.size()));
        for (const ZrTreesForestFile::Instance& in : models[i].m_aInstances) {
            ZrRefPtr<ZrTreesInstance> instance = new ZrTreesInstance();
            instance->SetPosition(in.m_afPosition);
            instance->SetScale(in.m_fScale);
            instance->SetRotation(in.m_fRotation);
            instance->SetForest(this);
            instance->SetModelIndex(i32(model->AddInstance(instance.Get())));
        }
    }
    const bool result = InitTreeGraphics();
    manager->AddForest(this);
    return result;
}

void ZrTreesForest::AddTreeModel(ZrTreesBase* model)
{
    if (!model || HasTreeModel(model))
        return;
    m_kKitForest.RegisterTree(model->GetKitTree());
    m_aTreeModels.push_back(model);
}

bool ZrTreesForest::HasTreeModel(const ZrTreesBase* model) const
{
    return std::find(m_aTreeModels.begin(), m_aTreeModels.end(), model) != m_aTreeModels.end();
}

bool ZrTreesForest::ApplyRenderInfo()
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager)
        return true;
    m_kKitForest.SetHint(0, 20);
    m_kKitForest.SetCullCellSize(manager->GetConfiguration().m_fCullCellSize);
    ResetShadows();
    return true;
}

void ZrTreesForest::ResetShadows()
{
    UpdateLighting();
    // Without its shaders the kit still draws, through the fixed pipeline (no wind, no shadows).
    m_bShadersLoaded = m_kKitForestRI.LoadShaders();
}

bool ZrTreesForest::Populate()
{
    std::vector<const ZrTreeKit::CCore*> trees;
    ZrTreeKit::CArray<ZrTreeKit::CInstance> arrays[64];
    std::vector<ZrTreeKit::CArray<ZrTreeKit::CInstance>> more(m_aTreeModels.size() > 64 ? m_aTreeModels.size() : 0);
    ZrTreeKit::CArray<ZrTreeKit::CInstance>* lists = m_aTreeModels.size() > 64 ? more.data() : arrays;
    for (size_t i = 0; i < m_aTreeModels.size(); ++i) {
        ZrTreesBase* model = m_aTreeModels[i];
        trees.push_back(model->GetKitTree());
        lists[i].reserve(model->GetInstanceCount());
        for (u32 k = 0; k < model->GetInstanceCount(); ++k) {
            ZrTreeKit::CInstance instance = model->GetInstance(k)->GetKitInstance();
            instance.SetRotationByte(model->GetInstance(k)->GetKitInstance().GetRotationByte());
            lists[i].push_back(instance);
        }
    }
    return m_kKitForest.PopulateAtOnce(trees.data(), lists, trees.size());
}

bool ZrTreesForest::InitTreeGraphics()
{
    if (!Populate())
        return false;
    bool ok = true;
    size_t largest = 1;
    std::vector<const ZrTreeKit::CCore*> trees;
    for (ZrTreesBase* model : m_aTreeModels) {
        ok = m_kKitForestRI.InitTreeGraphics(model->GetKitTree()) && ok;
        largest = std::max(largest, m_kKitForest.GetInstanceCount(model->GetKitTree()));
        trees.push_back(model->GetKitTree());
    }
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    const bool horizontal = manager ? manager->GetRenderInfo().m_bHorizontalBillboards : true;
    m_kMainCull.Reserve(trees.data(), trees.size(), 20, largest, horizontal);
    if (manager && manager->GetRenderInfo().m_iShadowMapCount > 0)
        for (ZrTreeKit::CVisibleInstances& split : m_akSplitCull)
            split.Reserve(trees.data(), trees.size(), 20, largest, horizontal);
    ZrTreeKit::CCore::DeleteAllTmpHeapBlocks(0x40000);
    // A level without shadows never resets them: the shaders are taken here once the graphics exist.
    if (!m_bShadersLoaded && ZrTreeKit::GetDevice() && ZrTreeKit::GetShaderLoader())
        m_bShadersLoaded = m_kKitForestRI.LoadShaders();
    m_pfInstanceAlphas.clear();
    m_bForceUpdate = true;
    return ok;
}

ZrTreeKit::SLodRange ZrTreesForest::MakeLodRange(f32 s)
{
    ZrTreeKit::SLodRange r;
    r.m_fHighDetail3dDistance = 300.0f * s;
    r.m_fLowDetail3dDistance = 1200.0f * s;
    r.m_fBillboardStartDistance = 1300.0f * s;
    r.m_fBillboardFinalDistance = 1500.0f * s;
    r.m_bLodIsEnabled = true;
    r.m_f3dRange = r.m_fLowDetail3dDistance - r.m_fHighDetail3dDistance;
    r.m_fBillboardRange = r.m_fBillboardFinalDistance - r.m_fBillboardStartDistance;
    return r;
}

ZrTreeKit::SLodRange ZrTreesForest::MakeShadowLodRange(f32 s)
{
    ZrTreeKit::SLodRange r = MakeLodRange(s);
    r.m_fHighDetail3dDistance = 0.0f;
    r.m_fLowDetail3dDistance = 1.0f;
    r.m_f3dRange = 1.0f;
    r.m_fBillboardRange = r.m_fBillboardFinalDistance - r.m_fBillboardStartDistance;
    return r;
}

void ZrTreesForest::ApplyLodScale(f32 scale)
{
    const ZrTreeKit::SLodRange r = MakeLodRange(scale);
    for (ZrTreesBase* model : m_aTreeModels)
        model->SetLodRange(r);
}

void ZrTreesForest::ApplyShadowLod(f32 scale)
{
    const ZrTreeKit::SLodRange r = MakeShadowLodRange(scale);
    for (ZrTreesBase* model : m_aTreeModels)
        model->SetLodRange(r);
}

bool ZrTreesForest::SetKitView(const EnFrustum& f, const EnCamera& camera, ZrTreeKit::CView& view, bool mirror)
{
    ZrTreeKit::Mat4 p;
    const f32 w = f.m_fRight - f.m_fLeft, h = f.m_fTop - f.m_fBottom, d = f.m_fFar - f.m_fNear;
    if (w == 0.0f || h == 0.0f || d == 0.0f)
        return false;
    std::memset(p.m, 0, sizeof(p.m));
    p.m[0] = 2.0f / w;
    p.m[5] = 2.0f / h;
    if (camera.GetViewFrustum().m_bOrtho) {
        p.m[10] = 1.0f / d;
        p.m[12] = -(f.m_fRight + f.m_fLeft) / w;
        p.m[13] = -(f.m_fTop + f.m_fBottom) / h;
        p.m[14] = f.m_fNear / (f.m_fNear - f.m_fFar);
        p.m[15] = 1.0f;
    } else {
        p.m[10] = f.m_fFar / d;
        p.m[11] = 1.0f;
        p.m[14] = f.m_fFar * f.m_fNear / (f.m_fNear - f.m_fFar);
    }
    if (ZrTreeKit::CoordSysIsLeftHanded())
        for (int k = 8; k < 12; ++k)
            p.m[k] = -p.m[k];
    const EnMatrix3& r = camera.GetWorldRotate();
    ZrTreeKit::Mat4 rotation;
    for (int i = 0; i < 3; ++i) {
        rotation.m[i * 4 + 0] = mirror ? -r.m_afEntry[i][2] : r.m_afEntry[i][2];
        rotation.m[i * 4 + 1] = r.m_afEntry[i][1];
        rotation.m[i * 4 + 2] = r.m_afEntry[i][0];
        rotation.m[i * 4 + 3] = 0.0f;
    }
    const EnPoint3& position = camera.GetWorldTranslate();
    ZrTreeKit::Mat4 move;
    move.m[12] = -position.m_fX;
    move.m[13] = -position.m_fY;
    move.m[14] = -position.m_fZ;
    return view.Set({position.m_fX, position.m_fY, position.m_fZ}, p, ZrTreeKit::Multiply(move, rotation), f.m_fNear,
                    f.m_fFar);
}

bool ZrTreesForest::SetupView(i32 view)
{
    m_iCurrentView = view;
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager)
        return false;
    if (view == MAIN_VIEW) {
        EnCamera* camera = manager->GetCamera();
        if (!camera)
            return false;
        m_bMainViewChanged |= SetKitView(camera->GetViewFrustum(), *camera, m_kMainView, manager->IsMirrored());
        if (m_bMainViewChanged) {
            m_bMainCulled = false;
            return true;
        }
        return false;
    }
    if (view < 0 || view >= i32(MAX_SPLITS))
        return false;
    const u32 j = u32(view);
    EnCamera* camera = manager->GetShadowCamera();
    if (!camera)
        return false;
    SetKitView(g_bTreesUseBetterCulling ? camera->GetViewFrustum() : manager->GetShadowFrustum(), *camera, m_akSplitCullView[j], false);
    const bool changed = SetKitView(camera->GetViewFrustum(), *camera, m_akSplitView[j], false);
    ZrTreesRenderClick* splits = manager->GetShadowSplits();
    if (!splits || splits->GetSplitCount() == 0)
        return false;
    const f32 reach = 8.0f * f32(j);
    const EnPoint3& position = camera->GetWorldTranslate();
    if (SquaredToSplit(m_akLastSplitPosition[j], position) > reach * reach) {
        m_abSplitUpToDate[j] = !changed;
        if (changed) {
            m_akLastSplitPosition[j][0] = position.m_fX;
            m_akLastSplitPosition[j][1] = position.m_fY;
            m_akLastSplitPosition[j][2] = position.m_fZ;
            m_bSplitsMoved = true;
        }
    }
    return !m_abSplitUpToDate[j] && m_bSplitsMoved;
}

bool ZrTreesForest::Cull(i32 view)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    const f32 scale = manager ? manager->GetQualityRecord().m_fLodScale : 1.0f;
    if (view == MAIN_VIEW) {
        if (!m_bForceUpdate && !m_bMainViewChanged && !m_kKitForest.NeedsUpdate())
            return false;
        ApplyLodScale(scale);
        m_kKitForest.CullAndComputeLOD(m_kMainView, m_kMainCull, true);
        m_bMainCulled = true;
        return true;
    }
    if (view < 0 || view >= i32(MAX_SPLITS) || (!m_bForceUpdate && !m_bSplitsMoved))
        return false;
    const u32 j = u32(view);
    ApplyShadowLod(scale);
    if (m_abSplitUpToDate[j] || !m_bMainCulled)
        return false;
    m_akSplitCullView[j].TakeLodReferenceFrom(m_kMainView);
    m_kKitForest.CullAndComputeLOD(m_akSplitCullView[j], m_akSplitCull[j], false);
    return true;
}

void ZrTreesForest::UpdateLighting()
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager)
        return;
    ZrTreesRenderInfo& info = manager->GetRenderInfo();
    info.m_fGlobalLightScalar = 1.0f;
    info.m_fSecondLightScalar = 1.0f;
    ZrTreeKit::SLightMaterial light;
    const ZrTreesLightMaterial& m = info.m_kLightMaterial;
    std::memcpy(light.m_afAmbient, m.m_afAmbient, sizeof(light.m_afAmbient));
    std::memcpy(light.m_afDiffuse, m.m_afDiffuse, sizeof(light.m_afDiffuse));
    std::memcpy(light.m_afDirection, manager->GetSunDirection(), sizeof(light.m_afDirection));
    light.m_fLightScalar = info.m_fGlobalLightScalar;
    m_kKitForestRI.SetLightMaterial(light);
    m_kKitForestRI.SetAlphaTestScalar(info.m_fAlphaTestScalar);
    m_kKitForestRI.SetFog(info.m_fFogStartDistance, info.m_fFogEndDistance, info.m_afFogColour);
}

void ZrTreesForest::SetFillMode(bool wireframe)
{
    if (ZrTreeKit::CRenderState* state = ZrTreeKit::GetRenderStateInterface())
        state->SetFillMode(wireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
}

bool ZrTreesForest::RenderOpaque(bool wireframe, bool transparent)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    if (!manager)
        return false;
    if (ZrTreeKit::CRenderState* state = ZrTreeKit::GetRenderStateInterface()) {
        state->SetDepthFunction(D3DCMP_LESS);
        state->SetDepthTesting(true);
        state->SetDepthMask(true);
        state->SetAlphaFunction(D3DCMP_GREATER, 0.0f);
    }
    manager->SetTransparencyMode(m_eTransparencyMode);
    SetFillMode(wireframe || manager->GetConfiguration().m_bRenderWireframe);
    bool ok = m_kKitForestRI.StartRender();
    BeginShadowMap();
    ok = ok && RenderGeometry(transparent);
    m_uDrawCalls = m_kKitForestRI.GetDrawCallCount();
    m_kKitForest.EndFrame();
    SetFillMode(false);
    m_bMainViewChanged = false;
    m_bForceUpdate = false;
    return ok;
}

bool ZrTreesForest::RenderGeometry(bool transparent)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    bool ok = true;
    if (transparent) {
        manager->SetTransparencyMode(2);
        if (m_bRenderBranches)
            ok = m_kKitForestRI.RenderBranches(m_kMainView, m_kMainCull) && ok;
        if (m_bRenderLeafCards)
            ok = m_kKitForestRI.RenderLeafCards(m_kMainView, m_kMainCull) && ok;
    } else {
        UpdateInstanceAlphas();
        manager->SetTransparencyMode(3);
        if (m_bRenderBranches)
            ok = m_kKitForestRI.RenderBranches(m_kMainView, m_kMainCull) && ok;
        manager->SetTransparencyMode(m_eTransparencyMode);
        if (m_bRenderLeafCards)
            ok = m_kKitForestRI.RenderLeafCards(m_kMainView, m_kMainCull) && ok;
        if (m_bRenderBillboards)
            ok = m_kKitForestRI.RenderBillboards(m_kMainView, m_kMainCull) && ok;
    }
    manager->SetTransparencyMode(m_eTransparencyMode);
    return ok;
}

void ZrTreesForest::UpdateInstanceAlphas()
{
    if (m_pfInstanceAlphas.empty()) {
        size_t count = 0;
        for (ZrTreesBase* model : m_aTreeModels)
            count += m_kKitForest.GetInstanceCount(model->GetKitTree());
        m_pfInstanceAlphas.assign(count, 1.0f);
    }
    m_iTransparentInstances = 0;
    size_t k = 0;
    ForEachVisibleInstance([&](ZrTreesInstance* instance) {
        if (instance && k < m_pfInstanceAlphas.size()) {
            const f32 alpha = instance->GetAlpha();
            m_pfInstanceAlphas[k] = alpha;
            if (alpha < 1.0f)
                ++m_iTransparentInstances;
        }
        ++k;
    });
}

template <class F>
void ZrTreesForest::ForEachVisibleInstance(F&& visit)
{
    for (size_t t = 0; t < m_kMainCull.GetTreeCount(); ++t) {
        const ZrTreeKit::SVisibleTree& visible = m_kMainCull.GetTree(t);
        ZrTreesBase* model = nullptr;
        for (ZrTreesBase* m : m_aTreeModels)
            if (m->GetKitTree() == visible.m_pTree)
                model = m;
        for (const ZrTreeKit::SVisibleInstance& v : visible.m_aInstances) {
            // Found by its exact position: one differing in the last bit is no instance of the model.
            ZrTreesInstance* found = nullptr;
            for (u32 i = 0; model && !found && i < model->GetInstanceCount(); ++i)
                if (model->GetInstance(i)->GetKitInstance().GetPos() == v.m_kInstance.GetPos())
                    found = model->GetInstance(i);
            visit(found);
        }
    }
}

void ZrTreesForest::TestVisibleInstances(const f32* centre, const f32 axes[3][3], const f32* halfExtents,
                                         const f32* scale, bool allCorners)
{
    ForEachVisibleInstance([&](ZrTreesInstance* instance) {
        if (instance && !instance->IsHolding())
            instance->TestTransparentTarget(centre, axes, halfExtents, scale, allCorners);
    });
}

bool ZrTreesForest::RenderGrass(bool wireframe)
{
    // The grass is drawn by the grass generator; without one nothing is drawn.
    (void)wireframe;
    m_kKitForest.EndFrame();
    m_bMainViewChanged = false;
    m_bForceUpdate = false;
    return true;
}

void ZrTreesForest::BeginShadowMap()
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    EnPSSMConfiguration* configuration = manager ? manager->GetShadowConfiguration() : nullptr;
    const u32 slices = configuration ? configuration->GetSliceCount() : 0;
    if (!manager || !configuration || !manager->GetShadowMap() || slices == 0 ||
        configuration->GetSplitMatrices().size() < size_t(slices) * 16 ||
        configuration->GetShaderAtlasViewports().size() < size_t(slices) * 4 ||
        configuration->GetShaderSplitDistances().size() < size_t(std::min(slices, 4u))) {
        m_kKitForestRI.EndShadowMap();
        return;
    }
    m_kKitForestRI.BeginShadowMap(slices, configuration->GetSplitMatrices().data(),
                                  configuration->GetShaderAtlasViewports().data(),
                                  configuration->GetShaderSplitDistances().data());
}

IDirect3DBaseTexture9* ZrTreesForest::GetShadowTexture()
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    EnShadowMap* map = manager ? manager->GetShadowMap() : nullptr;
    EnTexture* texture = map ? map->GetTexture() : nullptr;
    auto* data = texture ? static_cast<EnDX9TextureDataBase*>(texture->GetRendererData()) : nullptr;
    return data ? data->GetD3DTexture() : nullptr;
}

bool ZrTreesForest::RenderShadowSplit()
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    EnShadowMap* map = manager ? manager->GetShadowMap() : nullptr;
    IDirect3DDevice9* device = ZrTreeKit::GetDevice();
    bool ok = true;
    // Without its shaders the kit has no caster technique: the trees then cast no shadow.
    if (m_bShadersLoaded && map && map->GetTexture() && manager->GetShadowConfiguration() && device &&
        m_iCurrentView >= 0 && m_iCurrentView < i32(MAX_SPLITS) && manager->GetShadowCamera()) {
        // The split's part of the map, from its camera's viewport fractions (top and bottom counted from below),
        // kept inside the map.
        const EnCamera* camera = manager->GetShadowCamera();
        const EnRect& port = camera->GetViewPort();
        auto fraction = [](f32 f) { return std::min(std::max(f, 0.0f), 1.0f); };
        const f32 left = fraction(port.m_fLeft), right = fraction(port.m_fRight);
        const f32 top = fraction(port.m_fTop), bottom = fraction(port.m_fBottom);
        const f32 w = f32(map->GetTexture()->GetWidth()), h = f32(map->GetTexture()->GetHeight());
        D3DVIEWPORT9 saved{};
        device->GetViewport(&saved);
        D3DVIEWPORT9 viewport{};
        viewport.X = DWORD(std::lround(left * w));
        viewport.Y = DWORD(std::lround((1.0f - top) * h));
        viewport.Width = DWORD(std::lround(std::max(right - left, 0.0f) * w));
        viewport.Height = DWORD(std::lround(std::max(top - bottom, 0.0f) * h));
        viewport.MaxZ = 1.0f;
        if (viewport.Width > 0 && viewport.Height > 0) {
            device->SetViewport(&viewport);
            const i32 previous = manager->GetTransparencyMode();
            manager->SetTransparencyMode(3);
            const u32 j = u32(m_iCurrentView);
            ok = m_kKitForestRI.RenderShadowCasters(m_akSplitView[j], m_akSplitCull[j]);
            manager->SetTransparencyMode(previous);
            device->SetViewport(&saved);
        }
    }
    if (m_iCurrentView >= 0 && m_iCurrentView < i32(MAX_SPLITS) && IsSplitUpToDate(u32(m_iCurrentView))) {
        bool all = true;
        for (bool upToDate : m_abSplitUpToDate)
            all = all && upToDate;
        if (all)
            m_bSplitsMoved = false;
    }
    return ok;
}

void ZrTreesForest::UpdateWind(f32 time)
{
    m_kKitForestRI.AdvanceWind(time);
}

void ZrTreesForest::SetWind(f32 strength, const f32* direction)
{
    if (direction)
        m_kKitForestRI.SetWind(strength, {direction[0], direction[1], direction[2]});
}
