#pragma once

// Once after a program update, when the start-up found it: the administrator gets the right to the
// update function in his common rights, and the user is told the new version. Answers whether that
// went through; a failure is shown and the start goes on.
bool ShowUpdateNotice();
