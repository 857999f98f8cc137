#pragma once

// The debug console: two views drawn over the screens, each one event machine. F2 shows and
// hides a time graph per open profiling timer, F1 the newest trace lines.

#include "machines/eca.h"

#include <deque>
#include <vector>

class MKWTimer;
class PXTLabel;
class PXTModel;
class PXTStream;
class PXTTransform;

// The last 100 means of one timer in a red frame of 800 x 150 units, with the timer's name.
class MKWTimeGraph
{
public:
    MKWTimeGraph();
    MKWTimeGraph(const MKWTimeGraph&) = delete;
    MKWTimeGraph& operator=(const MKWTimeGraph&) = delete;
    virtual ~MKWTimeGraph() noexcept(false);

    // 20 ms and more reach the top of the frame.
    void update(const MKWTimer& timer);
    // The frame, the graph and the name, at the current transform; inside a frame.
    void draw();

    bool invariant() const;

private:
    PXTStream* mFrameStream = nullptr;
    PXTModel* mFrameModel = nullptr;
    PXTStream* mGraphStream = nullptr;
    PXTModel* mGraphModel = nullptr;
    PXTLabel* mLabel = nullptr;
};

// A view: its process runs once per update while shown, its draw on DRAW_CONSOLE_EVENT.
class MKWConsoleMachine : public ECAMachine
{
public:
    explicit MKWConsoleMachine(ECAMachineType* type);
    ~MKWConsoleMachine() noexcept(false) override;

    virtual void process() = 0;
    virtual void draw() = 0;
};

// One graph per open timer, stacked upward from the bottom of the right half of the space.
class MKWTimeMachine : public MKWConsoleMachine
{
public:
    explicit MKWTimeMachine(ECAMachineType* type);
    ~MKWTimeMachine() noexcept(false) override;

    ECAClonable* clone() const override;
    void process() override;
    void draw() override;

    bool invariant() const;

private:
    PXTTransform* mNode = nullptr;
    std::vector<MKWTimeGraph*> mGraphs;
};

// The newest trace lines, stacked upward from the bottom-left corner of the space.
class MKWTraceMachine : public MKWConsoleMachine
{
public:
    static constexpr std::size_t TRACE_LINE_COUNT = 30;

    explicit MKWTraceMachine(ECAMachineType* type);
    ~MKWTraceMachine() noexcept(false) override;

    ECAClonable* clone() const override;
    void process() override;
    void draw() override;

    bool invariant() const;

private:
    PXTTransform* mNode = nullptr;
    std::deque<PXTLabel*> mLines; // oldest first
};

class MKWConsoleProcess : public ECAProcess
{
public:
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;
};

class MKWDrawConsoleAction : public ECAAction
{
public:
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;
};

// Builds both machine types and starts the time machine, then the trace machine; both hidden.
void openConsole();
// Destroys both machine types; their machines have ended on QUIT_EVENT.
void closeConsole();

void openTimeMachine();
void closeTimeMachine();
void startTimeMachine();
void openTraceMachine();
void closeTraceMachine();
void startTraceMachine();
