#pragma once

// A dialog template of the program's resources laid out as the system's in-memory template:
// DLGTEMPLATEEX for an extended template, DLGTEMPLATE otherwise, each control after it on a
// four-byte boundary, texts in UTF-16 converted from the ANSI code page. Buttons and statics
// name their class by the system's ordinals, the progress bar by its class name. A static
// icon's text is left empty: its icon is set once the dialog exists (SetIcons).

#include <vector>

#include "platform/base/win32/windows_sdk.h"
#include "platform/win/resource_data.h"

class DialogTemplateMemory {
public:
    // bShown false leaves WS_VISIBLE out of the dialog's own style.
    DialogTemplateMemory(const DialogTemplate& dlgTemplate, bool bShown);

    // The template as the system's dialog calls take it; valid as long as this object.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

    // Gives each static icon of the dialog, made from this template, its icon.
    static void SetIcons(HWND hDlg, const DialogTemplate& dlgTemplate, HINSTANCE hInstance);

private:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value);
    void Text(const char* text);
    void AlignToDword();
    void Item(const DialogItemTemplate& item, bool bExtended);

    std::vector<WORD> m_words;
};
