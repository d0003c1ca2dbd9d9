// For sets that shuffle 16 bytes at a time: how to squeeze eight two-byte lanes into the bytes
// kept, where some lanes drop their second byte (a character of one byte in UTF-8), or where
// some lanes drop out whole (a lane that held the trail of a UTF-8 sequence).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vkt::kernels {

struct SqueezeTable {
    // For each set of lanes that drop their second byte (bit i: lane i), the shuffle indexes of
    // the kept bytes in order, then 0x80 (which a shuffle turns into a zero byte).
    std::array<std::array<std::uint8_t, 16>, 256> Rows{};
    std::array<std::uint8_t, 256> Kept{};
};

constexpr SqueezeTable MakeSqueezeTable() {
    SqueezeTable table;
    for (std::size_t drops = 0; drops < 256; ++drops) {
        std::size_t kept = 0;
        for (std::size_t lane = 0; lane < 8; ++lane) {
            table.Rows[drops][kept++] = static_cast<std::uint8_t>(2 * lane);
            if (((drops >> lane) & 1) == 0) table.Rows[drops][kept++] = static_cast<std::uint8_t>(2 * lane + 1);
        }
        table.Kept[drops] = static_cast<std::uint8_t>(kept);
        for (; kept < 16; ++kept) table.Rows[drops][kept] = 0x80;
    }
    return table;
}

inline constexpr SqueezeTable kSqueezeTable = MakeSqueezeTable();

// The same for whole lanes: for each set of lanes that drop out, the kept lanes' bytes in order.
constexpr SqueezeTable MakeLaneSqueezeTable() {
    SqueezeTable table;
    for (std::size_t drops = 0; drops < 256; ++drops) {
        std::size_t kept = 0;
        for (std::size_t lane = 0; lane < 8; ++lane) {
            if (((drops >> lane) & 1) != 0) continue;
            table.Rows[drops][kept++] = static_cast<std::uint8_t>(2 * lane);
            table.Rows[drops][kept++] = static_cast<std::uint8_t>(2 * lane + 1);
        }
        table.Kept[drops] = static_cast<std::uint8_t>(kept);
        for (; kept < 16; ++kept) table.Rows[drops][kept] = 0x80;
    }
    return table;
}

inline constexpr SqueezeTable kLaneSqueezeTable = MakeLaneSqueezeTable();

}  // namespace vkt::kernels
