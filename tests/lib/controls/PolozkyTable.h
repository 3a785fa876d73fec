#pragma once

#include "lib/datasets/FDBTable.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class TDatabase;

// Creates Polozky: Kod I (primary key), Nazev A20, then the further fields (name, type code).
void CreatePolozky(TDatabase *db, std::initializer_list<std::pair<QString, QString>> further = {});

// Opens Polozky asking nothing on post or delete, appends records Kod 1..rows named "P<n>" (fill sets the
// further fields of record n) and stands on the first.
std::unique_ptr<TFTable> OpenPolozky(TDatabase *db, int rows,
                                     const std::function<void(TFTable &, int)> &fill = {});
