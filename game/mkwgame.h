#pragma once

// The play field. Once open, it is reached only through broadcast events: TICK_EVENT,
// TRIGGER_EVENT and DRAW_GAME_EVENT every frame, START_GAME_EVENT, MENU_OPENED_EVENT,
// MENU_CLOSED_EVENT and QUIT_EVENT; it posts GAME_OVER_END_EVENT when a game has ended.
// The score stays in scoreCounter() until the next START_GAME_EVENT.

// Builds the field, its physics system and its machine type, and starts one machine in GAME_IDLE.
void openGame();
// After the machine has been collected in its final state.
void closeGame();
