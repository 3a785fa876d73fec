#pragma once

// The keyboard variant of the data controls: it decides what F2 and F5 do.
enum TInterfaceMode
{
    imOld,
    imNew
};
