/*
 * Picks the transcoder for a conversion by the form of its source text, and gives ReadAt and
 * WrittenFor the empty answers that a direction without an override inherits.
 */
#include "conversion/Transcoder.h"

#include "conversion/SourceTranscoders.h"

namespace vkt {

// Transcoders towards UTF-8 and UTF-16 never lack a character: nothing of theirs is rewritten.
ReadCharacter Transcoder::ReadAt(const std::uint8_t*, std::size_t, bool) const { return {}; }
std::size_t Transcoder::WrittenFor(const std::uint8_t*, std::size_t) const { return 0; }

std::unique_ptr<Transcoder> MakeTranscoder(const ConversionMaps& maps, kernels::UnitOrder order, bool writeUtf8Mark) {
    std::unique_ptr<Transcoder> transcoder = SourceForm(maps.Direction) == TextForm::Bytes
                                                 ? MakeByteSourceTranscoder(maps)
                                                 : MakeUnicodeSourceTranscoder(maps, order);
    // Replaces the mark that the constructor put into the Shape; other destinations keep theirs.
    if (DestinationForm(maps.Direction) == TextForm::Utf8 && writeUtf8Mark) transcoder->SetMark(kUtf8Mark);
    return transcoder;
}

}  // namespace vkt
