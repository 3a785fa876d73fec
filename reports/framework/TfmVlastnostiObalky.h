#pragma once

#include "app/QFAbs.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Vlastnosti obálky": the heading, kind of letter, return address and bottom text an envelope report
// prints, kept in the user's settings. Whatever closes it, what it shows is stored.
class TfmVlastnostiObalky : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmVlastnostiObalky(QWidget *parent = nullptr);

    QString GetIniSection() const override { return QStringLiteral("Obalky"); }

    QLineEdit *Nadpis = nullptr;
    QComboBox *Druh = nullptr;
    QPlainTextEdit *meZpatecniAdresa = nullptr;
    QLineEdit *Text = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btUpravit = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
};

// Shown before an envelope report's template is edited: true when the user chose "Upravit".
bool AskEnvelopeBeforeEdit();
