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
// The refusal of a requested base quantity that the card cannot give.
QString NedostupneMnozstviText(double requested);
// Inside a save's unit of work, after an issue from the card was written there: whether the card's free
// stock is still not below zero, as the check while typing promised; the units of two stations run one
// after the other, so two stations cannot both take the card's last pieces. True where the parameters
// allow issues below zero.
bool VydejNechavaSklad(TdmS &dm, const QString &sklad, const QString &polozkaSkladu);
// The same for the goods an invoice blocked and issues now: whether the card's quantity is still not below
// zero (the blocks of other invoices are theirs to answer for when they are closed).
bool KartaNeniPodNulou(TdmS &dm, const QString &sklad, const QString &polozkaSkladu);
