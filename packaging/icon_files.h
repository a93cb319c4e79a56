#pragma once

// The program icon for the desktop's hicolor theme, the same picture the program itself shows
// (res/icon.cpp). The 16 and 32 pixel images are the program's pixel art as it is. The scalable
// image draws the same picture with shapes on the same 32-unit grid, and the 48 pixel image is
// that drawing rendered with anti-aliasing. Every file is a pure function of the art, so the
// committed files can be checked byte for byte.

#include <filesystem>
#include <string>
#include <vector>

struct IconFile {
    std::filesystem::path path; // Relative to the icons folder, as "hicolor/16x16/apps/...".
    std::string bytes;          // The file's whole contents.
};

// Every icon file, in the order of their sizes, the scalable one last.
std::vector<IconFile> IconFiles();

// Icon 128 of the Windows programs as an ICO file: the 16 and 32 pixel images of the pixel art
// and the 48 and 256 pixel ones rendered from the shapes, smallest first. The Windows build
// writes it with make-icons and compiles it into each program.
std::string WindowsIcon();
