// ZrEntityFactory: the object stream loaded with the variable table, and the class lookups.
#include "world/ZrEntityFactory.h"

#include "app/ZrGameStream.h"
#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrScene.h"

ZrRefPtr<ZrObject> ZrEntityFactory::CreateFromStream(ZrParameterTable* table, const ZrPath& path,
                                                     const ZrRttiGenericClass* type, ZrTaskContext* context)
{
    if (!type)
        return ZrRefPtr<ZrObject>();
    ZrRefPtr<ZrScene> scene(new ZrScene(context));
    // The stream takes copies of the values: the caller's table may be shared by jobs that run at once.
    ZrRefPtr<ZrParameterTable> parameters(new ZrParameterTable());
    if (table)
        table->ForEach([&parameters](const auto& name, const auto& value) { parameters->SetParam(name, value); });
    ZrGameStream stream(scene.Get(), parameters.Get(), ZrGameStream::MODE_LOAD);
    if (!stream.Load(path, false)) {
        ZR_LOG_ERROR("%s\n", stream.GetLastErrorMessage().CStr());
        return ZrRefPtr<ZrObject>();
    }
    ZrRefPtr<ZrObject> found(scene->FindObjectOfType(type));
    if (!found)
        ZR_LOG_ERROR("Cannot find a %s in %s\n", type->GetTypeName(), ZrToUtf8(path).CStr());
    return found;
}

ZrRefPtr<ZrObject> ZrEntityFactory::CreateFromStream(const ZrPath& path, const ZrStringBase8& className,
                                                     ZrParameterTable* table, ZrTaskContext* context)
{
    const ZrRttiGenericClass* type = FindEntityClass(className);
    return type ? CreateFromStream(table, path, type, context) : ZrRefPtr<ZrObject>();
}

const ZrRttiGenericClass* ZrEntityFactory::FindEntityClass(const ZrStringBase8& className)
{
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(className.CStr()));
    if (!type || !ZrRttiClass::IsKindOf(type, ZrObject::GetStaticRtti())) {
        ZR_LOG_ERROR("Cannot find a class: \"%s\"\n", className.CStr());
        return nullptr;
    }
    return type;
}
