/*
 * Builds the layout a system dialog call reads by appending 16-bit words to m_words in a fixed
 * order. The constructor writes the header, menu, class, caption and font, then Item adds each
 * control through the same Word, Dword and Text helpers. SetIcons works later, on the created
 * dialog, and relies on its children following the order of the items.
 */
#include "platform/win/win32/dialog_template_memory.h"

#include <cstring>
#include <string_view>

#include "platform/win/icons.h"

namespace {

constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;

bool IsStaticIcon(const DialogItemTemplate& item) {
    return std::string_view(item.className) == "Static" && (item.style & SS_TYPEMASK) == SS_ICON;
}

} // namespace

DialogTemplateMemory::DialogTemplateMemory(const DialogTemplate& dlgTemplate, bool bShown) {
    DWORD style = dlgTemplate.style;
    if (!bShown)
        style &= ~static_cast<DWORD>(WS_VISIBLE);
    auto nItems = static_cast<WORD>(dlgTemplate.items.size());
    // The system tells the extended form by its first two words, and the two forms put style and
    // exStyle in opposite order.
    if (dlgTemplate.extended) {
        Word(1);      // version
        Word(0xFFFF); // signature
        Dword(0);     // help id
        Dword(dlgTemplate.exStyle);
        Dword(style);
    } else {
        Dword(style);
        Dword(dlgTemplate.exStyle);
    }
    Word(nItems);
    for (short value : {dlgTemplate.x, dlgTemplate.y, dlgTemplate.cx, dlgTemplate.cy})
        Word(static_cast<WORD>(value));
    Word(0); // no menu
    Word(0); // the dialog class
    Text(dlgTemplate.caption);
    // The system reads font fields only when this bit is set, so writing them without it would
    // shift all that follows.
    if (style & DS_SETFONT) {
        Word(static_cast<WORD>(dlgTemplate.pointSize));
        if (dlgTemplate.extended) {
            Word(FW_NORMAL);
            Word(0); // not italic; the default character set
        }
        Text(dlgTemplate.fontFace);
    }
    for (const DialogItemTemplate& item : dlgTemplate.items)
        Item(item, dlgTemplate.extended);
}

void DialogTemplateMemory::Item(const DialogItemTemplate& item, bool bExtended) {
    AlignToDword();
    if (bExtended) {
        Dword(0); // help id
        Dword(item.exStyle);
        Dword(item.style);
    } else {
        Dword(item.style);
        Dword(item.exStyle);
    }
    for (short value : {item.x, item.y, item.cx, item.cy})
        Word(static_cast<WORD>(value));
    if (bExtended)
        Dword(static_cast<DWORD>(item.id));
    else
        Word(static_cast<WORD>(item.id));
    std::string_view className = item.className ? item.className : "";
    if (className == "Button") {
        // 0xFFFF says that a class ordinal follows instead of a name.
        Word(0xFFFF);
        Word(kButtonClass);
    } else if (className == "Static") {
        Word(0xFFFF);
        Word(kStaticClass);
    } else {
        Text(item.className);
    }
    Text(IsStaticIcon(item) ? nullptr : item.text);
    Word(0); // no creation data
}

void DialogTemplateMemory::Dword(DWORD value) {
    // Low word first, as in little-endian memory: 0x00010002 is stored as 0x0002, 0x0001.
    Word(LOWORD(value));
    Word(HIWORD(value));
}

void DialogTemplateMemory::AlignToDword() {
    // The length counts 16-bit words, so an odd count ends two bytes off a four-byte boundary: 33
    // words become 34.
    if (m_words.size() % 2 != 0)
        Word(0);
}

void DialogTemplateMemory::Text(const char* text) {
    if (text != nullptr && *text != '\0') {
        int nBytes = static_cast<int>(std::strlen(text));
        // nBytes leaves out the NUL, so the converted length does too, and the final Word(0) ends
        // the text: "OK" takes three words, a null or empty text one.
        int nWide = MultiByteToWideChar(CP_ACP, 0, text, nBytes, nullptr, 0);
        std::size_t at = m_words.size();
        m_words.resize(at + static_cast<std::size_t>(std::max(nWide, 0)));
        if (nWide > 0)
            MultiByteToWideChar(CP_ACP, 0, text, nBytes,
                                reinterpret_cast<wchar_t*>(m_words.data() + at), nWide);
    }
    Word(0);
}

void DialogTemplateMemory::SetIcons(HWND hDlg, const DialogTemplate& dlgTemplate,
                                    HINSTANCE hInstance) {
    // The dialog's children are in the template's order.
    HWND hChild = GetWindow(hDlg, GW_CHILD);
    for (const DialogItemTemplate& item : dlgTemplate.items) {
        if (hChild == nullptr)
            break;
        if (IsStaticIcon(item)) {
            if (HICON hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(item.resourceId)))
                SendMessageA(hChild, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);
        }
        // Moves on for every item, icon or not, to keep child and item in step.
        hChild = GetWindow(hChild, GW_HWNDNEXT);
    }
}
