// The UTF-8 reading kernels on a random text cut at a random place, with every kernel set of the
// processor: the two parts, with the cut sequence carried over, give what the whole gives, and
// the whole gives what the plain reference gives. The UTF-16 they write reads back into the same
// text.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/ReferenceConversion.h"
#include "kernels/UnicodeKernels.h"

namespace {

namespace kernels = vkt::kernels;

struct Converted {
    std::string Output;
    std::uint64_t Replaced = 0;
    std::size_t First = kernels::kNone;
};

const std::uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// Runs a kernel over the text in two calls, the first cut at `cut`; carry of at most 3 bytes.
template <typename Call>
Converted InTwoParts(const std::string& text, std::size_t cut, std::size_t carryLimit, Call call) {
    std::vector<std::uint8_t> out(3 * text.size() + 8);
    const kernels::KernelResult head = call(Bytes(text), cut, false, out.data());
    FUZZ_CHECK(head.Read <= cut && cut - head.Read <= carryLimit);
    const kernels::KernelResult tail = call(Bytes(text) + head.Read, text.size() - head.Read, true, out.data() + head.Written);
    FUZZ_CHECK(tail.Read == text.size() - head.Read);
    Converted converted;
    converted.Output.assign(reinterpret_cast<const char*>(out.data()), head.Written + tail.Written);
    converted.Replaced = head.Replaced + tail.Replaced;
    converted.First = head.Replaced > 0 ? head.First : tail.First == kernels::kNone ? kernels::kNone : head.Read + tail.First;
    return converted;
}

template <typename Call>
Converted Whole(const std::string& text, Call call) {
    std::vector<std::uint8_t> out(3 * text.size() + 8);
    const kernels::KernelResult whole = call(Bytes(text), text.size(), true, out.data());
    FUZZ_CHECK(whole.Read == text.size());
    return {std::string(reinterpret_cast<const char*>(out.data()), whole.Written), whole.Replaced, whole.First};
}

// Latin-1 as the 8-bit table, with "?" as its default.
std::unique_ptr<kernels::UnitIndex> Latin1Index() {
    auto index = std::make_unique<kernels::UnitIndex>();
    index->Byte.fill('?');
    index->Replaced.fill(~std::uint64_t{0});
    for (unsigned unit = 0; unit < 256; ++unit) {
        index->Byte[unit] = static_cast<std::uint8_t>(unit);
        index->Replaced[unit >> 6] &= ~(std::uint64_t{1} << (unit & 63));
    }
    return index;
}

std::array<std::uint16_t, 256> Latin1Units() {
    std::array<std::uint16_t, 256> units{};
    for (unsigned code = 0; code < 256; ++code) units[code] = static_cast<std::uint16_t>(code);
    return units;
}

void CheckKernelSet(const kernels::KernelSet& set, const std::string& text, std::size_t cut, const kernels::UnitIndex& index,
                    const kernels::Utf8ByteLookups& lookups) {
    // To UTF-16: whole, in two parts, and by the reference.
    const auto toUnits = [&set](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
        return kernels::Utf8ToUnits(set, in, length, atEnd, out);
    };
    const Converted units = Whole(text, toUnits);
    const Converted twoParts = InTwoParts(text, cut, 3, toUnits);
    FUZZ_CHECK(twoParts.Output == units.Output && twoParts.Replaced == units.Replaced && twoParts.First == units.First);
    const auto expected = vkt::test::ReferenceConvert(text, vkt::ConversionDirection::Utf8ToUnicode, {}, '?', false);
    FUZZ_CHECK((text.empty() ? "" : "\xFF\xFE" + units.Output) == expected.Output);
    FUZZ_CHECK(units.Replaced == expected.Replacements.Count);
    if (units.Replaced > 0) FUZZ_CHECK(units.First == expected.Replacements.Offset);

    // Back to UTF-8: the text itself when it was well-formed, else its replacements as EF BF BD.
    const auto toUtf8 = [&set](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
        return kernels::UnitsToUtf8(set, in, length, atEnd, out, kernels::UnitOrder::LowByteFirst);
    };
    const std::size_t unitsCut = std::min(cut, units.Output.size()) / 2 * 2;
    const Converted back = InTwoParts(units.Output, unitsCut, 2, toUtf8);
    FUZZ_CHECK(back.Replaced == 0);
    if (units.Replaced == 0) FUZZ_CHECK(back.Output == text);
    const auto reference = vkt::test::ReferenceConvert("\xFF\xFE" + units.Output, vkt::ConversionDirection::UnicodeToUtf8,
                                                       {}, '?', false);
    FUZZ_CHECK(back.Output == reference.Output);

    // To an 8-bit table.
    const auto toBytes = [&](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
        return kernels::Utf8ToBytes(set, lookups, in, length, atEnd, out, index, '?');
    };
    const Converted bytes = Whole(text, toBytes);
    const Converted bytesCut = InTwoParts(text, cut, 3, toBytes);
    FUZZ_CHECK(bytesCut.Output == bytes.Output && bytesCut.Replaced == bytes.Replaced && bytesCut.First == bytes.First);
    FUZZ_CHECK(bytes.Replaced >= units.Replaced);
    const Converted plain = Whole(text, [&](const std::uint8_t* in, std::size_t length, bool atEnd, std::uint8_t* out) {
        return kernels::scalar::Utf8ToBytes(in, length, atEnd, out, index, '?');
    });
    FUZZ_CHECK(bytes.Output == plain.Output && bytes.Replaced == plain.Replaced && bytes.First == plain.First);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The kernels read text, not marks; a mark behind the mark would be text to them and
    // skipped by the reference, which reads a file.
    while (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    // Repeated to a few vectors' length, so that the kernel sets' vector paths and their edges
    // are reached by short inputs too, at shifting places.
    const std::string once = text;
    while (!once.empty() && text.size() < 200) text += once;
    const std::size_t cut = text.empty() ? 0 : data[0] % (text.size() + 1);
    // Made once: the tables are the same for every input.
    static const auto index = Latin1Index();
    static const auto lookups = kernels::MakeUtf8ByteLookups(*index, Latin1Units());
    for (const auto* set : kernels::AvailableKernelSets()) CheckKernelSet(*set, text, cut, *index, lookups);
    return 0;
}
