// The main window's pictures and the application icon, drawn in code.
#pragma once

#include <QIcon>
#include <QSize>

class QPainter;

void draw_emblem(QPainter &p, const QSize &size);      // 64 x 44, black and white
void draw_lamp_unlit(QPainter &p, const QSize &size);  // 16 x 16, grey
void draw_lamp_lit(QPainter &p, const QSize &size);    // 16 x 16, green
QIcon application_icon();                              // display with green digits
