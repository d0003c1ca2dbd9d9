// Mis-read text made for tests: a text written in one character set and read in another,
// through the code tables of a folder (UTF-8 by its name), the way Windows reads a code page:
// the codes 80-9F that a windows-125x table leaves out read as the C1 controls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "detection/DetectableSet.h"

namespace vkt::test {

// (written, read) by table name without ".tab", or "UTF-8".
using MisreadChain = std::vector<std::pair<std::string, std::string>>;

// The UTF-8 text after each step of the chain in turn, as UTF-8.
std::string Misread(const std::string& utf8, const MisreadChain& chain, const std::string& tablesFolder);

// The UTF-8 text written in the set (a table name, "UTF-8", or "UNICODE" for UTF-16 behind FF FE
// with characters of the first plane); a character the table lacks fails the test.
std::string WriteIn(const std::string& utf8, const std::string& set, const std::string& tablesFolder);

// The UTF-8 text as Unicode scalar values.
std::u32string FromUtf8(const std::string& utf8);

// Every code table of the folder, named by its file name without ".tab", then UNICODE and UTF-8.
std::vector<DetectableSet> InstalledSets(const std::string& folder);

}  // namespace vkt::test
