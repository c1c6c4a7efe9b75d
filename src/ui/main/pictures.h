// The main window's pictures and the application icon, drawn in code. The
// icon is a display with green digits in a blue frame; the icons installed
// for the desktop are made from the same drawing (tools/app-icon).
#pragma once

#include <QIcon>
#include <QSize>

class QPainter;

void draw_emblem(QPainter &p, const QSize &size);            // 64 x 44, black and white
void draw_lamp_unlit(QPainter &p, const QSize &size);        // 16 x 16, grey
void draw_lamp_lit(QPainter &p, const QSize &size);          // 16 x 16, green
void draw_application_icon(QPainter &p, const QSize &size);  // square, any size
QIcon application_icon();                                    // that drawing at 16 to 128 px
