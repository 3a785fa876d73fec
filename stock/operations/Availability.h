#pragma once

#include <QString>

class TdmS;

// Whether a card holds the quantity an issue item asks for: its free stock (quantity less the blocked
// quantity and the minimum stock), with what the item being edited took from the card counted free again.
// A missing card has nothing free. Issues below zero allowed by the stock parameters pass unread.

// Requested: the base quantity asked for; Previous: the item's signed base quantity as stored (negative
// for an issue), counted only when Editing. False, after the error box, when the card cannot give it.
bool CheckDostupnost(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double previous, double requested,
                     bool editing);
// The same figure without a box: what the card can still give.
double VolneMnozstvi(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, double previous, bool editing);
