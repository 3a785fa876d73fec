#pragma once

// What kind of books the open company keeps.

// A company is open and keeps double-entry books.
bool IsOpenFirmaPU();
