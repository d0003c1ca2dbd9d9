// A count with its noun: "1 line", "3 lines".
#pragma once

#include <cstdint>
#include <string>

namespace vkt {

inline std::string Counted(std::uint64_t count, const std::string& one, const std::string& many) {
    std::string counted = std::to_string(count);
    counted += ' ';
    counted += count == 1 ? one : many;
    return counted;
}

}  // namespace vkt
