#pragma once

// For death tests whose child ends through exit, as the error report does.

// Registers, in the child, a hook that runs before the other exit handlers: it calls the printer
// (when given; it may print what the fakes recorded to standard error) and ends the process with
// the status that exit was given, by _exit, so that what the report leaves open by design is not
// taken for a leak of the test.
void endWithExitStatus(void (*printer)() = nullptr);
