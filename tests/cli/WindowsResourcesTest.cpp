// The programs name themselves to Windows: a version resource with the product, the version
// and a description, which Properties, the Task Manager and security tools show.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "io/WideText.h"

namespace vkt {
namespace {

std::wstring VersionText(const std::vector<char>& resource, const wchar_t* key) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    if (!VerQueryValueW(resource.data(), path.c_str(), &value, &length) || length == 0) return {};
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(WindowsResources, EachProgramCarriesItsNameVersionAndDescription) {
    const std::string folder = VKT_APPDIR;
    for (const std::string program : {"vkt-convert.exe", "vkt.exe"}) {
        const std::wstring path = WideFromUtf8(folder + "/" + program);
        if (program == "vkt.exe" && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;  // no window built
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
        ASSERT_GT(size, 0u) << program << " has no version resource";
        std::vector<char> resource(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, resource.data())) << program;
        EXPECT_EQ(VersionText(resource, L"ProductName"), L"vkt") << program;
        EXPECT_EQ(VersionText(resource, L"ProductVersion"), WideFromUtf8(VKT_VERSION)) << program;
        EXPECT_EQ(VersionText(resource, L"OriginalFilename"), WideFromUtf8(program));
        EXPECT_NE(VersionText(resource, L"FileDescription").find(L"character sets"), std::wstring::npos) << program;
    }
}

}  // namespace
}  // namespace vkt
#endif
