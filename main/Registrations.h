#pragma once

// Fills every slot that a lower layer declared for a higher one (platform/sys/Registry.h). main calls it
// once, before the program starts; a test calls it and checks that no slot stays empty.
void RegisterProgram();
