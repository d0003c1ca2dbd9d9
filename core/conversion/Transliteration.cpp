/*
 * Walks a converted buffer a second time, reading source and output in step, and builds a new
 * output in which fallback texts take the place of default characters. The transcoder supplies the
 * step widths, so its ReadAt must read the source exactly as its Convert did. Stretches without a
 * change are copied in one piece when the next change, or the end, is reached.
 */
#include "conversion/Transliteration.h"

namespace vkt {

kernels::KernelResult Transliteration::Rewrite(const std::uint8_t* in, bool atEnd, const std::uint8_t* out,
                                               const kernels::KernelResult& converted,
                                               std::vector<std::uint8_t>& rewritten, ReplacementReport& report) const {
    kernels::KernelResult remaining;
    remaining.Read = converted.Read;
    // Stays the size of Convert's output; the new text's size shows only in rewritten.
    remaining.Written = converted.Written;
    if (converted.Replaced == 0) {
        rewritten.insert(rewritten.end(), out, out + converted.Written);
        return remaining;
    }
    std::size_t at = converted.First;
    std::size_t written = transcoder_.WrittenFor(in, at);
    std::size_t copied = 0;  // the output before this is in rewritten
    while (at < converted.Read) {
        const ReadCharacter read = transcoder_.ReadAt(in + at, converted.Read - at, atEnd);
        // A length of 0 would never move the loop on.
        if (read.Length == 0) break;
        if (read.Replaced > 0) {
            // An ill-formed sequence's Value is a byte, not a character, so it must not be looked
            // up.
            const auto fallback = read.What.Kind == ReplacedKind::Unmapped
                                      ? fallbacks_.find(static_cast<char32_t>(read.What.Value))
                                      : fallbacks_.end();
            if (fallback != fallbacks_.end()) {
                rewritten.insert(rewritten.end(), out + copied, out + written);
                rewritten.insert(rewritten.end(), fallback->second.begin(), fallback->second.end());
                // Skips the default character: with "A?B" in out and "EUR" for the second
                // character, written is 1 and copied becomes 2, which gives "AEURB".
                copied = written + read.Written;
                ++report.Transliterated;
            } else {
                if (drop_) {
                    rewritten.insert(rewritten.end(), out + copied, out + written);
                    copied = written + read.Written;
                    report.Dropped += read.Replaced;
                }
                // A surrogate pair with both halves replaced is noted twice here, but tallied once
                // below.
                for (std::size_t i = 0; i < read.Replaced; ++i) remaining.Note(at, read.What.Kind, read.What.Value);
            }
            ++report.Tally[read.What];
        }
        at += read.Length;
        written += read.Written;
    }
    // Whatever a character could not be read for is written as Convert wrote it.
    if (copied < converted.Written) rewritten.insert(rewritten.end(), out + copied, out + converted.Written);
    return remaining;
}

}  // namespace vkt
