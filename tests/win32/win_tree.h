#pragma once

// A real temporary folder tree on Windows for the scan suites, made through the wide-character
// calls with the "\\?\" prefix so that paths past MAX_PATH can be made too, and removed whole
// when the object goes. The tree's own path is ANSI; the paths below it are UTF-8, so that a
// test can make names of any script, with '\' between the parts.

#include <string>

#include "platform/base/win32/windows_sdk.h"

class WinTree {
public:
    WinTree();
    ~WinTree();
    WinTree(const WinTree&) = delete;
    WinTree& operator=(const WinTree&) = delete;

    // The tree's full path, without a trailing separator.
    const std::string& Path() const { return m_path; }

    // Makes the folder (and the folders above it) below the tree.
    void Folder(const std::string& relative) const;
    // Makes a file of size bytes below the tree, its folders first; large sizes are sparse.
    void File(const std::string& relative, long long size) const;
    // Makes a junction below the tree pointing at target (a path below the tree), through the
    // system's reparse-point call; false where the file system refuses it.
    bool Junction(const std::string& relative, const std::string& target) const;

    static std::wstring Long(const std::string& path);
    // The "\\?\" path of relative (UTF-8) below the tree: every name as itself.
    std::wstring Below(const std::string& relative) const;

private:
    static void RemoveAll(const std::wstring& path);

    std::string m_path;
};
