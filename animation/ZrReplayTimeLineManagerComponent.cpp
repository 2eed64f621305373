// ZrReplayTimeLineManagerComponent: the descriptor, the switch into playback and back, the time lines' passes and
// the update-owner flags of an entity's interfaces.
#include "animation/ZrReplayTimeLineManagerComponent.h"

#include "animation/ZrReplayTimeLine.h"
#include "animation/ZrReplayTimeLineManager.h"
#include "app/ZrEntity.h"
#include "app/ZrGameStream.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineManagerComponent, "ZrReplayTimeLineManagerComponent",
                             ZrActivityComponent, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTimeLineManagerComponent, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineManagerComponent::Descriptor,
                             "ZrReplayTimeLineManagerComponent::Descriptor", ZrDescriptor, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrReplayTimeLineManagerComponent_Descriptor, 6, nullptr)

namespace
{
constexpr ZrConstString16 NAME_REPLAY_COMPONENT_NAME{u"componentName"};

} // namespace

//-----------------------------------------------------------------------------
// ZrReplayTimeLineManagerComponent::Descriptor
//-----------------------------------------------------------------------------

bool ZrReplayTimeLineManagerComponent::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    return stream.ReadStringAttribute(stream.GetCurrentLoadNode(), NAME_REPLAY_COMPONENT_NAME, m_strComponentName);
}

bool ZrReplayTimeLineManagerComponent::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrGameStream::WriteStringAttribute(stream.GetCurrentSaveNode(), NAME_REPLAY_COMPONENT_NAME, m_strComponentName);
    return true;
}

//-----------------------------------------------------------------------------
// ZrReplayTimeLineManagerComponent
//-----------------------------------------------------------------------------

ZrReplayTimeLineManagerComponent::~ZrReplayTimeLineManagerComponent()
{
    for (ZrRefPtr<ZrReplayTimeLine>& line : m_kTimeLines) {
        if (ZrReplayTimeLineInterface* replay = line->GetInterface())
            replay->ForgetManager();
        line->SetInterface(nullptr);
    }
}

bool ZrReplayTimeLineManagerComponent::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrActivityComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_strName = static_cast<const Descriptor*>(descriptor)->m_strComponentName;
    return true;
}

void ZrReplayTimeLineManagerComponent::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    Descriptor* descriptor = new Descriptor();
    descriptor->m_strComponentName = m_strName;
    out = descriptor;
}

bool ZrReplayTimeLineManagerComponent::OnTargetAttach()
{
    if (!ZrActivityComponent::OnTargetAttach())
        return false;
    if (ZrReplayTimeLineManager* manager = ZrReplayTimeLineManager::Instance())
        manager->AddComponent(this);
    m_pActivity = nullptr;
    ZrComponentsTarget* owner = GetOwner();
    if (owner && ZrRttiClass::IsKindOf(owner->GetRtti(), ZrActivity::GetStaticRtti())) {
        m_pActivity = static_cast<ZrActivity*>(owner);
        m_strName = m_pActivity->m_strName;
    }
    return true;
}

bool ZrReplayTimeLineManagerComponent::OnTargetDetach(bool bulk)
{
    // Held: the manager's reference may be the last but the owner's.
    ZrRefPtr<ZrReplayTimeLineManagerComponent> keep(this);
    if (ZrReplayTimeLineManager* manager = ZrReplayTimeLineManager::Instance())
        manager->RemoveComponent(this);
    m_strName = ZrString8();
    m_pActivity = nullptr;
    return ZrActivityComponent::OnTargetDetach(bulk);
}

ZrReplayTimeLine* ZrReplayTimeLineManagerComponent::GetTimeLineAt(u32 index) const
{
    return index < m_kTimeLines.size() ? m_kTimeLines[index].Get() : nullptr;
}

f32 ZrReplayTimeLineManagerComponent::GetReplayWindow() const
{
    const ZrReplayTimeLineManager* manager = ZrReplayTimeLineManager::Instance();
    const f32 recorded = manager ? manager->GetRecordedTime() : 0.0f;
    return std::min(recorded, ZrReplayTimeLineManager::GetLongestWindow());
}

f32 ZrReplayTimeLineManagerComponent::GetOldestKeptTime() const
{
    return std::max(0.0f, m_fCurrentTime - GetReplayWindow());
}

void ZrReplayTimeLineManagerComponent::RequestMode(i32 mode)
{
    m_iRequestedMode = mode;
    m_bRequestPending = true;
}

void ZrReplayTimeLineManagerComponent::ClearTimeLines()
{
    for (ZrRefPtr<ZrReplayTimeLine>& line : m_kTimeLines)
        line->Clear();
}

ZrReplayTimeLine* ZrReplayTimeLineManagerComponent::CreateTimeLine(i32 type, ZrEntity* owner, const ZrString8& name)
{
    ZrRefPtr<ZrReplayTimeLine> line(new ZrReplayTimeLine(type, name));
    line->SetOwner(owner);
    m_kTimeLines.push_back(line);
    return line.Get();
}

void ZrReplayTimeLineManagerComponent::RecomputeUpdateOwner(ZrEntity* owner)
{
    // Only the owner's own lines choose: a line of another entity must not leave this one without its update.
    ZrReplayTimeLine* chosen = nullptr;
    for (i32 type : {i32(ZrReplayTimeLineTypes::TYPE_TRANSFORM), i32(ZrReplayTimeLineTypes::TYPE_ANIMATION)}) {
        for (const ZrRefPtr<ZrReplayTimeLine>& line : m_kTimeLines) {
            if (line->GetOwner() != owner || line->GetType() != type)
                continue;
            if (line->GetInterface())
                line->GetInterface()->SetUpdateOwner(false);
            if (!chosen || chosen->GetType() == type)
                chosen = line.Get();
        }
    }
    if (chosen && chosen->GetInterface())
        chosen->GetInterface()->SetUpdateOwner(true);
}

void ZrReplayTimeLineManagerComponent::RemoveTimeLine(ZrReplayTimeLine* line)
{
    auto found = std::find_if(m_kTimeLines.begin(), m_kTimeLines.end(),
                              [line](const ZrRefPtr<ZrReplayTimeLine>& held) { return held.Get() == line; });
    if (found != m_kTimeLines.end())
        m_kTimeLines.erase(found);
}

void ZrReplayTimeLineManagerComponent::Update(ZrUpdateContext& context)
{
    // The manager steps the component with the level's time; the activity's time is the one recorded.
    if (m_iMode == MODE_LIVE && m_bRecording)
        m_fCurrentTime = m_pActivity ? m_pActivity->GetActivityTime() : context.GetUpdateTime();
    bool switched = false;
    if (m_bRequestPending && m_iRequestedMode == MODE_PLAYING) {
        m_fSwitchTime = m_fCurrentTime;
        const f32 d = m_fSwitchTime - m_fReplayDelay;
        m_fReplayDuration = std::min(d, GetReplayWindow());
        m_fWindowCopy = m_fReplayDuration;
        m_fReplayStart = m_fSwitchTime - m_fReplayDuration;
        if (m_pActivity)
            m_pActivity->SetRunning(false);
        m_iMode = MODE_PLAYING;
        m_bRequestPending = false;
        switched = true;
    }
    // Animation lines first, so transforms replayed after them win over root motion.
    for (const i32 pass : {0, 1, 2}) {
        for (size_t i = 0; i < m_kTimeLines.size(); ++i) {
            const i32 type = m_kTimeLines[i]->GetType();
            const bool inPass = pass == 2 ? (type != ZrReplayTimeLineTypes::TYPE_ANIMATION &&
                                             type != ZrReplayTimeLineTypes::TYPE_TRANSFORM)
                                          : type == pass;
            if (!inPass)
                continue;
            // Held while it steps: its owner may unregister it meanwhile.
            ZrRefPtr<ZrReplayTimeLine> line = m_kTimeLines[i];
            line->Update(this, switched, context);
        }
    }
    if (m_bRequestPending && m_iRequestedMode == MODE_LIVE) {
        ZrEntity* previous = nullptr;
        for (size_t i = 0; i < m_kTimeLines.size(); ++i) {
            ZrRefPtr<ZrReplayTimeLine> line = m_kTimeLines[i];
            if (i == 0 || line->GetOwner() != previous)
                line->EndPlayback();
            previous = line->GetOwner();
        }
        if (m_pActivity)
            m_pActivity->SetRunning(true);
        m_iMode = MODE_LIVE;
        m_bRequestPending = false;
    }
}
