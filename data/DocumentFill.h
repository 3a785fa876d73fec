#pragma once

#include <functional>

class TDatabase;
class TFTable;

// Fills the document being edited from another one in one unit of work: the header `fill` saves, the
// items it appends through their own save and the back-link it writes to the source are stored all
// together, or none of them is. After a failure the header and its items show what is
// stored, a header the user was editing or inserting keeps what was typed (a new one is inserted anew, its
// first item having stored it in the unit), and the failure goes on to the caller.
void FillInOneUnit(TDatabase &db, TFTable &header, TFTable &items, const std::function<void()> &fill);
