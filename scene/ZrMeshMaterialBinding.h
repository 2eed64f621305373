// ZrMeshMaterialBinding: authoring data that gives a model's meshes their materials by name, with optional tags;
// ZrMeshMaterialBindings is the list an owner reads from XML and applies once the meshes exist.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiObject.h"
#include "scene/ZrTagList.h"

#include <list>

class ZrErrorContext;
class ZrGameStream;
class ZrMaterial;
class ZrModel;

class ZrMeshMaterialBinding : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Reads the current element: "tag", the "material" element name, "mesh" and the material itself.
    static bool StreamLoad(ZrMeshMaterialBinding& binding, ZrGameStream& stream);
    static bool StreamSave(const ZrMeshMaterialBinding& binding, ZrGameStream& stream);

    ZrString8 m_strMeshName;
    ZrRefPtr<ZrMaterial> m_kMaterial;
    ZrTagList m_kTags;
};

class ZrMeshMaterialBindings : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // The children of the current element from the last to the first, so the list holds them in reverse document
    // order; clear empties the list first.
    static bool StreamLoad(ZrMeshMaterialBindings& list, ZrGameStream& stream, bool clear);
    // One "material" element per binding, from the last to the first, so that a reload keeps the list's order.
    static bool StreamSave(const ZrMeshMaterialBindings& list, ZrGameStream& stream);
    // Binds every listed mesh of the model in list order; the first failure ends it, described in the context.
    static bool Apply(const ZrMeshMaterialBindings& list, ZrModel* model, ZrErrorContext* context);

    std::list<ZrMeshMaterialBinding> m_kBindings;
};
