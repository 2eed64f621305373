// ZrTextureBakerManager: the one instance, the level targets, the level-by-level bake through the 2D canvas and the
// cube-map export.
#include "render/baking/ZrTextureBakerManager.h"

#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrTaskScheduler.h"
#include "core/ZrTaskWorkflow.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderer.h"
#include "render/baking/ZrBakedTextureLoader.h"
#include "render/baking/ZrTextureBaker.h"
#include "render/baking/ZrTextureBakerManagerDx10.h"
#include "render/baking/ZrTextureBakerManagerDx9.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrBakingCanvas.h"
#include "scene/ZrSceneClassIndex.h"

#include <cfloat>
#include <cstring>

namespace
{
ZR_SETTING_UINT(s_uBakerCacheVersion, "ZR_BAKER_CACHE_VERSION_NUMBER", ZrSettings::CATEGORY_TUNABLE, 0);

u32 FloorLog2(u32 value)
{
    u32 log = 0;
    while (value > 1) {
        value >>= 1;
        ++log;
    }
    return log;
}

// The background of a bake: alpha 1 for a format without alpha.
EnColorA BakeBackground(const ZrBakingOptions& options)
{
    const ZrColorAlpha c = options.GetBakedBackgroundColor();
    EnColorA color;
    color.m_fR = c.GetR();
    color.m_fG = c.GetG();
    color.m_fB = c.GetB();
    color.m_fA = (!options.HasAlpha() && c.GetA() <= 1.0f - FLT_EPSILON) ? 1.0f : c.GetA();
    return color;
}

EnTexture::FormatPreferences TargetPreferences()
{
    EnTexture::FormatPreferences prefs;
    prefs.m_ePixelLayout = EnTexture::LAYOUT_COLOR_32;
    prefs.m_eAlphaFmt = EnTexture::ALPHA_FORMAT_SMOOTH;
    prefs.m_eMipMapped = EnTexture::MIPMAP_NO;
    return prefs;
}

// The outermost pixels of the level's area of its target, as a closed line strip.
void DrawBorder(ZrBakingCanvas* canvas, const ZrBakingOptions& options, f32 sx, f32 sy, u32 W, u32 H)
{
    if (!options.HasBorderColor())
        return;
    const ZrColorAlpha& c = options.GetBorderColor();
    const f32 px = 1.0f / f32(W), py = 1.0f / f32(H);
    // Through the pixel centres: a line along an edge between two pixels lights either.
    const f32 x0 = 0.5f * px, y0 = 0.5f * py, x1 = sx - 0.5f * px, y1 = sy - 0.5f * py;
    const ZrBakingCanvas::ColoredVertex strip[5] = {{x0, y0, 0, c.GetR(), c.GetG(), c.GetB(), c.GetA()},
                                                    {x1, y0, 0, c.GetR(), c.GetG(), c.GetB(), c.GetA()},
                                                    {x1, y1, 0, c.GetR(), c.GetG(), c.GetB(), c.GetA()},
                                                    {x0, y1, 0, c.GetR(), c.GetG(), c.GetB(), c.GetA()},
                                                    {x0, y0, 0, c.GetR(), c.GetG(), c.GetB(), c.GetA()}};
    canvas->SetAlphaBlending(false);
    canvas->DrawColored(ZrBakingCanvas::LINE_STRIP, 5, strip);
    // Corners a strip's joins leave out.
    const ZrBakingCanvas::ColoredVertex corners[4] = {strip[0], strip[1], strip[2], strip[3]};
    canvas->DrawColored(ZrBakingCanvas::POINT_LIST, 4, corners);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTextureBakerManager, "ZrTextureBakerManager", ZrCachedResourceManager,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrTextureBakerManager, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

ZrTextureBakerManager* ZrTextureBakerManager::s_pInstance = nullptr;
ZrMutex ZrTextureBakerManager::s_kBakesLock;
std::vector<ZrTextureBakerManager::Bake> ZrTextureBakerManager::s_kBakes;

ZrTextureBakerManager::ZrTextureBakerManager()
{
    SetVersion(s_uBakerCacheVersion);
    SetCacheInfoPrefix(ZrConstString16(u"Baker"));
    GetNaming().SetExtension(ZrConstString16(u"dds"));
}

ZrTextureBakerManager::~ZrTextureBakerManager() = default;

void ZrTextureBakerManager::Create()
{
    if (s_pInstance)
        return;
    EnRenderer* renderer = EnRenderer::GetRenderer();
    const u32 kind = renderer ? renderer->GetRendererID() : 0;
    if (kind == RENDERER_DX9)
        s_pInstance = new ZrTextureBakerManagerDx9();
    else if (kind == RENDERER_DX10)
        s_pInstance = new ZrTextureBakerManagerDx10();
}

void ZrTextureBakerManager::Destroy()
{
    // A save still to come reads the instance and reports to it: the bakes finish first. Their render steps may
    // wait for the renderer's queue, which is this thread's.
    if (ZrTaskScheduler* scheduler = ZrTaskScheduler::Get(); scheduler && HasBakesInFlight()) {
        ZrTaskJobSlot* slot =
            scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK | ZrTaskScheduler::RENDERER_KIND_MASK);
        while (HasBakesInFlight())
            if (!slot || !scheduler->RunTasks(slot, 1))
                ZrSleep(1);
        if (slot)
            scheduler->DestroyJobSlot(slot);
    }
    ZrTextureBakerManager* instance = nullptr;
    {
        ZrMutexScope guard(s_kBakesLock);
        instance = s_pInstance;
        s_pInstance = nullptr;
    }
    // The bakes left were cancelled.
    ReleaseCancelledBakes();
    delete instance;
}

void ZrTextureBakerManager::AddBake(ZrTaskWorkflow* workflow, ZrBakedTextureLoader* loader)
{
    if (!workflow || !loader)
        return;
    ReleaseCancelledBakes();
    workflow->AddRef();
    ZrMutexScope guard(s_kBakesLock);
    s_kBakes.push_back({workflow, loader});
}

void ZrTextureBakerManager::ReleaseCancelledBakes()
{
    std::vector<Bake> over;
    {
        ZrMutexScope guard(s_kBakesLock);
        for (size_t i = 0; i < s_kBakes.size();) {
            // A save that ran has taken its bake out of the list before its task finished.
            ZrTaskWorkflow* workflow = s_kBakes[i].m_pWorkflow;
            if (workflow->GetState() == ZrTaskWorkflow::STATE_CANCELLED && workflow->GetUnfinishedCount() == 0) {
                over.push_back(s_kBakes[i]);
                s_kBakes.erase(s_kBakes.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    }
    // Outside the lock: the loader's release takes it again and may delete the loader.
    for (const Bake& bake : over) {
        bake.m_pLoader->ReleaseCancelledBake(bake.m_pWorkflow);
        bake.m_pWorkflow->Release();
    }
}

void ZrTextureBakerManager::RemoveBake(ZrTaskWorkflow* workflow)
{
    bool found = false;
    {
        ZrMutexScope guard(s_kBakesLock);
        for (size_t i = 0; i < s_kBakes.size() && !found; ++i)
            if (s_kBakes[i].m_pWorkflow == workflow) {
                s_kBakes.erase(s_kBakes.begin() + std::ptrdiff_t(i));
                found = true;
            }
    }
    if (found)
        workflow->Release();
}

void ZrTextureBakerManager::ReportSaved(const ZrStringBase16& key, const ZrPath& path)
{
    ZrMutexScope guard(s_kBakesLock);
    if (s_pInstance)
        s_pInstance->OnFileSaved(key, path);
}

bool ZrTextureBakerManager::HasBakesInFlight()
{
    ZrMutexScope guard(s_kBakesLock);
    for (const Bake& bake : s_kBakes) {
        ZrTaskWorkflow* workflow = bake.m_pWorkflow;
        // A cancelled bake is over once its running step has returned; a finished one has left the list.
        const bool over =
            workflow->GetState() == ZrTaskWorkflow::STATE_CANCELLED && workflow->GetUnfinishedCount() == 0;
        if (!over)
            return true;
    }
    return false;
}

u32 ZrTextureBakerManager::GetLevelCount()
{
    const u32 w = ZrBakingOptions::GetMaxWidth(), h = ZrBakingOptions::GetMaxHeight();
    return FloorLog2(w > h ? w : h) + 1;
}

u32 ZrTextureBakerManager::GetBakeLevelCount(u32 width, u32 height)
{
    return FloorLog2(width > height ? width : height) + 1;
}

u32 ZrTextureBakerManager::GetFirstLevel(u32 width, u32 height)
{
    const u32 levels = GetBakeLevelCount(width, height), count = GetLevelCount();
    return levels > count ? 0 : count - levels;
}

bool ZrTextureBakerManager::Initialize()
{
    if (!m_kTargets.empty())
        return true;
    if (!ZrBakingCanvas::HasInstance()) {
        ZR_LOG_ERROR("Cannot initialize ZrTextureBakerManager: the immediate mode renderer is not available\n");
        return false;
    }
    EnRenderer* renderer = EnRenderer::GetRenderer();
    const u32 count = GetLevelCount(), maxW = ZrBakingOptions::GetMaxWidth(), maxH = ZrBakingOptions::GetMaxHeight();
    std::vector<EnPointer<EnRenderedTexture>> targets;
    std::vector<EnPointer<EnRenderTargetGroup>> groups;
    for (u32 i = 0; i < count; ++i) {
        const u32 w = (maxW >> i) ? (maxW >> i) : 1, h = (maxH >> i) ? (maxH >> i) : 1;
        EnPointer<EnRenderedTexture> target(EnRenderedTexture::Create(w, h, renderer, TargetPreferences()));
        if (!target) {
            ZR_LOG_ERROR("ZrTextureBakerManager: cannot create a renderable texture of %dx%d pixels\n", w, h);
            return false;
        }
        EnPointer<EnRenderTargetGroup> group(EnRenderTargetGroup::Create(target->GetBuffer(), renderer, false, true));
        if (!group) {
            ZR_LOG_ERROR("ZrTextureBakerManager: cannot create a render target\n");
            return false;
        }
        targets.push_back(target);
        groups.push_back(group);
    }
    m_kTargets.swap(targets);
    m_kGroups.swap(groups);
    return true;
}

bool ZrTextureBakerManager::DrawLevel(ZrTextureBaker* baker, u32 level)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    ZrBakingCanvas* canvas = ZrBakingCanvas::GetInstance();
    const u32 index = m_uFirstLevel + level;
    EnRenderedTexture* target = m_kTargets[index];
    const u32 W = target->GetWidth(), H = target->GetHeight();
    const u32 ew = baker->GetWidth(), eh = baker->GetHeight();
    const u32 w = (ew >> level) ? (ew >> level) : 1, h = (eh >> level) ? (eh >> level) : 1;
    if (!renderer->BeginUsingRenderTargetGroup(m_kGroups[index], EnRenderer::CLEAR_ALL))
        return false;
    // The whole target as the viewport: Direct3D 10 keeps the last one across targets (Direct3D 9 resets it).
    const EnRectF whole{0.0f, 1.0f, 1.0f, 0.0f};
    renderer->SetScreenSpaceCameraData(&whole);
    ZrBakingCanvas::ClearError(canvas);
    canvas->SetCamera(nullptr);
    canvas->SetDepthMode(2);
    canvas->SetAlphaWrite(baker->HasAlpha());
    const f32 sx = f32(w) / f32(W), sy = f32(h) / f32(H);
    if (level == 0) {
        for (u32 i = 0; i < baker->GetLayerCount(); ++i)
            if (ZrTextureLayer* layer = baker->GetLayer(i))
                layer->Draw(canvas, 0.0f, 0.0f, sx, sy);
    } else {
        // The previous level's area, halved by the texture unit's filter. Its own share of its target: once one
        // side of a non-square bake is down to 1 pixel, that share is no longer the current level's.
        EnRenderedTexture* previous = m_kTargets[index - 1];
        const u32 pw = (ew >> (level - 1)) ? (ew >> (level - 1)) : 1;
        const u32 ph = (eh >> (level - 1)) ? (eh >> (level - 1)) : 1;
        const f32 su = f32(pw) / f32(previous->GetWidth()), sv = f32(ph) / f32(previous->GetHeight());
        const ZrBakingCanvas::TexturedVertex quad[4] = {{0, 0, 0, 1, 1, 1, 1, 0, 0},
                                                        {0, sy, 0, 1, 1, 1, 1, 0, sv},
                                                        {sx, 0, 0, 1, 1, 1, 1, su, 0},
                                                        {sx, sy, 0, 1, 1, 1, 1, su, sv}};
        canvas->SetAlphaBlending(false);
        canvas->DrawTextured(ZrBakingCanvas::TRIANGLE_STRIP, 4, quad, previous);
    }
    DrawBorder(canvas, *baker, sx, sy, W, H);
    const bool drawn = canvas->GetError() == ZrBakingCanvas::ERROR_NONE;
    renderer->EndUsingRenderTargetGroup();
    return drawn;
}

EnPointer<EnPixelData> ZrTextureBakerManager::BakeToPixelData(ZrTextureBaker* baker)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!baker || !renderer || !Initialize())
        return EnPointer<EnPixelData>();
    const u32 ew = baker->GetWidth(), eh = baker->GetHeight();
    const u32 levels = GetBakeLevelCount(ew, eh);
    if (levels > GetLevelCount() || ew > ZrBakingOptions::GetMaxWidth() || eh > ZrBakingOptions::GetMaxHeight()) {
        ZR_LOG_ERROR("ZrTextureBakerManager: a bake of %ux%u pixels does not fit the level targets\n", ew, eh);
        return EnPointer<EnPixelData>();
    }
    m_uFirstLevel = GetFirstLevel(ew, eh);
    EnColorA saved;
    renderer->GetBackgroundColor(saved);
    renderer->SetBackgroundColor(BakeBackground(*baker));
    const bool beganFrame = renderer->GetFrameState() != EnRenderer::FRAMESTATE_INSIDE_FRAME;
    bool drawn = !beganFrame || renderer->BeginFrame();
    ZrBakingCanvas* canvas = ZrBakingCanvas::GetInstance();
    drawn = drawn && canvas->Begin();
    for (u32 level = 0; drawn && level < levels; ++level)
        drawn = DrawLevel(baker, level);
    if (canvas->IsDrawing())
        canvas->End();
    if (beganFrame && renderer->GetFrameState() == EnRenderer::FRAMESTATE_INSIDE_FRAME) {
        renderer->EndFrame();
        renderer->DisplayFrame();
    }
    renderer->SetBackgroundColor(saved);
    if (!drawn) {
        ZR_LOG_ERROR("ZrTextureBakerManager: the bake of %ux%u pixels could not be drawn\n", ew, eh);
        return EnPointer<EnPixelData>();
    }
    EnPointer<EnPixelData> out(new EnPixelData(ew, eh, EnPixelFormat::BGRA32, levels, 1));
    if (!out->GetStorageBlock() || out->GetNumMipmapLevels() != levels)
        return EnPointer<EnPixelData>();
    for (u32 level = 0; level < levels; ++level)
        if (!ReadLevel(m_kTargets[m_uFirstLevel + level], out, level))
            return EnPointer<EnPixelData>();
    return out;
}

EnPointer<EnPixelData> ZrTextureBakerManager::GetRenderedPixelData(EnRenderedTexture* texture)
{
    if (!texture || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return EnPointer<EnPixelData>();
    EnPointer<EnPixelData> out(new EnPixelData(texture->GetWidth(), texture->GetHeight(), EnPixelFormat::BGRA32, 1, 1));
    if (!ReadRenderedTexture(texture, out))
        return EnPointer<EnPixelData>();
    return out;
}

bool ZrTextureBakerManager::ReadCubeFaces(En2DBuffer* const faces[6], EnPixelData* out)
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer || !out)
        return false;
    std::vector<u8> bytes;
    for (u32 face = 0; face < 6; ++face) {
        if (!faces[face] || !renderer->ReadRenderTexture(faces[face], bytes) ||
            bytes.size() != out->GetSizeInBytes(0))
            return false;
        std::memcpy(out->GetPixels(0, face), bytes.data(), bytes.size());
    }
    return true;
}

bool ZrTextureBakerManager::ExportCubeFaces(En2DBuffer* const faces[6], const ZrPath& path)
{
    if (!faces[0] || faces[0]->GetWidth() == 0 || faces[0]->GetHeight() == 0)
        return false;
    EnPointer<EnPixelData> read(
        new EnPixelData(faces[0]->GetWidth(), faces[0]->GetHeight(), EnPixelFormat::BGRA32, 1, 6));
    if (!ReadCubeFaces(faces, read))
        return false;
    EnPointer<EnPixelData> stored = ZrTextureUtils::CompressPixelData(read, ZrTextureUtils::COMPRESS_DXT1, 0);
    if (!stored) {
        ZR_LOG_WARNING("Failed to compress the cube map '%s', using the uncompressed version instead.\n",
                       ZrToUtf8(path).CStr());
        stored = read;
    }
    return ZrTextureUtils::SaveTexture(path, stored);
}
