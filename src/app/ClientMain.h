// The client runner: command line, settings, and the chosen job.
//
//   bingo-client [--settings FILE] [--check]
//   bingo-client --help | --version
//
// Exit status: 0 when the job succeeded, 1 when a check failed, 2 for a bad command line or bad
// settings.
#pragma once

namespace app {

int ClientMain(int argc, char** argv);

}  // namespace app
