#pragma once

#include <QString>

// The picture of a price-list card lies in the company's pictures folder under the card's file name.
// The name comes from the data (typed, imported, copied from another company): one that is empty, has a
// path of its own or climbs out of the folder names no picture. The full path, or empty.
QString CardPicturePath(const QString &folder, const QString &fileName);
