// ZrPersistentComponentLoader: the descriptor's entry list, the three modes, the component files and the driver.
#include "world/ZrPersistentComponentLoader.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "career/save/ZrSaveGamePart.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "io/ZrFileStream.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrScene.h"

#include <vector>

namespace
{
constexpr u16 LOADER_FLAGS = 6;
const ZrConstString16 NODE_OBJECT(u"object");
const ZrConstString16 ATTRIBUTE_NAME(u"name");
const ZrConstString16 ATTRIBUTE_CLASS(u"class");

// Takes a stream whose root is the entry's class, and only counted objects without arrays: a damaged file never
// makes an array or an uncounted object that nothing would free.
class ComponentReader : public ZrRttiBinaryDeserializationProcess
{
public:
    explicit ComponentReader(const ZrRttiGenericClass* expected) : m_pExpected(expected) {}

    bool ReadHeader(i32* version, ZrRttiGenericType** rootType, u32* rootIndex, u32* rootOffset,
                    u32* rootCount) override
    {
        if (!ZrRttiBinaryDeserializationProcess::ReadHeader(version, rootType, rootIndex, rootOffset, rootCount))
            return false;
        if (*rootType != m_pExpected) {
            Reject("a component file's root is not the component's class");
            return false;
        }
        return true;
    }
    bool ReadObjectEntry(u32* index, ZrRttiGenericType** type, u32* count, bool* isArray) override
    {
        if (!ZrRttiBinaryDeserializationProcess::ReadObjectEntry(index, type, count, isArray))
            return false;
        const ZrRttiGenericClass* cls = ZrRttiAsClass(*type);
        if (*isArray || *count != 1 || !cls || !ZrRttiClass::IsKindOf(cls, ZrRefObjectBase::GetStaticRtti())) {
            Reject("a component file holds an object that is not counted");
            return false;
        }
        return true;
    }

private:
    const ZrRttiGenericClass* m_pExpected;
};

ZrString8 Narrow(const ZrString16& text)
{
    ZrString8 out;
    out.FromString16(text);
    return out;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersistentComponentLoader, "ZrPersistentComponentLoader", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPersistentComponentLoader, LOADER_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersistentComponentLoader::Descriptor, "ZrPersistentComponentLoader::Descriptor",
                             ZrDescriptor, RTTI_MODULE_GAME, CLASS_INDEX_ZrPersistentComponentLoader_Descriptor,
                             LOADER_FLAGS, nullptr)

//-----------------------------------------------------------------------------
// Descriptor
//-----------------------------------------------------------------------------

bool ZrPersistentComponentLoader::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamLoad(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    bool complete = true;
    for (u32 i = node->GetChildCount(); i-- > 0;) {
        ZrXmlNode* child = node->GetChild(i);
        if (!stream.CheckNodeName(child, NODE_OBJECT))
            return false;
        Entry entry;
        // A missing attribute fails the load, but the entry keeps what was read.
        complete = stream.ReadRequiredAttribute(child, ATTRIBUTE_NAME, entry.m_strName) && complete;
        complete = stream.ReadStringAttribute(child, ATTRIBUTE_CLASS, entry.m_strClass) && complete;
        m_kEntries.push_back(entry);
    }
    return complete;
}

bool ZrPersistentComponentLoader::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrDescriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return false;
    // The reader takes the children from the last to the first: written in reverse, they read back in order.
    for (auto it = m_kEntries.rbegin(); it != m_kEntries.rend(); ++it) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NODE_OBJECT);
        child->SetAttribute(ATTRIBUTE_NAME, it->m_strName);
        ZrGameStream::WriteStringAttribute(child.Get(), ATTRIBUTE_CLASS, it->m_strClass);
    }
    return true;
}

//-----------------------------------------------------------------------------
// The loader
//-----------------------------------------------------------------------------

ZrPersistentComponentLoader::ZrPersistentComponentLoader() = default;

bool ZrPersistentComponentLoader::StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrLevelComponent::StreamInit(descriptor, context))
        return false;
    if (descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti()))
        m_kEntries = static_cast<const Descriptor*>(descriptor)->m_kEntries;
    return true;
}

void ZrPersistentComponentLoader::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

ZrPath ZrPersistentComponentLoader::MakeComponentPath(const ZrString16& name, const ZrPath& directory)
{
    // The save parts' own naming: a component file is a part of the save folder.
    return ZrSaveGamePart::MakePartPath(name.CStr(), directory);
}

ZrRefPtr<ZrComponent> ZrPersistentComponentLoader::CreateComponent(const Entry& entry)
{
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(entry.m_strClass.CStr()));
    // Only a component class is created: no instance of anything else is ever made from a name in a document.
    if (!type || !ZrRttiClass::IsKindOf(type, ZrComponent::GetStaticRtti()))
        return ZrRefPtr<ZrComponent>();
    ZrRefPtr<ZrObject> object = ZrGameStream::CreateObject(type);
    if (!object)
        return ZrRefPtr<ZrComponent>();
    ZrRefPtr<ZrComponent> component(static_cast<ZrComponent*>(object.Get()));
    component->SetName(Narrow(entry.m_strName));
    return component;
}

ZrRefPtr<ZrComponent> ZrPersistentComponentLoader::ReadComponent(const u8* bytes, u64 size,
                                                                const ZrRttiGenericClass* expected, const char* name)
{
    ZrRefPtr<ZrMemStream> memory(new ZrMemStream(bytes, size));
    ComponentReader reader(expected);
    reader.SetStream(memory.Get());
    ZrRttiGenericType* rootType = nullptr;
    void* root = reader.Deserialize(&rootType);
    // Every object made is held here, so that whatever the root does not hold goes with this list.
    std::vector<ZrObjectHandle> made(reader.GetObjectCount());
    for (u32 i = 0; i < reader.GetObjectCount(); ++i) {
        const ZrRttiDefaultDeserializationProcess::Object& object = reader.GetObject(i);
        made[i].Set(object.m_pAddress, ZrRttiAsClass(object.m_pType));
    }
    // Bytes after the component's end are damage too.
    const bool whole = root && rootType == expected && !reader.IsRefused() &&
                       reader.GetState() == ZrRttiBinaryDeserializationProcess::STATE_END && memory->IsAtEnd();
    if (!whole) {
        if (!reader.IsRefused())
            ZR_LOG_ERROR("Component file %s is damaged, cut short, grown or holds another object\n", name);
        return ZrRefPtr<ZrComponent>();
    }
    return ZrRefPtr<ZrComponent>(static_cast<ZrComponent*>(
        ZrRttiClass::Convert(root, static_cast<ZrRttiGenericClass*>(rootType), ZrComponent::GetStaticRtti())));
}

bool ZrPersistentComponentLoader::CreateComponents(ZrComponentsTarget* target)
{
    bool ok = true;
    for (const Entry& entry : m_kEntries) {
        ZrRefPtr<ZrComponent> component = CreateComponent(entry);
        if (!component) {
            ZR_LOG_ERROR("Failed to create component %s\n", Narrow(entry.m_strName).CStr());
            ok = false;
            continue;
        }
        ok = target && target->AttachComponent(component.Get()) && ok;
    }
    return ok;
}

bool ZrPersistentComponentLoader::LoadComponents(ZrComponentsTarget* target, const ZrPath& directory)
{
    bool ok = true;
    for (const Entry& entry : m_kEntries) {
        const ZrPath path = MakeComponentPath(entry.m_strName, directory);
        const ZrString8 file = ZrToUtf8(path);
        ZrRefPtr<ZrComponent> component;
        ZrRefPtr<ZrFileStream> stream(new ZrFileStream(path, ZrFileStream::READ_ONLY));
        if (stream->IsOpened() && stream->IsSuccess()) {
            const u64 size = stream->GetSize();
            if (size > MAX_COMPONENT_BYTES) {
                ZR_LOG_ERROR("Component file %s is larger than %llu bytes\n", file.CStr(),
                             static_cast<unsigned long long>(MAX_COMPONENT_BYTES));
            } else {
                std::vector<u8> bytes(size);
                const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(entry.m_strClass.CStr()));
                if (stream->Read(bytes.data(), size) != size)
                    ZR_LOG_ERROR("Component file %s cannot be read whole\n", file.CStr());
                else if (type && ZrRttiClass::IsKindOf(type, ZrComponent::GetStaticRtti()))
                    component = ReadComponent(bytes.data(), size, type, file.CStr());
            }
            stream->Close();
        } else {
            // No file is no error: the component starts fresh.
            component = CreateComponent(entry);
        }
        if (!component) {
            ZR_LOG_ERROR("Failed to load component %s\n", Narrow(entry.m_strName).CStr());
            ok = false;
            continue;
        }
        // The next save finds it by the entry's name, whatever the file said.
        component->SetName(Narrow(entry.m_strName));
        ok = target && target->AttachComponent(component.Get()) && ok;
    }
    return ok;
}

bool ZrPersistentComponentLoader::SaveComponents(ZrComponentsTarget* target, const ZrPath& directory,
                                                 const SaveWriter& writer)
{
    bool ok = true;
    for (const Entry& entry : m_kEntries) {
        ZrComponent* component = target ? target->GetComponentByName(Narrow(entry.m_strName)) : nullptr;
        const ZrRttiVirtualClass* type = component ? component->GetRtti() : nullptr;
        bool saved = false;
        if (type) {
            const void* object = ZrRttiClass::Convert(component, ZrComponent::GetStaticRtti(),
                                                      const_cast<ZrRttiVirtualClass*>(type));
            saved = writer ? writer(entry.m_strName.CStr(), directory, type, object)
                           : ZrSaveGamePart::WriteObject(MakeComponentPath(entry.m_strName, directory), type, object,
                                                         nullptr, false);
        }
        if (!saved) {
            ZR_LOG_ERROR("Failed to save component %s\n", Narrow(entry.m_strName).CStr());
            ok = false;
        }
    }
    return ok;
}

//-----------------------------------------------------------------------------
// The driver
//-----------------------------------------------------------------------------

namespace
{
// The loader the document holds, kept by the stream's scene until it is cleared; null (one line) when none.
ZrPersistentComponentLoader* FindLoader(ZrGameStream& stream, const ZrPath& document)
{
    ZrPersistentComponentLoader* loader = nullptr;
    if (stream.Load(document, true) && stream.GetScene()) {
        for (const ZrRefPtr<ZrObject>& object : stream.GetScene()->GetModuleElements()) {
            if (object && ZrRttiClass::IsKindOf(object->GetRtti(), ZrPersistentComponentLoader::GetStaticRtti())) {
                loader = static_cast<ZrPersistentComponentLoader*>(object.Get());
                break;
            }
        }
    }
    if (!loader)
        ZR_LOG_ERROR("Persistent loader not found in %s\n", ZrToUtf8(document).CStr());
    return loader;
}
} // namespace

bool ZrPersistentComponentLoader::CheckSaved(const ZrPath& document, const ZrPath& directory, ZrPath* refused)
{
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrPersistentComponentLoader* loader = FindLoader(stream, document);
    if (!loader)
        return false;
    ZrRefPtr<ZrPersistentComponentLoader> keep(loader);
    bool ok = true;
    for (const Entry& entry : loader->m_kEntries) {
        const ZrPath path = MakeComponentPath(entry.m_strName, directory);
        ZrRefPtr<ZrFileStream> file(new ZrFileStream(path, ZrFileStream::READ_ONLY));
        // A missing file starts its component fresh, as the load does.
        if (!file->IsOpened() || !file->IsSuccess())
            continue;
        const u64 size = file->GetSize();
        const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(entry.m_strClass.CStr()));
        std::vector<u8> bytes(size <= MAX_COMPONENT_BYTES ? size : 0);
        const bool read = size <= MAX_COMPONENT_BYTES && file->Read(bytes.data(), size) == size;
        file->Close();
        if (!read || !type || !ZrRttiClass::IsKindOf(type, ZrComponent::GetStaticRtti()) ||
            !ReadComponent(bytes.data(), size, type, ZrToUtf8(path).CStr())) {
            if (refused)
                *refused = path;
            ok = false;
            break;
        }
    }
    stream.GetScene()->Clear();
    return ok;
}

bool ZrPersistentComponentLoader::Run(const ZrPath& document, u32 mode, ZrComponentsTarget* target,
                                      const ZrPath& directory, const SaveWriter& writer)
{
    if (mode > MODE_SAVE) {
        ZR_LOG_ERROR("%s", "Invalid Persistent loader mode\n");
        return false;
    }
    ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
    ZrPersistentComponentLoader* loader = FindLoader(stream, document);
    if (!loader)
        return false;
    ZrRefPtr<ZrPersistentComponentLoader> keep(loader);
    bool ok = false;
    switch (mode) {
    case MODE_CREATE: ok = loader->CreateComponents(target); break;
    case MODE_LOAD: ok = loader->LoadComponents(target, directory); break;
    default: ok = loader->SaveComponents(target, directory, writer); break;
    }
    stream.GetScene()->Clear();
    return ok;
}
