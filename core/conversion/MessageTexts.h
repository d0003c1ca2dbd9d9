// The message texts that a conversion and start-up show. They start as the built-in
// English texts; a language file replaces them (lines 20 to 40 of the file, in this order).
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace vkt {

inline constexpr std::size_t kMessageTextCount = 21;

// The window's question when the source reads as text in another set than the one chosen,
// asked before an in-place conversion changes anything. A language file gives these texts in
// lines of their own after those of detection; a file without them keeps the English ones.
struct GuardTexts {
    std::string ReadsAs = "The source file reads as text in";
    std::string NotAs = "and not in the chosen character set";
    std::string ConvertAnyway = "Convert it anyway?";
    std::string Caption = "Check of the source file";
    // A source that no set reads as text (a picture, a program): the language file's text of
    // detection, which says the same.
    std::string NotText = "The source file does not read as text in any of the character sets.";
};

struct MessageTexts {
    std::string OverwriteQuestion = "Destination file already exists. Overvrite?";
    std::string OverwriteCaption = "Overwrite confirmation";
    std::string CantDelete = "Can't delete";
    std::string MayBeOpened = "It may be opened by another application.";
    std::string CantSaveOriginal = "Can't save original";
    std::string To = "to";
    std::string TempFile = "temp file.";
    std::string CantOpenSource = "Can't open source file";
    std::string CantCreate = "Can't create";
    std::string CantOpenSourceTable = "Can't open source char set file";
    std::string CantOpenDestTable = "Can't open destination char set file";
    std::string TablesIncompatible = "Code tables are not compatible";
    std::string SameCharSets = "Source and destination character sets are same.\n\rConverting not required.";
    std::string ReadError = "Error reading source file. Process aborted.";
    std::string WriteError = "Error writing to destination file. Process aborted.";
    std::string SourceFile = "Source file";
    std::string CantReplace = "can't be replaced by temporary file.";
    std::string ErrorCaption = "Error";
    std::string ConvertingComplete = "Converting complete.";
    std::string CompleteCaption = "Complete";
    std::string NoTablesFound = "No *.tab files found in";
    GuardTexts Guard;

    // The texts in language-file order, for reading and replacing them one by one.
    std::array<std::string*, kMessageTextCount> InFileOrder();
};

// Texts that no language file replaces.
// VKT_VERSION is the project's version, which the build gives.
inline constexpr const char* kProgramTitle = "vkt " VKT_VERSION;
inline constexpr const char* kWorkingCaption = "vkt " VKT_VERSION " - Working...";
inline constexpr const char* kSourceMissingText = "Source file not exist.";
inline constexpr const char* kSourceMissingCaption = "Error";
// What keeps a file as it is although nothing failed.
inline constexpr const char* kSourceChangedText = "changed while it was converted; left as it is";
inline constexpr const char* kSourceChangedWhileReadText = "changed while it was read; not converted";
inline constexpr const char* kNotARegularFileText = "not a regular file; it cannot be converted in place";
// A code table refused as it was loaded: "<refused>: line N <gives a surrogate>".
inline constexpr const char* kSourceTableRefusedText = "Source char set file refused";
inline constexpr const char* kDestTableRefusedText = "Destination char set file refused";
inline constexpr const char* kSurrogateEntryText = "gives a surrogate (D800-DFFF), half of a pair and no character";
inline constexpr const char* kBeingConvertedText = "is being converted by another run; left as it is";
// The line break inside message texts: LF, then CR.
inline constexpr const char* kMessageLineBreak = "\n\r";

}  // namespace vkt
