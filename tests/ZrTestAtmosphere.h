// ZrTestAtmosphere: a level's atmosphere component made as a level file makes it: a default atmosphere, initialised
// from an empty descriptor, held by a component initialised with it (not yet attached).
#pragma once

#include "core/ZrRefPtr.h"
#include "render/environment/ZrAtmosphere.h"

// Null when either initialisation fails.
inline ZrRefPtr<ZrAtmosphereLevelComponent> ZrTestMakeAtmosphereComponent()
{
    ZrRefPtr<ZrAtmosphere> atmosphere(new ZrAtmosphere());
    ZrRefPtr<ZrAtmosphere::Descriptor> descriptor(new ZrAtmosphere::Descriptor());
    if (!atmosphere->StreamInit(descriptor.Get(), nullptr))
        return nullptr;
    ZrRefPtr<ZrAtmosphereLevelComponent> component(new ZrAtmosphereLevelComponent());
    ZrRefPtr<ZrAtmosphereLevelComponent::Descriptor> componentDescriptor(new ZrAtmosphereLevelComponent::Descriptor());
    componentDescriptor->m_kAtmosphere = atmosphere;
    if (!component->StreamInit(componentDescriptor.Get(), nullptr))
        return nullptr;
    return component;
}
