#include "conversion/Transcoder.h"

#include "conversion/SourceTranscoders.h"

namespace vkt {

std::unique_ptr<Transcoder> MakeTranscoder(const ConversionMaps& maps, kernels::UnitOrder order, bool writeUtf8Mark) {
    std::unique_ptr<Transcoder> transcoder = SourceForm(maps.Direction) == TextForm::Bytes
                                                 ? MakeByteSourceTranscoder(maps)
                                                 : MakeUnicodeSourceTranscoder(maps, order);
    if (DestinationForm(maps.Direction) == TextForm::Utf8 && writeUtf8Mark) transcoder->SetMark(kUtf8Mark);
    return transcoder;
}

}  // namespace vkt
