#pragma once

// The data closing wizard among the agendas the main menu opens.
void RegisterClosing();
void UnregisterClosing();
