// Whether a standard stream is a terminal a person types at or reads.
#pragma once

namespace vkt {

// A console on Windows (where the NUL device also counts as a character device, but is no
// console); a terminal elsewhere.
bool StandardInputIsTerminal();

}  // namespace vkt
