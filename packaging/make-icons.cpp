// Writes the program icon for the desktop's hicolor theme and for Windows (icon_files.h):
//
//   make-icons DIR         writes DIR/hicolor/{16x16,32x32,48x48}/apps/cobbleby.png and
//                          DIR/hicolor/scalable/apps/cobbleby.svg
//   make-icons --ico FILE  writes the Windows programs' icon 128 to FILE
//
// The build's test_icon_files checks that the committed files are what this writes; the
// Windows build runs it for the icon it compiles into the programs.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "packaging/icon_files.h"

namespace {

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "make-icons: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--ico")
        return Write(argv[2], WindowsIcon()) ? 0 : 1;
    if (argc != 2) {
        std::cerr << "usage: make-icons FOLDER | make-icons --ico FILE\n";
        return 2;
    }
    std::filesystem::path folder = argv[1];
    for (const IconFile& file : IconFiles()) {
        if (!Write(folder / file.path, file.bytes))
            return 1;
    }
    return 0;
}
