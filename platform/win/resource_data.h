#pragma once

// The program's resources as the window layer reads them: dialog templates, the string table
// and icons. The resources are static data of the program (res/); this header states their
// shape and the three lookups, which the program's resource module defines. These lookups are
// the one place where the platform calls up into the program: the layers below include only
// the layers before them, and res/ supplies what is declared here. Every pointer a
// lookup returns stays valid for the whole process; a resource that does not exist yields
// nullptr.

#include <cstdint>
#include <span>

#include "platform/base/wintypes.h"

// One control of a dialog template. Positions and sizes are in dialog units. The class is
// "Button", "Static" or "msctls_progress32". A static icon names its icon by number in
// resourceId; every other control has its text.
struct DialogItemTemplate {
    int id; // -1 for a control without a number of its own
    const char* className;
    const char* text;
    WORD resourceId;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
};

// A dialog template: its controls are listed in tab order.
struct DialogTemplate {
    UINT id;
    bool extended;
    const char* caption;
    const char* fontFace;
    int pointSize;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
    std::span<const DialogItemTemplate> items;
};

// One image of an icon, as 0xAARRGGBB pixels row by row (cx * cy of them).
struct IconImageData {
    int cx;
    int cy;
    std::span<const std::uint32_t> argb;
};

// An icon resource: its images, largest first.
struct IconResource {
    UINT id;
    std::span<const IconImageData> images;
};

const DialogTemplate* FindDialogResource(UINT id);
const char* FindStringResource(UINT id);
// Linux only: on Windows each executable carries its icons as resources of its own, which the
// system loads.
const IconResource* FindIconResource(UINT id);

// What assistive technology is told about one control of a dialog template: a name that says
// what the control stands for, where its text alone does not (a figure shows only its value),
// and a longer description. Either may be null; a control the table does not name keeps what
// the toolkit gives it. Nothing here changes what the window shows.
struct AccessibleTextResource {
    UINT dialogId;
    int controlId;
    const char* name;
    const char* description;
};

const AccessibleTextResource* FindAccessibleTextResource(UINT dialogId, int controlId);
