// Writes the program icon for the desktop's hicolor theme (icon_files.h):
//
//   make-icons DIR   writes DIR/hicolor/{16x16,32x32,48x48}/apps/cobbleby.png and
//                    DIR/hicolor/scalable/apps/cobbleby.svg
//
// The build's test_icon_files checks that the committed files are what this writes.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "packaging/icon_files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-icons FOLDER\n";
        return 2;
    }
    std::filesystem::path folder = argv[1];
    for (const IconFile& file : IconFiles()) {
        std::filesystem::path path = folder / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        out.close();
        if (!out) {
            std::cerr << "make-icons: cannot write " << path.string() << "\n";
            return 1;
        }
    }
    return 0;
}
