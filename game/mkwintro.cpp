/*
 * Builds and runs the intro screen: drifting particles, two logos and scrolling texts, driven by a
 * state machine with a hidden, a shown and a final state. The start event randomizes the motion
 * and shows the screen; while shown, the state's process moves the particles and texts, and a draw
 * event paints one frame. Both work on file-level data, so there is one intro at a time. openIntro
 * needs open graphics and creates the machine last; closeIntro takes the machine's parts down
 * first and then what they used.
 */
#include "game/mkwintro.h"

#include "core/kor.h"
#include "foundation/dbgexception.h"
#include "foundation/rndtool.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwscroll.h"
#include "game/mkwtimer.h"
#include "graphics/pxtsprite.h"
#include "graphics/pxttransform.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr double PI = 3.141592654;
constexpr double TWO_PI = 2.0 * PI;

// Ranges of the motion parameters: minimum and width.
constexpr double PHASE_MINIMUM = 0.0;
// A random draw runs from 0 to the width and the minimum is added afterwards, so the RANGE values
// are widths and not upper limits.
const double PHASE_RANGE = TWO_PI - PHASE_MINIMUM;
constexpr double OFFSET_MINIMUM = 0.0;
// The phase difference between neighbours in the particle vector; near 0 they almost coincide.
const double OFFSET_RANGE = PI - OFFSET_MINIMUM;
constexpr double STEP_MINIMUM = 0.001;
// Steps are radians per tick: a sine repeats after about 6283 ticks at 0.001 and after about 314
// at 0.02.
const double STEP_RANGE = 0.02 - STEP_MINIMUM;
constexpr double SCALE_OFFSET_MINIMUM = 0.1;
const double SCALE_OFFSET_RANGE = 0.4 - SCALE_OFFSET_MINIMUM;
constexpr double SCALE_STEP_MINIMUM = 0.01;
const double SCALE_STEP_RANGE = 0.02 - SCALE_STEP_MINIMUM;

// Where the particles go and how large they grow.
constexpr double X_MINIMUM = -800.0;
const double X_RANGE = 800.0 - X_MINIMUM;
constexpr double Y_MINIMUM = -600.0;
const double Y_RANGE = 600.0 - Y_MINIMUM;
constexpr double SCALE_MINIMUM = 150.0;
// The particle sprite type is 2 x 2, so scales of 150 to 200 give particles 300 to 400 units wide
// and high.
const double SCALE_RANGE = 200.0 - SCALE_MINIMUM;

constexpr int PARTICLE_SPRITE_TYPE_ID = 7;
constexpr int MURKWELL_LOGO_SPRITE_TYPE_ID = 5;
constexpr int TARNHOLT_LOGO_SPRITE_TYPE_ID = 6;
constexpr std::uint32_t BACKGROUND_COLOR = 0x00303080u;

constexpr float SCROLL_TEXT_LEFT = -800.0f;
constexpr float SCROLL_TEXT_RIGHT = 800.0f;
// Includes the terminating zero; a longer literal in the table does not compile.
constexpr std::size_t SCROLL_TEXT_LENGTH = 10240;

struct ScrollTextRecord
{
    std::int32_t fontID;
    std::int32_t blendingMethod;
    std::uint32_t boxColor;
    std::uint32_t textColor;
    float y;
    float speed;
    char text[SCROLL_TEXT_LENGTH];
};

// The two lines are 64 units apart, at y = -536 and y = -472, and the upper one has twice the
// speed value.
const ScrollTextRecord SCROLL_TEXT_RECORDS[] = {
    {1, PXTBlender::ADDITIVE_BLENDING, 0x40000000u, 0xFFFF8080u, -536.0f, 1.0f,
     "Quick help; [ESCAPE] - main menu; [UP/DOWN-ARROW] - menu navigation; [RETURN] - select menu item; "
     "[LEFT MOUSE BUTTON] - Start game / Fire"},
    {1, PXTBlender::ADDITIVE_BLENDING, 0x40000000u, 0xFFFF8080u, -472.0f, 2.0f,
     "Welcome to Murkwell 1.0! Your mission is simple to learn but hard to master: split or repel the "
     "attacking blobs into ever smaller blobs until they vanish, before they can wear down your "
     "defences. Blobs come in four different colors; red, green, blue, and purple. A blob splits only "
     "when it is hit by a bullet of its own color, and it breaks into two blobs of the next smaller "
     "size that fly off to either side; a blob of the smallest size vanishes. A bullet of any other "
     "color does not harm a blob at all: it just repels it and pushes it back for a while. Aim with "
     "the mouse and fire with the left mouse button, and keep an eye on the colors of the shells in "
     "your clip, because they change every time the gun reloads. Each blob that reaches the shield "
     "around your gun tower reduces the energy of the shield, and the energy is shown by the radius of "
     "the shield, so a shrinking shield means that you are in real trouble. When the shield finally "
     "collapses the game is over. Murkwell mixes action with strategy: every split makes two smaller "
     "and faster blobs that must be dealt with later on, and many small and fast blobs are much harder "
     "to hit than one large and slow blob. So while small splinters are flying about, repelling a "
     "large blob with a bullet of another color can be the better move than splitting it into even "
     "more trouble. Choose your shots wisely and the high-score table will be yours. For more "
     "information about this game and our other games, please visit the Tarnholt web site."},
};

// Owns the particles. The place in the vector matters: it sets how many phase offsets a particle
// is ahead.
std::vector<MKWParticle*> fParticleVector;

PXTTransform* fMurkwellLogoNode = nullptr;
PXTSprite* fMurkwellLogoSprite = nullptr;
PXTTransform* fTarnholtLogoNode = nullptr;
PXTSprite* fTarnholtLogoSprite = nullptr;

std::set<MKWScrollText*> fIntroScrollTexts;

// Motion parameters: index 0 is "1", index 1 is "2".
double fXPhase[2];
// Offsets and steps stay fixed from one randomizing to the next, while the phases advance with
// each tick.
double fXOffset[2];
double fXStep[2];
double fYPhase[2];
double fYOffset[2];
double fYStep[2];
double fScalePhase[2];
double fScaleOffset[2];
double fScaleStep[2];

MKWIntroProcess* introMachineProcess = nullptr;
MKWDrawIntroAction* drawIntroMachine = nullptr;
MKWRandomizeIntroAction* randomizeIntroMachine = nullptr;
ECAState* INTRO_HIDDEN = nullptr;
ECAState* INTRO_SHOWN = nullptr;
ECAState* INTRO_FINAL = nullptr;
ECAMachineType* fIntroMachineType = nullptr;

bool particleSystemIsInitialized()
{
    return !fParticleVector.empty();
}

bool murkwellLogoIsInitialized()
{
    return fMurkwellLogoSprite != nullptr;
}

bool tarnholtLogoIsInitialized()
{
    return fTarnholtLogoSprite != nullptr;
}

double drawParameter(double minimum, double range)
{
    return randomTool()->uniformReal(0.0, range) + minimum;
}

// A random frame of the particle sprite type.
void drawParticleFrame(MKWParticle* particle)
{
    const PXTSpriteType* spriteType = spriteTypeByID(PARTICLE_SPRITE_TYPE_ID);
    // Frame indexes start at 0, so the upper bound is the count less one: 3 for the 4 x 4 frames
    // of this type.
    const std::int32_t column = randomTool()->uniformInteger(0, spriteType->frameColumnCount() - 1);
    const std::int32_t row = randomTool()->uniformInteger(0, spriteType->frameRowCount() - 1);
    particle->mSprite->setFrame(column, row);
}

void drawLogo(PXTTransform* node, PXTSprite* sprite)
{
    graphicsLibrary()->pushTransform(node);
    sprite->draw();
    graphicsLibrary()->popTransform();
}

void introTick(MKWIntroMachine& machine)
{
    machine.tickTimer()->begin();
    animateParticles();
    updateScrollTexts();
    machine.tickTimer()->end();
}
} // namespace

MKWIntroMachine::MKWIntroMachine(ECAMachineType* type) : ECAMachine(type)
{
    // The timers belong to this object: a clone runs this constructor too, so each destructor
    // closes what its own constructor opened.
    mDrawTimer = openTimer("Draw intro");
    mTickTimer = openTimer("Tick intro");
    DBG_ASSERT(invariant());
}

// A destructor is noexcept by default, and an exception leaving it would then end the program;
// noexcept(false) lets one thrown by a failed assertion reach the caller.
MKWIntroMachine::~MKWIntroMachine() noexcept(false)
{
    DBG_ASSERT(invariant());
    closeTimer(mDrawTimer);
    closeTimer(mTickTimer);
    mDrawTimer = nullptr;
    mTickTimer = nullptr;
}

ECAClonable* MKWIntroMachine::clone() const
{
    // Builds a new machine from the type instead of copying, because copied timer pointers would
    // be closed twice. The nothrow form returns null on failure, which the assertion then catches.
    MKWIntroMachine* clone = new (std::nothrow) MKWIntroMachine(type());
    DBG_ASSERT(clone);
    return clone;
}

bool MKWIntroMachine::invariant() const
{
    return mDrawTimer && mTickTimer && ECAMachine::invariant();
}

MKWDrawIntroAction::MKWDrawIntroAction()
{
    DBG_ASSERT(invariant());
}

MKWDrawIntroAction::~MKWDrawIntroAction() noexcept(false)
{
    DBG_ASSERT(invariant());
}

void MKWDrawIntroAction::operator()(ECAMachine& machine)
{
    // The cast is unchecked. It holds because this action belongs to the intro machine type, and
    // startIntroMachine starts an MKWIntroMachine of that type.
    drawIntro(static_cast<MKWIntroMachine&>(machine));
}

ECAClonable* MKWDrawIntroAction::clone() const
{
    MKWDrawIntroAction* clone = new (std::nothrow) MKWDrawIntroAction();
    DBG_ASSERT(invariant());
    DBG_ASSERT(clone);
    return clone;
}

MKWRandomizeIntroAction::MKWRandomizeIntroAction()
{
    DBG_ASSERT(invariant());
}

MKWRandomizeIntroAction::~MKWRandomizeIntroAction() noexcept(false)
{
    DBG_ASSERT(invariant());
}

void MKWRandomizeIntroAction::operator()(ECAMachine&)
{
    randomizeParticles();
}

ECAClonable* MKWRandomizeIntroAction::clone() const
{
    MKWRandomizeIntroAction* clone = new (std::nothrow) MKWRandomizeIntroAction();
    DBG_ASSERT(invariant());
    DBG_ASSERT(clone);
    return clone;
}

MKWIntroProcess::MKWIntroProcess()
{
    DBG_ASSERT(invariant());
}

MKWIntroProcess::~MKWIntroProcess() noexcept(false)
{
    DBG_ASSERT(invariant());
}

// Runs as the process of INTRO_SHOWN, while the other two states have the null process, so nothing
// moves while the intro is hidden.
void MKWIntroProcess::operator()(ECAMachine& machine)
{
    introTick(static_cast<MKWIntroMachine&>(machine));
}

ECAClonable* MKWIntroProcess::clone() const
{
    MKWIntroProcess* clone = new (std::nothrow) MKWIntroProcess();
    DBG_ASSERT(invariant());
    DBG_ASSERT(clone);
    return clone;
}

MKWParticle* createParticle()
{
    MKWParticle* particle = new (std::nothrow) MKWParticle();
    DBG_ASSERT(particle);
    PXTLibrary* library = graphicsLibrary();
    particle->mScalingNode = createScaling(library, PXTVector(1.0f, 1.0f));
    particle->mTranslationNode = createTranslation(library, PXTVector(0.0f, 0.0f));
    particle->mSprite = createSprite(spriteTypeByID(PARTICLE_SPRITE_TYPE_ID), 0, 0);
    return particle;
}

// Gives the particles a first random frame. The motion parameters are still 0 here;
// randomizeParticles sets them on the start event and draws new frames as well.
void openParticleSystem()
{
    DBG_ASSERT(!particleSystemIsInitialized());
    for (std::size_t i = 0; i < PARTICLE_COUNT; ++i)
    {
        const PXTSpriteType* spriteType = spriteTypeByID(PARTICLE_SPRITE_TYPE_ID);
        const std::int32_t column = randomTool()->uniformInteger(0, spriteType->frameColumnCount() - 1);
        const std::int32_t row = randomTool()->uniformInteger(0, spriteType->frameRowCount() - 1);
        MKWParticle* particle = createParticle();
        particle->mSprite->setFrame(column, row);
        fParticleVector.push_back(particle);
    }
    DBG_ASSERT(PARTICLE_COUNT == fParticleVector.size());
}

void openMurkwellLogo()
{
    DBG_ASSERT(!murkwellLogoIsInitialized());
    // The sprite type is 1200 x 600 and anchored at the middle of its top edge, so the logo fills
    // x from -600 to 600 and y from 0 to 600.
    fMurkwellLogoNode = createTranslation(graphicsLibrary(), PXTVector(0.0f, 600.0f));
    fMurkwellLogoSprite = createSprite(spriteTypeByID(MURKWELL_LOGO_SPRITE_TYPE_ID), 0, 0);
    DBG_ASSERT(murkwellLogoIsInitialized());
}

void openTarnholtLogo()
{
    DBG_ASSERT(!tarnholtLogoIsInitialized());
    // This type is 512 x 512 and anchored at the middle of its bottom edge, so the logo reaches
    // from y = -600 up to -88.
    fTarnholtLogoNode = createTranslation(graphicsLibrary(), PXTVector(0.0f, -600.0f));
    fTarnholtLogoSprite = createSprite(spriteTypeByID(TARNHOLT_LOGO_SPRITE_TYPE_ID), 0, 0);
    DBG_ASSERT(tarnholtLogoIsInitialized());
}

void openIntroScrollTexts()
{
    for (const ScrollTextRecord& record : SCROLL_TEXT_RECORDS)
    {
        PXTFont* font = fontByID(record.fontID);
        PXTBlender* blender = graphicsLibrary()->blender(record.blendingMethod);
        const PXTColor boxColor(record.boxColor);
        const PXTColor textColor(record.textColor);
        const std::string text(record.text);
        fIntroScrollTexts.insert(openScrollText(font, blender, boxColor, textColor, text, record.y, SCROLL_TEXT_LEFT,
                                                SCROLL_TEXT_RIGHT, record.speed));
    }
}

// Gives x and y two sets of phase, offset and step apiece and the two scale axes one each, then
// new frames to the existing particles. The order of the draws decides which random number goes
// where, so reordering the loops changes the picture that a repeated random sequence yields.
void randomizeParticles()
{
    for (double* phase : {&fXPhase[0], &fXPhase[1]})
        *phase = drawParameter(PHASE_MINIMUM, PHASE_RANGE);
    for (double* offset : {&fXOffset[0], &fXOffset[1]})
        *offset = drawParameter(OFFSET_MINIMUM, OFFSET_RANGE);
    for (double* step : {&fXStep[0], &fXStep[1]})
        *step = drawParameter(STEP_MINIMUM, STEP_RANGE);
    for (double* phase : {&fYPhase[0], &fYPhase[1]})
        *phase = drawParameter(PHASE_MINIMUM, PHASE_RANGE);
    for (double* offset : {&fYOffset[0], &fYOffset[1]})
        *offset = drawParameter(OFFSET_MINIMUM, OFFSET_RANGE);
    for (double* step : {&fYStep[0], &fYStep[1]})
        *step = drawParameter(STEP_MINIMUM, STEP_RANGE);
    // The three values of the first scale, then those of the second.
    for (int i = 0; i < 2; ++i)
    {
        fScalePhase[i] = drawParameter(PHASE_MINIMUM, PHASE_RANGE);
        fScaleOffset[i] = drawParameter(SCALE_OFFSET_MINIMUM, SCALE_OFFSET_RANGE);
        fScaleStep[i] = drawParameter(SCALE_STEP_MINIMUM, SCALE_STEP_RANGE);
    }
    for (MKWParticle* particle : fParticleVector)
        drawParticleFrame(particle);
}

// Particle k is placed by the sines of phase + k * offset, worked out by stepping local copies
// along the vector; the file-level phases then move on by one step for the whole system. Speed
// therefore depends on the number of calls, not on elapsed time. Sines repeat, so the phases are
// left to grow without wrapping.
void animateParticles()
{
    double x[2] = {fXPhase[0], fXPhase[1]};
    double y[2] = {fYPhase[0], fYPhase[1]};
    double scale[2] = {fScalePhase[0], fScalePhase[1]};
    PXTLibrary* library = graphicsLibrary();
    for (MKWParticle* particle : fParticleVector)
    {
        // Two sines span -2 to 2; adding 2 and multiplying by 0.25 maps that to 0 to 1. Both at 1
        // give 1 * 1600 - 800 = 800 and both at 0 give 0.5 * 1600 - 800 = 0, so a particle's
        // centre stays within the field.
        const double px = (std::sin(x[1]) + std::sin(x[0]) + 2.0) * 0.25 * X_RANGE + X_MINIMUM;
        const double py = (std::sin(y[1]) + std::sin(y[0]) + 2.0) * 0.25 * Y_RANGE + Y_MINIMUM;
        // One sine for each axis: a sine of 0 gives 0.5 * 50 + 150 = 175. Width and height vary
        // separately, which stretches the particle.
        const double sx = (std::sin(scale[0]) + 1.0) * 0.5 * SCALE_RANGE + SCALE_MINIMUM;
        const double sy = (std::sin(scale[1]) + 1.0) * 0.5 * SCALE_RANGE + SCALE_MINIMUM;
        setTranslation(library, particle->mTranslationNode, PXTVector(static_cast<float>(px), static_cast<float>(py)));
        setScaling(library, particle->mScalingNode, PXTVector(static_cast<float>(sx), static_cast<float>(sy)));
        for (int i = 0; i < 2; ++i)
        {
            x[i] += fXOffset[i];
            y[i] += fYOffset[i];
            scale[i] += fScaleOffset[i];
        }
    }
    for (int i = 0; i < 2; ++i)
    {
        fXPhase[i] += fXStep[i];
        fYPhase[i] += fYStep[i];
        fScalePhase[i] += fScaleStep[i];
    }
}

void drawIntro(MKWIntroMachine& machine)
{
    machine.drawTimer()->begin();
    PXTLibrary* library = graphicsLibrary();
    // Later drawing lies over earlier: the particles are at the back, then the first logo, the
    // texts, and the second logo in front.
    library->beginFrame(space());
    clearTarget(PXTColor(BACKGROUND_COLOR));
    for (MKWParticle* particle : fParticleVector)
    {
        // Scaled first, then moved; the reverse would multiply the position by 150 or more. Two
        // pushes need two pops, or the transforms would carry over to the next particle.
        library->pushTransform(particle->mScalingNode);
        library->pushTransform(particle->mTranslationNode);
        particle->mSprite->draw();
        library->popTransform();
        library->popTransform();
    }
    DBG_ASSERT(murkwellLogoIsInitialized());
    drawLogo(fMurkwellLogoNode, fMurkwellLogoSprite);
    DBG_ASSERT(murkwellLogoIsInitialized());
    drawScrollTexts();
    DBG_ASSERT(tarnholtLogoIsInitialized());
    drawLogo(fTarnholtLogoNode, fTarnholtLogoSprite);
    DBG_ASSERT(tarnholtLogoIsInitialized());
    library->endFrame();
    machine.drawTimer()->end();
}

// The machine begins hidden. Start leads to shown, stop back to hidden, and quit from either to
// final. There is no transition for start while shown, so a running intro is not randomized again,
// and none for draw while hidden, so nothing is painted then.
void buildIntroMachine()
{
    introMachineProcess = new (std::nothrow) MKWIntroProcess();
    DBG_ASSERT(introMachineProcess);

    ECAEvent* quit = eventByID(QUIT_EVENT);
    ECAEvent* start = eventByID(START_INTRO_EVENT);
    ECAEvent* stop = eventByID(STOP_INTRO_EVENT);
    ECAEvent* draw = eventByID(DRAW_INTRO_EVENT);

    drawIntroMachine = new (std::nothrow) MKWDrawIntroAction();
    DBG_ASSERT(drawIntroMachine);
    randomizeIntroMachine = new (std::nothrow) MKWRandomizeIntroAction();
    DBG_ASSERT(randomizeIntroMachine);

    ECAAction* none = &nullAction();
    ECACondition* always = &tautology();
    INTRO_HIDDEN = createState(none, none, &nullProcess(), 0.0);
    INTRO_SHOWN = createState(none, none, introMachineProcess, 0.0);
    INTRO_FINAL = createState(none, none, &nullProcess(), 0.0);

    // These lists hold the states, events, condition and actions that the transitions below refer
    // to; keep them in step when adding one.
    fIntroMachineType = createMachineType({INTRO_HIDDEN, INTRO_SHOWN, INTRO_FINAL}, {quit, start, stop, draw},
                                          {always}, {none, drawIntroMachine, randomizeIntroMachine}, INTRO_HIDDEN,
                                          INTRO_FINAL);
    fIntroMachineType->addTransition(ECATransition(INTRO_HIDDEN, start, always, randomizeIntroMachine, INTRO_SHOWN));
    fIntroMachineType->addTransition(ECATransition(INTRO_HIDDEN, quit, always, none, INTRO_FINAL));
    fIntroMachineType->addTransition(ECATransition(INTRO_SHOWN, stop, always, none, INTRO_HIDDEN));
    fIntroMachineType->addTransition(ECATransition(INTRO_SHOWN, quit, always, none, INTRO_FINAL));
    fIntroMachineType->addTransition(ECATransition(INTRO_SHOWN, draw, always, drawIntroMachine, INTRO_SHOWN));
}

void startIntroMachine()
{
    // The prototype dies at the end of this function, so a machine that goes on running must be
    // another object, such as clone() makes.
    const MKWIntroMachine prototype(fIntroMachineType);
    startMachine(prototype);
}

void openIntro()
{
    // Particles, logos and texts come before the machine, whose actions and process use them.
    openParticleSystem();
    openMurkwellLogo();
    openTarnholtLogo();
    openIntroScrollTexts();
    buildIntroMachine();
    startIntroMachine();
}

void closeIntro()
{
    // Users go before what they use: the type refers to the states, the states to their process,
    // and the transitions to the actions.
    destroyMachineType(fIntroMachineType);
    fIntroMachineType = nullptr;
    destroyState(INTRO_FINAL);
    destroyState(INTRO_SHOWN);
    destroyState(INTRO_HIDDEN);
    INTRO_FINAL = nullptr;
    INTRO_SHOWN = nullptr;
    INTRO_HIDDEN = nullptr;

    delete introMachineProcess;
    introMachineProcess = nullptr;
    delete randomizeIntroMachine;
    randomizeIntroMachine = nullptr;
    delete drawIntroMachine;
    drawIntroMachine = nullptr;

    while (!fIntroScrollTexts.empty())
    {
        MKWScrollText* scrollText = *fIntroScrollTexts.begin();
        closeScrollText(scrollText);
        fIntroScrollTexts.erase(fIntroScrollTexts.begin());
    }

    PXTLibrary* library = graphicsLibrary();
    DBG_ASSERT(tarnholtLogoIsInitialized());
    delete fTarnholtLogoSprite;
    fTarnholtLogoSprite = nullptr;
    library->destroy(fTarnholtLogoNode);
    fTarnholtLogoNode = nullptr;
    DBG_ASSERT(!tarnholtLogoIsInitialized());

    DBG_ASSERT(murkwellLogoIsInitialized());
    delete fMurkwellLogoSprite;
    fMurkwellLogoSprite = nullptr;
    library->destroy(fMurkwellLogoNode);
    fMurkwellLogoNode = nullptr;
    DBG_ASSERT(!murkwellLogoIsInitialized());

    DBG_ASSERT(particleSystemIsInitialized());
    while (!fParticleVector.empty())
    {
        // Taken from the back, so that removing an entry moves no others. The parts are released
        // before the particle, which holds the pointers to them.
        MKWParticle* particle = fParticleVector.back();
        delete particle->mSprite;
        library->destroy(particle->mTranslationNode);
        library->destroy(particle->mScalingNode);
        delete particle;
        fParticleVector.pop_back();
    }
    DBG_ASSERT(!particleSystemIsInitialized());
}
