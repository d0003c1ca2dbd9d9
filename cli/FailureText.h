// The command line's own wording of a failed file operation: one line that a script can read,
// after which the terminal adds the system's reason. The window's texts, which a language file
// may replace and which run over several lines, are not used for these.
#pragma once

#include <string>

#include "conversion/ConversionHost.h"

namespace vkt {

// Empty for a subject that is not a failure (FileFailure::None).
std::string FailureText(const MessageSubject& subject);

}  // namespace vkt
