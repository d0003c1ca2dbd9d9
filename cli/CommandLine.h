// vkt-convert: the conversion run from a shell.
#pragma once

#include <string>

namespace vkt {

// Exit status: 0 when the conversion completed and its output is in place, 1 when a
// message of the run ended it, 2 for usage errors.
int RunCommandLine(int argc, char** argv);

// A name with "*" or "?" that matches no file: said on standard error; the usage status.
int RefuseUnmatchedPattern(const std::string& pattern);

}  // namespace vkt
