#pragma once

#include <QDate>

// The quick choices of the processed period: unlimited, the whole year or one month.
namespace ObdobiChoice {
constexpr int None = -1;     // the period matches no choice
constexpr int Neomezene = 0; // both dates empty
constexpr int Rok = 13;      // 1 January to 31 December
// 1 to 12: that month, first to last day

// The choice the period From..To matches; months and the year are taken in the year of From.
int Of(const QDate &from, const QDate &to);
// The period of a choice in the year of Today; Neomezene gives two empty dates.
void Period(int choice, const QDate &today, QDate &from, QDate &to);
} // namespace ObdobiChoice
