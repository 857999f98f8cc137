/*
 * Shows debugging data through two event machines that share one state diagram of hidden, shown
 * and final. openConsole builds a machine type for each view and starts one machine of it. While a
 * view is shown, its state's process calls the machine's process method to refresh graphs or
 * lines, and DRAW_CONSOLE_EVENT runs the action that calls its draw method. The machine types sit
 * in two objects that refer to global process and action pointers; these must be filled before
 * build, and destroy clears them again.
 */
#include "game/mkwconsole.h"

#include "core/kor.h"
#include "core/korkeys.h"
#include "foundation/dbgexception.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwtimer.h"
#include "game/mkwtrace.h"
#include "graphics/pxttext.h"
#include "graphics/pxttransform.h"

#include <algorithm>
#include <new>

namespace
{
constexpr std::uint32_t CONSOLE_COLOR = 0xFFFF0000u;
constexpr int CONSOLE_FONT_ID = 1;
constexpr float GRAPH_WIDTH = 800.0f;
constexpr float GRAPH_HEIGHT = 150.0f;
// Four corners and the first one again, since a line strip does not close itself.
constexpr std::int32_t FRAME_VERTEX_COUNT = 5;
// One vertex for each mean the timer can keep; the stream is created with this size, so update
// must not write more points.
constexpr std::int32_t GRAPH_VERTEX_COUNT = MKWTimer::HISTORY_LENGTH;
// A mean of this many seconds reaches the top of the frame.
constexpr double GRAPH_CEILING = 0.02;
// The reciprocal of GRAPH_CEILING, so that the ceiling maps to exactly one frame height. Change
// the two together.
constexpr double GRAPH_SCALE = 50.0;
// Replaced by the timer's name on the first update.
constexpr const char* PLACEHOLDER_NAME = "Timer";

PXTModel* createLineModel(PXTLibrary* library, PXTStream* stream, std::int32_t vertexCount)
{
    return library->createModel(stream, PXTRange(0, vertexCount), library->primitiveType(PXTPrimitiveType::LINE_STRIP),
                                library->shadeMode(PXTShadeMode::FLAT_SHADING),
                                library->blender(PXTBlender::NO_BLENDING), library->nullTexture());
}

PXTLabel* createConsoleLabel(const std::string& text)
{
    PXTLibrary* library = graphicsLibrary();
    return createLabel(library, fontByID(CONSOLE_FONT_ID), library->blender(PXTBlender::ALPHA_BLENDING), text,
                       PXTUnitScalar(0.0f), PXTUnitScalar(0.0f), PXTColor(CONSOLE_COLOR));
}

// The parts of one of the two machine types: its own states, process object and draw action.
class ConsoleMachineType
{
public:
    // Takes the pointers by reference because they are still null when the two global objects are
    // constructed. build then sees the values that the open functions assign later.
    ConsoleMachineType(KORKeyID toggleKey, MKWConsoleProcess*& process, MKWDrawConsoleAction*& drawAction)
        : mToggleKey(toggleKey), mProcess(process), mDrawAction(drawAction)
    {
    }

    bool isInitialized() const
    {
        // All six parts count, so destroy must reset each of them before the view can be opened
        // again.
        return mMachineType && CONSOLE_SHOWN && CONSOLE_HIDDEN && CONSOLE_FINAL && mProcess && mDrawAction;
    }

    void assertClosed() const { DBG_ASSERT(!isInitialized()); }

    // The states, the machine type and its transitions, once the process and the action exist.
    void build()
    {
        ECAAction* none = &nullAction();
        ECAProcess* idle = &nullProcess();
        ECACondition* always = &tautology();
        // Only the shown state gets the working process. The other two idle, so a hidden view
        // costs no updates and its graphs or lines stay as they were.
        CONSOLE_SHOWN = createState(none, none, mProcess, 0.0);
        CONSOLE_HIDDEN = createState(none, none, idle, 0.0);
        CONSOLE_FINAL = createState(none, none, idle, 0.0);

        ECAEvent* quit = eventByID(QUIT_EVENT);
        // Each key has its own event, numbered from the base by key, which lets the two views
        // react to different keys with the same diagram.
        ECAEvent* toggle = eventByID(KEY_DOWN_EVENT_BASE + mToggleKey);
        ECAEvent* draw = eventByID(DRAW_CONSOLE_EVENT);
        // The sets name the states, events, conditions and actions that the transitions below use;
        // a new transition with another part needs that part here as well.
        mMachineType = createMachineType({CONSOLE_SHOWN, CONSOLE_HIDDEN, CONSOLE_FINAL}, {quit, toggle, draw},
                                         {always}, {none, mDrawAction}, CONSOLE_HIDDEN, CONSOLE_FINAL);
        mMachineType->addTransition(ECATransition(CONSOLE_HIDDEN, toggle, always, none, CONSOLE_SHOWN));
        mMachineType->addTransition(ECATransition(CONSOLE_SHOWN, toggle, always, none, CONSOLE_HIDDEN));
        // Drawing leads back to the same state. The hidden state has no row for this event, and
        // that is what keeps a hidden view off the screen.
        mMachineType->addTransition(ECATransition(CONSOLE_SHOWN, draw, always, mDrawAction, CONSOLE_SHOWN));
        // Both living states have a quit row, so the machine ends whether or not its view is open.
        mMachineType->addTransition(ECATransition(CONSOLE_SHOWN, quit, always, none, CONSOLE_FINAL));
        mMachineType->addTransition(ECATransition(CONSOLE_HIDDEN, quit, always, none, CONSOLE_FINAL));
        DBG_ASSERT(isInitialized());
    }

    void destroy()
    {
        DBG_ASSERT(isInitialized());
        // Parts go after whatever was built from them: first the type, then its states, then the
        // action and the process.
        destroyMachineType(mMachineType);
        destroyState(CONSOLE_FINAL);
        destroyState(CONSOLE_SHOWN);
        destroyState(CONSOLE_HIDDEN);
        delete mDrawAction;
        delete mProcess;
        mMachineType = nullptr;
        CONSOLE_SHOWN = nullptr;
        CONSOLE_HIDDEN = nullptr;
        CONSOLE_FINAL = nullptr;
        // Through the references this also clears the global pointers, so no dangling process or
        // action remains for the next open.
        mDrawAction = nullptr;
        mProcess = nullptr;
    }

    template <class Machine>
    void start()
    {
        // The prototype is a complete machine with a transform node of its own, so graphics must
        // be open here, and it is destroyed again on return.
        const Machine prototype(mMachineType);
        startMachine(prototype);
    }

private:
    KORKeyID mToggleKey;
    MKWConsoleProcess*& mProcess;
    MKWDrawConsoleAction*& mDrawAction;
    ECAMachineType* mMachineType = nullptr;
    ECAState* CONSOLE_SHOWN = nullptr;
    ECAState* CONSOLE_HIDDEN = nullptr;
    ECAState* CONSOLE_FINAL = nullptr;
};

MKWConsoleProcess* mTimeMachineOnProcess = nullptr;
MKWDrawConsoleAction* mDrawTimeMachine = nullptr;
MKWConsoleProcess* mTraceMachineOnProcess = nullptr;
MKWDrawConsoleAction* mDrawTraceMachine = nullptr;

ConsoleMachineType fTimeMachineType(KEY_F2, mTimeMachineOnProcess, mDrawTimeMachine);
ConsoleMachineType fTraceMachineType(KEY_F1, mTraceMachineOnProcess, mDrawTraceMachine);
} // namespace

MKWTimeGraph::MKWTimeGraph()
{
    PXTLibrary* library = graphicsLibrary();
    const PXTColor color(CONSOLE_COLOR);

    mFrameStream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, FRAME_VERTEX_COUNT, 0);
    const std::vector<PXTVector> corners = {PXTVector(0.0f, 0.0f), PXTVector(0.0f, GRAPH_HEIGHT),
                                            PXTVector(GRAPH_WIDTH, GRAPH_HEIGHT), PXTVector(GRAPH_WIDTH, 0.0f),
                                            PXTVector(0.0f, 0.0f)};
    library->beginChange(mFrameStream);
    mFrameStream->setPositions(0, PXTRange(0, FRAME_VERTEX_COUNT), corners);
    mFrameStream->setColors(0, PXTRange(0, FRAME_VERTEX_COUNT), std::vector<PXTColor>(FRAME_VERTEX_COUNT, color));
    library->endChange(mFrameStream);
    mFrameModel = createLineModel(library, mFrameStream, FRAME_VERTEX_COUNT);

    mGraphStream = library->createStream(PXTStream::COLOR_VERTEX_FORMAT, GRAPH_VERTEX_COUNT, 0);
    library->beginChange(mGraphStream);
    // The colours never change and are written once; the positions come with each update.
    mGraphStream->setColors(0, PXTRange(0, GRAPH_VERTEX_COUNT), std::vector<PXTColor>(GRAPH_VERTEX_COUNT, color));
    library->endChange(mGraphStream);
    mGraphModel = createLineModel(library, mGraphStream, GRAPH_VERTEX_COUNT);

    mLabel = createConsoleLabel(PLACEHOLDER_NAME);
    DBG_ASSERT(invariant());
}

MKWTimeGraph::~MKWTimeGraph() noexcept(false)
{
    DBG_ASSERT(invariant());
    PXTLibrary* library = graphicsLibrary();
    // The label is independent, but each model goes before the stream it draws from.
    destroyLabel(mLabel);
    library->destroy(mGraphModel);
    library->destroy(mGraphStream);
    library->destroy(mFrameModel);
    library->destroy(mFrameStream);
}

void MKWTimeGraph::update(const MKWTimer& timer)
{
    const std::deque<double>& history = timer.history();
    const std::int32_t n = static_cast<std::int32_t>(history.size());
    // A full history of 100 means puts the points 8 units apart, from x = 0 to x = 792; a shorter
    // one is stretched over the same width.
    const double dx = GRAPH_WIDTH / static_cast<double>(n);
    std::vector<PXTVector> points;
    points.reserve(history.size());
    double x = 0.0;
    for (const double mean : history)
    {
        // A mean of 0.01 s gives 0.01 * 50 * 150 = 75 units, half the height, while 0.05 s is cut
        // to 0.02 and lands on the top edge at 150.
        const double v = std::min(mean, GRAPH_CEILING);
        points.emplace_back(static_cast<float>(x), static_cast<float>(v * GRAPH_SCALE * GRAPH_HEIGHT));
        x += dx;
    }
    PXTLibrary* library = graphicsLibrary();
    library->beginChange(mGraphStream);
    mGraphStream->setPositions(0, PXTRange(0, n), points);
    library->endChange(mGraphStream);

    // Graphs are matched to timers by position, so a graph can pass to another timer when one
    // opens or closes. The comparison leaves the label alone in the usual case of an unchanged
    // name.
    if (mLabel->text() != timer.name())
        mLabel->setText(timer.name());
}

void MKWTimeGraph::draw()
{
    PXTLibrary* library = graphicsLibrary();
    library->drawModel(mFrameModel);
    library->drawModel(mGraphModel);
    mLabel->draw();
}

bool MKWTimeGraph::invariant() const
{
    return mFrameStream && mFrameModel && mGraphStream && mGraphModel && mLabel;
}

MKWConsoleMachine::MKWConsoleMachine(ECAMachineType* type) : ECAMachine(type)
{
    DBG_ASSERT(invariant());
}

MKWConsoleMachine::~MKWConsoleMachine() noexcept(false)
{
    DBG_ASSERT(invariant());
}

MKWTimeMachine::MKWTimeMachine(ECAMachineType* type) : MKWConsoleMachine(type)
{
    // One node serves all graphs; draw moves it before each of them.
    mNode = createTranslation(graphicsLibrary(), PXTVector(0.0f, 0.0f));
    DBG_ASSERT(invariant());
}

MKWTimeMachine::~MKWTimeMachine() noexcept(false)
{
    DBG_ASSERT(invariant());
    for (MKWTimeGraph* graph : mGraphs)
        delete graph;
    mGraphs.clear();
    graphicsLibrary()->destroy(mNode);
}

ECAClonable* MKWTimeMachine::clone() const
{
    DBG_ASSERT(invariant());
    // The new machine shares the type but gets its own node and starts without graphs, which its
    // first process call creates. Sharing them would make two destructors delete the same objects.
    MKWTimeMachine* clone = new (std::nothrow) MKWTimeMachine(type());
    DBG_ASSERT(clone);
    return clone;
}

void MKWTimeMachine::process()
{
    const std::set<MKWTimer*>& timers = openedTimers();
    // Brings the number of graphs in line with the open timers before any update, so that the
    // index below stays in range. Graphs are added and dropped at the end, and the others are
    // reused.
    while (mGraphs.size() < timers.size())
    {
        MKWTimeGraph* timeGraph = new (std::nothrow) MKWTimeGraph();
        DBG_ASSERT(timeGraph);
        mGraphs.push_back(timeGraph);
    }
    while (mGraphs.size() > timers.size())
    {
        delete mGraphs.back();
        mGraphs.pop_back();
    }
    std::size_t i = 0;
    // The set is ordered by pointer, so the stacking follows the timers' addresses and not the
    // order in which they were opened.
    for (const MKWTimer* timer : timers)
        mGraphs[i++]->update(*timer);
}

void MKWTimeMachine::draw()
{
    PXTLibrary* library = graphicsLibrary();
    library->beginFrame(space());
    // The left edge lies one graph width in from the right border. With yMin = 0 the graphs start
    // at heights 0, 150, 300 and so on.
    PXTVector p(space()->xMax() - GRAPH_WIDTH, space()->yMin());
    for (MKWTimeGraph* graph : mGraphs)
    {
        // p is a position in the space, not a step from the last graph, so each push needs its pop
        // or the offsets would add up.
        setTranslation(library, mNode, p);
        library->pushTransform(mNode);
        graph->draw();
        library->popTransform();
        p += PXTVector(0.0f, GRAPH_HEIGHT);
    }
    library->endFrame();
}

bool MKWTimeMachine::invariant() const
{
    return mNode && ECAMachine::invariant();
}

MKWTraceMachine::MKWTraceMachine(ECAMachineType* type) : MKWConsoleMachine(type)
{
    mNode = createTranslation(graphicsLibrary(), PXTVector(0.0f, 0.0f));
    DBG_ASSERT(invariant());
}

MKWTraceMachine::~MKWTraceMachine() noexcept(false)
{
    DBG_ASSERT(invariant());
    for (PXTLabel* line : mLines)
        destroyLabel(line);
    mLines.clear();
    graphicsLibrary()->destroy(mNode);
}

ECAClonable* MKWTraceMachine::clone() const
{
    DBG_ASSERT(invariant());
    // As with the time machine, the copy has its own node and no labels, since each machine
    // destroys the labels it holds.
    MKWTraceMachine* clone = new (std::nothrow) MKWTraceMachine(type());
    DBG_ASSERT(clone);
    return clone;
}

void MKWTraceMachine::process()
{
    // Drains the trace queue, oldest line first. This runs only while the view is shown, so the
    // first update after F1 takes in whatever is waiting by then.
    while (!traceLinesAreEmpty())
    {
        // The label is made before the pop, while the front line still exists.
        mLines.push_back(createConsoleLabel(frontTraceLine()));
        popTraceLine();
    }
    // With 28 lines kept and 5 new ones, the 3 oldest labels are destroyed and 30 remain.
    while (mLines.size() > TRACE_LINE_COUNT)
    {
        destroyLabel(mLines.front());
        mLines.pop_front();
    }
}

void MKWTraceMachine::draw()
{
    PXTLibrary* library = graphicsLibrary();
    library->beginFrame(space());
    PXTVector p(space()->xMin(), space()->yMin());
    // Runs from newest to oldest, so the newest line sits at the bottom and each older one is
    // raised by the heights of those below it.
    for (auto line = mLines.rbegin(); line != mLines.rend(); ++line)
    {
        setTranslation(library, mNode, p);
        library->pushTransform(mNode);
        (*line)->draw();
        library->popTransform();
        p += PXTVector(0.0f, (*line)->height());
    }
    library->endFrame();
}

bool MKWTraceMachine::invariant() const
{
    return mNode && ECAMachine::invariant();
}

void MKWConsoleProcess::operator()(ECAMachine& machine)
{
    // The cast holds because this process is put only into the two console machine types, and both
    // are started with classes derived from MKWConsoleMachine. Using it in another type would
    // break that.
    static_cast<MKWConsoleMachine&>(machine).process();
}

ECAClonable* MKWConsoleProcess::clone() const
{
    MKWConsoleProcess* clone = new (std::nothrow) MKWConsoleProcess();
    DBG_ASSERT(clone);
    return clone;
}

void MKWDrawConsoleAction::operator()(ECAMachine& machine)
{
    // Relies on the same rule as the process: only console machines may run this action.
    static_cast<MKWConsoleMachine&>(machine).draw();
}

ECAClonable* MKWDrawConsoleAction::clone() const
{
    MKWDrawConsoleAction* clone = new (std::nothrow) MKWDrawConsoleAction();
    DBG_ASSERT(clone);
    return clone;
}

void openTimeMachine()
{
    fTimeMachineType.assertClosed();
    // Process and action must exist before build, which hands them to the shown state and the draw
    // transition. From there on the type object is in charge of them, and its destroy deletes
    // both.
    mTimeMachineOnProcess = new (std::nothrow) MKWConsoleProcess();
    DBG_ASSERT(mTimeMachineOnProcess);
    mDrawTimeMachine = new (std::nothrow) MKWDrawConsoleAction();
    DBG_ASSERT(mDrawTimeMachine);
    fTimeMachineType.build();
}

void closeTimeMachine()
{
    fTimeMachineType.destroy();
}

void startTimeMachine()
{
    fTimeMachineType.start<MKWTimeMachine>();
}

void openTraceMachine()
{
    fTraceMachineType.assertClosed();
    mTraceMachineOnProcess = new (std::nothrow) MKWConsoleProcess();
    DBG_ASSERT(mTraceMachineOnProcess);
    mDrawTraceMachine = new (std::nothrow) MKWDrawConsoleAction();
    DBG_ASSERT(mDrawTraceMachine);
    fTraceMachineType.build();
}

void closeTraceMachine()
{
    fTraceMachineType.destroy();
}

void startTraceMachine()
{
    fTraceMachineType.start<MKWTraceMachine>();
}

void openConsole()
{
    openTimeMachine();
    // A machine needs its finished type, so each open comes before its start.
    startTimeMachine();
    openTraceMachine();
    startTraceMachine();
}

void closeConsole()
{
    closeTraceMachine();
    closeTimeMachine();
}
