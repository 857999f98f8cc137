#pragma once

// Makes the next non-throwing allocation of the program yield nothing.
void failNextNothrowAllocation();
