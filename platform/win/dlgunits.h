#pragma once

// Dialog units. A template's positions and sizes are in units of the dialog font: a quarter of
// the font's average character width across, an eighth of its height down. The template's font
// is the system's sans-serif font at the template's point size.

#include <QFont>
#include <QRect>

struct DialogTemplate;

struct DialogBaseUnits {
    int cx; // average width of "A" to "Z" and "a" to "z", rounded
    int cy; // the font's height
};

QFont DialogFont(const DialogTemplate& dlgTemplate);
DialogBaseUnits BaseUnitsOf(const QFont& font);

// x * cx / 4 and y * cy / 8, rounded to the nearest pixel.
QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int cx, int cy);
