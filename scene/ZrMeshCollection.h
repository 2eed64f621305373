// ZrMeshCollection: where a model gets its meshes: the base keeps its descriptor until it has filled one model;
// ZrDefaultMeshCollection runs mesh loaders, ZrEsfMeshCollection hangs a scene file (or one object of it) under the
// model. ZrMeshLoader and ZrDefaultMeshLoader make one mesh each and hand it over in a ZrMeshLoaderResult.
#pragma once

#include "app/ZrObject.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "scene/ZrDescriptor.h"
#include "scene/ZrMeshMaterialBinding.h"
#include "scene/ZrResourceLoader.h"

#include <vector>

class ZrGameStream;
class ZrMaterial;
class ZrMesh;
class ZrModel;
class ZrSceneGraph;
class ZrXmlNode;

class ZrMeshCollection : public ZrObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // LOD masks that were not given.
    static constexpr i32 NO_LOD_MASK = i32(0x80000000u);

    // Keeps the descriptor (replacing a previous one), then the object's own initialisation.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    // Fills the model; the base releases the descriptor and answers true, and every fill ends with it.
    virtual bool LoadInto(ZrModel* model, ZrErrorContext* context);
    ZrDescriptor* GetDescriptor() const { return m_kDescriptor.Get(); }

    // The count bits (1 to 32) that start offset bits after the most significant bit of the first byte, most
    // significant first; 0 with one line for a count outside 1..32 or bits beyond the buffer.
    static u32 GetValueFromBuffer(const u8* buffer, u32 size, u32 bitOffset, u32 bitCount);
    // A LOD mask attribute in base-2 digits (rightmost LOD 0); NO_LOD_MASK when absent. False, reported, for a bad
    // digit or a LOD beyond the 15 a mesh holds.
    static bool ReadLodMask(ZrGameStream& stream, ZrXmlNode* node, const ZrStringBase16& attribute, i32& mask);
    static void WriteLodMask(ZrXmlNode* node, const ZrStringBase16& attribute, i32 mask);

protected:
    ZrRefPtr<ZrDescriptor> m_kDescriptor;
};

// What a mesh loader hands over: a mesh and, optionally, the scene graph it lives in.
class ZrMeshLoaderResult : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMesh* GetMesh() const;
    ZrSceneGraph* GetSceneGraph() const;

    ZrRefPtr<ZrMesh> m_kMesh;
    ZrRefPtr<ZrSceneGraph> m_kSceneGraph;
};

class ZrMeshLoader : public ZrResourceLoader
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 GIVEN_TRANSLATION = 0x1;
    static constexpr u32 GIVEN_ROTATION = 0x2;
    static constexpr u32 GIVEN_SCALE = 0x4;

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;

        ZrMaterial* Prop_GetMaterial() const;
        void Prop_SetMaterial(ZrMaterial* material);
        i32 Prop_GetRenderPriority() const { return m_iRenderPriority; }
        void Prop_SetRenderPriority(i32 priority);
        bool Prop_GetCameraLodEnabled(u32 lod) const { return lod < 15 && (m_iCameraLods & (1 << lod)); }
        void Prop_SetCameraLodEnabled(bool enabled, u32 lod) { SetLodBit(m_iCameraLods, enabled, lod); }
        bool Prop_GetShadowLodEnabled(u32 lod) const { return lod < 15 && (m_iShadowLods & (1 << lod)); }
        void Prop_SetShadowLodEnabled(bool enabled, u32 lod) { SetLodBit(m_iShadowLods, enabled, lod); }
        u32 Prop_GetNumCameraLodEnabled() const { return 15; }
        u32 Prop_GetNumShadowLodEnabled() const { return 15; }

        ZrRefPtr<ZrMaterial> m_kMaterial;
        ZrString8 m_strParent;
        u32 m_uTransformGiven = 0;
        ZrMat3 m_mRotation = ZrMat3::IDENTITY;
        ZrVec3 m_vTranslation{0.0f, 0.0f, 0.0f};
        f32 m_fScale = 1.0f;
        i32 m_iCameraLods = 0;
        i32 m_iShadowLods = 0;
        bool m_bClone = true;
        i32 m_iRenderPriority = 0;
        bool m_bRenderPriorityGiven = false;

    private:
        static void SetLodBit(i32& mask, bool enabled, u32 lod);
    };

    // Makes the mesh; null when it cannot.
    virtual ZrRefPtr<ZrMeshLoaderResult> CreateMesh(void* loadValue) = 0;
    // The source named in error messages.
    virtual ZrString8 GetDescription() const { return ZrString8(); }
    // CreateMesh, then the descriptor's material, LOD masks, render priority, tags and placement; null on failure.
    ZrRefPtr<ZrMeshLoaderResult> Load(void* loadValue);
};

class ZrDefaultMeshLoader : public ZrMeshLoader
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrMeshLoader::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;

        ZrPath Prop_GetEsfPath() const { return m_kEsfPath; }
        void Prop_SetEsfPath(const ZrPath& path) { m_kEsfPath = path; }
        ZrString8 Prop_GetMeshName() const { return m_strMeshName; }
        void Prop_SetMeshName(const ZrString8& name) { m_strMeshName = name; }

        ZrPath m_kEsfPath;
        ZrString16 m_strEsfText;
        ZrString8 m_strMeshName;
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    ZrRefPtr<ZrMeshLoaderResult> CreateMesh(void* loadValue) override;
    // "<scene file>, <mesh name>".
    ZrString8 GetDescription() const override;
};

class ZrDefaultMeshCollection : public ZrMeshCollection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 Prop_GetSizeMeshLoader() const { return u32(m_kLoaders.size()); }
        // Growing appends new default loaders.
        void Prop_SetSizeMeshLoader(u32 size);
        ZrMeshLoader* Prop_GetMeshLoader(u32 index) const;
        void Prop_SetMeshLoader(ZrMeshLoader* loader, u32 index);

        std::vector<ZrRefPtr<ZrMeshLoader>> m_kLoaders;
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    bool LoadInto(ZrModel* model, ZrErrorContext* context) override;
};

class ZrEsfMeshCollection : public ZrMeshCollection
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    class Descriptor : public ZrDescriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;
        // The bindings are the element's children.
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrPath Prop_GetEsfPath() const { return m_kEsfPath; }
        void Prop_SetEsfPath(const ZrPath& path) { m_kEsfPath = path; }
        // The path's text as written in the document (kept for the save).
        ZrString16 Prop_GetEsfPathFormat() const { return m_strEsfText; }
        void Prop_SetEsfPathFormat(const ZrString16& text) { m_strEsfText = text; }
        ZrString8 Prop_GetImportRootName() const { return m_strRootName; }
        void Prop_SetImportRootName(const ZrString8& name) { m_strRootName = name; }
        bool Prop_GetCloneNeeded() const { return m_bClone; }
        void Prop_SetCloneNeeded(bool clone) { m_bClone = clone; }

        ZrPath m_kEsfPath;
        ZrString16 m_strEsfText;
        ZrString8 m_strRootName;
        i32 m_iCameraLods = 0;
        i32 m_iShadowLods = 0;
        i32 m_iRenderPriority = 0;
        bool m_bClone = true;
        ZrMeshMaterialBindings m_kBindings;
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    bool LoadInto(ZrModel* model, ZrErrorContext* context) override;
};
