// Entry point of bingo-client; the runner in ClientMain does the work.
#include "app/ClientMain.h"

int main(int argc, char** argv) { return app::ClientMain(argc, argv); }
