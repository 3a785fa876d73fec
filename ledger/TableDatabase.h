#pragma once

class TDatabase;
class TTable;

// The database a table reads and writes through; a table without one throws.
TDatabase &DatabaseOf(TTable &table);
