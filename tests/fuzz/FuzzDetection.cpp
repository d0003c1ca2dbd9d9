// Detection and the preview on any bytes: the first 48 bytes make an 8-bit set's table (pairs
// of code and low byte of a Cyrillic or Latin letter), the rest is the sample.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "detection/Detection.h"
#include "tests/fuzz/FuzzCheck.h"
#include "detection/SamplePreview.h"

namespace {

// Goes by the shape of the sequences. For E2 82 AC the lead shifted right by 4 is 14, so the
// length is 3, and both bytes behind it begin with the bits 10.
bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        // A following byte without a lead has length 0, which also keeps the loop from standing
        // still; the second test finds a sequence cut off at the end.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t tableBytes = std::min<std::size_t>(size, 48);
    vkt::CodeTable table;
    for (std::size_t i = 0; i + 1 < tableBytes; i += 2) {
        // The lowest bit picks the alphabet and the other seven are the distance from its base: 21
        // gives 0x0400 + 0x10 = 0x0410, 20 gives 0x00D0. An odd last byte makes no entry.
        const auto base = (data[i + 1] & 1) != 0 ? 0x0400 : 0x00C0;
        table.Entries.push_back({data[i], static_cast<std::uint16_t>(base + (data[i + 1] >> 1))});
    }
    // At most 24 entries come from 48 bytes, so the count fits.
    table.Count = static_cast<std::uint8_t>(table.Entries.size());
    const std::string sample(reinterpret_cast<const char*>(data) + tableBytes, size - tableBytes);

    std::vector<vkt::DetectableSet> sets = {vkt::EightBitSet("table", table),
                                            vkt::BuiltInSet("UNICODE", vkt::TextForm::Utf16),
                                            vkt::BuiltInSet("UTF-8", vkt::TextForm::Utf8)};
    const auto detection = vkt::CharSetDetector(sets).Detect(sample);
    FUZZ_CHECK(detection.Ranked.size() == sets.size());
    FUZZ_CHECK(detection.Ranked.front().Reading == 0);
    // Readings are numbered in the order they first appear down the ranking: 0, 1, 0, 2 passes,
    // while 0, 2 fails because 1 was skipped. Sets that share reading 0 must also share the best
    // score.
    std::size_t nextReading = 1;
    for (std::size_t i = 0; i < detection.Ranked.size(); ++i) {
        const auto& ranked = detection.Ranked[i];
        FUZZ_CHECK(std::isfinite(ranked.Score));
        FUZZ_CHECK(i == 0 || ranked.Score <= detection.Ranked[i - 1].Score);
        FUZZ_CHECK(ranked.Reading <= nextReading);
        if (ranked.Reading == nextReading) ++nextReading;
        if (ranked.Reading == 0) FUZZ_CHECK(ranked.Score == detection.Ranked.front().Score);
    }
    for (const auto& set : sets) {
        FUZZ_CHECK(vkt::ReadSampleAs(sample, set).size() <= sample.size());
        // The sample may be cut or ill-formed in any of the sets, but the preview must still be
        // whole UTF-8.
        FUZZ_CHECK(IsUtf8(vkt::PreviewSample(sample, set, 5, 20)));
    }
    return 0;
}
