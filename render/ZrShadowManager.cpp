// ZrShadowManager: the generators held and their activity.
#include "render/ZrShadowManager.h"

#include "core/ZrLogger.h"
#include "render/ZrShadowGenerator.h"

#include <algorithm>

ZrShadowManager* ZrShadowManager::s_pInstance = nullptr;

void ZrShadowManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrShadowManager();
}

void ZrShadowManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrShadowManager::HasShadowGenerator(const ZrShadowGenerator* generator) const
{
    return std::any_of(m_kGenerators.begin(), m_kGenerators.end(),
                       [generator](const ZrRefPtr<ZrShadowGenerator>& own) { return own.Get() == generator; });
}

bool ZrShadowManager::AddShadowGenerator(ZrShadowGenerator* generator)
{
    if (!generator || HasShadowGenerator(generator))
        return false;
    m_kGenerators.emplace_back(generator);
    return true;
}

bool ZrShadowManager::RemoveShadowGenerator(ZrShadowGenerator* generator)
{
    auto found = std::find_if(m_kGenerators.begin(), m_kGenerators.end(),
                              [generator](const ZrRefPtr<ZrShadowGenerator>& own) { return own.Get() == generator; });
    if (found == m_kGenerators.end()) {
        ZR_LOG_WARNING("Cannot remove %s from the shadow manager\n",
                       generator ? generator->GetDebugName().CStr() : "a null generator");
        return false;
    }
    m_kGenerators.erase(found);
    return true;
}

void ZrShadowManager::ActivateShadowGenerator(ZrShadowGenerator*)
{
    ++m_uActivations;
}

void ZrShadowManager::DeactivateShadowGenerator(ZrShadowGenerator*)
{
    ++m_uDeactivations;
}
