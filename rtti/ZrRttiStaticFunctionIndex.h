// ZrRttiFindStaticFunction: a class's static script functions looked up by name through one index per class, made
// the first time it is asked once the functions are registered (callers ask by name every frame).
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiGenericType.h"

#include <string_view>
#include <unordered_map>

// The function of that name among T's static functions; null for none, or while T has none registered yet.
template <class T> const ZrRttiFunction* ZrRttiFindStaticFunction(const ZrStringBase8& name)
{
    const ZrRttiGenericClass* type = T::GetStaticRtti();
    if (type->m_uStaticFunctionCount == 0)
        return nullptr;
    static const std::unordered_map<std::string_view, const ZrRttiFunction*> s_kByName = [type] {
        std::unordered_map<std::string_view, const ZrRttiFunction*> byName;
        for (u32 i = 0; i < type->m_uStaticFunctionCount; ++i)
            if (const char* candidate = type->m_pStaticFunctions[i].m_pName)
                byName.emplace(candidate, &type->m_pStaticFunctions[i]);
        return byName;
    }();
    const auto found = s_kByName.find(std::string_view(name.CStr(), name.Length()));
    return found == s_kByName.end() ? nullptr : found->second;
}
