#pragma once

#include "import/ImportCounts.h"

#include <QString>

class TdmS;
class TVuvoData;

// The stock data of the sibling product Vexo (its goods, material and products) and of the old DOS
// generation (warehouses, movement types and the price list of every warehouse) converted into the open
// company. Each routine reads one open data file record by record: every card or code is written in a unit
// of work of its own, so a record that cannot be written leaves nothing behind; it is counted as not
// transferred, named in Counts and in the protocol, and the file goes on. Quantities taken over come in
// as an opening-stock receipt per file (per warehouse for the price lists), its header and items in one
// unit of work. VAT codes and texts give the standard and reduced rates valid on the day of the import.
//
// Each routine answers true when it worked the file through to its end; the progress callback, told every
// Step records, stops it by answering false (the records written so far stay, without counts and without
// a receipt). A layout that lacks a field the routine needs raises EVuvoDataError before anything is
// written: "Nebyly nalezeny definice údajů pro %s".

enum class TVexoSoubor
{
    Zbozi,    // ZBOZI: empties the price list first; warehouse "00001", item type "Z"
    Material, // MATERIAL: warehouse "00002", item type "M"
    Vyrobky   // VYROBKY: warehouse "00003", item type "V"
};

bool ImportVexoCenik(TdmS &dm, TVuvoData &data, TVexoSoubor soubor, const TImportProgress &progress, int step,
                     TImportCounts &counts, TImportProtocol &protocol);

// SCISSKL: replaces the warehouses.
bool ImportCiselnikSkladu(TdmS &dm, TVuvoData &data, const TImportProgress &progress, int step,
                          TImportCounts &counts, TImportProtocol &protocol);

// SCISPOH: replaces the movement types; the credit account is "ÚčetD" from catalogue version 10 on, else
// "ÚčetDal".
bool ImportCiselnikPohybu(TdmS &dm, TVuvoData &data, int verzeKatalogu, const TImportProgress &progress, int step,
                          TImportCounts &counts, TImportProtocol &protocol);

// SCENIK.000 of each warehouse of the company, in the folder "S" + warehouse under StaraData (a warehouse
// code that would lead out of that folder is refused and named); Data holds the layout and is pointed at
// each file in turn. The fields depend on the catalogue version (9, 13) and the data version (7). Counts
// counts the cards written; a card that cannot be written and a file that cannot be read are named in it.
bool ImportCeniku(TdmS &dm, TVuvoData &data, int verzeKatalogu, int verzeDat, const QString &staraData,
                  const TImportProgress &progress, int step, TImportCounts &counts, TImportProtocol &protocol);
