// The version resource that Windows shows in caseconv.exe's Properties.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::string string_value(const std::vector<char> &info, const char *name)
{
    char *value = nullptr;
    UINT size = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void **>(&value), &size) ||
        size == 0)
        return "<none>";
    return std::string(value, size - 1);
}

TEST(VersionResource, CarriesTheProjectsVersionAndName)
{
    const std::string exe = std::filesystem::absolute(CASECONV_EXE).string();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    ASSERT_NE(size, 0U) << "no version resource in " << exe;
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, info.data()));

    EXPECT_EQ(string_value(info, "ProductName"), "caseconv");
    EXPECT_EQ(string_value(info, "ProductVersion"), CASECONV_VERSION);
    EXPECT_EQ(string_value(info, "FileVersion"), CASECONV_VERSION);
    EXPECT_EQ(string_value(info, "FileDescription"), CASECONV_DESCRIPTION);

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixed_size = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &fixed_size));
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, CASECONV_VERSION);
}

} // namespace
