/*
 * Passes the arguments on unchanged and returns the resulting exit status.
 */
#include "cli/CommandLine.h"

int main(int argc, char** argv) { return vkt::RunCommandLine(argc, argv); }
