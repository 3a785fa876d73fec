#pragma once

#include "app/QFAbs.h"

class QComboBox;
class QPushButton;
class TDataSet;
class TField;

// Asks which table field a column of an imported file goes to.
class TfmCsvExAskUdaj : public TfmAbs
{
    Q_OBJECT
public:
    TfmCsvExAskUdaj(const TDataSet &table, const QString &column, TField *current, QWidget *parent = nullptr);
    TField *Chosen() const;

    QComboBox *cbUdaj;
    QPushButton *btOk;
    QPushButton *btStorno;
};

// Shows the dialog modally; the chosen field, or none when cancelled.
TField *AskCsvTarget(const TDataSet &table, const QString &column, TField *current);
