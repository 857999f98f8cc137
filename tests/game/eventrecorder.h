#pragma once

// A running machine that records the identifier of every game event delivered to it.

#include "machines/eca.h"

#include <memory>
#include <vector>

class EventRecorder
{
public:
    // The game's events must be open; the machine starts at once.
    EventRecorder();
    // Ends the machine and destroys what it was built from.
    ~EventRecorder() noexcept(false);
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // Updates the machines once; what arrived since the last call, in order.
    std::vector<int> deliver();

private:
    std::vector<int> mReceived;
    ECAEvent* mStop;
    ECAState* mListening;
    ECAState* mFinal;
    ECAMachineType* mType;
    std::vector<std::unique_ptr<ECAAction>> mActions;
};
