#pragma once

// The game's frame loop: runs while any event machine runs.

// One frame at a time: the core's update (waiting in steps of 0.1 s while the window is minimised
// or the device lost, resetting a device that can be reset), the frame's events, the machines'
// update by one refresh period, and the frame's present. Returns when no machine is left.
void runMainLoop();
