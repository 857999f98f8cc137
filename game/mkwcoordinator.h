#pragma once

// The coordinator: the event machine that shows the intro and the high-score table in turns,
// starts a game when mouse button 1 is released and, once the game is over, shows the table or
// the name entry of a new high score.

#include "core/kormessagehandler.h"

// Queues the trace line "Character buffer: " and the buffer's text for every typed character.
class MKWCoordinatorHandler : public KORMessageHandlerAdapter
{
public:
    // Always false: the character goes on to the other handlers.
    bool onCharacter(KORWindow& window, char character) override;
};

// The handler, the machine type and one running machine, whose first state queues
// START_INTRO_EVENT. The score table must be open.
void openCoordinator();
// Destroys what openCoordinator made; its machine has ended on QUIT_EVENT.
void closeCoordinator();
// Runs the main loop until no machine is left.
void runCoordinator();
void buildCoordinatorMachine();
