#pragma once

#include <QIcon>

// The pictures of the rights, by their index in the process-wide picture list, drawn here: an empty box
// for no access, one to four bars for the growing levels, a full box for everything and a half box for a
// mixture. An unknown index gives an empty icon.
QIcon RightsPicture(int imageIndex);
