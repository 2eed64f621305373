// ZrDesignerEventCategory: one node of the designers' mixing tree ("master\sfx"): volume (unless locked), pitch,
// pause and mute, its sub-categories made at once, and the fades running on it. Main thread only.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <unordered_map>

namespace ZrSound
{
class EventCategory;
}

class ZrDesignerChannelGroup;
class ZrDesignerEventModifier;

class ZrDesignerEventCategory : public ZrRefObject
{
public:
    ZrDesignerEventCategory(const ZrStringBase8& name, ZrSound::EventCategory* category,
                            ZrDesignerEventCategory* parent);
    ~ZrDesignerEventCategory() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A sub-category path below this one; null when the system has none.
    ZrDesignerEventCategory* GetCategory(const ZrStringBase8& path);
    void SetVolume(f32 volume);
    f32 GetVolume() const;
    void SetPitch(f32 pitch);
    void SetPaused(bool paused);
    bool IsPaused() const;
    void SetMute(bool mute);
    void SetVolumeLock(bool locked) { m_bVolumeLock = locked; }
    bool IsVolumeLocked() const { return m_bVolumeLock; }
    void AddModifier(const ZrStringBase8& name, ZrDesignerEventModifier* modifier);
    void RemoveModifier(const ZrStringBase8& name);

    const ZrString8& GetName() const { return m_strName; }
    ZrDesignerEventCategory* GetParent() const { return m_pParent; }
    ZrSound::EventCategory* GetSoundCategory() const { return m_pCategory; }

    ZrString8 m_strName;

private:
    ZrSound::EventCategory* m_pCategory = nullptr;
    ZrDesignerEventCategory* m_pParent = nullptr;
    ZrRefPtr<ZrDesignerChannelGroup> m_kChannelGroup;
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventCategory>> m_kChildren;
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventModifier>> m_kModifiers;
    bool m_bVolumeLock = false;
};
