// EnMaterialInstance: the binding of one material to one render object: the material's current shader for the object,
// the geometry binding that shader made, and the semantic adapter table renumbered against the object's mesh. The
// renderers ask the instance, not the material, for an object's shader.
#pragma once

#include "engine/main/EnRefObject.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnSemanticAdapterTable.h"
#include "engine/material/EnShader.h"

#include <memory>
#include <vector>

class EnMesh;

class EnMaterialInstance
{
public:
    EN_DECLARE_ENGINE_NEW

    static constexpr u32 NO_EXTRA_DATA = 0xFFFFFFFF;
    // When the instance asks its material on the next request.
    enum EUpdateState : u32
    {
        UPDATE_NONE = 0,    // not on the next request
        UPDATE_ALWAYS = 1,  // on the next request
        UPDATE_ON_FLAG = 2, // when the render object's material-needs-update flag is set
    };

    EnMaterialInstance() = default;
    explicit EnMaterialInstance(EnMaterial* pkMaterial, u32 uExtraData = NO_EXTRA_DATA);
    ~EnMaterialInstance();
    EnMaterialInstance(const EnMaterialInstance&) = delete;
    EnMaterialInstance& operator=(const EnMaterialInstance&) = delete;

    // The cached shader, asking the material first when the state calls for it; afterwards in state 2.
    EnShader* GetCurrentShader(EnRenderObject* pkObject, EnPropertyState* pkState, EnDynamicEffectState* pkEffects);
    // The shader's table, renumbered so that entries sharing a generic semantic take the indices the mesh has;
    // left as the shader's when the mesh has every expected element or too few of a name. Nothing without a shader.
    void UpdateSemanticAdapterTable(const EnMesh* pkMesh);
    // Hands the geometry binding back to the shader and drops the shader; the table gets 0 entries.
    void ClearCachedShader();

    EnShader* GetCachedShader() const { return m_spShader; }
    EnMaterial* GetMaterial() const { return m_spMaterial; }
    void SetMaterial(EnMaterial* pkMaterial) { m_spMaterial = pkMaterial; }
    u32 GetExtraData() const { return m_uExtraData; }
    void SetExtraData(u32 uExtraData) { m_uExtraData = uExtraData; }
    void* GetGeometryBinding() const { return m_pvGeometryBinding; }
    // The shader's SetupGeometry stores the binding it made (and retains it itself).
    void SetGeometryBinding(void* pvBinding) { m_pvGeometryBinding = pvBinding; }
    const EnSemanticAdapterTable& GetSemanticAdapterTable() const { return m_kAdapterTable; }
    EnSemanticAdapterTable& GetSemanticAdapterTable() { return m_kAdapterTable; }
    u32 GetUpdateState() const { return m_uUpdateState; }
    void SetUpdateState(u32 uState) { m_uUpdateState = uState; }

private:
    EnPointer<EnShader> m_spShader;
    EnPointer<EnMaterial> m_spMaterial;
    u32 m_uExtraData = NO_EXTRA_DATA;
    void* m_pvGeometryBinding = nullptr;
    EnSemanticAdapterTable m_kAdapterTable{0};
    u32 m_uUpdateState = UPDATE_ALWAYS;
};

// The instances of the materials applied to one render object, with the active one; the render object holds the list
// (opaquely, as its library cannot see this one) and the renderer's material services reach it through here.
class EnMaterialInstanceList : public EnRefObject
{
public:
    static constexpr i32 NO_ACTIVE = -1;

    // The object's list; with bCreate one is made when it has none. Null for a null object.
    static EnMaterialInstanceList* Get(EnRenderObject* pkObject, bool bCreate);
    // False for a null material or one already applied; otherwise a new instance is appended.
    static bool ApplyMaterial(EnRenderObject* pkObject, EnMaterial* pkMaterial, u32 uExtraData);
    // Applies the material when needed and makes its instance active; a null material clears the active index.
    static bool ApplyAndActivateMaterial(EnRenderObject* pkObject, EnMaterial* pkMaterial, u32 uExtraData);
    // False, clearing the active index, when the material is not applied.
    static bool SetActiveMaterial(EnRenderObject* pkObject, EnMaterial* pkMaterial);
    // The last instance moves into the freed place (and stays active there); removing the active one clears it.
    static bool RemoveMaterial(EnRenderObject* pkObject, EnMaterial* pkMaterial);
    // The active instance's shader for the object and its states; null without one.
    static EnShader* GetActiveShader(EnRenderObject* pkObject);
    // The renderer's question: the active instance's shader and geometry binding, and whether one is active.
    static EnShader* GetActiveShaderAndBinding(EnRenderObject* pkObject, void** ppvBinding, bool* pbHasActive);
    // The active instance's material; null without one.
    static EnMaterial* GetActiveMaterial(EnRenderObject* pkObject);
    // Installs ApplyAndActivateMaterial as the renderer's service, or removes it.
    static void InstallRendererService(bool bInstall);

    u32 GetCount() const { return static_cast<u32>(m_kInstances.size()); }
    EnMaterialInstance* GetAt(u32 uIndex) const { return uIndex < m_kInstances.size() ? m_kInstances[uIndex].get() : nullptr; }
    i32 GetActive() const { return m_iActive; }
    // The index of the material's instance, or NO_ACTIVE.
    i32 Find(const EnMaterial* pkMaterial) const;

private:
    std::vector<std::unique_ptr<EnMaterialInstance>> m_kInstances;
    i32 m_iActive = NO_ACTIVE;
};
