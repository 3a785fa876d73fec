#pragma once

// Lets the event loop run inside a long loop on the GUI thread.
// Everything waiting, user input included: for loops whose window takes the input (a progress window).
void ProcessMessages();
// Painting, timers and other work, but no keys or clicks: the screen stays alive while nothing the user
// does can start a second operation in the middle of the first.
void ProcessNonInputMessages();
