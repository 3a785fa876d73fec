#pragma once

#include <QString>

class QFrame;
class QPushButton;
class QWidget;

// Controls of a form built in code, named for the form's code.

// A push button with its hint, never made the default by the focus alone (a form names its default
// button itself).
QPushButton *NamedButton(QWidget *parent, const char *name, const QString &caption, const QString &hint = {});
// A plain panel that groups controls.
QFrame *NamedPanel(QWidget *parent, const char *name);
