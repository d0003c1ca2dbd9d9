// The 40 texts that a language file replaces: 19 control captions, then the 21 message
// texts, in language-file order (line 0 of a file names the language).
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "conversion/MessageTexts.h"

namespace vkt {

inline constexpr std::size_t kCaptionCount = 19;
inline constexpr std::size_t kInterfaceTextCount = kCaptionCount + kMessageTextCount;

// A control and its built-in English caption.
struct CaptionText {
    const char* Control;
    const char* English;
};

extern const std::array<CaptionText, kCaptionCount> kBuiltInCaptions;

// The caption that Label4 has when the window is created; its built-in text has no blank.
inline constexpr const char* kLabel4StartCaption = " Destination file name:";

struct InterfaceTexts {
    std::array<std::string, kCaptionCount> Captions;
    MessageTexts Messages;
};

InterfaceTexts BuiltInInterfaceTexts();

// Text k (1 to 40) of the set.
std::string& InterfaceText(InterfaceTexts& texts, std::size_t k);

}  // namespace vkt
