#include "scan/walker.h"

#include <cstring>

#include "platform/files/find.h"
#include "platform/text/makepath.h"

namespace {

// Closes an enumeration on every way out of a level, an exception from a visitor included.
class CFindHandle {
public:
    explicit CFindHandle(HANDLE hFind) : m_hFind(hFind) {}
    ~CFindHandle() {
        if (m_hFind != INVALID_HANDLE_VALUE)
            FindClose(m_hFind);
    }
    CFindHandle(const CFindHandle&) = delete;
    CFindHandle& operator=(const CFindHandle&) = delete;
    HANDLE Get() const { return m_hFind; }

private:
    HANDLE m_hFind;
};

// Writes name after the folder that occupies the first nFolderLen bytes of szPath, with the
// separator at nFolderLen when nBase says there is one. Returns the new length, or -1 when the
// path and its NUL would not fit (szPath is then left as it was).
int AppendName(char* szPath, int nFolderLen, int nBase, LPCSTR pszName) {
    size_t nName = std::strlen(pszName);
    if (static_cast<size_t>(nBase) + nName + 1 > static_cast<size_t>(WALK_PATH_MAX))
        return -1;
    if (nBase > nFolderLen)
        szPath[nFolderLen] = '\\';
    std::memcpy(szPath + nBase, pszName, nName + 1);
    return nBase + static_cast<int>(nName);
}

// Walks the folder whose path fills the first nFolderLen bytes of szPath. Deeper levels write
// only past nFolderLen, so this level's folder is intact when they return. A level's frame
// holds its find record and a few words: the deepest walk the path length allows fits the
// default stack.
void WalkLevel(char* szPath, int nFolderLen, LPCSTR pszPattern, FileVisitor pfnFile,
               SubfolderVisitor pfnSubfolder, WalkMode nMode) {
    szPath[nFolderLen] = '\0';
    int nBase = nFolderLen + (NeedsSeparator(szPath) ? 1 : 0);
    if (AppendName(szPath, nFolderLen, nBase, pszPattern) < 0)
        return;

    WIN32_FIND_DATAA findData;
    CFindHandle find(FindFirstFileA(szPath, &findData));
    if (find.Get() == INVALID_HANDLE_VALUE)
        return;
    do {
        int nLen = AppendName(szPath, nFolderLen, nBase, findData.cFileName);
        if (nLen < 0)
            continue;
        BOOL bSubfolder = (findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                          findData.cFileName[0] != '.';
        if (!bSubfolder) {
            if (pfnFile)
                pfnFile(&findData, szPath);
            continue;
        }
        switch (nMode) {
        case WALK_RECURSIVE:
            if (pfnSubfolder)
                pfnSubfolder(&findData, szPath, 0);
            WalkLevel(szPath, nLen, pszPattern, pfnFile, pfnSubfolder, nMode);
            szPath[nLen] = '\0';
            if (pfnSubfolder)
                pfnSubfolder(&findData, szPath, 1);
            break;
        case WALK_SUBFOLDERS:
            if (pfnSubfolder)
                pfnSubfolder(&findData, szPath, 0);
            break;
        case WALK_FILES:
            break;
        }
    } while (FindNextFileA(find.Get(), &findData));
}

} // namespace

void WalkFolder(LPCSTR pszFolder, LPCSTR pszPattern, FileVisitor pfnFile,
                SubfolderVisitor pfnSubfolder, WalkMode nMode) {
    if (!pszFolder || !pszPattern)
        return;
    size_t nFolder = std::strlen(pszFolder);
    if (nFolder + 1 > static_cast<size_t>(WALK_PATH_MAX))
        return;
    char szPath[WALK_PATH_MAX];
    std::memcpy(szPath, pszFolder, nFolder + 1);
    WalkLevel(szPath, static_cast<int>(nFolder), pszPattern, pfnFile, pfnSubfolder, nMode);
}
