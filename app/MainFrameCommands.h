#pragma once

#include <QString>

class TfmMain;
struct TMainMenuItem;

// A command that the main window carries out itself: it acts on the frame, its toolbars and windows,
// or on the active window, or it works out the argument of the item's command.
using TFrameCommand = void (*)(TfmMain &main, const TMainMenuItem &item);

// The frame's command of a menu item or tool button; nullptr when the item has none.
TFrameCommand FrameCommand(const QString &itemName);
