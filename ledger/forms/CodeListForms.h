#pragma once

#include <QDate>
#include <QString>

class TForm;

// The list windows of the small ledger lists (cash-book columns, cost centres, activities, jobs,
// typed texts, document series) and of the program-wide code lists (municipalities, banks, legal
// forms, tax offices, account pairs, calendar): one window per class at a time, opened from the menu
// by class name and answered by class name to the form framework.

// The window of the class (compared ignoring case): shown, and created when not open, when Open;
// nullptr when it is not open and Open is false. Known tells whether the class is one of these.
TForm *GetCodeListForm(const QString &className, bool &activated, bool open, bool &known);
// Opens the window of the class; false when it is not one of these.
bool ShowCodeListForm(const QString &className);
// The calendar, turned to Date; true when that day has a reminder (its row is then marked).
bool ShowGKalendarUpozorneni(const QDate &date);

void RegisterCodeListForms();
void UnregisterCodeListForms();
