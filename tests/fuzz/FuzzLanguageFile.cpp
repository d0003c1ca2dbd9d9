// The language-file reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzCheck.h"
#include "data/InterfaceTexts.h"
#include "data/LanguageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const auto lines = vkt::SplitLanguageLines(content);
    for (const auto& line : lines) {
        // The length is given because a plain literal would end at the zero byte and leave it out
        // of the search.
        FUZZ_CHECK(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
    }
    const auto texts = vkt::LanguageTexts(lines);
    // One line is enough for a full list; only content without lines gives none.
    FUZZ_CHECK(texts.size() == (lines.empty() ? 0 : vkt::kInterfaceTextCount));
    for (std::size_t k = 1; k < texts.size() && lines.size() > 1; ++k) {
        FUZZ_CHECK(texts[k].find("||") == std::string::npos);  // every pair became a line break
    }
    vkt::InterfaceTexts applied = vkt::BuiltInInterfaceTexts();
    vkt::ApplyLanguageTexts(texts, applied);
    // The last text reaching its message shows that the list was applied to its end.
    if (!texts.empty()) FUZZ_CHECK(applied.Messages.NoTablesFound == texts.back());
    return 0;
}
