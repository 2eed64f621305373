// ZrDesignerEventCategory: the category wrapper, its sub-category tree and its named fades.
#include "media/audio/ZrDesignerEventCategory.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrDesignerEventGroup.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventModifier.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventCategory, "ZrDesignerEventCategory", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventCategory, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrDesignerEventCategory::ZrDesignerEventCategory(const ZrStringBase8& name, ZrSound::EventCategory* category,
                                                 ZrDesignerEventCategory* parent)
    : m_strName(name), m_pCategory(category), m_pParent(parent)
{
    ZrSound::ChannelGroup* group = nullptr;
    if (m_pCategory && m_pCategory->getChannelGroup(&group) == 0)
        m_kChannelGroup = new ZrDesignerChannelGroup(group, this);
    i32 count = 0;
    if (!m_pCategory || m_pCategory->getNumCategories(&count) != 0)
        return;
    for (i32 i = 0; i < count; ++i) {
        ZrSound::EventCategory* child = nullptr;
        char* childName = nullptr;
        if (m_pCategory->getCategoryByIndex(i, &child) != 0 || child->getInfo(nullptr, &childName) != 0)
            continue;
        const u32 key = ZrLabel8(childName).m_uValue;
        if (!m_kChildren.count(key))
            m_kChildren[key] = new ZrDesignerEventCategory(ZrConstString8(childName), child, this);
    }
}

ZrDesignerEventCategory::~ZrDesignerEventCategory()
{
    if (!m_pCategory)
        return;
    m_kChildren.clear();
    while (!m_kModifiers.empty()) {
        ZrDesignerEventModifier* modifier = m_kModifiers.begin()->second.Get();
        RemoveModifier(modifier->m_strName);
        if (!m_kModifiers.empty() && m_kModifiers.begin()->second.Get() == modifier)
            m_kModifiers.erase(m_kModifiers.begin());
    }
    m_kChannelGroup = nullptr;
    m_pCategory->setUserData(nullptr);
    m_pCategory = nullptr;
}

ZrDesignerEventCategory* ZrDesignerEventCategory::GetCategory(const ZrStringBase8& path)
{
    u32 split = path.Length();
    for (u32 i = 0; i < path.Length(); ++i)
        if (path[i] == '\\') {
            split = i;
            break;
        }
    const ZrString8 head(path.CStr(), split);
    const u32 key = ZrLabel8(head).m_uValue;
    auto it = m_kChildren.find(key);
    if (it == m_kChildren.end()) {
        ZrSound::EventCategory* found = nullptr;
        if (!m_pCategory || m_pCategory->getCategory(head.CStr(), &found) != 0 || !found)
            return nullptr;
        it = m_kChildren.emplace(key, ZrRefPtr<ZrDesignerEventCategory>(new ZrDesignerEventCategory(head, found, this)))
                 .first;
    }
    if (split == path.Length())
        return it->second.Get();
    return it->second->GetCategory(ZrString8(path.CStr() + split + 1, path.Length() - split - 1));
}

void ZrDesignerEventCategory::SetVolume(f32 volume)
{
    if (!m_bVolumeLock && m_pCategory)
        m_pCategory->setVolume(volume);
}

f32 ZrDesignerEventCategory::GetVolume() const
{
    f32 volume = 0.0f;
    if (m_pCategory)
        m_pCategory->getVolume(&volume);
    return volume;
}

void ZrDesignerEventCategory::SetPitch(f32 pitch)
{
    if (m_pCategory)
        m_pCategory->setPitch(pitch, ZrSound::PITCHUNITS_RAW);
}

void ZrDesignerEventCategory::SetPaused(bool paused)
{
    if (m_pCategory)
        m_pCategory->setPaused(paused);
}

bool ZrDesignerEventCategory::IsPaused() const
{
    bool paused = false;
    if (m_pCategory)
        m_pCategory->getPaused(&paused);
    return paused;
}

void ZrDesignerEventCategory::SetMute(bool mute)
{
    if (m_pCategory)
        m_pCategory->setMute(mute);
}

void ZrDesignerEventCategory::AddModifier(const ZrStringBase8& name, ZrDesignerEventModifier* modifier)
{
    modifier->m_strName = ZrString8(name);
    m_kModifiers[ZrLabel8(name).m_uValue] = modifier;
}

void ZrDesignerEventCategory::RemoveModifier(const ZrStringBase8& name)
{
    auto it = m_kModifiers.find(ZrLabel8(name).m_uValue);
    if (it == m_kModifiers.end()) {
        ZR_LOG_WARNING("Modifier %s does not exist.\n", ZrString8(name).CStr());
        return;
    }
    ZrRefPtr<ZrDesignerEventModifier> modifier = it->second;
    if (ZrDesignerEventManager* manager = ZrDesignerEventManager::Get(); manager && manager->IsUpdatable(modifier.Get()))
        manager->RemoveUpdatable(modifier.Get());
    m_kModifiers.erase(it);
}
