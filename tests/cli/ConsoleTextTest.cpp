// vkt-convert's messages: UTF-8 bytes into files and pipes; on a Windows console, characters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "cli/ConsoleText.h"

namespace vkt {
namespace {

TEST(ConsoleText, AFileOrAPipeGetsTheUtf8Bytes) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    WriteText(file, "Gr\xC3\xBC\xC3\x9F" "e.txt: 1 character\n");
    std::rewind(file);
    char read[64] = {};
    const std::size_t got = std::fread(read, 1, sizeof read, file);
    std::fclose(file);
    EXPECT_EQ(std::string(read, got), "Gr\xC3\xBC\xC3\x9F" "e.txt: 1 character\n");
}

#ifdef _WIN32
// Under code page 866 a console would show UTF-8 bytes as other letters; given as UTF-16 the
// characters arrive whole.
TEST(ConsoleText, AConsoleShowsTheCharactersWhateverItsCodePage) {
    if (!AllocConsole()) GTEST_SKIP() << "the test runs in a console of its own, or none can be made here";
    SetConsoleOutputCP(866);
    std::FILE* console = _wfopen(L"CONOUT$", L"w");
    ASSERT_NE(console, nullptr);
    WriteText(console, "Gr\xC3\xBC\xC3\x9F" "e");
    std::fclose(console);
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    wchar_t shown[5] = {};
    DWORD read = 0;
    const BOOL readable = ReadConsoleOutputCharacterW(screen, shown, 5, COORD{0, 0}, &read);
    CloseHandle(screen);
    FreeConsole();
    if (!readable) GTEST_SKIP() << "this console cannot be read back";
    EXPECT_EQ(std::wstring(shown, read), L"Gr\u00FC\u00DFe");
}
#endif

}  // namespace
}  // namespace vkt
