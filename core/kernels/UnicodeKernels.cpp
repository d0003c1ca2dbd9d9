// The public kernels. Each calls its scalar version; faster versions for the processor
// are chosen here.
#include "UnicodeKernels.h"

namespace vkt::kernels {

std::size_t TranslateToUtf8(const std::uint8_t* in, std::size_t length, std::uint8_t* out, const Utf8Table& table) {
    return scalar::TranslateToUtf8(in, length, out, table);
}

KernelResult ScanFlaggedBytes(const std::uint8_t* in, std::size_t length, const CodeFlags& flags) {
    return scalar::ScanFlaggedBytes(in, length, flags);
}

KernelResult ScanReplacedUnits(const std::uint8_t* in, std::size_t length, const UnitIndex& index, UnitOrder order) {
    return scalar::ScanReplacedUnits(in, length, index, order);
}

KernelResult Utf8ToBytes(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out,
                         const UnitIndex& index, std::uint8_t defaultChar) {
    return scalar::Utf8ToBytes(in, length, atEnd, out, index, defaultChar);
}

KernelResult Utf8ToUnits(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
    return scalar::Utf8ToUnits(in, length, atEnd, out);
}

KernelResult UnitsToUtf8(const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out, UnitOrder order) {
    return scalar::UnitsToUtf8(in, length, atEnd, out, order);
}

}  // namespace vkt::kernels
