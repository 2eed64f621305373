// EnVSMBlurMaterial: the blur material's node library, built from its fragment texts and, in the shared places, by
// the standard library's generators.
#include "engine/material/EnVSMBlurMaterial.h"

#include "engine/material/fragments/EnStandardFragments.h"

EnMaterialNodeLibrary* EnVSMBlurMaterial::CreateNodeLibrary()
{
    EnMaterialNodeLibrary* pkLibrary = new EnMaterialNodeLibrary(u16(EnVSMBlurFragments::LIBRARY_VERSION));
    for (u32 i = 0; i < EnVSMBlurFragments::NODE_COUNT; ++i) {
        const char* pcName = EnVSMBlurFragments::GetNodeName(i);
        if (EnVSMBlurFragments::IsShared(i)) {
            if (EnFragmentGenerator pfnGenerator = EnStandardFragments::Find(pcName))
                pfnGenerator(pkLibrary);
        } else if (const EnFragmentText* pkText = EnVSMBlurFragments::Find(pcName)) {
            pkLibrary->AddNode(EnBuildFragmentNode(*pkText));
        }
    }
    return pkLibrary;
}
