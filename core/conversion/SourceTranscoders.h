// The transcoders of each source form, between which MakeTranscoder chooses.
#pragma once

#include <memory>

#include "conversion/Transcoder.h"

namespace vkt {

// ByteToByte, ByteToUnicode, ByteToUtf8: a table translation and a scan of the source's codes.
std::unique_ptr<Transcoder> MakeByteSourceTranscoder(const ConversionMaps& maps);

// UnicodeToByte, UnicodeToUtf8, Utf8ToByte, Utf8ToUnicode, UnicodeToUnicode, Utf8ToUtf8: text in a
// Unicode form read whole.
std::unique_ptr<Transcoder> MakeUnicodeSourceTranscoder(const ConversionMaps& maps, kernels::UnitOrder order);

}  // namespace vkt
