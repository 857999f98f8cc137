#pragma once

// The game's events, one per identifier, shared by every machine type, and the handler that turns
// the window's key messages into key events for every running machine.

#include "core/kormessagehandler.h"

class ECAEvent;

constexpr int NO_EVENT = 1;
constexpr int TICK_EVENT = 2;
constexpr int QUIT_EVENT = 3;
constexpr int DRAW_CONSOLE_EVENT = 4;
constexpr int DRAW_GAME_EVENT = 5;
constexpr int DRAW_SCORE_EVENT = 6;
constexpr int DRAW_INTRO_EVENT = 7;
constexpr int DRAW_MENU_EVENT = 8;
constexpr int MENU_OPENED_EVENT = 9;
constexpr int MENU_CLOSED_EVENT = 10;
constexpr int START_INTRO_EVENT = 11;
constexpr int STOP_INTRO_EVENT = 12;
constexpr int START_GAME_EVENT = 13;
constexpr int STOP_GAME_EVENT = 14;
constexpr int SHOW_SCORE_TABLE_EVENT = 15;
constexpr int HIDE_SCORE_TABLE_EVENT = 16;
constexpr int START_SCORE_INPUT_EVENT = 17;
constexpr int STOP_SCORE_INPUT_EVENT = 18;
constexpr int TRIGGER_EVENT = 19;
constexpr int GET_READY_BEGIN_EVENT = 20;
constexpr int GET_READY_END_EVENT = 21;
constexpr int SHIELD_COLLAPSED_EVENT = 22;
constexpr int GAME_OVER_BEGIN_EVENT = 23;
constexpr int GAME_OVER_END_EVENT = 24;
constexpr int MOUSE_BUTTON_DOWN_EVENT = 25;
constexpr int MOUSE_BUTTON_UP_EVENT = 26;

// The key-down event of window key k is KEY_DOWN_EVENT_BASE + k (27 to 106), its key-up event
// KEY_UP_EVENT_BASE + k (107 to 186).
constexpr int KEY_DOWN_EVENT_BASE = 26;
constexpr int KEY_UP_EVENT_BASE = 106;
constexpr int EVENT_COUNT = 186;

// Posts the key event of every key message to every running machine and answers true, so that
// no key message reaches the default processing.
class MKWKeyEventHandler : public KORMessageHandlerAdapter
{
public:
    bool onKeyDown(KORWindow& window, KORKeyID key) override;
    bool onKeyUp(KORWindow& window, KORKeyID key) override;
};

// Creates the events 1 to EVENT_COUNT and adds the key-event handler to the core's window.
void openEvents();
// Removes the handler, drops every queued message, destroys the events.
void closeEvents();
// The event of an identifier from 1 to EVENT_COUNT, while the events are open.
ECAEvent* eventByID(int id);
