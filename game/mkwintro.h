#pragma once

// The intro: drifting particles, the title and the maker's logo and the two scroll texts on a
// dark blue background, one event machine shown by START_INTRO_EVENT and hidden by
// STOP_INTRO_EVENT.

#include "machines/eca.h"

#include <cstddef>

class MKWTimer;
class PXTSprite;
class PXTTransform;

constexpr std::size_t PARTICLE_COUNT = 50;

// A particle's sprite is scaled about its centre, then moved to its place.
class MKWParticle
{
public:
    PXTTransform* mTranslationNode = nullptr;
    PXTTransform* mScalingNode = nullptr;
    PXTSprite* mSprite = nullptr;
};

// Times its ticks ("Tick intro") and its draws ("Draw intro").
class MKWIntroMachine : public ECAMachine
{
public:
    explicit MKWIntroMachine(ECAMachineType* type);
    ~MKWIntroMachine() noexcept(false) override;

    ECAClonable* clone() const override;

    MKWTimer* drawTimer() const { return mDrawTimer; }
    MKWTimer* tickTimer() const { return mTickTimer; }

    bool invariant() const;

private:
    MKWTimer* mDrawTimer = nullptr;
    MKWTimer* mTickTimer = nullptr;
};

class MKWDrawIntroAction : public ECAAction
{
public:
    MKWDrawIntroAction();
    ~MKWDrawIntroAction() noexcept(false) override;

    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;
};

class MKWRandomizeIntroAction : public ECAAction
{
public:
    MKWRandomizeIntroAction();
    ~MKWRandomizeIntroAction() noexcept(false) override;

    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;
};

// One animation step and one scroll step.
class MKWIntroProcess : public ECAProcess
{
public:
    MKWIntroProcess();
    ~MKWIntroProcess() noexcept(false) override;

    void operator()(ECAMachine& machine) override;
    ECAClonable* clone() const override;
};

// Particles, logos, the two scroll texts and the machine type; starts the machine, hidden.
void openIntro();
// Destroys all of it; the machine has ended on QUIT_EVENT.
void closeIntro();

MKWParticle* createParticle();
void openParticleSystem();
void openMurkwellLogo();
void openTarnholtLogo();
void openIntroScrollTexts();
// New motion parameters and particle frames, drawn from the random tool.
void randomizeParticles();
void animateParticles();
void drawIntro(MKWIntroMachine& machine);
void buildIntroMachine();
void startIntroMachine();
