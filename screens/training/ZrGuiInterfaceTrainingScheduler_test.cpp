// ZrGuiInterfaceTrainingScheduler tests: the pages and which buttons act on them, the load page's placeholders, and
// the save into the training slot: a good one closes the screen and sets the slot, a failed one keeps the screen
// open with its text and the previous save whole.
#include "screens/training/ZrGuiInterfaceTrainingScheduler.h"

#include "app/ZrInputStringManager.h"
#include "core/ZrLibraryModule.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiTextInput.h"
#include "gui/ZrGuiWindow.h"
#include "io/ZrFileStream.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestDataWorld.h"
#include "training/ZrTrainingExerciseManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using S = ZrGuiInterfaceTrainingScheduler;

std::string SchedulerBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TrainingSchedulerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kWorld.Start();
        // The name box types through the input string manager.
        m_bMadeInput = !ZrInputStringManager::Instance() && ZrInputStringManager::Create();
        for (ZrRefPtr<ZrGuiWindow>& page : m_akPages)
            page = new ZrGuiWindow();
        for (const char* name : {"Cancel", "SaveIconButton", "SaveAsIconButton", "LoadIconButton"})
            Add<ZrGuiButton>(0, name);
        Add<ZrGuiLabel>(0, "SaveFailedText")->SetVisible(false);
        Add<ZrGuiButton>(1, "Back");
        Add<ZrGuiTextInput>(1, "box01");
        Add<ZrGuiButton>(2, "Back");
        for (const char* name : {"placeText", "skill1Text", "rowText5"})
            Add<ZrGuiLabel>(2, name);
        for (const char* name : {"gym3", "twoHorizontalSlot9", "lockerRoom"})
            Add<ZrGuiMultiIcon>(2, name);
        m_kManager = new ZrTrainingExerciseManager();
        m_kScreen = new S();
        m_kScreen->SetExerciseManager(m_kManager.Get());
        m_kScreen->Bind(m_akPages[0].Get(), m_akPages[1].Get(), m_akPages[2].Get());
        m_akPages[1]->SetVisible(false);
        m_akPages[2]->SetVisible(false);
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        if (m_bMadeInput)
            ZrInputStringManager::Destroy();
        m_kWorld.Stop();
        ZrTempFolderFixture::TearDown();
    }
    template <class T>
    T* Add(u32 page, const char* name)
    {
        T* widget = new T();
        widget->SetName(ZrString8(name));
        m_akPages[page]->AddChild(widget);
        return widget;
    }
    template <class T>
    T* W(u32 page, const char* name) const
    {
        return ZrRttiKindCast<T>(m_akPages[page]->FindChild(ZrString8(name)));
    }
    void Click(u32 page, const char* name) { W<ZrGuiButton>(page, name)->OnEvent(ZrGuiButton::EVENT_CLICK, nullptr, 0); }
    std::filesystem::path Saved() const { return Saves() / "Save4" / "TRAINDB.GDB"; }

    ZrTestDataWorldRunner m_kWorld;
    bool m_bMadeInput = false;
    ZrRefPtr<ZrGuiWindow> m_akPages[3];
    ZrRefPtr<ZrTrainingExerciseManager> m_kManager;
    ZrRefPtr<S> m_kScreen;
};
} // namespace

TEST_F(TrainingSchedulerTest, AGoodSaveWritesTheTrainingSlotSetsItAndCloses)
{
    EXPECT_EQ(m_kManager->GetSaveSlot(), -1);
    Click(0, "SaveIconButton");
    EXPECT_EQ(m_kManager->GetSaveSlot(), 4);
    ASSERT_TRUE(std::filesystem::exists(Saved()));
    EXPECT_GT(std::filesystem::file_size(Saved()), 0u);
    EXPECT_FALSE(std::filesystem::exists(Saved().string() + ".tmp"));
    EXPECT_EQ(m_kScreen->GetCloseCount(), 1u);
    EXPECT_FALSE(m_kScreen->IsSaveFailureShown());
    // The image is the training database's: the game's check takes it.
    ZrFileStream stream(ZrPath(Saved().u16string().c_str()), ZrFileStream::READ_ONLY);
    ASSERT_TRUE(stream.IsOpened());
    EXPECT_TRUE(ZrDataDatabase::CheckImage(ZrDataSchema::DATABASE_TRAINING, &stream));
}

TEST_F(TrainingSchedulerTest, AFreshDatabaseReadsTheSavedTrainingRows)
{
    // A schedule of two exercises in the current training.
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const ZrDbRowRef training = data->GetTrainingsTable()->CreateRow();
    for (const u32 id : {7u, 11u}) {
        const ZrDbRowRef row = data->GetTrainingExercisesTable()->CreateRow();
        ZrTrainingExercisesDataTable::SetTraining(row.m_uRecord, training);
        ZrTrainingExercisesDataTable::SetExerciseId(row.m_uRecord, id);
    }
    ASSERT_TRUE(m_kScreen->OnSave());

    // As another process starts: a database of its own, its training part read from the slot.
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    data = ZrDataDatabase::Instance();
    ZrFileStream stream(ZrPath(Saved().u16string().c_str()), ZrFileStream::READ_ONLY);
    ASSERT_TRUE(stream.IsOpened());
    u32 version = 0;
    ASSERT_TRUE(data->LoadTrainDb(&stream, version) && data->BindTrainTables());
    std::vector<u32> ids;
    ZrDataTable* exercises = data->GetTrainingExercisesTable();
    for (u32 slot = 0; slot < exercises->GetRowCount(); ++slot)
        if (const ZrDbRowRef row = exercises->GetRowAt(slot); row.m_uRecord)
            ids.push_back(ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord));
    EXPECT_EQ(ids, (std::vector<u32>{7u, 11u}));
}

TEST_F(TrainingSchedulerTest, AFailedSaveKeepsTheScreenOpenWithItsTextAndThePreviousSaveWhole)
{
    ASSERT_TRUE(m_kScreen->OnSave());
    const std::string previous = SchedulerBytes(Saved());
    ASSERT_FALSE(previous.empty());
    // The file beside the save cannot be made: a folder stands in its place.
    std::filesystem::create_directories(Saved().string() + ".tmp");
    EXPECT_FALSE(m_kScreen->OnSave());
    EXPECT_EQ(m_kScreen->GetCloseCount(), 1u) << "the failed save does not close";
    EXPECT_TRUE(m_kScreen->IsSaveFailureShown());
    auto* text = W<ZrGuiLabel>(0, "SaveFailedText");
    EXPECT_TRUE(text->IsVisible());
    EXPECT_STREQ(text->GetTextKey().CStr(), "ZR_GUI_TRAINING_SCHEDULER_SAVE_FAILED");
    EXPECT_EQ(SchedulerBytes(Saved()), previous);
    EXPECT_EQ(m_kManager->GetSaveSlot(), 4) << "left as the good save set it";

    // Without a slot folder the first save fails as well and leaves the slot unset.
    ZrRefPtr<ZrTrainingExerciseManager> fresh(new ZrTrainingExerciseManager());
    m_kScreen->SetExerciseManager(fresh.Get());
    std::filesystem::remove_all(Saves() / "Save4");
    std::filesystem::create_directories(Saves());
    std::ofstream(Saves() / "Save4") << "not a folder";
    EXPECT_FALSE(m_kScreen->OnSave());
    EXPECT_EQ(fresh->GetSaveSlot(), -1);
}

TEST_F(TrainingSchedulerTest, SaveDoesNothingOnTheOtherPagesAndBackReturnsToTheMainPage)
{
    struct Row
    {
        const char* m_pOpen;
        S::EPage m_ePage;
    };
    const Row rows[] = {{"SaveAsIconButton", S::PAGE_SAVE_AS}, {"LoadIconButton", S::PAGE_LOAD}};
    for (const Row& row : rows) {
        Click(0, row.m_pOpen);
        EXPECT_EQ(m_kScreen->GetPage(), row.m_ePage);
        EXPECT_FALSE(m_kScreen->IsPageShown(S::PAGE_MAIN));
        EXPECT_TRUE(m_kScreen->IsPageShown(row.m_ePage));
        Click(0, "SaveIconButton");
        Click(0, "Cancel");
        EXPECT_EQ(m_kManager->GetSaveSlot(), -1) << row.m_pOpen;
        EXPECT_EQ(m_kScreen->GetCloseCount(), 0u) << row.m_pOpen;
        EXPECT_FALSE(std::filesystem::exists(Saved()));
        Click(row.m_ePage, "Back");
        EXPECT_EQ(m_kScreen->GetPage(), S::PAGE_MAIN);
        EXPECT_TRUE(m_kScreen->IsPageShown(S::PAGE_MAIN));
        EXPECT_FALSE(m_kScreen->IsPageShown(row.m_ePage));
    }
    // Back from the load page leaves the name box as it was.
    auto* box = W<ZrGuiTextInput>(1, "box01");
    Click(0, "LoadIconButton");
    box->BeginEdit(0);
    ASSERT_TRUE(box->IsEditing());
    Click(2, "Back");
    EXPECT_TRUE(box->IsEditing()) << "the load page's Back does not touch the text input";
    Click(0, "SaveAsIconButton");
    Click(1, "Back");
    EXPECT_FALSE(box->IsEditing()) << "the save-as page's Back ends it";
    Click(0, "Cancel");
    EXPECT_EQ(m_kScreen->GetCloseCount(), 1u);
}

TEST_F(TrainingSchedulerTest, TheLoadPageShowsTheSamePlaceholdersWhateverWasSaved)
{
    for (u32 round = 0; round < 2; ++round) {
        m_kScreen->FillLoadPage();
        for (const char* name : {"placeText", "skill1Text", "rowText5"})
            EXPECT_EQ(ZrTestNarrow(W<ZrGuiLabel>(2, name)->GetText()), name);
        for (const char* name : {"gym3", "twoHorizontalSlot9", "lockerRoom"})
            EXPECT_EQ(W<ZrGuiMultiIcon>(2, name)->GetCurrentIcon(), 1) << name;
        ASSERT_TRUE(m_kScreen->OnSave());
        m_kScreen->Bind(m_akPages[0].Get(), m_akPages[1].Get(), m_akPages[2].Get());
    }
}
