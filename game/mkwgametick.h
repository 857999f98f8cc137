#pragma once

// One step of the play field: aim, advance the physics, handle its contacts, then age and
// spawn everything.

// The number of physics steps of about 0.01 s for a frame time, at least 1.
int physicsStepCount(double frameTime);
void tickGame();
