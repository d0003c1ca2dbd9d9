/*
 * Makes text that went through the wrong character set: UTF-8 is decoded to scalar values, written
 * as the bytes of one set and read back through another, once for each step of a chain, then
 * encoded as UTF-8 again. The table is loaded from the folder for each such write or read, so
 * nothing is kept between calls. It also gathers a folder's tables, with the built-in Unicode
 * forms, as sets for the detection code.
 */
#include "tests/support/MisreadText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "detection/DetectableSet.h"
#include "detection/MojibakeSearch.h"
#include "text/Unicode.h"

namespace vkt::test {
namespace {

std::string ToUtf8(const std::u32string& text) {
    std::string bytes;
    std::uint8_t buffer[4];
    // Four bytes hold the longest UTF-8 form. Only the buffer's address is passed beside the call
    // that fills it, so the order in which the arguments are evaluated does not matter.
    for (const char32_t c : text) bytes.append(reinterpret_cast<const char*>(buffer), text::PutUtf8(buffer, c));
    return bytes;
}

DetectableSet TableSet(const std::string& name, const std::string& folder) {
    auto files = MakeSystemFileSystem();
    auto set = EightBitSet(name, LoadCodeTable(*files, folder + "/" + name + ".tab").value());
    if (IsWindowsCodePage(name)) {
        for (char32_t code = 0x80; code < 0xA0; ++code) {
            // Only gaps are filled: without an entry for 0x81 that code becomes U+0081, while a
            // code the table maps keeps its character.
            if (set.Decode[code] == kNoCharacter) set.Decode[code] = code;
        }
    }
    return set;
}

std::string Write(const std::u32string& text, const std::string& set, const std::string& folder) {
    if (set == "UTF-8") return ToUtf8(text);
    if (set == "UNICODE") {
        std::string bytes = "\xFF\xFE";
        for (const char32_t c : text) {
            // Low byte first, as FF FE announces: U+0416 is written as 16 04.
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        return bytes;
    }
    const auto decode = TableSet(set, folder).Decode;
    std::string bytes;
    for (const char32_t c : text) {
        // The table is searched backwards, from character to code; when two codes stand for the
        // same character, the lower one is written.
        const auto code = std::find(decode.begin(), decode.end(), c);
        EXPECT_NE(code, decode.end()) << set << " lacks U+" << std::hex << static_cast<std::uint32_t>(c);
        bytes.push_back(static_cast<char>(code - decode.begin()));
    }
    return bytes;
}

// UTF-8 is the one name read without a table, so the second name of a chain's step cannot be
// UNICODE.
std::u32string Read(const std::string& bytes, const std::string& set, const std::string& folder) {
    if (set == "UTF-8") return FromUtf8(bytes);
    const auto decode = TableSet(set, folder).Decode;
    std::u32string text;
    // Where char is signed, the byte E9 is -23 and would index before the table without the cast.
    for (const char byte : bytes) text.push_back(decode[static_cast<unsigned char>(byte)]);
    return text;
}

}  // namespace

std::u32string FromUtf8(const std::string& bytes) {
    std::u32string text;
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto step = text::ReadUtf8(in + at, bytes.size() - at, true);
        text.push_back(step.Scalar);
        at += step.Length;
    }
    return text;
}

std::vector<DetectableSet> InstalledSets(const std::string& folder) {
    auto files = MakeSystemFileSystem();
    const std::string path = folder + "/";
    std::vector<DetectableSet> sets;
    for (const auto& name : files->ListFiles(path, ".tab")) {
        // Keyed by the table's file name as the catalogue's sets are, which the search's
        // choice between equal readings looks at.
        auto set = EightBitSet(name.substr(0, name.size() - 4), LoadCodeTable(*files, path + name).value());
        set.Key = TableKey(name);
        sets.push_back(std::move(set));
    }
    sets.push_back(BuiltInSet("UNICODE", TextForm::Utf16));
    sets.push_back(BuiltInSet("UTF-8", TextForm::Utf8));
    return sets;
}

std::string Misread(const std::string& utf8, const MisreadChain& chain, const std::string& tablesFolder) {
    std::u32string text = FromUtf8(utf8);
    // Each step works on the result of the one before. An é written as UTF-8 is C3 A9, which a
    // windows-1252 table reads as Ã©; a second such step misreads those two characters again.
    for (const auto& [written, read] : chain) text = Read(Write(text, written, tablesFolder), read, tablesFolder);
    return ToUtf8(text);
}

std::string WriteIn(const std::string& utf8, const std::string& set, const std::string& tablesFolder) {
    return Write(FromUtf8(utf8), set, tablesFolder);
}

}  // namespace vkt::test
