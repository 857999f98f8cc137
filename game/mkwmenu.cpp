/*
 * Runs the on-screen menu as an event machine with a hidden state, one state per menu item and a
 * final state. Key-down events move between the states, and the per-frame draw event makes the
 * current state draw the page its item belongs to. Entering an item's state highlights the item,
 * leaving it takes the highlight back, and a shared process eases the item scales towards their
 * targets. Actions keep raw pointers to the items and pages, so openMenu builds items, pages,
 * actions, states and transitions in that order, and closeMenu takes the machine down before the
 * items.
 */
#include "game/mkwmenu.h"

#include "core/kor.h"
#include "core/korkeys.h"
#include "foundation/dbgexception.h"
#include "game/mkwevent.h"
#include "game/mkwgraphics.h"
#include "game/mkwinput.h"
#include "game/mkwsound.h"
#include "graphics/pxttext.h"
#include "graphics/pxttransform.h"

#include <new>
#include <set>

namespace
{
// A new label and a deactivated item both take this colour, so an item looks the same before its
// first activation as after losing the highlight.
constexpr std::uint32_t ITEM_COLOR = 0xFF00C000u;
constexpr std::uint32_t ACTIVE_ITEM_COLOR = 0xFF00FF00u;
// A target, not an immediate size: activation sets it and MKWMenuProcess brings the drawn scale up
// to it step by step.
constexpr float ACTIVE_ITEM_SCALE = 1.5f;
constexpr float ITEM_SCALE = 1.0f;
constexpr int MENU_FONT_ID = 2;
constexpr int ACTIVATE_SAMPLE_ID = 12;
constexpr int SELECT_SAMPLE_ID = 13;

constexpr int ESCAPE_DOWN_EVENT = KEY_DOWN_EVENT_BASE + KEY_ESCAPE; // 34
constexpr int UP_DOWN_EVENT = KEY_DOWN_EVENT_BASE + KEY_UP;         // 41
constexpr int DOWN_DOWN_EVENT = KEY_DOWN_EVENT_BASE + KEY_DOWN;     // 43
constexpr int RETURN_DOWN_EVENT = KEY_DOWN_EVENT_BASE + KEY_RETURN; // 30

// The states in the order in which they are made and destroyed.
enum MKWMenuStateID
{
    // Hidden is 0, the twelve item states run from 1 to 12 and the final state is 13.
    // buildMenuMachine loops over the item range and computes array indices from it, so the item
    // states must stay contiguous and in the order of itemEntryActions.
    MENU_HIDDEN,
    MENU_GRAPHICS,
    MENU_SOUND,
    MENU_INPUT,
    MENU_EXIT,
    MENU_LORES,
    MENU_MERES,
    MENU_HIRES,
    MENU_SAMPLES,
    MENU_MUSIC,
    MENU_LOW_VELOCITY,
    MENU_MEDIUM_VELOCITY,
    MENU_HIGH_VELOCITY,
    MENU_FINAL,
    MENU_STATE_COUNT
};

// The item words, in the order of the items.
#define MKW_MENU_ITEM_WORDS(X) \
    X(Graphics)                \
    X(Sound)                   \
    X(Input)                   \
    X(Exit)                    \
    X(Lores)                   \
    X(Meres)                   \
    X(Hires)                   \
    X(Samples)                 \
    X(Music)                   \
    X(LowVelocity)             \
    X(MediumVelocity)          \
    X(HighVelocity)

// Declares one item and its three actions, all named after the word: Sound gives fSoundMenuItem,
// fActivateSoundAction, fDeactivateSoundAction and fSelectSoundAction. The other word macros paste
// the same names, so a new word also needs its item created in buildMenuItems, a state, an entry
// action and rows in the transition table.
#define MKW_DECLARE_ITEM(Word)                                        \
    MKWMenuItem* f##Word##MenuItem = nullptr;                         \
    MKWActivateMenuItemAction* fActivate##Word##Action = nullptr;     \
    MKWDeactivateMenuItemAction* fDeactivate##Word##Action = nullptr; \
    MKWSelectMenuItemAction* fSelect##Word##Action = nullptr;
MKW_MENU_ITEM_WORDS(MKW_DECLARE_ITEM)
#undef MKW_DECLARE_ITEM

std::set<MKWMenuItem*> fMenuItemSet;
// Pages list items without owning them; closeMenuItems deletes both separately.
MKWMenuPage* fMainMenuPage = nullptr;
MKWMenuPage* fGraphicsMenuPage = nullptr;
MKWMenuPage* fSoundMenuPage = nullptr;
MKWMenuPage* fInputMenuPage = nullptr;
MKWDrawMenuPageAction* fDrawMainMenuAction = nullptr;
MKWDrawMenuPageAction* fDrawGraphicsMenuAction = nullptr;
MKWDrawMenuPageAction* fDrawSoundMenuAction = nullptr;
MKWDrawMenuPageAction* fDrawInputMenuAction = nullptr;
ECAAction* fMenuOpenedAction = nullptr;
ECAAction* fMenuClosedAction = nullptr;
ECAAction* fQuitAction = nullptr;
// One process serves all twelve item states, since it keeps no data of its own and works on the
// whole item set.
MKWMenuProcess* fMenuProcess = nullptr;
// Indexed by MKWMenuStateID. The slots are null before buildMenuMachine and again after
// closeMenuMachine.
ECAState* fMenuStates[MENU_STATE_COUNT] = {};
ECAMachineType* fMenuMachineType = nullptr;

// Allocates into the variable and checks the allocation under the variable's name.
#define MKW_CREATE(variable, expression)      \
    variable = new (std::nothrow) expression; \
    DBG_ASSERT(variable)

// The label texts are chosen before the label is made: an unknown identifier leaves nothing to give back.
const char* resolutionText(int deviceID)
{
    // These identifiers must agree with the ones buildMenuItems passes in, and the same number
    // later goes to changeDevice.
    switch (deviceID)
    {
    case 2:
        return "LOW RESOLUTION";
    case 3:
        return "MEDIUM RESOLUTION";
    case 4:
        return "HIGH RESOLUTION";
    // There is no value to return here, so DBG_ERROR has to leave the function by itself.
    default:
        DBG_ERROR("Unknoen device ID.");
    }
}

const char* velocityText(int velocityID)
{
    switch (velocityID)
    {
    case LOW_MOUSE_VELOCITY:
        return "LOW SENSITIVITY";
    case MEDIUM_MOUSE_VELOCITY:
        return "MEDIUM SENSITIVITY";
    case HIGH_MOUSE_VELOCITY:
        return "HIGH SENSITIVITY";
    default:
        DBG_ERROR("Unknoen velocity.");
    }
}

// The clone methods allocate with nothrow new, so a failed allocation arrives here as null and is
// caught by the assertion instead of being handed to the caller.
template <class Object>
ECAClonable* checkedClone(Object* clone)
{
    DBG_ASSERT(clone);
    return clone;
}

// The action comes from createMessageAction, so it has to be given back with destroyMessageAction
// and not with delete.
ECAAction* broadcastAction(int eventID)
{
    return createMessageAction(ECAMessage(eventByID(eventID)));
}
} // namespace

MKWMenuItem::MKWMenuItem(const std::string& text)
{
    // The label and both transform nodes are made with the graphics library and given back in the
    // destructor, so the library must be available at both ends of the item's life.
    PXTLibrary* library = graphicsLibrary();
    mTranslationNode = createTranslation(library, PXTVector(0.0f, 0.0f));
    mScalingNode = createScaling(library, PXTVector(1.0f, 1.0f));
    mLabel = createLabel(library, fontByID(MENU_FONT_ID), library->blender(PXTBlender::ALPHA_BLENDING), text, 0.5f,
                         1.0f, PXTColor(ITEM_COLOR));
    mCurrentScale = ITEM_SCALE;
    mTargetScale = ITEM_SCALE;
    // Zero differs from both menu colours, so the first setColor with either of them is passed on
    // to the label instead of being skipped as unchanged.
    mColor = 0;
    mActive = false;
    DBG_ASSERT(invariant());
}

MKWMenuItem::~MKWMenuItem() noexcept(false)
{
    DBG_ASSERT(invariant());
    PXTLibrary* library = graphicsLibrary();
    destroyLabel(mLabel);
    mLabel = nullptr;
    library->destroy(mTranslationNode);
    mTranslationNode = nullptr;
    library->destroy(mScalingNode);
    mScalingNode = nullptr;
}

// A plain item has no effect of its own. For GRAPHICS, SOUND and INPUT the transition table does
// the work: Return leads to the first item of the matching page.
void MKWMenuItem::select()
{
}

void MKWMenuItem::setColor(std::uint32_t color)
{
    if (color == mColor)
        return;
    mLabel->setColor(PXTColor(color));
    mColor = color;
}

bool MKWMenuItem::invariant() const
{
    // Scales must stay above zero. Easing keeps this as long as the factor lies between 0 and 1,
    // because the result then lies between two positive scales.
    return mScalingNode && mTranslationNode && mLabel && (0.0f < mCurrentScale) && (0.0f < mTargetScale);
}

MKWExitMenuItem::MKWExitMenuItem() : MKWMenuItem("EXIT")
{
}

void MKWExitMenuItem::select()
{
    postMessage(ECAMessage(eventByID(QUIT_EVENT)));
}

MKWResolutionMenuItem::MKWResolutionMenuItem(int deviceID) : MKWMenuItem(resolutionText(deviceID)), mDeviceID(deviceID)
{
}

void MKWResolutionMenuItem::select()
{
    changeDevice(mDeviceID);
}

// The starting text takes for granted that sound effects are on when the menu is built; later
// texts follow the value returned by toggleSamples.
MKWSamplesMenuItem::MKWSamplesMenuItem() : MKWMenuItem("SOUND EFFECTS (ON)")
{
}

void MKWSamplesMenuItem::select()
{
    label()->setText(toggleSamples() ? "SOUND EFFECTS (ON)" : "SOUND EFFECTS (OFF)");
}

MKWMusicMenuItem::MKWMusicMenuItem() : MKWMenuItem("MUSIC (ON)")
{
}

void MKWMusicMenuItem::select()
{
    // The toggle comes first and its result picks the text, so the label shows the state after the
    // change.
    label()->setText(toggleMusic() ? "MUSIC (ON)" : "MUSIC (OFF)");
}

MKWVelocityMenuItem::MKWVelocityMenuItem(int velocityID)
    : MKWMenuItem(velocityText(velocityID)), mVelocityID(velocityID)
{
}

void MKWVelocityMenuItem::select()
{
    setMouseVelocity(mVelocityID);
}

MKWMenuPage::~MKWMenuPage() = default;

// The order of the calls is the order on the screen from top to bottom, so it has to match the up
// and down rows of the transition table.
void MKWMenuPage::addItem(MKWMenuItem* menuItem)
{
    DBG_ASSERT(menuItem);
    mItems.push_back(menuItem);
}

MKWDrawMenuPageAction::MKWDrawMenuPageAction(MKWMenuPage* page) : mPage(page)
{
}

void MKWDrawMenuPageAction::operator()(ECAMachine&)
{
    DBG_ASSERT(invariant());
    drawMenuPage(*mPage);
}

ECAClonable* MKWDrawMenuPageAction::clone() const
{
    // The clone refers to the same page, which therefore has to outlive the original and its
    // clones alike.
    return checkedClone(new (std::nothrow) MKWDrawMenuPageAction(mPage));
}

MKWActivateMenuItemAction::MKWActivateMenuItemAction(MKWMenuItem* item) : mItem(item)
{
}

void MKWActivateMenuItemAction::operator()(ECAMachine&)
{
    DBG_ASSERT(invariant());
    // Activating an item that is already active changes nothing, so the sample is not played again
    // while the item keeps the highlight.
    if (mItem->isActive())
        return;
    mItem->setColor(ACTIVE_ITEM_COLOR);
    // The colour changes at once, while the size only gets a new target and grows over the
    // following runs of MKWMenuProcess.
    mItem->setTargetScale(ACTIVE_ITEM_SCALE);
    mItem->setActive(true);
    playSampleByID(ACTIVATE_SAMPLE_ID);
}

ECAClonable* MKWActivateMenuItemAction::clone() const
{
    return checkedClone(new (std::nothrow) MKWActivateMenuItemAction(mItem));
}

MKWDeactivateMenuItemAction::MKWDeactivateMenuItemAction(MKWMenuItem* item) : mItem(item)
{
}

void MKWDeactivateMenuItemAction::operator()(ECAMachine&)
{
    DBG_ASSERT(invariant());
    // Unlike activation this has no guard: setting the resting values twice has no further effect,
    // and no sample is played. The item shrinks gradually because its current scale is left alone.
    mItem->setColor(ITEM_COLOR);
    mItem->setActive(false);
    mItem->setTargetScale(ITEM_SCALE);
}

ECAClonable* MKWDeactivateMenuItemAction::clone() const
{
    return checkedClone(new (std::nothrow) MKWDeactivateMenuItemAction(mItem));
}

MKWSelectMenuItemAction::MKWSelectMenuItemAction(MKWMenuItem* item) : mItem(item)
{
}

void MKWSelectMenuItemAction::operator()(ECAMachine&)
{
    DBG_ASSERT(invariant());
    mItem->select();
    // The sample is requested after select() has returned, so when the sound effects item is
    // chosen the request already comes under the new setting.
    playSampleByID(SELECT_SAMPLE_ID);
}

ECAClonable* MKWSelectMenuItemAction::clone() const
{
    return checkedClone(new (std::nothrow) MKWSelectMenuItemAction(mItem));
}

void MKWMenuProcess::operator()(ECAMachine&)
{
    DBG_ASSERT(invariant());
    // Covers all items and not just those of the visible page, so an item left behind on another
    // page goes on shrinking. Each run closes a fixed share of the remaining gap: with an easing
    // of 0.2, say, a scale of 1.0 heading for 1.5 becomes 1.1 and then 1.18. No elapsed time
    // enters, so the speed depends on how often the process runs.
    for (MKWMenuItem* item : fMenuItemSet)
        item->setCurrentScale(item->currentScale() + (item->targetScale() - item->currentScale()) * MENU_SCALE_EASING);
}

ECAClonable* MKWMenuProcess::clone() const
{
    return checkedClone(new (std::nothrow) MKWMenuProcess);
}

MKWMenuMachine::MKWMenuMachine(ECAMachineType* type) : ECAMachine(type)
{
}

MKWMenuMachine::~MKWMenuMachine() noexcept(false) = default;

ECAClonable* MKWMenuMachine::clone() const
{
    // The type is all that is passed on, as this class adds no data to the base machine.
    return checkedClone(new (std::nothrow) MKWMenuMachine(type()));
}

// Stacks the labels downwards, centred vertically about zero. The heights are summed with the
// current scales, so the page stays centred while an item grows or shrinks. With three labels of
// height 20 at scales 1.5, 1 and 1 the total is 70, and the labels are placed at 35, 5 and -15.
void drawMenuPage(const MKWMenuPage& page)
{
    PXTLibrary* library = graphicsLibrary();
    float height = 0.0f;
    for (const MKWMenuItem* item : page.items())
        height += item->label()->height() * item->currentScale();

    library->beginFrame(space());
    PXTVector position(0.0f, height / 2.0f);
    for (MKWMenuItem* item : page.items())
    {
        const float scale = item->currentScale();
        setScaling(library, item->scalingNode(), PXTVector(scale, scale));
        setTranslation(library, item->translationNode(), position);
        // Scaling and translation cannot be swapped: the position is already summed from scaled
        // heights, so the label has to be scaled first and then moved by an unscaled distance.
        // Both transforms are popped again, so nothing carries over to the next item.
        library->pushTransform(item->scalingNode());
        library->pushTransform(item->translationNode());
        item->label()->draw();
        library->popTransform();
        library->popTransform();
        position -= PXTVector(0.0f, item->label()->height() * scale);
    }
    library->endFrame();
}

// Creates the items before the pages that list them. Each item also goes into fMenuItemSet; one
// left out would take on new target scales but never change its drawn size.
void buildMenuItems()
{
    MKW_CREATE(fGraphicsMenuItem, MKWMenuItem("GRAPHICS"));
    fMenuItemSet.insert(fGraphicsMenuItem);
    MKW_CREATE(fSoundMenuItem, MKWMenuItem("SOUND"));
    fMenuItemSet.insert(fSoundMenuItem);
    MKW_CREATE(fInputMenuItem, MKWMenuItem("INPUT"));
    fMenuItemSet.insert(fInputMenuItem);
    MKW_CREATE(fExitMenuItem, MKWExitMenuItem);
    fMenuItemSet.insert(fExitMenuItem);
    MKW_CREATE(fLoresMenuItem, MKWResolutionMenuItem(2));
    fMenuItemSet.insert(fLoresMenuItem);
    MKW_CREATE(fMeresMenuItem, MKWResolutionMenuItem(3));
    fMenuItemSet.insert(fMeresMenuItem);
    MKW_CREATE(fHiresMenuItem, MKWResolutionMenuItem(4));
    fMenuItemSet.insert(fHiresMenuItem);
    MKW_CREATE(fSamplesMenuItem, MKWSamplesMenuItem);
    fMenuItemSet.insert(fSamplesMenuItem);
    MKW_CREATE(fMusicMenuItem, MKWMusicMenuItem);
    fMenuItemSet.insert(fMusicMenuItem);
    MKW_CREATE(fLowVelocityMenuItem, MKWVelocityMenuItem(LOW_MOUSE_VELOCITY));
    fMenuItemSet.insert(fLowVelocityMenuItem);
    MKW_CREATE(fMediumVelocityMenuItem, MKWVelocityMenuItem(MEDIUM_MOUSE_VELOCITY));
    fMenuItemSet.insert(fMediumVelocityMenuItem);
    MKW_CREATE(fHighVelocityMenuItem, MKWVelocityMenuItem(HIGH_MOUSE_VELOCITY));
    fMenuItemSet.insert(fHighVelocityMenuItem);

    MKW_CREATE(fMainMenuPage, MKWMenuPage);
    MKW_CREATE(fGraphicsMenuPage, MKWMenuPage);
    MKW_CREATE(fSoundMenuPage, MKWMenuPage);
    MKW_CREATE(fInputMenuPage, MKWMenuPage);

    // An item belongs to a single page, and the draw row of its state must name that same page, or
    // the highlighted item would not be among those drawn.
    fMainMenuPage->addItem(fGraphicsMenuItem);
    fMainMenuPage->addItem(fSoundMenuItem);
    fMainMenuPage->addItem(fInputMenuItem);
    fMainMenuPage->addItem(fExitMenuItem);
    fGraphicsMenuPage->addItem(fLoresMenuItem);
    fGraphicsMenuPage->addItem(fMeresMenuItem);
    fGraphicsMenuPage->addItem(fHiresMenuItem);
    fSoundMenuPage->addItem(fSamplesMenuItem);
    fSoundMenuPage->addItem(fMusicMenuItem);
    fInputMenuPage->addItem(fLowVelocityMenuItem);
    fInputMenuPage->addItem(fMediumVelocityMenuItem);
    fInputMenuPage->addItem(fHighVelocityMenuItem);
}

void closeMenuItems()
{
// Deletes through the word list, so an item declared there is also released here. The set still
// holds the old pointers until it is cleared, and nothing may run the menu process in between.
#define MKW_DELETE_ITEM(Word) \
    delete f##Word##MenuItem; \
    f##Word##MenuItem = nullptr;
    MKW_MENU_ITEM_WORDS(MKW_DELETE_ITEM)
#undef MKW_DELETE_ITEM
    fMenuItemSet.clear();

    // The pages hold plain pointers and do not touch their items when destroyed, so deleting them
    // after the items does no harm.
    for (MKWMenuPage** page : {&fMainMenuPage, &fGraphicsMenuPage, &fSoundMenuPage, &fInputMenuPage})
    {
        delete *page;
        *page = nullptr;
    }
}

// Needs the items and pages to exist, because the actions take over the pointer values at
// construction.
void buildMenuMachine()
{
    // The tautology, the null action and the null process are borrowed by reference, so
    // closeMenuMachine leaves them alone.
    ECACondition* always = &tautology();
    ECAAction* none = &nullAction();
    fMenuOpenedAction = broadcastAction(MENU_OPENED_EVENT);
    fMenuClosedAction = broadcastAction(MENU_CLOSED_EVENT);
    fQuitAction = broadcastAction(QUIT_EVENT);

    MKW_CREATE(fDrawMainMenuAction, MKWDrawMenuPageAction(fMainMenuPage));
    MKW_CREATE(fDrawGraphicsMenuAction, MKWDrawMenuPageAction(fGraphicsMenuPage));
    MKW_CREATE(fDrawSoundMenuAction, MKWDrawMenuPageAction(fSoundMenuPage));
    MKW_CREATE(fDrawInputMenuAction, MKWDrawMenuPageAction(fInputMenuPage));
#define MKW_CREATE_ACTIVATE(Word) MKW_CREATE(fActivate##Word##Action, MKWActivateMenuItemAction(f##Word##MenuItem));
#define MKW_CREATE_DEACTIVATE(Word) \
    MKW_CREATE(fDeactivate##Word##Action, MKWDeactivateMenuItemAction(f##Word##MenuItem));
#define MKW_CREATE_SELECT(Word) MKW_CREATE(fSelect##Word##Action, MKWSelectMenuItemAction(f##Word##MenuItem));
    MKW_MENU_ITEM_WORDS(MKW_CREATE_ACTIVATE)
    MKW_MENU_ITEM_WORDS(MKW_CREATE_DEACTIVATE)
    MKW_MENU_ITEM_WORDS(MKW_CREATE_SELECT)
#undef MKW_CREATE_ACTIVATE
#undef MKW_CREATE_DEACTIVATE
#undef MKW_CREATE_SELECT

    MKW_CREATE(fMenuProcess, MKWMenuProcess);
    ECAProcess* idle = &nullProcess();

    ECAEvent* escape = eventByID(ESCAPE_DOWN_EVENT);
    ECAEvent* up = eventByID(UP_DOWN_EVENT);
    ECAEvent* down = eventByID(DOWN_DOWN_EVENT);
    ECAEvent* enter = eventByID(RETURN_DOWN_EVENT);
    ECAEvent* draw = eventByID(DRAW_MENU_EVENT);

    // Indexed by state minus MENU_GRAPHICS: MENU_LORES is 5 and MENU_GRAPHICS is 1, so it finds
    // entry 4, fActivateLoresAction. A wrong order here would highlight one item while the keys
    // act on another.
    ECAAction* const itemEntryActions[] = {
        fActivateGraphicsAction, fActivateSoundAction,       fActivateInputAction,          fActivateExitAction,
        fActivateLoresAction,    fActivateMeresAction,       fActivateHiresAction,          fActivateSamplesAction,
        fActivateMusicAction,    fActivateLowVelocityAction, fActivateMediumVelocityAction, fActivateHighVelocityAction,
    };
    // The first action belongs to entering the state and the second to leaving it. Closing is
    // therefore announced on the way into the hidden state and opening on the way out, while moves
    // between items and pages announce neither.
    fMenuStates[MENU_HIDDEN] = createState(fMenuClosedAction, fMenuOpenedAction, idle, 0.0);
    for (int state = MENU_GRAPHICS; state <= MENU_HIGH_VELOCITY; ++state)
        fMenuStates[state] = createState(itemEntryActions[state - MENU_GRAPHICS], none, fMenuProcess, 0.0);
    // Reached by pressing Return on EXIT. No row leads out of it, and it has neither a drawing
    // action nor the easing process.
    fMenuStates[MENU_FINAL] = createState(none, none, idle, 0.0);

    // Takes the whole array, so all slots, hidden and final included, must be filled by now.
    const ECAStateSet states(std::begin(fMenuStates), std::end(fMenuStates));
    const ECAEventSet events{escape, up, down, enter, draw};
    const ECAConditionSet conditions{always};
    // Names all actions used by the rows or by the states; an action added to either belongs here
    // too.
    ECAActionSet actions{none,
                         fMenuOpenedAction,
                         fMenuClosedAction,
                         fQuitAction,
                         fDrawMainMenuAction,
                         fDrawGraphicsMenuAction,
                         fDrawSoundMenuAction,
                         fDrawInputMenuAction};
#define MKW_LIST_ACTIONS(Word) \
    actions.insert({fActivate##Word##Action, fDeactivate##Word##Action, fSelect##Word##Action});
    MKW_MENU_ITEM_WORDS(MKW_LIST_ACTIONS)
#undef MKW_LIST_ACTIONS
    fMenuMachineType =
        createMachineType(states, events, conditions, actions, fMenuStates[MENU_HIDDEN], fMenuStates[MENU_FINAL]);

    // Rows hold state identifiers to keep the table readable; the loop below turns them into state
    // pointers.
    struct Row
    {
        int from;
        ECAEvent* event;
        ECAAction* action;
        int to;
    };
    // Rows that leave an item deactivate it, except Return on EXIT, which broadcasts QUIT_EVENT
    // and ends the machine. Draw rows and the Return rows of the sub-pages stay in their state.
    // For example, Escape opens the menu at GRAPHICS, Down moves to SOUND, Return goes to SOUND
    // EFFECTS, and Escape leads back to SOUND. The first item of a page has no up row and the last
    // no down row, so the selection does not wrap around. The hidden state has no draw row, which
    // keeps the menu off the screen.
    const Row rows[] = {
        {MENU_HIDDEN, escape, none, MENU_GRAPHICS},

        {MENU_GRAPHICS, escape, fDeactivateGraphicsAction, MENU_HIDDEN},
        {MENU_GRAPHICS, draw, fDrawMainMenuAction, MENU_GRAPHICS},
        {MENU_GRAPHICS, down, fDeactivateGraphicsAction, MENU_SOUND},
        {MENU_GRAPHICS, enter, fDeactivateGraphicsAction, MENU_LORES},

        {MENU_SOUND, escape, fDeactivateSoundAction, MENU_HIDDEN},
        {MENU_SOUND, draw, fDrawMainMenuAction, MENU_SOUND},
        {MENU_SOUND, down, fDeactivateSoundAction, MENU_INPUT},
        {MENU_SOUND, up, fDeactivateSoundAction, MENU_GRAPHICS},
        {MENU_SOUND, enter, fDeactivateSoundAction, MENU_SAMPLES},

        {MENU_INPUT, escape, fDeactivateInputAction, MENU_HIDDEN},
        {MENU_INPUT, draw, fDrawMainMenuAction, MENU_INPUT},
        {MENU_INPUT, down, fDeactivateInputAction, MENU_EXIT},
        {MENU_INPUT, up, fDeactivateInputAction, MENU_SOUND},
        {MENU_INPUT, enter, fDeactivateInputAction, MENU_LOW_VELOCITY},

        {MENU_EXIT, escape, fDeactivateExitAction, MENU_HIDDEN},
        {MENU_EXIT, draw, fDrawMainMenuAction, MENU_EXIT},
        {MENU_EXIT, up, fDeactivateExitAction, MENU_INPUT},
        {MENU_EXIT, enter, fQuitAction, MENU_FINAL},

        {MENU_LORES, escape, fDeactivateLoresAction, MENU_GRAPHICS},
        {MENU_LORES, draw, fDrawGraphicsMenuAction, MENU_LORES},
        {MENU_LORES, down, fDeactivateLoresAction, MENU_MERES},
        {MENU_LORES, enter, fSelectLoresAction, MENU_LORES},

        {MENU_MERES, escape, fDeactivateMeresAction, MENU_GRAPHICS},
        {MENU_MERES, draw, fDrawGraphicsMenuAction, MENU_MERES},
        {MENU_MERES, down, fDeactivateMeresAction, MENU_HIRES},
        {MENU_MERES, up, fDeactivateMeresAction, MENU_LORES},
        {MENU_MERES, enter, fSelectMeresAction, MENU_MERES},

        {MENU_HIRES, escape, fDeactivateHiresAction, MENU_GRAPHICS},
        {MENU_HIRES, draw, fDrawGraphicsMenuAction, MENU_HIRES},
        {MENU_HIRES, up, fDeactivateHiresAction, MENU_MERES},
        {MENU_HIRES, enter, fSelectHiresAction, MENU_HIRES},

        {MENU_SAMPLES, escape, fDeactivateSamplesAction, MENU_SOUND},
        {MENU_SAMPLES, draw, fDrawSoundMenuAction, MENU_SAMPLES},
        {MENU_SAMPLES, down, fDeactivateSamplesAction, MENU_MUSIC},
        {MENU_SAMPLES, enter, fSelectSamplesAction, MENU_SAMPLES},

        {MENU_MUSIC, escape, fDeactivateMusicAction, MENU_SOUND},
        {MENU_MUSIC, draw, fDrawSoundMenuAction, MENU_MUSIC},
        {MENU_MUSIC, up, fDeactivateMusicAction, MENU_SAMPLES},
        {MENU_MUSIC, enter, fSelectMusicAction, MENU_MUSIC},

        {MENU_LOW_VELOCITY, escape, fDeactivateLowVelocityAction, MENU_INPUT},
        {MENU_LOW_VELOCITY, draw, fDrawInputMenuAction, MENU_LOW_VELOCITY},
        {MENU_LOW_VELOCITY, down, fDeactivateLowVelocityAction, MENU_MEDIUM_VELOCITY},
        {MENU_LOW_VELOCITY, enter, fSelectLowVelocityAction, MENU_LOW_VELOCITY},

        {MENU_MEDIUM_VELOCITY, escape, fDeactivateMediumVelocityAction, MENU_INPUT},
        {MENU_MEDIUM_VELOCITY, draw, fDrawInputMenuAction, MENU_MEDIUM_VELOCITY},
        {MENU_MEDIUM_VELOCITY, down, fDeactivateMediumVelocityAction, MENU_HIGH_VELOCITY},
        {MENU_MEDIUM_VELOCITY, up, fDeactivateMediumVelocityAction, MENU_LOW_VELOCITY},
        {MENU_MEDIUM_VELOCITY, enter, fSelectMediumVelocityAction, MENU_MEDIUM_VELOCITY},

        {MENU_HIGH_VELOCITY, escape, fDeactivateHighVelocityAction, MENU_INPUT},
        {MENU_HIGH_VELOCITY, draw, fDrawInputMenuAction, MENU_HIGH_VELOCITY},
        {MENU_HIGH_VELOCITY, up, fDeactivateHighVelocityAction, MENU_MEDIUM_VELOCITY},
        {MENU_HIGH_VELOCITY, enter, fSelectHighVelocityAction, MENU_HIGH_VELOCITY},
    };
    for (const Row& row : rows)
        fMenuMachineType->addTransition(
            ECATransition(fMenuStates[row.from], row.event, always, row.action, fMenuStates[row.to]));
}

// Undoes buildMenuMachine from the outside in: first the type, which was made from the states and
// actions, then the states, then the process and actions they were made with. Pointers are set to
// null on the way, so the menu can be built anew.
void closeMenuMachine()
{
    destroyMachineType(fMenuMachineType);
    fMenuMachineType = nullptr;
    for (ECAState*& state : fMenuStates)
    {
        destroyState(state);
        state = nullptr;
    }
    delete fMenuProcess;
    fMenuProcess = nullptr;
    for (ECAAction** action : {&fMenuOpenedAction, &fMenuClosedAction, &fQuitAction})
    {
        // These three came from broadcastAction, so they go back through the matching function,
        // while the actions below were made with new and are deleted.
        destroyMessageAction(*action);
        *action = nullptr;
    }
    for (MKWDrawMenuPageAction** action :
         {&fDrawMainMenuAction, &fDrawGraphicsMenuAction, &fDrawSoundMenuAction, &fDrawInputMenuAction})
    {
        delete *action;
        *action = nullptr;
    }
#define MKW_DELETE_ACTION(variable) \
    delete variable;                \
    variable = nullptr;
#define MKW_DELETE_ACTIVATE(Word) MKW_DELETE_ACTION(fActivate##Word##Action)
#define MKW_DELETE_DEACTIVATE(Word) MKW_DELETE_ACTION(fDeactivate##Word##Action)
#define MKW_DELETE_SELECT(Word) MKW_DELETE_ACTION(fSelect##Word##Action)
    MKW_MENU_ITEM_WORDS(MKW_DELETE_ACTIVATE)
    MKW_MENU_ITEM_WORDS(MKW_DELETE_DEACTIVATE)
    MKW_MENU_ITEM_WORDS(MKW_DELETE_SELECT)
#undef MKW_DELETE_ACTIVATE
#undef MKW_DELETE_DEACTIVATE
#undef MKW_DELETE_SELECT
#undef MKW_DELETE_ACTION
}

void startMenuMachine()
{
    // The prototype is a local object and ends with this function; its clone() makes a new machine
    // of the same type.
    const MKWMenuMachine prototype(fMenuMachineType);
    startMachine(prototype);
}

void openMenu()
{
    buildMenuItems();
    buildMenuMachine();
    startMenuMachine();
}

void closeMenu()
{
    // The machine goes first because its actions point at items and pages, which must not vanish
    // while an action could still use them.
    closeMenuMachine();
    closeMenuItems();
}
