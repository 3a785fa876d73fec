#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

class TDatabase;
class TTable;

// The journal lines of one old journal file as they were converted, kept for the converter of the
// allocation file that follows it: a table of the run's work folder, named "_" + a tick count + ".DB",
// with the old record's ordering time and sequence, the journal's columns and the old designation. The
// table stays in the work folder, which goes with the run.

struct TDosJournalWorkRow
{
    double KdyPorS = 0, PoradiS = 0; // the old record's "Kdy_Poř" and "Pořadí"
    QString DoklRada, DoklCislo, Doklad;
    int Klic = 0, Poradi = 0;
    QString DoklSRada, DoklSCislo, DokladS;
    QDate KdyUcPripad;
    QString Agenda, TypDokladuS, VarSym, ParZnak, Text, Druh, Sloupec, UcetMD, UcetD, SmerPlatby, Firma;
    double Celkem = 0, DPH = 0;
    QString Stredisko, Vykon, Zakazka, Poznamka;
    QDateTime Zmeneno;
    QString Vyber;
    bool Uhrada = false;
    QString PuvDokl; // the old designation as read
    bool Rozuctovano = false; // the old record has allocation lines (kept beside the table, not in it)
};

class TDosJournalWorkTable
{
public:
    // A new, empty table in the work folder, made outside any unit of work (the work folder's data cannot be
    // opened inside one): the journal file's hook makes it before the file's unit begins; rows are then
    // added in the unit.
    TDosJournalWorkTable(TDatabase &company, const QString &workFolder);
    ~TDosJournalWorkTable();
    TDosJournalWorkTable(const TDosJournalWorkTable &) = delete;
    TDosJournalWorkTable &operator=(const TDosJournalWorkTable &) = delete;

    // The table's full file name, by which the allocation converter opens it.
    const QString &FileName() const { return m_fileName; }
    void Append(const TDosJournalWorkRow &row);
    // Whether a row of the series and number is in the table (the duplicate test of designations).
    bool Holds(const QString &rada, const QString &cislo) const;
    // The row of the old record's ordering time and sequence; none when the file had no such record.
    const TDosJournalWorkRow *Find(double kdyPorS, double poradiS) const;
    // The rows by Key of their ordering time and sequence.
    const QHash<QString, TDosJournalWorkRow> &Rows() const { return m_rows; }
    static QString Key(double kdyPorS, double poradiS);
    // The first ordering time and sequence two rows share, as text; empty when every row has its own.
    const QString &RepeatedKey() const { return m_repeated; }
    // The rows are forgotten: the journal file that wrote them was not converted.
    void Forget();

private:
    std::unique_ptr<TTable> m_table;
    QString m_fileName;
    QSet<QString> m_designations;
    QHash<QString, TDosJournalWorkRow> m_rows; // by ordering time and sequence
    QString m_repeated;
};
