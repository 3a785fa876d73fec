#pragma once

#include <QString>

class TDatabase;

// The currency a document series keeps its money in: the series' own, or the company's own currency
// when the series names none, is not found or no series is given.
QString SeriesCurrency(TDatabase &db, const QString &rada);
