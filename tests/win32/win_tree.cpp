/*
 * Builds a scratch directory tree on disk for Windows tests and deletes it when the object goes
 * away. The constructor claims a new folder under the temporary path, and the other methods take
 * paths relative to that root. Folders, files and junctions all turn those paths into
 * extended-length wide paths through Below and Long. Setup failures throw, except that Junction
 * reports failure by returning false. The destructor walks the tree from the root, so the object
 * must outlive any use of its files.
 */
#include "win_tree.h"

#include <cstring>
#include <stdexcept>
#include <vector>
#include <winioctl.h>

WinTree::WinTree() {
    char szTemp[MAX_PATH];
    // On success the count excludes the terminator; when the buffer is too small it is the size
    // needed, hence the upper check.
    DWORD n = GetTempPathA(sizeof szTemp, szTemp);
    if (n == 0 || n >= sizeof szTemp)
        throw std::runtime_error("no temporary folder");
    std::string base(szTemp, n);
    if (!base.empty() && base.back() == '\\')
        base.pop_back();
    // An existing name only moves the loop to the next number, so the root is always a folder this
    // object created itself.
    for (unsigned nTry = GetTickCount();; ++nTry) {
        m_path = base + "\\cobbleby-win-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(nTry);
        if (CreateDirectoryA(m_path.c_str(), nullptr))
            break;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot make " + m_path);
    }
}

WinTree::~WinTree() {
    RemoveAll(Long(m_path));
}

std::wstring WinTree::Long(const std::string& path) {
    int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
    // Passing -1 makes the count include the terminator, which must go before more path text is
    // appended.
    wide.pop_back();
    return L"\\\\?\\" + wide;
}

std::wstring WinTree::Below(const std::string& relative) const {
    int n = MultiByteToWideChar(CP_UTF8, 0, relative.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, relative.c_str(), -1, wide.data(), n);
    wide.pop_back();
    return Long(m_path) + L"\\" + wide;
}

void WinTree::Folder(const std::string& relative) const {
    std::size_t at = 0;
    while (true) {
        // Each pass creates one longer prefix: "a\b\c" gives "a", "a\b", then "a\b\c", where find
        // returns npos and substr takes the whole string.
        at = relative.find('\\', at + 1);
        std::string part = relative.substr(0, at);
        if (!CreateDirectoryW(Below(part).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            throw std::runtime_error("cannot make " + part);
        if (at == std::string::npos)
            return;
    }
}

void WinTree::File(const std::string& relative, long long size) const {
    if (std::size_t slash = relative.rfind('\\'); slash != std::string::npos)
        Folder(relative.substr(0, slash));
    HANDLE h = CreateFileW(Below(relative).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot make " + relative);
    DWORD ret = 0;
    // Above 1 MiB the file is marked sparse so a huge size need not take up disk space. The result
    // is ignored, since the size can still be set without it.
    if (size > (1LL << 20))
        DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ret, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    bool ok = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    if (!ok)
        throw std::runtime_error("cannot size " + relative);
}

bool WinTree::Junction(const std::string& relative, const std::string& target) const {
    std::wstring link = Below(relative);
    if (!CreateDirectoryW(link.c_str(), nullptr))
        return false;
    HANDLE h = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // A mount-point record: the substitute name "\??\<target>", then an empty print name.
    std::wstring substitute = L"\\??\\" + Below(target).substr(4);
    auto nSubstitute = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    // Eight header bytes, four 16-bit name fields, the name, and a terminator for each name. A
    // 10-character substitute takes 20 bytes, giving a 40-byte record, a data length of 32 and a
    // print name offset of 22.
    std::vector<BYTE> record(8 + 8 + nSubstitute + 2 * sizeof(wchar_t), 0);
    auto put16 = [&](std::size_t at, WORD value) { std::memcpy(&record[at], &value, 2); };
    DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    std::memcpy(&record[0], &tag, 4);
    put16(4, static_cast<WORD>(record.size() - 8));
    put16(8, 0);
    put16(10, nSubstitute);
    put16(12, static_cast<WORD>(nSubstitute + sizeof(wchar_t)));
    put16(14, 0);
    std::memcpy(&record[16], substitute.data(), nSubstitute);
    DWORD ret = 0;
    BOOL ok = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, record.data(),
                              static_cast<DWORD>(record.size()), nullptr, 0, &ret, nullptr);
    CloseHandle(h);
    // Without this, a failed call would leave an ordinary empty folder where the link was wanted.
    if (!ok)
        RemoveDirectoryW(link.c_str());
    return ok;
}

void WinTree::RemoveAll(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    // A reparse point is removed as itself; what it points at is never entered.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW data;
        HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &data);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = data.cFileName;
                if (name != L"." && name != L"..")
                    RemoveAll(path + L"\\" + name);
            } while (FindNextFileW(h, &data));
            ::FindClose(h);
        }
    }
    // Children are gone and the search handle is closed by now, as RemoveDirectoryW needs an empty
    // folder. A junction also takes this branch, which removes just the link.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(path.c_str());
    else
        DeleteFileW(path.c_str());
}
