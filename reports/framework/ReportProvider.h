#pragma once

#include "lib/util/SqlText.h"
#include "platform/db/TDataSet.h"

#include <QDate>
#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <functional>

class TReportRec;
struct TReportEnvironment;

// What the definition hands a data provider for one run, and takes back from it (DataSet, Predloha,
// Okraje, PodminkaVyberu). The conditions are SQL with their values bound.
struct TrppInfo
{
    TReportRec *Report = nullptr;
    const TReportEnvironment *Environment = nullptr; // the run's program: its company, tables and windows
    TDataSet *DataSet = nullptr;           // in: the last data set the Data sections bound; out: the report's
    QStringList *DataSetNames = nullptr;   // the names the report may use; a provider adds its query's
    quint8 Akce = 0;                       // 0 preview, 1 print, 2 edit
    QString Predloha;                      // the template file
    quint8 Rozsah = 0;                     // 0 all, 1 current, 2 marked, 3 the form's filter
    QString FiltrRozsahu;                  // the range as a record filter
    QString FiltrObdobi;                   // the period as a record filter
    TFilterOptions VolbyFiltru;            // options of FiltrRozsahu
    TSqlText WhereRozsahu;                 // the range as an SQL condition
    TSqlText Where;                        // the period as an SQL condition; providers add their own
    QString OrderBy;
    QDate DatumOd;
    QDate DatumDo;
    bool OdZadano = true;
    bool DoZadano = true;
    QMarginsF Okraje;
    QString PodminkaVyberu;
};

// A data provider: prepares the report's data; false stops the run (nothing is shown).
using TReportProvider = std::function<bool(TrppInfo &info)>;
