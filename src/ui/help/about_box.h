// «О программе...»: the name, version and purpose of the tool, the Qt it
// runs on and its licence, in a window that leaves the main window usable.
#pragma once

#include <QString>

class QIcon;
class QWidget;

// The box's text (rich text) and the licence it names, in full.
QString about_text();
QString licence_text();

// Ctrl+F1: brings up the owner's «О программе» box, making it the first
// time with `icon` (the application's, drawn by the main window's room);
// closed, it stays hidden until asked for again.
void show_about(QWidget *owner, const QIcon &icon);
