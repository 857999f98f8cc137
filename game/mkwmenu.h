#pragma once

// The menu: an overlay of centred lines that Escape opens over every other screen. The main page
// leads to the graphics, sound and input pages; one machine state per highlighted item.

#include "machines/eca.h"

#include <cstdint>
#include <string>
#include <vector>

class PXTLabel;
class PXTTransform;

// How far the current scale moves toward the target scale at every update.
constexpr float MENU_SCALE_EASING = 0.1f;

// One line of the menu: a label of font 2 hung from the middle of its top edge, scaled about it.
class MKWMenuItem
{
public:
    explicit MKWMenuItem(const std::string& text);
    MKWMenuItem(const MKWMenuItem&) = delete;
    MKWMenuItem& operator=(const MKWMenuItem&) = delete;
    virtual ~MKWMenuItem() noexcept(false);

    // What Return does on the item; nothing here.
    virtual void select();

    // Sets the label's colour when it differs from the colour set last.
    void setColor(std::uint32_t color);

    PXTTransform* scalingNode() const { return mScalingNode; }
    PXTTransform* translationNode() const { return mTranslationNode; }
    PXTLabel* label() const { return mLabel; }
    float currentScale() const { return mCurrentScale; }
    void setCurrentScale(float scale) { mCurrentScale = scale; }
    float targetScale() const { return mTargetScale; }
    void setTargetScale(float scale) { mTargetScale = scale; }
    std::uint32_t color() const { return mColor; }
    bool isActive() const { return mActive; }
    void setActive(bool active) { mActive = active; }

    bool invariant() const;

private:
    PXTTransform* mScalingNode;
    PXTTransform* mTranslationNode;
    PXTLabel* mLabel;
    float mCurrentScale;
    float mTargetScale;
    std::uint32_t mColor;
    bool mActive;
};

// Posts QUIT_EVENT to every machine.
class MKWExitMenuItem : public MKWMenuItem
{
public:
    MKWExitMenuItem();
    void select() override;
};

// Switches to display configuration 2, 3 or 4 (low, medium, high resolution).
class MKWResolutionMenuItem : public MKWMenuItem
{
public:
    explicit MKWResolutionMenuItem(int deviceID);
    void select() override;

private:
    int mDeviceID;
};

// Switches the sound effects; the label tells the new state.
class MKWSamplesMenuItem : public MKWMenuItem
{
public:
    MKWSamplesMenuItem();
    void select() override;
};

// Switches the music; the label tells the new state.
class MKWMusicMenuItem : public MKWMenuItem
{
public:
    MKWMusicMenuItem();
    void select() override;
};

// Sets mouse velocity 1, 2 or 3 (low, medium, high sensitivity).
class MKWVelocityMenuItem : public MKWMenuItem
{
public:
    explicit MKWVelocityMenuItem(int velocityID);
    void select() override;

private:
    int mVelocityID;
};

// The items of one page, top to bottom; the page does not own them.
class MKWMenuPage
{
public:
    MKWMenuPage() = default;
    MKWMenuPage(const MKWMenuPage&) = delete;
    MKWMenuPage& operator=(const MKWMenuPage&) = delete;
    virtual ~MKWMenuPage();

    void addItem(MKWMenuItem* menuItem);
    const std::vector<MKWMenuItem*>& items() const { return mItems; }

private:
    std::vector<MKWMenuItem*> mItems;
};

class MKWDrawMenuPageAction : public ECAAction
{
public:
    explicit MKWDrawMenuPageAction(MKWMenuPage* page);
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    MKWMenuPage* mPage;
};

// Highlights an item that is not highlighted yet: bright green, growing to 1.5, with a sound.
class MKWActivateMenuItemAction : public ECAAction
{
public:
    explicit MKWActivateMenuItemAction(MKWMenuItem* item);
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    MKWMenuItem* mItem;
};

class MKWDeactivateMenuItemAction : public ECAAction
{
public:
    explicit MKWDeactivateMenuItemAction(MKWMenuItem* item);
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    MKWMenuItem* mItem;
};

// The item's select, then a sound.
class MKWSelectMenuItemAction : public ECAAction
{
public:
    explicit MKWSelectMenuItemAction(MKWMenuItem* item);
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;

private:
    MKWMenuItem* mItem;
};

// Eases every item of every page toward its target scale.
class MKWMenuProcess : public ECAProcess
{
public:
    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;
};

class MKWMenuMachine : public ECAMachine
{
public:
    explicit MKWMenuMachine(ECAMachineType* type);
    ~MKWMenuMachine() noexcept(false) override;
    ECAClonable* clone() const override;
};

// buildMenuItems, buildMenuMachine, startMenuMachine; after the intro has opened.
void openMenu();
// closeMenuMachine, closeMenuItems; once the menu machine has been collected.
void closeMenu();

void buildMenuItems();
void closeMenuItems();
void buildMenuMachine();
void closeMenuMachine();
// The machine starts hidden and posts MENU_CLOSED_EVENT.
void startMenuMachine();

// One frame over what the other screens drew: the page's lines as a column centred on (0, 0).
void drawMenuPage(const MKWMenuPage& page);
