// Waits for tests whose peers (receive threads, loopback servers) work in real time while the frame
// loop runs on the virtual clock.
#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

// Runs one frame at a time, with 1 ms of real time between frames, until done() or the limit.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

// Waits in real time without running frames.
bool WaitReal(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::milliseconds(3000));

}  // namespace testsupport
