// EnSingleShaderMaterial: creation by name or around a shader, and the shader it answers.
#include "engine/material/EnSingleShaderMaterial.h"

#include "engine/material/shader/EnShaderFactory.h"

#include <cstdint>

EnSingleShaderMaterial::EnSingleShaderMaterial(const EnFixedString& kName, EnShader* pkShader, bool bKeep)
    : EnMaterial(kName), m_spShader(pkShader), m_bKeep(bKeep)
{
    if (pkShader) {
        m_kShaderName = pkShader->GetName();
        if (!pkShader->IsInitialized())
            pkShader->Initialize();
    }
}

EnSingleShaderMaterial::EnSingleShaderMaterial(const EnFixedString& kName, const char* pcShaderName, bool bPreload)
    : EnMaterial(kName), m_kShaderName(pcShaderName)
{
    if (bPreload && EnShaderFactory::GetInstance())
        EnShaderFactory::GetInstance()->RetrieveShader(m_kShaderName, u32(DEFAULT_IMPLEMENTATION), false);
}

EnMaterial* EnSingleShaderMaterial::Create(const char* pcShaderName, bool bPreload)
{
    const EnFixedString kName(pcShaderName);
    if (EnMaterial* pkMaterial = GetMaterial(kName))
        return pkMaterial;
    return new EnSingleShaderMaterial(kName, pcShaderName, bPreload);
}

EnMaterial* EnSingleShaderMaterial::CreateFromShader(EnShader* pkShader, bool bKeep)
{
    if (!pkShader)
        return nullptr;
    if (EnMaterial* pkMaterial = GetMaterial(pkShader->GetName()))
        return pkMaterial;
    return new EnSingleShaderMaterial(pkShader->GetName(), pkShader, bKeep);
}

bool EnSingleShaderMaterial::IsShaderCurrent(EnShader* pkShader, EnRenderObject*, EnPropertyState*,
                                             EnDynamicEffectState*, void*)
{
    return pkShader && pkShader->GetName() == m_kShaderName;
}

EnShader* EnSingleShaderMaterial::GetCurrentShader(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*,
                                                   void* pkExtra)
{
    const i32 iRequest = static_cast<i32>(reinterpret_cast<intptr_t>(pkExtra));
    EnShaderFactory* pkFactory = EnShaderFactory::GetInstance();
    if (m_spShader) {
        if (static_cast<i32>(m_spShader->GetImplementation()) == iRequest)
            return m_spShader.Get();
        if (iRequest == DEFAULT_IMPLEMENTATION && pkFactory && pkFactory->IsDefaultImplementation(m_spShader))
            return m_spShader.Get();
    }
    if (!pkFactory)
        return nullptr;
    EnShader* pkShader = pkFactory->RetrieveShader(m_kShaderName, static_cast<u32>(iRequest), true);
    if (pkShader && (pkShader->IsInitialized() || pkShader->Initialize()))
        return pkShader;
    return nullptr;
}

void EnSingleShaderMaterial::UnloadShaders()
{
    if (!m_bKeep)
        m_spShader = nullptr;
}
