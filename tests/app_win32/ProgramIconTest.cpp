// TarvelConfig.exe carries the tool's icon, which Explorer, the Start-menu
// shortcut and the window's title bar show: one picture in the sizes the
// system asks for, the small ones as bitmaps.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>

namespace tarvel::test {
namespace {

class LoadedProgram {
  public:
    explicit LoadedProgram(const std::wstring& path)
        : Module(LoadLibraryExW(path.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~LoadedProgram() {
        if (Module)
            FreeLibrary(Module);
    }
    LoadedProgram(const LoadedProgram&) = delete;
    LoadedProgram& operator=(const LoadedProgram&) = delete;

    HMODULE Module;
};

std::wstring programPath() {
    const std::string path = TARVEL_WINDOW_PROGRAM;
    return std::wstring(path.begin(), path.end());
}

TEST(ProgramIcon, TheWindowProgramCarriesItsIconInEverySizeAsked) {
    LoadedProgram program(programPath());
    ASSERT_NE(program.Module, nullptr) << TARVEL_WINDOW_PROGRAM;
    // Resource 1: what the window class loads and Explorer shows first.
    ASSERT_NE(FindResourceW(program.Module, MAKEINTRESOURCEW(1), RT_GROUP_ICON), nullptr);
    for (const int size : {16, 24, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const auto icon = static_cast<HICON>(
            LoadImageW(program.Module, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        ASSERT_TRUE(info.hbmColor);
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        // The picture of that size, not another one stretched.
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    // The shell's way of reading it, as Explorer and shortcuts do.
    EXPECT_EQ(ExtractIconExW(programPath().c_str(), -1, nullptr, nullptr, 0), 1u);
}

} // namespace
} // namespace tarvel::test
