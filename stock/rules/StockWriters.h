#pragma once

#include "stock/StockReaders.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

class TdmS;

// The record writers of the stock tables: one record by its key, created or changed, with only the fields
// the caller names, stamped with the user and the time. They write through statements of their own, so the
// record, order and state a window shows on the module's table stay, and none of that table's rules run.
// A record another station is editing, a new record that exists already or a change of one that does not
// answer false with the reason in Error; nothing raises. Inside a caller's unit of work they join it.

// The fields to set, in any order; a null value empties the field. A field the writer does not offer is
// refused.
using TStockValues = std::vector<std::pair<const char *, QVariant>>;

// The key of a document item's movement or reservation: series, number, agenda and item key.
struct TPolozkaDokladu
{
    QString DoklRada, DoklCislo, Agenda;
    int KlicPol = 0;
};

bool WritePohybDokladu(TdmS &dm, const TPolozkaDokladu &key, bool novy, const TStockValues &values, QString &error);
bool WriteCenik(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, bool novy, const TStockValues &values,
                QString &error);
bool WriteSklad(TdmS &dm, const QString &sklad, bool novy, const TStockValues &values, QString &error);
bool WriteRezervace(TdmS &dm, const TPolozkaDokladu &key, bool novy, const TStockValues &values, QString &error);

// The movement of a document item: Klic and every field WritePohybDokladu offers but the key. False,
// everything empty, when the item has no movement.
bool ReadPohybDokladu(TdmS &dm, const TPolozkaDokladu &key, TStockRecord &pohyb);

// The messages of the writers.
QString ZaznamJizExistujeText();
QString ZaznamNeexistujeText();
QString ZaznamBlokovanText(const QString &user);
