// The files of one command line, converted in turn: one source, a source and its
// destination, or a batch (-b, -i or -d). A file that fails does not stop the others.
#pragma once

#include <string>

#include "cli/CommandOptions.h"
#include "charsets/CharSet.h"
#include "charsets/FallbackTexts.h"
#include "conversion/SourceGuard.h"
#include "io/FileSystem.h"

namespace vkt {

struct ChosenSets {
    CharSet From;
    CharSet To;
    const FallbackTexts* Fallbacks = nullptr;  // --translit: the texts for characters To lacks
    // The same set on both sides is converted all the same, so that ill-formed text is
    // written well-formed (and counted) rather than copied.
    bool Mend = false;
};

class RepairCatalogue;

// The exit status: the highest one of all the files. Each source is first checked by the guard
// (none: no check) for whether it reads as text in the set named for it. With repair, each
// source's mis-read text is repaired on the way.
int ConvertEach(const CommandOptions& options, const ChosenSets& sets, FileSystem& files,
                SourceGuard* guard = nullptr, const RepairCatalogue* repair = nullptr);

}  // namespace vkt
