#pragma once

namespace testsupport
{
// Mesa unloads its driver with the last display connection, and what the driver still holds would
// then count as leaked. Kept loaded, it is not. Call it once a device is open.
void keepTheDriverLoaded();
} // namespace testsupport
