// ZrPortraitComponent tests: an unused portrait leaves its scene alone; a used one takes the owner's player when
// the owner's player data component holds one (and hands him to its scene) and keeps its player otherwise.
#include "world/ZrPortraitComponent.h"

#include "app/ZrGameStream.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPortraitScene.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using PortraitComponentTest = ZrTestCareerClub;
} // namespace

TEST_F(PortraitComponentTest, OnlyAUsedPortraitUpdatesAndTakesTheOwnersPlayer)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    MakeSquad(1, 60, false);
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    ZrRefPtr<ZrPortraitComponent> portrait(new ZrPortraitComponent());
    ASSERT_TRUE(person->AttachComponent(portrait.Get()));
    ZrRefPtr<ZrPortraitScene> scene(new ZrPortraitScene());
    portrait->SetPortraitScene(scene.Get());
    ZrUpdateContext context;
    portrait->Update(context);
    EXPECT_EQ(portrait->GetSceneUpdateCount(), 0u) << "unused";
    portrait->RemoveUse();
    EXPECT_EQ(portrait->GetUseCount(), 0u);

    portrait->AddUse();
    portrait->Update(context);
    EXPECT_EQ(portrait->GetSceneUpdateCount(), 1u);
    EXPECT_EQ(portrait->GetPlayer().GetRecord(), 0u) << "no player data component: the player stays";

    ZrRefPtr<ZrPlayerDataComponent> data(new ZrPlayerDataComponent());
    data->SetPlayerData(ZrPlayerData(m_kPlayers[0]));
    ASSERT_TRUE(person->AttachComponent(data.Get()));
    portrait->Update(context);
    EXPECT_EQ(portrait->GetPlayer().GetRecord(), m_kPlayers[0]);
    EXPECT_EQ(portrait->GetPortraitScene(), scene.Get());
    person->DetachComponent(data.Get());
    person->DetachComponent(portrait.Get());
}

// The descriptor needs its "scene" child, keeps the path's text through a save, and the component's initialisation
// makes a portrait scene of that path.
TEST_F(PortraitComponentTest, ItsDescriptionNamesTheSceneAndItsInitialisationMakesIt)
{
    ZrStartSceneForTests();
    const struct
    {
        const char* m_pXml;
        const char* m_pError;
    } cases[] = {{"<portrait><scene path=\"Portraits/Live.xml\"/></portrait>", nullptr},
                 {"<portrait/>", "Cannot find a <scene> child in the <portrait> node"},
                 {"<portrait><scene/></portrait>", "path"}};
    for (const auto& c : cases) {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrRefPtr<ZrXmlNode> node =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(c.m_pXml), u32(std::strlen(c.m_pXml)), nullptr);
        ASSERT_TRUE(node);
        ZrRefPtr<ZrPortraitComponent::Descriptor> descriptor(new ZrPortraitComponent::Descriptor());
        stream.PushLoadNode(node.Get());
        const bool loaded = descriptor->StreamLoad(stream);
        stream.PopLoadNode();
        if (c.m_pError) {
            EXPECT_FALSE(loaded) << c.m_pXml;
            EXPECT_NE(std::strstr(stream.GetLastErrorMessage().CStr(), c.m_pError), nullptr)
                << stream.GetLastErrorMessage().CStr();
            continue;
        }
        ASSERT_TRUE(loaded) << stream.GetLastErrorMessage().CStr();
        EXPECT_EQ(descriptor->m_pStreamOwner, stream.GetScene());

        ZrGameStream saving(nullptr, nullptr, ZrGameStream::MODE_SAVE);
        ZrRefPtr<ZrXmlNode> out = ZrXmlNode::CreateNode(nullptr, ZrConstString16(u"portrait"));
        saving.PushSaveNode(out.Get());
        ASSERT_TRUE(descriptor->StreamSave(saving)) << saving.GetLastErrorMessage().CStr();
        saving.PopSaveNode();
        ZrXmlNode* scene = out->FindChild(ZrConstString16(u"scene"));
        ASSERT_TRUE(scene);
        ZrString16 path;
        ASSERT_TRUE(scene->GetAttribute(ZrConstString16(u"path"), path));
        EXPECT_EQ(ZrPath(path), descriptor->m_kScenePath);

        ZrRefPtr<ZrPortraitComponent> portrait(new ZrPortraitComponent());
        ASSERT_TRUE(portrait->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(portrait->GetPortraitScene());
        EXPECT_EQ(portrait->GetPortraitScene()->GetPath(), descriptor->m_kScenePath);
        ZrRefPtr<ZrDescriptor> plain(new ZrDescriptor());
        EXPECT_FALSE(ZrRefPtr<ZrPortraitComponent>(new ZrPortraitComponent())->StreamInit(plain.Get(), nullptr));
    }
}
