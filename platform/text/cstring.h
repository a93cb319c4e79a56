#pragma once

// CString: a byte string in the process's ANSI code page. It owns its bytes; a const char*
// taken from it stays valid until the string is next changed or destroyed. Allocation failure
// throws std::bad_alloc.

#include <cstddef>
#include <string>
#include <string_view>

class CString {
public:
    CString() = default;
    CString(const char* text) : m_str(text ? text : "") {}
    CString(std::string_view text) : m_str(text) {}
    CString(const char* text, int length) : m_str(text, static_cast<std::size_t>(length)) {}

    CString& operator=(const char* text) {
        m_str.assign(text ? text : "");
        return *this;
    }
    CString& operator+=(const char* text) {
        m_str.append(text ? text : "");
        return *this;
    }
    CString& operator+=(char ch) {
        m_str.push_back(ch);
        return *this;
    }
    CString& operator+=(const CString& other) {
        m_str.append(other.m_str);
        return *this;
    }

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int index) const { return m_str[static_cast<std::size_t>(index)]; }

    // The part from index to the end; an index past the end gives an empty string.
    CString Mid(int index) const;
    // The offset of the last character that is the single byte ch, or -1 when there is none.
    // The trail byte of a double-byte character never matches (codepage.h).
    int ReverseFind(char ch) const;

    operator const char*() const { return m_str.c_str(); }
    std::string_view View() const { return m_str; }

    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }

private:
    std::string m_str;
};

inline CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}
