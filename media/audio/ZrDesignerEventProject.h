// ZrDesignerEventProject: one loaded event project and its event groups by backslash-separated path; when the last
// reference goes the sound system unloads it. Main thread only.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <unordered_map>

namespace ZrSound
{
class EventProject;
}

class ZrDesignerEvent;
class ZrDesignerEventGroup;

class ZrDesignerEventProject : public ZrRefObject
{
public:
    ZrDesignerEventProject(ZrSound::EventProject* project, const ZrStringBase8& name);
    ~ZrDesignerEventProject() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // "G\Sub"; a trailing backslash counts as none. "Event Group does not exist : %s\n" for a missing head.
    ZrDesignerEventGroup* GetGroup(const ZrStringBase8& path);
    ZrDesignerEvent* GetEvent(const ZrStringBase8& groupPath, const ZrStringBase8& eventName);
    void StopAllEvents();
    // Releases the instances of every group's events.
    void ResetGroups();

    const ZrString8& GetName() const { return m_strName; }

private:
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventGroup>> m_kGroups;
    ZrSound::EventProject* m_pProject = nullptr;

public:
    ZrString8 m_strName;
};
