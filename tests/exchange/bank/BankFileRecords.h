#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

// Records of the banks' fixed-width files, written by the tests from the formats' layouts.

// Each text written from its column (from 1), blanks between, at least Length characters long.
QString FixedRecord(std::initializer_list<std::pair<int, QString>> parts, int length);

// An ABO statement header: the own account in sixteen digits, the statement number and date "DDMMYY".
QString Abo074(const QString &account16, const QString &number, const QString &ddmmyy);
// An ABO movement of the own account Own16.
QString Abo075(const QString &own16, const QString &partner16, const QString &hellers, const QString &code,
               const QString &vs, const QString &bank, const QString &ks, const QString &ss, const QString &text,
               const QString &due);
