// ZrTreesInstance: placement from the descriptor, registration with the model record, and the fader and screen
// rectangles of the transparent-target test.
#include "render/trees/ZrTreesInstance.h"

#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "engine/main/EnCamera.h"
#include "render/trees/ZrTreesBase.h"
#include "render/trees/ZrTreesManager.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <atomic>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesInstance, "ZrTreesInstance", ZrSceneObject, RTTI_MODULE_TREES, 15, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesInstance::Descriptor, "ZrTreesInstance::Descriptor", ZrSceneObject::Descriptor,
                             RTTI_MODULE_TREES, 9, 6, nullptr)

namespace
{
const ZrConstString16 NAME_TREES_SRT(u"srt");

u64 TreesFaderMilliseconds()
{
    const u64 frequency = ZrPerfTimer::GetFrequency();
    return frequency ? ZrPerfTimer::GetCounter() / (frequency / 1000 ? frequency / 1000 : 1) : 0;
}
std::atomic<ZrTreesFader::Clock> s_pfnTreesFaderClock{&TreesFaderMilliseconds};
} // namespace

void ZrTreesFader::SetClock(Clock clock)
{
    s_pfnTreesFaderClock.store(clock ? clock : &TreesFaderMilliseconds);
}

void ZrTreesFader::StartTimer()
{
    m_uStart = s_pfnTreesFaderClock.load()();
}

bool ZrTreesFader::HasRunOut() const
{
    return s_pfnTreesFaderClock.load()() - m_uStart >= FADE_MS;
}

f32 ZrTreesFader::Eased() const
{
    const u64 elapsed = s_pfnTreesFaderClock.load()() - m_uStart;
    const f32 fraction = elapsed >= FADE_MS ? 1.0f : f32(elapsed) / f32(FADE_MS);
    return std::sin(static_cast<f32>(fraction * 1.5708));
}

void ZrTreesFader::FadeOut()
{
    if (m_eState == STATE_OPAQUE) {
        StartTimer();
        m_eState = STATE_FADING_OUT;
    } else if (m_eState == STATE_FADING_OUT) {
        m_bHold = true;
    }
}

f32 ZrTreesFader::GetAlpha()
{
    switch (m_eState) {
    case STATE_OPAQUE:
        return 1.0f;
    case STATE_FADING_IN: {
        const f32 a = MIN_ALPHA + RANGE * Eased();
        if (HasRunOut())
            m_eState = STATE_OPAQUE;
        return a;
    }
    case STATE_FADING_OUT:
    default:
        if (!HasRunOut())
            return MIN_ALPHA + RANGE * (1.0f - Eased());
        if (m_bHold) {
            m_bHold = false;
            return MIN_ALPHA;
        }
        StartTimer();
        m_eState = STATE_FADING_IN;
        return MIN_ALPHA + RANGE * Eased();
    }
}

bool ZrTreesInstance::Descriptor::StreamLoad(ZrGameStream& stream)
{
    return ZrSceneObject::Descriptor::StreamLoad(stream) &&
           stream.ReadPathAttribute(stream.GetCurrentLoadNode(), NAME_TREES_SRT, m_kModelPath);
}

bool ZrTreesInstance::Descriptor::StreamSave(ZrGameStream& stream)
{
    return ZrSceneObject::Descriptor::StreamSave(stream) &&
           stream.WritePathAttribute(stream.GetCurrentSaveNode(), NAME_TREES_SRT, m_kModelPath);
}

ZrTreesInstance::ZrTreesInstance() : m_spFader(new ZrTreesFader()) {}

ZrTreesInstance::~ZrTreesInstance() = default;

void ZrTreesInstance::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrTreesInstance::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrSceneObject::Initialize(descriptor, context))
        return false;
    if (!descriptor || !ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())) {
        ZR_LOG_ERROR("Failed to load SRT file [%s]\n", "");
        return false;
    }
    const Descriptor* own = static_cast<const Descriptor*>(descriptor);
    const ZrVec3 t = own->Prop_GetTranslation();
    const ZrMat3 r = own->Prop_GetRotation();
    const f32 position[3] = {t.m_fX, t.m_fY, t.m_fZ};
    // The angle about the up axis from the rotation's y row.
    return Place(ZrToUtf8(own->m_kModelPath).CStr(), position, std::atan2(r[4], r[3]), own->Prop_GetScale());
}

bool ZrTreesInstance::Place(const char* modelPath, const f32* position, f32 angle, f32 scale)
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    ZrRefPtr<ZrTreesBase> model = manager ? manager->LoadTreeModel(modelPath) : ZrRefPtr<ZrTreesBase>();
    if (!model) {
        ZR_LOG_ERROR("Failed to load SRT file [%s]\n", modelPath ? modelPath : "");
        return false;
    }
    if (!manager->HasTreeModel(model.Get()))
        manager->AddTreeModel(model.Get());
    SetPosition(position);
    SetScale(scale);
    SetRotation(angle);
    m_pkModel = model.Get();
    m_pkForest = manager->GetDefaultForest();
    m_iModelIndex = i32(model->AddInstance(this));
    return true;
}

void ZrTreesInstance::SetPosition(const f32* position)
{
    // Kind 0, the engine's own system, takes the position as it is.
    m_kKitInstance.SetPos({position[0], position[1], position[2]});
}

bool ZrTreesInstance::ScreenRectangle(const f32* centre, const f32 axes[3][3], const f32* halfExtents,
                                      const f32* scale, bool allCorners, f32 out[4][3])
{
    ZrTreesManager* manager = ZrTreesManager::GetInstance();
    EnCamera* camera = manager ? manager->GetCamera() : nullptr;
    if (!camera)
        return false;
    f32 lo[3] = {3.4e38f, 3.4e38f, 3.4e38f}, hi[3] = {-3.4e38f, -3.4e38f, -3.4e38f};
    const u32 count = allCorners ? 8 : 1;
    for (u32 c = 0; c < count; ++c) {
        f32 p[3] = {centre[0], centre[1], centre[2]};
        if (allCorners)
            for (u32 a = 0; a < 3; ++a) {
                const f32 sign = (c >> a) & 1 ? 1.0f : -1.0f;
                for (u32 k = 0; k < 3; ++k)
                    p[k] += axes[a][k] * halfExtents[a] * sign * scale[k];
            }
        f32 s[3] = {0, 0, 0};
        camera->WorldPtToScreenPt3(EnPoint3(p[0], p[1], p[2]), s[0], s[1], s[2], 1e-5f);
        for (u32 k = 0; k < 3; ++k) {
            if (s[k] > 1000.0f)
                s[k] = 0.0f;
            lo[k] = std::min(lo[k], s[k]);
            hi[k] = std::max(hi[k], s[k]);
        }
    }
    const f32 points[4][3] = {{lo[0], lo[1], lo[2]}, {lo[0], hi[1], lo[2]}, {hi[0], lo[1], hi[2]},
                              {hi[0], hi[1], hi[2]}};
    for (u32 i = 0; i < 4; ++i)
        for (u32 k = 0; k < 3; ++k)
            out[i][k] = points[i][k];
    return true;
}

void ZrTreesInstance::TestTransparentTarget(const f32* centre, const f32 axes[3][3], const f32* halfExtents,
                                            const f32* scale, bool allCorners)
{
    if (!m_pkModel)
        return;
    // The tree's box: the model's extents about the instance's place, turned with it.
    const f32* e = m_pkModel->GetKitTree()->GetModel().m_afExtents;
    const ZrTreeKit::Vec3& pos = m_kKitInstance.GetPos();
    const f32 s = m_kKitInstance.GetScale();
    const f32 turn = m_kKitInstance.GetRotationAngle(), c = std::cos(turn), sn = std::sin(turn);
    const f32 treeAxes[3][3] = {{c, sn, 0}, {-sn, c, 0}, {0, 0, 1}};
    const f32 half[3] = {(e[3] - e[0]) * 0.5f * s, (e[4] - e[1]) * 0.5f * s, (e[5] - e[2]) * 0.5f * s};
    const f32 mx = (e[3] + e[0]) * 0.5f * s, my = (e[4] + e[1]) * 0.5f * s, mz = (e[5] + e[2]) * 0.5f * s;
    const f32 treeCentre[3] = {pos.x + c * mx - sn * my, pos.y + sn * mx + c * my, pos.z + mz};
    const f32 one[3] = {1, 1, 1};
    f32 tree[4][3], target[4][3];
    if (!ScreenRectangle(treeCentre, treeAxes, half, one, allCorners, tree) ||
        !ScreenRectangle(centre, axes, halfExtents, scale, allCorners, target))
        return;
    if (!(tree[3][2] < target[0][2]))
        return;
    for (const auto& p : target)
        if (p[0] >= tree[0][0] && p[0] <= tree[3][0] && p[1] >= tree[0][1] && p[1] <= tree[3][1])
            FadeOut();
}
