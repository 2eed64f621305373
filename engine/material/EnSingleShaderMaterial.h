// EnSingleShaderMaterial: a material that always answers with one named shader from the shader factory (or the one
// it was made around); its name is the shader's name.
#pragma once

#include "engine/material/EnMaterial.h"
#include "engine/material/EnShader.h"

class EnSingleShaderMaterial : public EnMaterial
{
public:
    static constexpr const EnRTTI ms_RTTI{"EnSingleShaderMaterial", &EnClassRecords::EnMaterial};
    // The implementation that asks for the factory's default one.
    static constexpr i32 DEFAULT_IMPLEMENTATION = -1;

    // Around a shader, which is initialised when it is not yet.
    EnSingleShaderMaterial(const EnFixedString& kName, EnShader* pkShader, bool bKeep);
    // By shader name; with preload the factory is asked once so that its cache holds the shader.
    EnSingleShaderMaterial(const EnFixedString& kName, const char* pcShaderName, bool bPreload);
    ~EnSingleShaderMaterial() override = default;

    // The registered material of that name, whatever its class, else a new one.
    static EnMaterial* Create(const char* pcShaderName, bool bPreload);
    static EnMaterial* CreateFromShader(EnShader* pkShader, bool bKeep);

    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    bool IsShaderCurrent(EnShader* pkShader, EnRenderObject* pkGeometry, EnPropertyState* pkState,
                         EnDynamicEffectState* pkEffects, void* pkExtra) override;
    // The extra data carries the requested implementation as a signed number.
    EnShader* GetCurrentShader(EnRenderObject* pkGeometry, EnPropertyState* pkState, EnDynamicEffectState* pkEffects,
                               void* pkExtra) override;
    void UnloadShaders() override;

    void SetCachedShader(EnShader* pkShader) { m_spShader = pkShader; }
    EnShader* GetCachedShader() const { return m_spShader; }
    const EnFixedString& GetShaderName() const { return m_kShaderName; }
    bool GetKeep() const { return m_bKeep; }

private:
    EnFixedString m_kShaderName;
    EnPointer<EnShader> m_spShader;
    bool m_bKeep = false;
};
