#pragma once

// Message boxes: a modal box with the text, an icon by the MB_ICON bits and an OK button.
// While it is open the program's posted messages wait. AfxMessageBox captions the box with the
// program's name.

#include "platform/base/winhandles.h"
#include "platform/win/msgbox_hook.h"

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
