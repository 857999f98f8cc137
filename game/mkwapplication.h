#pragma once

// The program's start-up, run and shut-down.

// The core, then the events, input, graphics, sound, console, intro, menu, play field, score
// screen and last the coordinator.
void openApplication();
// The coordinator's main loop, until every machine has ended.
void runApplication();
// Everything that openApplication opened, in the reverse order, the core last.
void closeApplication();
