// Prints the clipboard's CF_TEXT to standard output byte for byte (CR LF stays CR LF), for the
// end-to-end runs under Wine; with --empty, empties the clipboard instead. Exits 1 when the
// clipboard holds no text or cannot be opened.

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (!OpenClipboard(nullptr))
        return 1;
    if (argc > 1 && std::strcmp(argv[1], "--empty") == 0) {
        BOOL bEmptied = EmptyClipboard();
        CloseClipboard();
        return bEmptied ? 0 : 1;
    }
    int status = 1;
    if (HANDLE hText = GetClipboardData(CF_TEXT)) {
        if (const char* pszText = static_cast<const char*>(GlobalLock(hText))) {
            std::fwrite(pszText, 1, std::strlen(pszText), stdout);
            GlobalUnlock(hText);
            status = 0;
        }
    }
    CloseClipboard();
    return status;
}
