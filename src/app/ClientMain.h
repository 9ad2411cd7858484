// The client runner: command line, settings, and the chosen job.
#pragma once

namespace app {

int ClientMain(int argc, char** argv);

}  // namespace app
