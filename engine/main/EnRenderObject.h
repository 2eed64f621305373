// EnRenderObject: the base of everything drawn: it keeps the property and effect states pushed down to it, its
// active material index and a flag byte. Material instances arrive with the material library; until then the
// materials a file names are kept as read (EnMaterialNameList), so that a file loaded and saved again loses nothing.
#pragma once

#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnSharedString.h"

class EnRenderer;

// The materials a loaded object names, each a table string and its extra data, and the active index, kept exactly
// as read until the material library applies them.
class EnMaterialNameList
{
public:
    struct Entry
    {
        EnFixedString m_kName;
        u32 m_uExtraData = 0;
    };

    EnMaterialNameList() = default;
    ~EnMaterialNameList() { Clear(); }
    EnMaterialNameList(const EnMaterialNameList&) = delete;
    EnMaterialNameList& operator=(const EnMaterialNameList&) = delete;

    u32 GetCount() const { return m_uCount; }
    const Entry& GetAt(u32 uIndex) const { return m_pkEntries[uIndex]; }
    i32 GetActive() const { return m_iActive; }
    void SetActive(i32 i) { m_iActive = i; }
    void Add(const EnFixedString& kName, u32 uExtraData);
    void Clear();
    void CopyFrom(const EnMaterialNameList& k);
    bool IsEqual(const EnMaterialNameList& k) const;
    // Count, per entry a table index and the extra data, then the active index (-1 whatever is stored for count 0).
    void Load(EnStream& kStream);
    void Save(EnStream& kStream) const;
    void Register(EnStream& kStream) const;

private:
    Entry* m_pkEntries = nullptr;
    u32 m_uCount = 0;
    i32 m_iActive = -1;
};

class EnRenderObject : public EnAVObject
{
    EN_DECLARE_RTTI(EnRenderObject)
    EN_DECLARE_STREAM

public:
    EnRenderObject();
    ~EnRenderObject() override;

    void UpdatePropertiesDownward(EnPropertyState* pkState) override;
    void UpdateEffectsDownward(EnDynamicEffectState* pkState) override;

    EnPropertyState* GetPropertyState() const { return m_spPropertyState; }
    EnDynamicEffectState* GetEffectState() const { return m_spEffectState; }
    void SetPropertyState(EnPropertyState* pk) { m_spPropertyState = pk; }
    void SetEffectState(EnDynamicEffectState* pk);
    i32 GetActiveMaterialIndex() const { return m_kMaterials.GetActive(); }
    const EnMaterialNameList& GetMaterialNames() const { return m_kMaterials; }
    // Takes the names and the active index of another object's list (legacy geometry converted to a mesh).
    void CopyMaterialNames(const EnMaterialNameList& k) { m_kMaterials.CopyFrom(k); }
    u8 GetRenderFlags() const { return m_uFlagByte; }
    void SetRenderFlags(u8 u) { m_uFlagByte = u; }
    // Set when pushed-down properties or effects change, so that material instances in their watching state ask
    // their material again; whoever draws the object may clear it.
    bool GetMaterialNeedsUpdate() const { return m_uMaterialNeedsUpdate != 0; }
    void SetMaterialNeedsUpdate(bool b) { m_uMaterialNeedsUpdate = b ? 1 : 0; }
    // The material library's instances of the materials applied to the object, opaque to this library; a clone
    // starts without them.
    EnRefObject* GetMaterialInstances() const { return m_spMaterialInstances; }
    void SetMaterialInstances(EnRefObject* pk) { m_spMaterialInstances = pk; }

    // What materials ask of the geometry; a plain render object has no streams and needs no option.
    // Whether drawing it needs the material option of that name ("TRANSFORM_SKINNED", "TRANSFORM_INSTANCED").
    virtual bool RequiresMaterialOption(const EnFixedString& kOption) const;
    // Whether it carries a data stream element of the semantic at the index.
    virtual bool ContainsData(const EnFixedString& kSemantic, u32 uIndex) const;
    // Whether it carries any element of the semantic.
    virtual bool ContainsAnyData(const EnFixedString& kSemantic) const;

    void ProcessClone(EnCloningProcess& kProcess) override;

    // The common vertex-semantic names of mesh data streams, 0 to 29 (0 and 19 have none); interned while the main
    // library runs.
    static constexpr u32 SEMANTIC_COUNT = 30;
    static const char* GetCommonSemantic(u32 uIndex);
    // The same as a held handle (null outside the table or while the library does not run): callers that compare
    // handles often take no reference of their own.
    static const EnFixedString& GetCommonSemanticName(u32 uIndex);
    static void InitSemanticNames();
    static void ShutdownSemanticNames();
    // Whether a loaded object without materials takes the renderer's default material.
    static void SetApplyDefaultMaterial(bool b);
    static bool GetApplyDefaultMaterial();

    // Draws the object at once with the renderer; nothing without one.
    virtual void RenderImmediate(EnRenderer* pkRenderer);
    // The frame library's renderer registers itself and its draw call here, as this library cannot see it.
    using EnImmediateDraw = void (*)(EnRenderer* pkRenderer, EnRenderObject* pkObject);
    static void SetCurrentRenderer(EnRenderer* pkRenderer, EnImmediateDraw pfnDraw);
    static EnRenderer* GetCurrentRenderer();

protected:
    void CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess);

    EnPointer<EnPropertyState> m_spPropertyState;
    EnPointer<EnDynamicEffectState> m_spEffectState;
    EnMaterialNameList m_kMaterials;
    u8 m_uFlagByte = 0;
    u8 m_uMaterialNeedsUpdate = 1;
    EnPointer<EnRefObject> m_spMaterialInstances;
};
