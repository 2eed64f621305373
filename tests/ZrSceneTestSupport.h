// ZrSceneTestSupport: starts what object streams need in tests and records what link handlers are told, for the
// tests of scenes, link groups, activities and the object stream.
#pragma once

#include "app/ZrGameStream.h"
#include "core/ZrXmlDocManager.h"
#include "rtti/ZrCallbackList.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrLinkGroup.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <string>
#include <vector>

inline void ZrStartSceneForTests()
{
    ZrStartObjectModelForTests();
    ZrLinkGroup::Startup();
    ZrGameStream::Startup();
    if (ZrXmlDocManager::GetInstance())
        ZrXmlDocManager::GetInstance()->FlushCache();
}

// "+name" for a join, "-name" for a departure; elements that are no ZrObject show as "plain".
class ZrTestLinkRecorder : public ZrAbstractHandler
{
public:
    ZrTestLinkRecorder(std::vector<std::string>* log, char sign, bool answer = true)
        : m_pLog(log), m_cSign(sign), m_bAnswer(answer)
    {
    }
    bool Handle(uintptr_t, uintptr_t element) override
    {
        ZrRttiVirtualObject* object = reinterpret_cast<ZrRttiVirtualObject*>(element);
        std::string name = "plain";
        if (ZrRttiClass::IsKindOf(object->GetRtti(), ZrObject::GetStaticRtti()))
            name = static_cast<ZrObject*>(object)->GetName().CStr();
        m_pLog->push_back(std::string(1, m_cSign) + name);
        return m_bAnswer;
    }

    // A callback list that records joins and departures into log.
    static ZrRefPtr<ZrCallbackList> MakeList(std::vector<std::string>* log, bool answer = true)
    {
        ZrRefPtr<ZrCallbackList> list(new ZrCallbackList());
        list->PushBack(new ZrTestLinkRecorder(log, '+', answer), 0);
        list->PushBack(new ZrTestLinkRecorder(log, '-', answer), 1);
        return list;
    }

private:
    std::vector<std::string>* m_pLog;
    char m_cSign;
    bool m_bAnswer;
};
