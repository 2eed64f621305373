// ZrEsf tests: one scene file read from the working folder and from a data archive packed by zrpack gives the same
// objects, the name look-up's visiting order and single build, and failed reads and writes that leave the pooled
// engine stream clean or untouched.
#include "scene/ZrEsf.h"

#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "io/CompactFileSystem.h"
#include "io/ZrFileStream.h"
#include "io/ZrMemStream.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
EnNode* MakeNode(const char* name)
{
    EnNode* node = new EnNode;
    node->SetName(name);
    return node;
}

// root { a "dup", b { c "dup" } }: visited c, b, a, root.
EnPointer<EnNode> MakeScene()
{
    EnPointer<EnNode> root(MakeNode("root"));
    root->AttachChild(MakeNode("dup"));
    EnNode* b = MakeNode("b");
    b->AttachChild(MakeNode("dup"));
    root->AttachChild(b);
    return root;
}

std::string SaveScene()
{
    EnPointer<EnNode> root = MakeScene();
    EnStream saver;
    saver.AddTopObject(root);
    u8* bytes = nullptr;
    u32 size = 0;
    EXPECT_TRUE(saver.SaveToMemory(bytes, size));
    std::string file(reinterpret_cast<const char*>(bytes), size);
    EnMemFree(bytes);
    return file;
}

class EsfTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
    }

    ZrPath At(const std::filesystem::path& path) const { return ZrPath(ZrString16(Program(path).c_str())); }
};

TEST_F(EsfTest, AFileOnDiskAndOneInAnArchiveLoadTheSameObjects)
{
    const std::string file = SaveScene();
    WriteFile(Work() / "scene.esf", file);
    WriteFile(m_kRoot / "pack" / "levels" / "packed.esf", file);
    const std::string command = std::string("\"") + BTV_ZRPACK + "\" \"" + (m_kRoot / "pack").string() + "\" \"" +
                                (Work() / "data.zr").string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    CompactFileSystem::Register();
    // Mounted as btv mounts its archives: relative to the working folder.
    ASSERT_TRUE(ZrFileSystem::Mount(ZrPath(u"data.zr"), ZrPath(u"./additional_archives.zr"), ZrPath(u".\\")));

    EnStream engine;
    ZrRefPtr<ZrEsf> loaded[2];
    const char16_t* paths[2] = {u"scene.esf", u"levels\\packed.esf"};
    for (u32 i = 0; i < 2; ++i) {
        ZrRefPtr<ZrFileStream> stream(new ZrFileStream(ZrPath(paths[i]), ZrFileStream::READ_ONLY));
        ASSERT_TRUE(stream->IsOpened()) << i;
        loaded[i] = new ZrEsf(ZrPath(paths[i]));
        ASSERT_TRUE(ZrEsf::Read(stream.Get(), loaded[i].Get(), &engine)) << i;
        ASSERT_EQ(loaded[i]->GetObjectCount(), 1u);
        EXPECT_EQ(engine.GetObjectCount(), 0u);
    }
    EXPECT_TRUE(loaded[0]->GetObjectAt(0)->IsEqual(loaded[1]->GetObjectAt(0)));
    EXPECT_TRUE(loaded[1]->GetObjectAt(0)->IsEqual(MakeScene()));
    // The engine's own file requests go through the same file system, archives included.
    EXPECT_TRUE(engine.LoadFile("levels/packed.esf")) << engine.GetLastErrorMessage();
    engine.Reset();
    ZrFileSystem::ShutdownDrives();
}

TEST_F(EsfTest, NamesAreFoundInVisitingOrderFromAMapBuiltOnce)
{
    const std::string file = SaveScene();
    ZrRefPtr<ZrMemStream> stream(new ZrMemStream(file.data(), file.size()));
    ZrRefPtr<ZrEsf> esf(new ZrEsf(ZrPath(u"scene.esf")));
    EnStream engine;
    ASSERT_TRUE(ZrEsf::Read(stream.Get(), esf.Get(), &engine));
    EnNode* root = EnDynamicCast<EnNode>(esf->GetObjectAt(0));
    ASSERT_NE(root, nullptr);
    EnNode* b = static_cast<EnNode*>(root->GetAt(1));
    EXPECT_FALSE(esf->HasNameMap());
    // Children from the last to the first, before their parent: b's child comes before root's first child.
    EXPECT_EQ(esf->FindObjectByName("dup"), b->GetAt(0));
    EXPECT_EQ(esf->FindObjectByName("root"), root);
    EXPECT_EQ(esf->FindObjectByName("DUP"), nullptr);
    EXPECT_EQ(esf->FindObjectByName("none"), nullptr);
    EXPECT_TRUE(esf->HasNameMap());
    // Objects added after the first look-up are not found: the map is not rebuilt.
    EnPointer<EnNode> late(MakeNode("late"));
    esf->AddObject(late);
    EXPECT_EQ(esf->FindObjectByName("late"), nullptr);
}

TEST_F(EsfTest, AWriteThatCannotOpenLeavesTheEngineStreamUntouched)
{
    ZrRefPtr<ZrEsf> esf(new ZrEsf(ZrPath(u"missing\\folder\\out.esf")));
    EnPointer<EnNode> root = MakeScene();
    esf->AddObject(root);
    EnStream engine;
    EnPointer<EnNode> other(MakeNode("other"));
    engine.AddTopObject(other);
    EXPECT_FALSE(ZrEsf::Write(&engine, esf.Get()));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "ZrEsf: cannot open missing\\folder\\out.esf for writing\n"), 1);
    ASSERT_EQ(engine.GetObjectCount(), 1u);
    EXPECT_EQ(engine.GetObjectAt(0), other.Get());

    // A path that opens writes the objects, and the stream is emptied for its next user.
    ZrRefPtr<ZrEsf> written(new ZrEsf(ZrPath(u"out.esf")));
    written->AddObject(root);
    EXPECT_TRUE(ZrEsf::Write(&engine, written.Get()));
    EXPECT_EQ(engine.GetObjectCount(), 0u);
    EXPECT_EQ(ReadFile(Work() / "out.esf"), SaveScene());
}

TEST_F(EsfTest, ADamagedFileIsLoggedAndThePooledStreamIsClean)
{
    std::string file = SaveScene();
    file.resize(file.size() / 2);
    ZrRefPtr<ZrMemStream> stream(new ZrMemStream(file.data(), file.size()));
    ZrRefPtr<ZrEsf> esf(new ZrEsf(ZrPath(u"broken.esf")));
    EnStream engine;
    EXPECT_FALSE(ZrEsf::Read(stream.Get(), esf.Get(), &engine));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "ZrEsf: cannot load $ broken.esf. "), 1);
    EXPECT_EQ(esf->GetObjectCount(), 0u);
    EXPECT_EQ(engine.GetObjectCount(), 0u);
    EXPECT_EQ(engine.GetLastError(), 0u);
    EXPECT_STREQ(engine.GetLastErrorMessage(), "");

    // The same pooled stream then loads a good file.
    const std::string good = SaveScene();
    ZrRefPtr<ZrMemStream> next(new ZrMemStream(good.data(), good.size()));
    EXPECT_TRUE(ZrEsf::Read(next.Get(), esf.Get(), &engine));
}
} // namespace
