#pragma once

#include <QStringList>

struct TrppInfo;

// The VAT records of the single-entry documents of the report's period (by their VAT date; no bound: all)
// included in VAT processing, gathered from the cash vouchers, their items, the receivables and payables,
// the bank lines and the internal documents into one work table: DoklRada, DoklCislo, Doklad, Agenda,
// DatumDPH, TypDPH, VarSym, ParZnak, KdyVystaveno, KdyUcPripad, Text, Druh, Firma, CastkaVlastni, ZaklDPHz,
// DPHz, ZaklDPHs, DPHs, BezDane; each value taken from the document or item that carries it.

// The records whose values in `columns` repeat in another record, those of one combination together
// (20101 to 20105).
bool PrepareVatDuplicates(TrppInfo &info, const QStringList &columns);
// The records' amounts summed by posting kind (20106).
bool PrepareVatTotalsByKind(TrppInfo &info);

void RegisterVatRecords();
