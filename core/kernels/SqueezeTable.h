// For sets that shuffle 16 bytes at a time: how to squeeze eight two-byte lanes whose second
// byte is dropped in some lanes (a character of one byte in UTF-8) into the bytes kept.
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

}  // namespace vkt::kernels
