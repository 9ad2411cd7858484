/*
 * Holds the process-wide settings, built with defaults on first use.
 */
#include "engine/Settings.h"

namespace engine {

Settings& Settings::Current() {
  static Settings settings;
  return settings;
}

}  // namespace engine
