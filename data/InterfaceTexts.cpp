/*
 * Holds the built-in captions and gives captions and messages one common numbering from 1, so that
 * the language-file code can address a text by its line number.
 */
#include "data/InterfaceTexts.h"

namespace vkt {

// Row i is text i + 1 of a language file, so moving a row gives its control another line's
// translation.
const std::array<CaptionText, kCaptionCount> kBuiltInCaptions = {{
    {"Label5", "Source file name:"},
    {"CheckBox2", "Save original to *.bak file"},
    {"Label4", "Destination file name:"},
    {"CheckBox3", "Set as default"},
    {"Label6", "character set:"},
    {"CheckBox1", "Set as default"},
    {"Label2", "character set:"},
    {"CheckBox4", "Set as default"},
    {"Button3", "&Options"},
    {"Button4", "&Help"},
    {"Button1", "&Convert"},
    {"Button2", "&Exit"},
    {"Label8", "Interface language:"},
    {"Label9", "Default character:"},
    {"CheckBox5", "Use default character for non-unicode character sets"},
    {"CheckBox7", "Prompt when converting complete"},
    {"Label1", "Visit my home page for updates"},
    {"Button5", "&Ok"},
    {"Button7", "&Cancel"},
}};

InterfaceTexts BuiltInInterfaceTexts() {
    InterfaceTexts texts;
    for (std::size_t i = 0; i < kCaptionCount; ++i) texts.Captions[i] = kBuiltInCaptions[i].English;
    return texts;
}

std::string& InterfaceText(InterfaceTexts& texts, std::size_t k) {
    // Texts 1 to 19 are captions; 20 to 40 are messages, with 20 at index 0 and 40 at index 20. k
    // is not checked, so callers keep it within 1 to 40.
    if (k <= kCaptionCount) return texts.Captions[k - 1];
    return *texts.Messages.InFileOrder()[k - kCaptionCount - 1];
}

}  // namespace vkt
