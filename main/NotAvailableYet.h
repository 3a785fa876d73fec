#pragma once

#include <QString>

// Fills the slots of functions whose module the program does not have yet: each says so in a box captioned
// with its window's caption, so that a command never quietly does nothing.
void RegisterNotAvailableYet();
void ShowNotAvailableYet(const QString &caption, const QString &text);
