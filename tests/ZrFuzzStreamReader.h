// ZrFuzzStreamReader: the fuzz targets' reader of saved object streams: it takes only the types a target names (other
// types' destructors may follow what a damaged stream put in them) and hands every counted object it made to
// handles, so that each goes once nothing holds it.
#pragma once

#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiClass.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

class ZrFuzzStreamReader : public ZrRttiBinaryDeserializationProcess
{
public:
    ZrFuzzStreamReader(std::initializer_list<ZrRttiGenericType*> allowed) : m_vAllowed(allowed) {}

    bool ReadObjectEntry(u32* index, ZrRttiGenericType** type, u32* count, bool* isArray) override
    {
        if (!ZrRttiBinaryDeserializationProcess::ReadObjectEntry(index, type, count, isArray))
            return false;
        if (*isArray || std::find(m_vAllowed.begin(), m_vAllowed.end(), *type) == m_vAllowed.end()) {
            Reject("not a type this target reads");
            return false;
        }
        return true;
    }

    // The root of the stream when it is a Root (null when refused); the objects made are held in made.
    template <class Root> Root* ReadRoot(const u8* data, size_t size, std::vector<ZrRefPtr<ZrRefObject>>* made)
    {
        ZrRefPtr<ZrMemStream> input = new ZrMemStream(data, size);
        SetStream(input.Get());
        ZrRttiGenericType* type = nullptr;
        void* root = Deserialize(&type);
        for (u32 i = 0; i < GetObjectCount(); ++i) {
            const ZrRttiDefaultDeserializationProcess::Object& object = GetObject(i);
            const ZrRttiGenericClass* cls = static_cast<ZrRttiGenericClass*>(object.m_pType);
            // The two counted classes are siblings: held as the other one, an object would be counted in a field
            // that is not its count, and its shutdown hook skipped.
            if (ZrRttiClass::IsKindOf(cls, ZrRefObjectShutdown::GetStaticRtti()))
                m_vShutdownMade.emplace_back(static_cast<ZrRefObjectShutdown*>(
                    ZrRttiClass::Convert(object.m_pAddress, cls, ZrRefObjectShutdown::GetStaticRtti())));
            else
                made->emplace_back(static_cast<ZrRefObject*>(
                    ZrRttiClass::Convert(object.m_pAddress, cls, ZrRefObject::GetStaticRtti())));
        }
        return root && type == Root::GetStaticRtti() ? static_cast<Root*>(root) : nullptr;
    }

private:
    std::vector<ZrRttiGenericType*> m_vAllowed;
    // Objects counted by the shutdown variant, held until the reader goes.
    std::vector<ZrRefPtr<ZrRefObjectShutdown>> m_vShutdownMade;
};
