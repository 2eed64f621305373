// ZrObjectGroup: a link group whose members are listed, as nested object elements, in its own descriptor.
#pragma once

#include "scene/ZrLinkGroup.h"

class ZrObjectGroup : public ZrLinkGroup
{
public:
    class Descriptor : public ZrLinkGroup::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // Counts and indexes from scripts stay below this.
        static constexpr u32 MAX_OBJECT_COUNT = 65536;

        bool StreamSave(ZrGameStream& stream) override;

        u32 Prop_GetNumObject() const { return static_cast<u32>(m_kObjects.size()); }
        // New entries are null until set.
        void Prop_SetNumObject(u32 count);
        // Null at or above the count.
        ZrObject* Prop_GetObjectA(u32 index) const;
        // Nothing is written at or above the count.
        void Prop_SetObject(ZrObject* object, u32 index);

        Vector<ZrRefPtr<ZrObject>> m_kObjects;

    protected:
        // Every "object" child, in document order, becomes one member; the first that yields no object fails.
        bool StreamLoadChild(ZrGameStream& stream, ZrXmlNode* child) override;
    };

    ZrObjectGroup() = default;
    ~ZrObjectGroup() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The previous members leave the group first; a null entry of the descriptor fails.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    const Vector<ZrRefPtr<ZrObject>>& GetMembers() const { return m_kMembers; }

private:
    Vector<ZrRefPtr<ZrObject>> m_kMembers;
};
