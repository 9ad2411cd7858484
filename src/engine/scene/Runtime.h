// The frame loop. Each frame runs the phases of FramePhase in their written order; the widget, tween
// and layout layers plug their steps into named phases through phase hooks. Tests drive the loop on
// a virtual clock; the client paces it in real time at the target frame rate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;

enum class FramePhase {
  Clock,
  Platform,       // pending notices, the main-thread action queue, web polling
  Input,          // hooks only
  Start,
  Update,
  Routines,
  DelayedCalls,
  Animation,      // hooks only: tweens, audio, animation
  Layout,         // hooks only
  ImmediateMode,  // hooks only
  EndOfFrame,     // end-of-frame routines, destroys, then a pending scene switch
};

enum class ClockMode { Virtual, RealTime };

class Runtime {
 public:
  // Destroys every live object (their destroy steps run), drops all routines, delayed calls,
  // notices and hooks, and restarts the virtual clock at frame 0 with the target frame rate 30.
  static void Reset();

  static ClockMode Mode();
  static void RunFrames(int frames);
  // Runs frames until at least `seconds` of unscaled time passed (within 1 us).
  static void RunFor(double seconds);
  // Runs until the predicate holds after a frame or `limitSeconds` of unscaled time passed; returns
  // whether the predicate held.
  static bool RunUntil(const std::function<bool()>& predicate, double limitSeconds);
  // The client's loop: real time, measured deltas capped at 1/3 s, sleeping until each frame
  // deadline; ends when stop returns true or Quit was requested.
  static void RunRealTime(const std::function<bool()>& stop);
  // Keeps virtual time from running ahead of real time x speed (0 turns the limit off).
  static void SetSpeedLimit(double speed);

  // Notices delivered in the platform phase of the next frame to every enabled component on an
  // active object, in creation order.
  static void SetFocus(bool focused);
  static void SetPaused(bool paused);
  static void Quit();
  static bool QuitRequested();

  // Hooks run in registration order at their phase (after the built-in work of that phase).
  static int AddPhaseHook(FramePhase phase, std::string name, std::function<void()> hook);
  static void RemovePhaseHook(int id);

  // Runs component code inside the frame loop's guard: an exception is logged with the object path,
  // the component type and the step, and does not propagate.
  static void Invoke(Component* component, std::string_view step, const std::function<void()>& fn);

  static FramePhase CurrentPhase();
  static bool InFrame();
  // Aborts (debug builds) when called off the main thread.
  static void AssertMainThread(std::string_view what);
};

class Time {
 public:
  static double Delta();          // scaled
  static double UnscaledDelta();
  static double Now();            // scaled time since start
  static double UnscaledNow();
  static double RealNow();        // the virtual clock in virtual mode
  static int64_t FrameCount();
  static double Scale();
  static void SetScale(double scale);
  static int TargetFrameRate();
  static void SetTargetFrameRate(int rate);
};

class Screen {
 public:
  // The device's screen size as of this frame's clock phase.
  static int Width();
  static int Height();
};

}  // namespace engine
