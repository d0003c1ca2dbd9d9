/*
 * Goes over a converted buffer a second time and puts better bytes, or none, where the default
 * character was written. Rewrite walks input and output in step through the transcoder, asks
 * WrittenFor about each unmapped character, and copies the untouched output between them in runs.
 * Counts go two ways: into the returned result and into the report.
 */
#include "conversion/LackingCharacters.h"

namespace vkt {

const std::string* LackingCharacters::WrittenFor(char32_t character, bool& fallback) const {
    fallback = false;
    // Decompositions come first because they are exact; a character found here is not marked as a
    // fallback and so is not tallied.
    if (const auto decomposed = decompositions_.find(character); decomposed != decompositions_.end()) {
        return &decomposed->second;
    }
    if (fallbacks_ == nullptr) return nullptr;
    const auto text = fallbacks_->find(character);
    if (text == fallbacks_->end()) return nullptr;
    fallback = true;
    return &text->second;
}

kernels::KernelResult LackingCharacters::Rewrite(const std::uint8_t* in, bool atEnd, const std::uint8_t* out,
                                                 const kernels::KernelResult& converted,
                                                 std::vector<std::uint8_t>& rewritten, ReplacementReport& report) const {
    kernels::KernelResult remaining;
    remaining.Read = converted.Read;
    remaining.Written = converted.Written;
    if (converted.Replaced == 0) {
        rewritten.insert(rewritten.end(), out, out + converted.Written);
        return remaining;
    }
    std::size_t at = converted.First;
    // The output offset that belongs to in[at]; from here on both advance by what ReadAt gives for
    // each character.
    std::size_t written = transcoder_.WrittenFor(in, at);
    std::size_t copied = 0;  // the output before this is in rewritten
    while (at < converted.Read) {
        const ReadCharacter read = transcoder_.ReadAt(in + at, converted.Read - at, atEnd);
        // Without a length the loop would never advance.
        if (read.Length == 0) break;
        if (read.Replaced > 0) {
            bool fallback = false;
            // Only an unmapped character has a value to look up; other kinds keep the default
            // character or are dropped.
            const std::string* bytes = read.What.Kind == ReplacedKind::Unmapped
                                           ? WrittenFor(static_cast<char32_t>(read.What.Value), fallback)
                                           : nullptr;
            if (bytes != nullptr) {
                rewritten.insert(rewritten.end(), out + copied, out + written);
                rewritten.insert(rewritten.end(), bytes->begin(), bytes->end());
                // Skips the default character in out: with "ab?c", written 2 and one byte for the
                // "?", out[0, 2) and the new bytes are appended and copying resumes at 3.
                copied = written + read.Written;
            } else {
                if (drop_) {
                    rewritten.insert(rewritten.end(), out + copied, out + written);
                    copied = written + read.Written;
                    report.Dropped += read.Replaced;
                }
                // Dropped replacements are noted too; a decomposition or fallback is not, so it
                // vanishes from the returned count.
                for (std::size_t i = 0; i < read.Replaced; ++i) remaining.Note(at, read.What.Kind, read.What.Value);
            }
            if (fallback) ++report.Transliterated;
            if (bytes == nullptr || fallback) ++report.Tally[read.What];
        }
        at += read.Length;
        written += read.Written;
    }
    // Whatever a character could not be read for is written as Convert wrote it.
    if (copied < converted.Written) rewritten.insert(rewritten.end(), out + copied, out + converted.Written);
    return remaining;
}

}  // namespace vkt
