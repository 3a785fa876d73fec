#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// One stored item of a form filled in the program's own editor, as one line of the register's body memo:
// Id "=" Kind ";" Flag ";" Value ";" Display ";", value and display escaped.
QString EncodeBodyLine(const QString &id, quint8 kind, bool flag, const QString &value, const QString &display);

struct TTskpBodyItem
{
    QString Id;
    quint8 Kind = 1;
    bool Flag = false;
    QString Value;
    QString Display;
};

// Splits a line at its first "=" and reads the fields; missing fields take kind 1, flag off and empty texts.
TTskpBodyItem DecodeBodyLine(const QString &line);

// The items of one stored form in memory, kept sorted by whole line without regard to case, with the form's
// header beside them.
class TTskpBody
{
public:
    // Kinds of an item.
    static constexpr quint8 kTick = 0;
    static constexpr quint8 kValue = 1;

    // Replaces the line of the item with the same Id (compared without regard to case), else adds it.
    void SetItem(const QString &id, quint8 kind, bool flag, const QString &value, const QString &display);
    TTskpBodyItem GetItem(int index) const;
    int Count() const { return lines.size(); }
    // Empty when there is no such item.
    QString GetDisplay(const QString &id) const;
    // 1 when there is no such item.
    quint8 GetKind(const QString &id) const;
    // The separator of the stored numbers: the first display text of the given number items that holds "."
    // or "," decides; "," when none does.
    QChar DetectDecimalSeparator(const QStringList &ids) const;

    // The memo text: every line followed by CR LF.
    QString Text() const;
    // Takes the lines of a memo text (CR, LF or CR LF between them), sorted, an identical line once.
    void SetText(const QString &text);

    // The header, stored in the register row's columns.
    int Id = 0;
    int Typ = 0;
    QString Nazev;
    bool UsrLock = false;
    int RokZdanovaciObdobi = 0;
    int RokPodani = 0;
    int AuxOrder = 0;
    int AuxSubTskp = 0;
    QString SysPozn;
    QString UsrPozn;
    QDateTime Porizeno;
    QDateTime Zmeneno;
    QString Priloha;
    QString Poznamka;

private:
    int indexOf(const QString &id) const;
    void insertSorted(const QString &line);

    QStringList lines;
};
