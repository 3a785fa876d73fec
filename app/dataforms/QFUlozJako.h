#pragma once

#include "app/QFAbs.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The small dialog that asks for the name under which something is saved, listing the names that
// exist. A name marked protected cannot be overwritten; any other existing name is overwritten only
// after a question. The name must be usable as one file name.
class TfmUlozJako : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmUlozJako(QWidget *parent = nullptr);

    void Init(const QString &name, const QString &singular, const QStringList &names, const QString &plural,
              const QStringList &protectedNames = {});
    QString Name() const;
    void UpdateButton();
    // A name usable as one file name of a folder: not blank, none of the characters a name may not
    // hold, no path separator, no "..".
    static bool IsValidName(const QString &name);

    QLabel *laExistujici;
    QLineEdit *edNazev;
    QListWidget *ListBox;
    QPushButton *btUlozit;
    QPushButton *btStorno;

private:
    void save();
    int indexOfName(const QString &name) const;

    QString m_singular;
    QStringList m_protected;
};

// Each shows the dialog modally; true on OK. The name argument takes the edit's text in any case.
bool AskSaveVzorAs(QString &name, const QStringList &names);
bool AskSaveFiltrAs(QString &name, const QStringList &names);
// The designation of a new company: the designations the other companies have cannot be taken.
bool AskSaveFirmaAs(QString &name, const QStringList &names);
