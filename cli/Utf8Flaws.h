// The bytes of a UTF-8 text that are no character of it, found as a conversion from UTF-8
// finds them (each maximal ill-formed subpart, see text::ReadUtf8), and where the first stands
// as the line on replaced characters gives it.
#pragma once

#include <cstdint>
#include <optional>

#include "io/FileSystem.h"

namespace vkt {

struct Utf8Flaws {
    std::uint64_t Bytes = 0;  // ill-formed bytes
    std::uint64_t Line = 0;   // of the first, from 1
    std::uint64_t Column = 0;
};

// Reads the file from its position, at most limit bytes; nullopt when a read fails.
std::optional<Utf8Flaws> FindUtf8Flaws(FileHandle& file, std::uint64_t limit);

}  // namespace vkt
