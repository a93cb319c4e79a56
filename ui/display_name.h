#pragma once

// The folder's name as the summary window shows it: the text after the last '\' of the path,
// that backslash found character by character so that the second byte of a double-byte
// character is never taken for one; empty when the path ends with '\'; the whole path when it
// has none. Only '\' counts, never '/'.

#include "platform/text/cstring.h"

CString DisplayNameOf(const CString& strPath);
