// ZrSceneClassIndex: the fixed class index of every reflected type of the scene framework's module; a type id is
// the module base plus index << 8, and the binary serialization stream writes it, so an index never changes.
#pragma once

#include "platform/ZrTypes.h"

// One row per type, in the module's build order: X(identifier, class index, name, parent name or null for an
// enumeration, class flags). Classes not built yet keep their row, so that each later class takes its index from
// here. The class flags are the module's own record (4 for ZrInputStringManager, else 0); the descriptors keep the
// kind flags that creation relies on.
#define ZR_SCENE_CLASS_TABLE(X) \
    X(ZrRendererConfigWin32, 0x2002, "ZrRendererConfigWin32", "ZrRendererConfig", 0) \
    X(ZrRendererManagerDx10, 0x2003, "ZrRendererManagerDx10", "ZrRendererManager", 0) \
    X(ZrRendererManagerDx9, 0x2004, "ZrRendererManagerDx9", "ZrRendererManager", 0) \
    X(ZrTextureBakerManagerDx10, 0x2005, "ZrTextureBakerManagerDx10", "ZrTextureBakerManager", 0) \
    X(ZrTextureBakerManagerDx9, 0x2006, "ZrTextureBakerManagerDx9", "ZrTextureBakerManager", 0) \
    X(ZrWindowWin32, 0x2007, "ZrWindowWin32", "ZrWindow", 0) \
    X(ZrInputStringManagerWin32, 0x2008, "ZrInputStringManagerWin32", "ZrInputStringManager", 0) \
    X(ZrComponentsTarget, 0x004A, "ZrComponentsTarget", "ZrObject", 0) \
    X(ZrEntity, 0x0002, "ZrEntity", "ZrComponentsTarget", 0) \
    X(ZrComponentsTarget_Descriptor, 0x0003, "ZrComponentsTarget::Descriptor", "ZrDescriptor", 0) \
    X(ZrTextureLayer, 0x0004, "ZrTextureLayer", "ZrObject", 0) \
    X(ZrEsf, 0x0007, "ZrEsf", "ZrRefObject", 0) \
    X(ZrModel, 0x0009, "ZrModel", "ZrSceneObject", 0) \
    X(ZrTextureBaker_Descriptor, 0x000B, "ZrTextureBaker::Descriptor", "ZrBakingOptions::Descriptor", 0) \
    X(ZrInputBinding, 0x000E, "ZrInputBinding", "ZrRttiObject", 0) \
    X(ZrModel_Descriptor, 0x000F, "ZrModel::Descriptor", "ZrSceneObject::Descriptor", 0) \
    X(ZrObject, 0x0010, "ZrObject", "ZrRefObjectShutdown", 0) \
    X(ZrTextureBakerManager, 0x0011, "ZrTextureBakerManager", "ZrCachedResourceManager", 0) \
    X(ZrSkinnedModel, 0x0014, "ZrSkinnedModel", "ZrModel", 0) \
    X(ZrEntityComponent, 0x0015, "ZrEntityComponent", "ZrComponent", 0) \
    X(ZrActivityComponent, 0x0018, "ZrActivityComponent", "ZrComponent", 0) \
    X(ZrSimpleModel, 0x0019, "ZrSimpleModel", "ZrSceneObject", 0) \
    X(ZrDescriptor, 0x001B, "ZrDescriptor", "ZrRefObject", 0) \
    X(ZrScreen, 0x001C, "ZrScreen", "ZrObject", 0) \
    X(ZrEngineUtils, 0x0020, "ZrEngineUtils", "ZrRttiObject", 0) \
    X(ZrLevel, 0x0023, "ZrLevel", "ZrComponentsTarget", 0) \
    X(ZrShadowGenerator, 0x0024, "ZrShadowGenerator", "ZrObject", 0) \
    X(ZrUpdateContext, 0x0025, "ZrUpdateContext", "ZrRttiObject", 0) \
    X(ZrEsfManager, 0x0026, "ZrEsfManager", "ZrRttiObject", 0) \
    X(ZrActivity, 0x0028, "ZrActivity", "ZrComponentsTarget", 0) \
    X(ZrInputManager, 0x0029, "ZrInputManager", "ZrRttiObject", 0) \
    X(ZrEntityNameProperty, 0x002A, "ZrEntityNameProperty", "ZrRttiObject", 0) \
    X(ZrScene, 0x002B, "ZrScene", "ZrRefObject", 0) \
    X(ZrSceneObject_Descriptor, 0x002E, "ZrSceneObject::Descriptor", "ZrDescriptor", 0) \
    X(ZrAccumTransformHandler, 0x002F, "ZrAccumTransformHandler", "ZrTransformHandler", 0) \
    X(ZrTextureManager, 0x0032, "ZrTextureManager", "ZrRttiObject", 0) \
    X(ZrTransformHandler, 0x0034, "ZrTransformHandler", "ZrRefObject", 0) \
    X(ZrEngineApplication, 0x0035, "ZrEngineApplication", "ZrApplication", 0) \
    X(ZrMaterial_BlendFunc, 0x4005, "ZrMaterial::BlendFunc", nullptr, 0) \
    X(ZrProjectedTexture_Descriptor, 0x4007, "ZrProjectedTexture::Descriptor", "ZrTextureEffect::Descriptor", 0) \
    X(ZrShadowGenerator_Descriptor, 0x4008, "ZrShadowGenerator::Descriptor", "ZrDescriptor", 0) \
    X(ZrParameterTable, 0x4009, "ZrParameterTable", "ZrRefObject", 0) \
    X(ZrEnvironmentManager_Descriptor, 0x400A, "ZrEnvironmentManager::Descriptor", "ZrDescriptor", 0) \
    X(ZrInterpolator_Descriptor, 0x400B, "ZrInterpolator::Descriptor", "ZrDescriptor", 0) \
    X(ZrSceneGraph_Descriptor, 0x400C, "ZrSceneGraph::Descriptor", "ZrDescriptor", 0) \
    X(ZrPssmConfiguration_Descriptor, 0x400D, "ZrPssmConfiguration::Descriptor", "ZrDescriptor", 0) \
    X(ZrMaterial_TexClampMode, 0x400E, "ZrMaterial::TexClampMode", nullptr, 0) \
    X(ZrEffect_Descriptor, 0x400F, "ZrEffect::Descriptor", "ZrSceneObject::Descriptor", 0) \
    X(ZrCameraScrollingHelper, 0x4010, "ZrCameraScrollingHelper", "ZrRefObject", 0) \
    X(ZrSphereBoundingVolume, 0x4011, "ZrSphereBoundingVolume", "ZrBoundingVolume", 0) \
    X(ZrPostProcessingEffect, 0x4012, "ZrPostProcessingEffect", "ZrObject", 0) \
    X(ZrDefaultMeshLoader, 0x4013, "ZrDefaultMeshLoader", "ZrMeshLoader", 0) \
    X(ZrBaseGuiInterfaceClass, 0x4014, "ZrBaseGuiInterfaceClass", "ZrObject", 0) \
    X(ZrMeshMaterialBinding, 0x4015, "ZrMeshMaterialBinding", "ZrRttiObject", 0) \
    X(ZrTextureEffect_Descriptor, 0x4016, "ZrTextureEffect::Descriptor", "ZrDynamicEffect::Descriptor", 0) \
    X(ZrRenderModeManager, 0x4018, "ZrRenderModeManager", "ZrLevelComponent", 0) \
    X(ZrLevel_AttachHelper, 0x4019, "ZrLevel::AttachHelper", "ZrRefObject", 0) \
    X(ZrLinkProvider_Module, 0x401A, "ZrLinkProvider::Module", "ZrRefObject", 0) \
    X(ZrLight_Descriptor, 0x401C, "ZrLight::Descriptor", "ZrDynamicEffect::Descriptor", 0) \
    X(ZrBoxBoundingVolume_Descriptor, 0x401D, "ZrBoxBoundingVolume::Descriptor", "ZrDescriptor", 0) \
    X(ZrBaseInterfaceEntity, 0x401E, "ZrBaseInterfaceEntity", "ZrEntity", 0) \
    X(ZrSequenceManager, 0x4020, "ZrSequenceManager", "ZrRttiObject", 0) \
    X(ZrEsfMeshCollection, 0x4021, "ZrEsfMeshCollection", "ZrMeshCollection", 0) \
    X(ZrGameStream, 0x4022, "ZrGameStream", "ZrRttiObject", 0) \
    X(ZrMaterial_TexMap, 0x4023, "ZrMaterial::TexMap", nullptr, 0) \
    X(ZrObjectGroup, 0x4024, "ZrObjectGroup", "ZrLinkGroup", 0) \
    X(ZrSceneInstance, 0x4025, "ZrSceneInstance", "ZrObject", 0) \
    X(ZrTransform, 0x4026, "ZrTransform", "ZrRttiObject", 0) \
    X(ZrWindow, 0x4028, "ZrWindow", "ZrRefObject", 0) \
    X(ZrBoxBoundingVolume, 0x4029, "ZrBoxBoundingVolume", "ZrBoundingVolume", 0) \
    X(ZrCamera, 0x402A, "ZrCamera", "ZrEntity", 0) \
    X(ZrMaterial_TexApplyMode, 0x402B, "ZrMaterial::TexApplyMode", nullptr, 0) \
    X(ZrGameTimer, 0x402C, "ZrGameTimer", "ZrRefObject", 0) \
    X(ZrRenderClick, 0x402D, "ZrRenderClick", "ZrObject", 0) \
    X(ZrShadowGenerator_Technique, 0x402F, "ZrShadowGenerator::Technique", nullptr, 0) \
    X(ZrImpostorSet, 0x4031, "ZrImpostorSet", "ZrLevelComponent", 0) \
    X(ZrInputChannel, 0x4032, "ZrInputChannel", "ZrRttiObject", 0) \
    X(ZrMaterial_TestFunc, 0x4033, "ZrMaterial::TestFunc", nullptr, 0) \
    X(ZrCamera_SceneObject, 0x4034, "ZrCamera::SceneObject", "ZrSceneObject", 0) \
    X(ZrInterpolationPoint, 0x4035, "ZrInterpolationPoint", "ZrRefObject", 0) \
    X(ZrObjectGroup_Descriptor, 0x4037, "ZrObjectGroup::Descriptor", "ZrLinkGroup::Descriptor", 0) \
    X(ZrLinkGroup, 0x4038, "ZrLinkGroup", "ZrComponent", 0) \
    X(ZrRendererManager, 0x403B, "ZrRendererManager", "ZrRttiVirtualObject", 0) \
    X(ZrEsfMeshCollection_Descriptor, 0x403C, "ZrEsfMeshCollection::Descriptor", "ZrDescriptor", 0) \
    X(ZrBoundingVolume, 0x403D, "ZrBoundingVolume", "ZrObject", 0) \
    X(ZrKeyFrame, 0x403E, "ZrKeyFrame", "ZrObject", 0) \
    X(ZrEngineControllerSequence, 0x403F, "ZrEngineControllerSequence", "ZrRefObject", 0) \
    X(ZrKeyFrameLine_Descriptor, 0x4040, "ZrKeyFrameLine::Descriptor", "ZrDescriptor", 0) \
    X(ZrPostProcessingManagerComponent_Descriptor, 0x4041, "ZrPostProcessingManagerComponent::Descriptor", \
      "ZrDescriptor", 0) \
    X(ZrProjectedTexture_TextureType, 0x4042, "ZrProjectedTexture::TextureType", nullptr, 0) \
    X(ZrEngineControllerManager, 0x4043, "ZrEngineControllerManager", "ZrRefObject", 0) \
    X(ZrLightPoint, 0x4044, "ZrLightPoint", "ZrSceneObjectPoint", 0) \
    X(ZrShadowManager, 0x4045, "ZrShadowManager", "ZrRttiObject", 0) \
    X(ZrXmlEngineAppFilter, 0x4046, "ZrXmlEngineAppFilter", "ZrXmlCoreAppFilter", 0) \
    X(ZrTextureLoader, 0x4047, "ZrTextureLoader", "ZrResourceLoader", 0) \
    X(ZrCapsuleBoundingVolume_Descriptor, 0x4048, "ZrCapsuleBoundingVolume::Descriptor", "ZrDescriptor", 0) \
    X(ZrMaterial, 0x4049, "ZrMaterial", "ZrObject", 0) \
    X(ZrSceneObject, 0x404A, "ZrSceneObject", "ZrObject", 0) \
    X(ZrInteractiveObject, 0x404B, "ZrInteractiveObject", "ZrObject", 0) \
    X(ZrDynamicEffect_Type, 0x404C, "ZrDynamicEffect::Type", nullptr, 0) \
    X(ZrInterpolator, 0x404D, "ZrInterpolator", "ZrObject", 0) \
    X(ZrEngineSequenceDataTag, 0x404E, "ZrEngineSequenceDataTag", "ZrRefObject", 0) \
    X(ZrAtmosphereLevelComponent, 0x404F, "ZrAtmosphereLevelComponent", "ZrLevelComponent", 0) \
    X(ZrCamera_SceneObject_Descriptor, 0x4050, "ZrCamera::SceneObject::Descriptor", "ZrSceneObject::Descriptor", 0) \
    X(ZrResourceLoader, 0x4052, "ZrResourceLoader", "ZrObject", 0) \
    X(ZrDefaultTextureLoader_Descriptor, 0x4053, "ZrDefaultTextureLoader::Descriptor", "ZrDescriptor", 0) \
    X(ZrInterpolationTarget_Descriptor, 0x4054, "ZrInterpolationTarget::Descriptor", "ZrDescriptor", 0) \
    X(ZrEngineTypes, 0x4055, "ZrEngineTypes", "ZrRttiObject", 0) \
    X(ZrSceneGraph, 0x4056, "ZrSceneGraph", "ZrObject", 0) \
    X(ZrScriptComponent, 0x4057, "ZrScriptComponent", "ZrComponent", 0) \
    X(ZrScene_SceneModule, 0x4059, "ZrScene::SceneModule", "ZrLinkProvider::Module", 0) \
    X(ZrCameraController, 0x405A, "ZrCameraController", "ZrEntityComponent", 0) \
    X(ZrHairMaterial, 0x405C, "ZrHairMaterial", "ZrMaterial", 0) \
    X(ZrTargetVolume, 0x405D, "ZrTargetVolume", "ZrSceneObject", 0) \
    X(ZrSimpleModel_Descriptor, 0x405E, "ZrSimpleModel::Descriptor", "ZrSceneObject::Descriptor", 0) \
    X(ZrHighDynamicRangeEffect, 0x405F, "ZrHighDynamicRangeEffect", "ZrPostProcessingEffect", 0) \
    X(ZrTextureBaker, 0x4060, "ZrTextureBaker", "ZrBakingOptions", 0) \
    X(ZrInputEventsManager, 0x4061, "ZrInputEventsManager", "ZrRttiObject", 0) \
    X(ZrFrustum, 0x4062, "ZrFrustum", "ZrRttiObject", 0) \
    X(ZrLinkGroup_Descriptor, 0x4063, "ZrLinkGroup::Descriptor", "ZrDescriptor", 0) \
    X(ZrScriptComponent_Descriptor, 0x4064, "ZrScriptComponent::Descriptor", "ZrDescriptor", 0) \
    X(ZrMaterial_TexFilterMode, 0x4065, "ZrMaterial::TexFilterMode", nullptr, 0) \
    X(ZrVideoSystem, 0x4066, "ZrVideoSystem", "ZrRttiObject", 0) \
    X(ZrMeshMaterialBindings, 0x4067, "ZrMeshMaterialBindings", "ZrRttiObject", 0) \
    X(ZrRendererConfig, 0x4068, "ZrRendererConfig", "ZrRefObject", 0) \
    X(ZrSceneObjectPoint, 0x406B, "ZrSceneObjectPoint", "ZrInterpolationPoint", 0) \
    X(ZrProjectedTexture_CoordGenType, 0x406C, "ZrProjectedTexture::CoordGenType", nullptr, 0) \
    X(ZrCollisionObject, 0x406D, "ZrCollisionObject", "ZrRefObject", 0) \
    X(ZrBakedTextureLoader, 0x406E, "ZrBakedTextureLoader", "ZrTextureLoader", 0) \
    X(ZrFollowCameraController, 0x406F, "ZrFollowCameraController", "ZrCameraController", 0) \
    X(ZrMaterial_Descriptor, 0x4070, "ZrMaterial::Descriptor", "ZrDescriptor", 0) \
    X(ZrGameTimer_EGameTimeFactor, 0x4071, "ZrGameTimer::EGameTimeFactor", nullptr, 0) \
    X(ZrAtmosphereLevelComponent_Descriptor, 0x4072, "ZrAtmosphereLevelComponent::Descriptor", "ZrDescriptor", 0) \
    X(ZrDefaultTransformHandler, 0x4073, "ZrDefaultTransformHandler", "ZrTransformHandler", 0) \
    X(ZrEnvironmentProbe_Descriptor, 0x4074, "ZrEnvironmentProbe::Descriptor", "ZrDescriptor", 0) \
    X(ZrDefaultMeshLoader_Descriptor, 0x4075, "ZrDefaultMeshLoader::Descriptor", "ZrMeshLoader::Descriptor", 0) \
    X(ZrPostProcessingManagerComponent, 0x4076, "ZrPostProcessingManagerComponent", "ZrLevelComponent", 0) \
    X(ZrTagList, 0x4078, "ZrTagList", "ZrRttiObject", 0) \
    X(ZrMeshLoader_Descriptor, 0x4079, "ZrMeshLoader::Descriptor", "ZrDescriptor", 0) \
    X(ZrComponent, 0x407A, "ZrComponent", "ZrObject", 0) \
    X(ZrDefaultMeshCollection, 0x407B, "ZrDefaultMeshCollection", "ZrMeshCollection", 0) \
    X(ZrAtmosphere_Descriptor, 0x407C, "ZrAtmosphere::Descriptor", "ZrComponentsTarget::Descriptor", 0) \
    X(ZrSceneGraphNode, 0x407D, "ZrSceneGraphNode", "ZrRttiVirtualObject", 0) \
    X(ZrDefaultMeshCollection_Descriptor, 0x407E, "ZrDefaultMeshCollection::Descriptor", "ZrDescriptor", 0) \
    X(ZrKeyFrameLine, 0x407F, "ZrKeyFrameLine", "ZrLevelComponent", 0) \
    X(ZrCamera_Descriptor, 0x4080, "ZrCamera::Descriptor", "ZrEntity::Descriptor", 0) \
    X(ZrLevel_AttachHelpers, 0x4081, "ZrLevel::AttachHelpers", "ZrRttiVirtualObject", 0) \
    X(ZrEnvironmentEffect, 0x4082, "ZrEnvironmentEffect", "ZrEffect", 0) \
    X(ZrLevelComponent, 0x4083, "ZrLevelComponent", "ZrComponent", 0) \
    X(ZrBoundingSphere, 0x4084, "ZrBoundingSphere", "ZrRttiObject", 0) \
    X(ZrDefaultTextureLoader, 0x4085, "ZrDefaultTextureLoader", "ZrTextureLoader", 0) \
    X(ZrMeshLoader, 0x4086, "ZrMeshLoader", "ZrResourceLoader", 0) \
    X(ZrGameInputState, 0x4087, "ZrGameInputState", "ZrRttiObject", 0) \
    X(ZrTextureUtils, 0x4088, "ZrTextureUtils", "ZrRttiObject", 0) \
    X(ZrWindowSettings, 0x408A, "ZrWindowSettings", "ZrRttiObject", 0) \
    X(ZrEffect, 0x408B, "ZrEffect", "ZrSceneObject", 0) \
    X(ZrBakedTextureLoader_Descriptor, 0x408C, "ZrBakedTextureLoader::Descriptor", "ZrDescriptor", 0) \
    X(ZrGameplayInterpreter, 0x408D, "ZrGameplayInterpreter", "ZrRefObject", 0) \
    X(ZrImpostorSet_Descriptor, 0x408E, "ZrImpostorSet::Descriptor", "ZrDescriptor", 0) \
    X(ZrEnvironmentManager, 0x408F, "ZrEnvironmentManager", "ZrLevelComponent", 0) \
    X(ZrProjectedTexture, 0x4090, "ZrProjectedTexture", "ZrTextureEffect", 0) \
    X(ZrMeshCollection, 0x4091, "ZrMeshCollection", "ZrObject", 0) \
    X(ZrEnvironmentEffect_Descriptor, 0x4092, "ZrEnvironmentEffect::Descriptor", "ZrEffect::Descriptor", 0) \
    X(ZrCapsuleBoundingVolume, 0x4093, "ZrCapsuleBoundingVolume", "ZrBoundingVolume", 0) \
    X(ZrDynamicEffect_Descriptor, 0x4094, "ZrDynamicEffect::Descriptor", "ZrEffect::Descriptor", 0) \
    X(ZrApplication, 0x4095, "ZrApplication", "ZrRttiVirtualObject", 0) \
    X(ZrEngineSequenceData, 0x4096, "ZrEngineSequenceData", "ZrRefObject", 0) \
    X(ZrInterpolationTarget, 0x4097, "ZrInterpolationTarget", "ZrObject", 0) \
    X(ZrLight, 0x4098, "ZrLight", "ZrDynamicEffect", 0) \
    X(ZrEntity_Descriptor, 0x4099, "ZrEntity::Descriptor", "ZrComponentsTarget::Descriptor", 0) \
    X(ZrKeyFrame_Descriptor, 0x409A, "ZrKeyFrame::Descriptor", "ZrDescriptor", 0) \
    X(ZrDynamicEffect, 0x409B, "ZrDynamicEffect", "ZrEffect", 0) \
    X(ZrSceneInstance_Descriptor, 0x409C, "ZrSceneInstance::Descriptor", "ZrDescriptor", 0) \
    X(ZrAtmospherePoint, 0x409D, "ZrAtmospherePoint", "ZrInterpolationPoint", 0) \
    X(ZrEntityAttachment, 0x409E, "ZrEntityAttachment", "ZrRttiObject", 0) \
    X(ZrTexture, 0x409F, "ZrTexture", "ZrRefObject", 0) \
    X(ZrSphereBoundingVolume_Descriptor, 0x40A0, "ZrSphereBoundingVolume::Descriptor", "ZrDescriptor", 0) \
    X(ZrEnvironmentProbe, 0x40A1, "ZrEnvironmentProbe", "ZrObject", 0) \
    X(ZrAtmosphere, 0x40A3, "ZrAtmosphere", "ZrComponentsTarget", 0) \
    X(ZrMesh, 0x40A4, "ZrMesh", "ZrObject", 0) \
    X(ZrTargetVolume_Descriptor, 0x40A5, "ZrTargetVolume::Descriptor", "ZrSceneObject::Descriptor", 0) \
    X(ZrInputTrigger, 0x40A6, "ZrInputTrigger", "ZrRttiObject", 0) \
    X(ZrPssmConfiguration, 0x40A7, "ZrPssmConfiguration", "ZrObject", 0) \
    X(ZrTextureEffect, 0x40A8, "ZrTextureEffect", "ZrDynamicEffect", 0) \
    X(ZrCarMaterial, 0x40AA, "ZrCarMaterial", "ZrMaterial", 0) \
    X(ZrInputStringManager, 0x40A9, "ZrInputStringManager", "ZrRttiObject", 4) \
    X(ZrCarMaterial_Descriptor, 0x40AB, "ZrCarMaterial::Descriptor", "ZrMaterial::Descriptor", 0) \
    X(ZrVirtualNodeTransformHandler, 0x500B, "ZrVirtualNodeTransformHandler", "ZrDefaultTransformHandler", 0) \
    X(ZrInputManager_GamePadPort, 0x5011, "ZrInputManager::GamePadPort", nullptr, 0) \
    X(ZrNodeVisibility, 0x5012, "ZrNodeVisibility", "ZrRttiObject", 0) \
    X(ZrSimpleAnimationComponent_Descriptor, 0x5013, "ZrSimpleAnimationComponent::Descriptor", "ZrDescriptor", 0) \
    X(ZrSimpleAnimationComponent, 0x5014, "ZrSimpleAnimationComponent", "ZrEntityComponent", 0) \
    X(ZrCachedResourceManager, 0x5015, "ZrCachedResourceManager", "ZrRttiVirtualObject", 0) \
    X(ZrReplayTimeLineComponent_Descriptor, 0x5016, "ZrReplayTimeLineComponent::Descriptor", "ZrDescriptor", 0) \
    X(ZrReplayTimeLineManager, 0x5017, "ZrReplayTimeLineManager", "ZrRttiObject", 0) \
    X(ZrReplayTimeLineComponent, 0x5018, "ZrReplayTimeLineComponent", "ZrEntityComponent", 0) \
    X(ZrReplayTimeLine, 0x5019, "ZrReplayTimeLine", "ZrRefObject", 0) \
    X(ZrReplayTimeLineEventAnimation, 0x501A, "ZrReplayTimeLineEventAnimation", "ZrRefObject", 0) \
    X(ZrReplayTimeLineManagerComponent, 0x501B, "ZrReplayTimeLineManagerComponent", "ZrComponent", 0) \
    X(ZrReplayTimeLineInterfaceAnimation, 0x501C, "ZrReplayTimeLineInterfaceAnimation", \
      "ZrReplayTimeLineInterface", 0) \
    X(ZrReplayTimeLineTypes, 0x501E, "ZrReplayTimeLineTypes", "ZrRttiObject", 0) \
    X(ZrReplayTimeLineManagerComponent_Descriptor, 0x5020, "ZrReplayTimeLineManagerComponent::Descriptor", \
      "ZrDescriptor", 0) \
    X(ZrReplayTimeLineInterface, 0x5021, "ZrReplayTimeLineInterface", "ZrRefObject", 0) \
    X(ZrReplayTimeLineEvent, 0x5022, "ZrReplayTimeLineEvent", "ZrRefObject", 0) \
    X(ZrReplayTimeLineInterfaceTransform, 0x5027, "ZrReplayTimeLineInterfaceTransform", \
      "ZrReplayTimeLineInterface", 0) \
    X(ZrReplayTimeLineEventTransform, 0x5028, "ZrReplayTimeLineEventTransform", "ZrRefObject", 0) \
    X(ZrReplayTransformOptimizer, 0x5029, "ZrReplayTransformOptimizer", "ZrRefObject", 0) \
    X(ZrReplayTransformHandler, 0x502A, "ZrReplayTransformHandler", "ZrDefaultTransformHandler", 0) \
    X(ZrDefaultTextureLayer, 0x502B, "ZrDefaultTextureLayer", "ZrTextureLayer", 0) \
    X(ZrDefaultTextureLayer_Descriptor, 0x502C, "ZrDefaultTextureLayer::Descriptor", "ZrDescriptor", 0) \
    X(ZrPlane, 0x502D, "ZrPlane", "ZrRttiObject", 0) \
    X(ZrSwitchPoint, 0x502E, "ZrSwitchPoint", "ZrInterpolationPoint", 0) \
    X(ZrSwitchObject, 0x502F, "ZrSwitchObject", "ZrLevelComponent", 0) \
    X(ZrMeshVisibilitySwitch, 0x5030, "ZrMeshVisibilitySwitch", "ZrSwitchObject", 0) \
    X(ZrMeshVisibilitySwitch_Descriptor, 0x5031, "ZrMeshVisibilitySwitch::Descriptor", \
      "ZrSwitchObject::Descriptor", 0) \
    X(ZrTextureVisibilitySwitch, 0x5032, "ZrTextureVisibilitySwitch", "ZrSwitchObject", 0) \
    X(ZrTextureVisibilitySwitch_Descriptor, 0x5033, "ZrTextureVisibilitySwitch::Descriptor", \
      "ZrSwitchObject::Descriptor", 0) \
    X(ZrFxaaEffect, 0x5034, "ZrFxaaEffect", "ZrPostProcessingEffect", 0) \
    X(ZrLightVisibilitySwitch_Descriptor, 0x5035, "ZrLightVisibilitySwitch::Descriptor", \
      "ZrSwitchObject::Descriptor", 0) \
    X(ZrLightVisibilitySwitch, 0x5036, "ZrLightVisibilitySwitch", "ZrSwitchObject", 0) \
    X(ZrInterpolatorComponent, 0x5037, "ZrInterpolatorComponent", "ZrComponent", 0) \
    X(ZrInterpolatorComponent_Descriptor, 0x5038, "ZrInterpolatorComponent::Descriptor", "ZrDescriptor", 0) \
    X(ZrSwitchObject_Descriptor, 0x5039, "ZrSwitchObject::Descriptor", "ZrDescriptor", 0) \
    X(ZrShadowSwitch, 0x503A, "ZrShadowSwitch", "ZrSwitchObject", 0) \
    X(ZrShadowSwitch_Descriptor, 0x503B, "ZrShadowSwitch::Descriptor", "ZrSwitchObject::Descriptor", 0) \
    X(ZrTextureManager_LoadTextureFlags, 0x503C, "ZrTextureManager::LoadTextureFlags", nullptr, 0) \
    X(ZrKitEditorMaterial, 0x503D, "ZrKitEditorMaterial", "ZrMaterial", 0) \
    X(ZrDynamicTexture, 0x503E, "ZrDynamicTexture", "ZrRefObject", 0) \
    X(ZrClock, 0x503F, "ZrClock", "ZrRttiObject", 0) \
    X(ZrBakingOptions_Descriptor, 0x5040, "ZrBakingOptions::Descriptor", "ZrDescriptor", 0) \
    X(ZrBakingOptions_QualityHint, 0x5041, "ZrBakingOptions::QualityHint", nullptr, 0) \
    X(ZrSceneBaker, 0x5042, "ZrSceneBaker", "ZrRttiVirtualObject", 0) \
    X(ZrSceneBaker_Exporter, 0x5043, "ZrSceneBaker::Exporter", "ZrObject", 0) \
    X(ZrBakingOptions_Format, 0x5044, "ZrBakingOptions::Format", nullptr, 0) \
    X(ZrBakingOptions, 0x5045, "ZrBakingOptions", "ZrObject", 0) \
    X(ZrSceneBaker_Scene, 0x5046, "ZrSceneBaker::Scene", "ZrObject", 0) \
    X(ZrSceneBakerDefaultScene, 0x5047, "ZrSceneBakerDefaultScene", "ZrSceneBaker::Scene", 0) \
    X(ZrSceneBakerDefaultExporter, 0x5048, "ZrSceneBakerDefaultExporter", "ZrSceneBaker::Exporter", 0) \
    X(ZrMeshLoaderResult, 0x5049, "ZrMeshLoaderResult", "ZrRefObject", 0) \
    X(ZrScreen_ScreenState, 0x504A, "ZrScreen::ScreenState", nullptr, 0) \
    X(ZrBakingSequence, 0x504C, "ZrBakingSequence", "ZrRefObjectShutdown", 0)

#define ZR_SCENE_CLASS_INDEX_ENUM(id, index, name, parent, flags) CLASS_INDEX_##id = index,
enum ESceneClassIndex : u32
{
    ZR_SCENE_CLASS_TABLE(ZR_SCENE_CLASS_INDEX_ENUM)
};
#undef ZR_SCENE_CLASS_INDEX_ENUM

struct ZrSceneClassRow
{
    u32 m_uIndex;
    const char* m_pName;
    const char* m_pParent; // null for an enumeration type
    u32 m_uClassFlags;
};

#define ZR_SCENE_CLASS_ROW(id, index, name, parent, flags) {index, name, parent, flags},
inline constexpr ZrSceneClassRow SCENE_CLASS_ROWS[] = {ZR_SCENE_CLASS_TABLE(ZR_SCENE_CLASS_ROW)};
#undef ZR_SCENE_CLASS_ROW

inline constexpr u32 SCENE_CLASS_ROW_COUNT = sizeof(SCENE_CLASS_ROWS) / sizeof(SCENE_CLASS_ROWS[0]);
inline constexpr u32 SCENE_MODULE_TYPE_BASE = 0x03000000;

constexpr u32 GetSceneTypeId(u32 classIndex)
{
    return SCENE_MODULE_TYPE_BASE + (classIndex << 8);
}
