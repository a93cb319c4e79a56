/*
 * Opens a search through the ANSI service where it can and through the wide one where it must, and
 * hands out ANSI records either way. The constructor settles the route, m_wide remembers it, and
 * Next follows it from then on. On the wide route each record lands in m_wideData and goes through
 * SkipUnnameable and ToAnsi.
 */
#include "platform/files/win32/find_enumeration.h"

#include <string>

namespace {

// A folder that is a reparse point is reported as a file entry, so the walk never enters it.
void NeverDescendReparsePoints(WIN32_FIND_DATAA* data) {
    if (data->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        data->dwFileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring WideFromAnsi(std::string_view text) {
    if (text.empty() || text.size() > 0x7FFFFFFF)
        return {};
    int nSize = static_cast<int>(text.size());
    // The first call only measures. Bytes that are invalid in the code page make it return 0, and
    // so give an empty string; the explicit length means that no terminating NUL is counted.
    int nWide = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), nSize, nullptr, 0);
    if (nWide <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(nWide), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), nSize, wide.data(), nWide);
    return wide;
}

} // namespace

std::wstring FindEnumeration::LongSearchString(std::string_view searchString) {
    std::wstring wide = WideFromAnsi(searchString);
    if (wide.empty())
        return {};
    if (wide.starts_with(L"\\\\?\\"))
        return wide;
    // Without a buffer the size returned includes the terminating NUL; the second call returns the
    // length without it, to which full is then cut. For C:\a\* that is 7, then 6.
    DWORD nFull = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (nFull == 0)
        return {};
    std::wstring full(nFull, L'\0');
    nFull = GetFullPathNameW(wide.c_str(), nFull, full.data(), nullptr);
    full.resize(nFull);
    // The two leading backslashes are dropped because the prefix replaces them: \\server\share\*
    // becomes \\?\UNC\server\share\*.
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

FindEnumeration::FindEnumeration(std::string_view searchString, WIN32_FIND_DATAA* data) {
    std::string ansi(searchString);
    if (ansi.size() < MAX_PATH) {
        m_find = ::FindFirstFileA(ansi.c_str(), data);
        if (m_find != INVALID_HANDLE_VALUE) {
            NeverDescendReparsePoints(data);
            return;
        }
        // Any other failure, such as no match, is final; only a refusal for length goes on to the
        // wide service.
        if (GetLastError() != ERROR_FILENAME_EXCED_RANGE)
            return;
    }
    std::wstring wide = LongSearchString(searchString);
    if (wide.empty())
        return;
    m_find = ::FindFirstFileW(wide.c_str(), &m_wideData);
    m_wide = true;
    // When no match has a usable name, the object ends up invalid, just as when nothing matched,
    // and the destructor has nothing left to close.
    if (Valid() && !SkipUnnameable(data)) {
        ::FindClose(m_find);
        m_find = INVALID_HANDLE_VALUE;
    }
}

FindEnumeration::~FindEnumeration() {
    if (Valid())
        ::FindClose(m_find);
}

bool FindEnumeration::Next(WIN32_FIND_DATAA* data) {
    if (!Valid())
        return false;
    if (!m_wide) {
        if (!::FindNextFileA(m_find, data))
            return false;
        NeverDescendReparsePoints(data);
        return true;
    }
    return ::FindNextFileW(m_find, &m_wideData) && SkipUnnameable(data);
}

bool FindEnumeration::SkipUnnameable(WIN32_FIND_DATAA* data) {
    // The record already in m_wideData is tried before advancing, so the first match is not lost.
    while (!ToAnsi(m_wideData, data)) {
        if (!::FindNextFileW(m_find, &m_wideData))
            return false;
    }
    NeverDescendReparsePoints(data);
    return true;
}

bool FindEnumeration::ToAnsi(const WIN32_FIND_DATAW& wide, WIN32_FIND_DATAA* data) {
    *data = {};
    data->dwFileAttributes = wide.dwFileAttributes;
    data->ftCreationTime = wide.ftCreationTime;
    data->ftLastAccessTime = wide.ftLastAccessTime;
    data->ftLastWriteTime = wide.ftLastWriteTime;
    data->nFileSizeHigh = wide.nFileSizeHigh;
    data->nFileSizeLow = wide.nFileSizeLow;
    data->dwReserved0 = wide.dwReserved0;
    data->dwReserved1 = wide.dwReserved1;
    BOOL bDefaulted = FALSE;
    // For UTF-8 the system accepts neither the no-best-fit flag nor a pointer for the defaulted
    // mark, so both are left out.
    BOOL* pDefaulted = GetACP() == CP_UTF8 ? nullptr : &bDefaulted;
    int nBytes = WideCharToMultiByte(CP_ACP, pDefaulted ? WC_NO_BEST_FIT_CHARS : 0, wide.cFileName,
                                     -1, data->cFileName, MAX_PATH, nullptr, pDefaulted);
    return nBytes > 0 && !bDefaulted;
}
