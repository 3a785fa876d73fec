#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TdmC;

// The steps of a data closing done on the company of the new period, kept in that company beside its
// accounting data. A step and its mark are written in one unit of work, so a closing that was stopped
// or killed is run again from its first step not done, and nothing is written twice.
class TYearEndSteps
{
public:
    explicit TYearEndSteps(TdmC &dm);

    // The closing day of a closing begun on this company and not finished; invalid when none.
    QDate Unfinished();
    bool Done(const QDate &closingDate, const QString &step);
    // Runs Body and marks the step done, one unit of work; a step done already does not run (false).
    bool Run(const QDate &closingDate, const QString &step, const std::function<void()> &body);
    // A closing at the day begins on this company (made for it): from now on it counts as unfinished.
    void Begin(const QDate &closingDate);
    // The closing at the day is whole: it no longer counts as unfinished.
    void Finish(const QDate &closingDate);

    static QString BegunStep() { return QStringLiteral("+"); }
    static QString FinishedStep() { return QStringLiteral("*"); }

private:
    QString sqlTable();
    void mark(const QDate &closingDate, const QString &step);

    TdmC &m_dm;
};
