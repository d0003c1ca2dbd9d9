// Source and destination in the same character set: there is nothing to convert, so a
// separate destination receives a byte-for-byte copy, with the run's checks and messages.
#pragma once

#include <string>

#include "conversion/ConversionHost.h"
#include "conversion/MessageTexts.h"
#include "io/FileSystem.h"

namespace vkt {

class OutputGroup;

// The copy is written as a converted output is (see WriteSeparateFile): a file only ever
// replaces the destination whole, and a completed copy waits in group when there is one.
// True when the copy is complete (or the two names lead to one file, which stays as it is).
bool CopyUnchanged(const std::string& source, const std::string& destination, FileSystem& files,
                   ConversionHost& host, const MessageTexts& texts, OutputGroup* group);

}  // namespace vkt
