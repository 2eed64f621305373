// ZrGuiInterface: one interface of the GUI manager (a piece of GUI made of Flash movies: a screen's overlay, a pop-up,
// the cursor, a movie on a model): its initialisation status, depth, pause and visibility and the operations the GUI
// manager and the input events manager call. ZrGuiObject, the base of layout objects, lives in gui/ZrGuiObject.h.
#pragma once

#include "app/ZrBaseGuiInterfaceClass.h"
#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrTask.h"
#include "gui/ZrGuiObject.h"
#include "rtti/ZrRttiGenericType.h"

#include <atomic>
#include <vector>

class ZrGuiMovie;
class ZrTaskWorkflow;
class ZrGuiOverlayInputRouter;
class ZrSimpleModel;

// The records of a counted array (an interface's items), walked as references.
template <class T>
class ZrGuiRecords
{
public:
    explicit ZrGuiRecords(const std::vector<ZrRefPtr<T>>& items) : m_pItems(&items) {}
    struct Iterator
    {
        typename std::vector<ZrRefPtr<T>>::const_iterator m_kAt;
        T& operator*() const { return **m_kAt; }
        Iterator& operator++()
        {
            ++m_kAt;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_kAt != other.m_kAt; }
    };
    Iterator begin() const { return {m_pItems->begin()}; }
    Iterator end() const { return {m_pItems->end()}; }

private:
    const std::vector<ZrRefPtr<T>>* m_pItems;
};

class ZrGuiInterface : public ZrBaseGuiInterfaceClass
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum InitialisationStatus : i32
    {
        UNINITIALISED = 0,
        ASYNCHRONOUS_LOADING = 1,
        LOADED = 2,
        COMPLETED = 3,
    };
    // The kinds GetInterfaceType answers; kind k draws at depths from k × ZR_GUI_MANAGER_DEPTH_GAP.
    enum EInterfaceType : i32
    {
        INTERFACE_TYPE_PLAIN = 0,
        INTERFACE_TYPE_ACTIVATOR = 1,
        INTERFACE_TYPE_3D = 2,
        INTERFACE_TYPE_2D = 3,
        INTERFACE_TYPE_CURSOR = 4,
        INTERFACE_TYPE_COUNT = 5,
    };
    // Display modes of SetDisplayMode.
    enum EDisplayMode : i32
    {
        DISPLAY_RUNNING = 0,
        DISPLAY_PAUSED = 1,
        DISPLAY_HIDDEN = 2,
    };

    ZrGuiInterface() = default;
    // Waits for a load job still running; a screen whose job touches its own members waits in its own destructor.
    ~ZrGuiInterface() override;

    // The virtual operations in their slot order. SetDepth stores the depth (also the input priority) and answers
    // the next free depth of the kind.
    virtual i32 SetDepth(i32 depth);
    virtual i32 GetInterfaceType() const { return INTERFACE_TYPE_PLAIN; }
    virtual bool IsVisible() const { return m_bVisible; }
    virtual void SetVisible(bool visible) { m_bVisible = visible; }
    // The first movie whose label equals; null when none.
    virtual ZrGuiMovie* GetMovie(ZrLabel8 label) const;
    virtual void SetMovieVisible(ZrLabel8, bool) {}
    virtual void Update() {}
    virtual void SetPaused(bool paused) { m_bPaused = paused; }
    // 0 running and visible, 1 paused and visible, 2 paused and hidden; other values do nothing.
    virtual void SetDisplayMode(i32 mode);
    // The manager's closing step, in the update after CloseInterface.
    virtual void Detach() {}
    // The manager's opening step; an interface that loads asynchronously switches its status itself.
    virtual bool Initialise() { return true; }
    virtual void SetInputRouter(ZrGuiOverlayInputRouter*) {}
    virtual void OnClose() {}
    virtual void MarkCompleted() { SetStatus(COMPLETED); }
    // Runs after a movie's ActionScript is ready (its nodes registered).
    virtual void OnMovieLoaded() {}

    // The layout file's top movie, read through the object stream; null after one line.
    static ZrRefPtr<ZrGuiMovie> ReadGuiFile(const ZrPath& path);
    // The invisible pick box of a movie on a model: a node (named, or not) whose collision box, flat in y, is width
    // by height with the node at the alignment's place (0 top left ... 8 bottom right; others: centred).
    static ZrRefPtr<ZrSimpleModel> CreatePickModel(const ZrStringBase8& name, f32 width, f32 height, i32 alignment);
    static ZrRefPtr<ZrSimpleModel> CreateUnnamedPickModel(f32 width, f32 height, i32 alignment);

    // Release and acquire: a load job's LOADED publishes the widget tree it built to the manager's thread.
    InitialisationStatus GetStatus() const { return m_eStatus.load(std::memory_order_acquire); }
    void SetStatus(InitialisationStatus status) { m_eStatus.store(status, std::memory_order_release); }
    // Whether a load job has been started and not yet waited for.
    bool HasLoadJob() const { return m_pLoadWorkflow != nullptr; }
    // Blocks until the started load job has ended; nothing without one. Main thread.
    void WaitLoadJob();
    // Whether StartLoadJob hands its job to a worker (the game's mode, set by the game application) or runs it at
    // once (the default: tools and tests that drive an interface's load step by step).
    static void SetLoadJobsOnWorkers(bool workers) { s_bLoadJobsOnWorkers.store(workers); }
    static bool AreLoadJobsOnWorkers() { return s_bLoadJobsOnWorkers.load(); }
    // The manager's step once a worker's load job has set LOADED: waits for the job, then runs OnLoadJobEnded on
    // the main thread. Nothing when no job is outstanding (an inline job already ended).
    void EndLoadJob();
    bool IsPaused() const { return m_bPaused; }
    i32 GetDepth() const { return m_iDepth; }
    // RouteInput (true) when the picked movie changed since input was last routed.
    void RefreshPicking() override;
    virtual void RouteInput(bool) {}

protected:
    // Runs the job (which builds only the interface's own widget tree and ends by setting LOADED) on a mask-1
    // worker in a workflow of its own, holding the Flash manager's lock so that the main thread's movie passes wait
    // for the movies it creates; here at once without a task scheduler or outside the workers' mode. False when no
    // task could be made in the workers' mode (the job then ran here).
    bool StartLoadJob(ZrTaskJob* job);
    // The main thread's part of a load after its job: what reads the level or the database. Runs right after an
    // inline job, else in the manager's update before MarkCompleted.
    virtual void OnLoadJobEnded() {}

    std::atomic<InitialisationStatus> m_eStatus{UNINITIALISED};
    u32 m_uPickedMovie = 0;
    u32 m_uRoutedMovie = 0;
    bool m_bPaused = false;
    i32 m_iDepth = 0;
    bool m_bVisible = true;

private:
    // The job as the worker runs it: the interface's job inside the Flash manager's lock.
    class LockedLoadJob : public ZrTaskJob
    {
    public:
        void Invoke() override;
        ZrTaskJob* m_pJob = nullptr;
    };
    LockedLoadJob m_kLockedLoadJob;
    ZrTaskWorkflow* m_pLoadWorkflow = nullptr;
    static std::atomic<bool> s_bLoadJobsOnWorkers;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrGuiInterface::InitialisationStatus);
