#pragma once

#include <QList>

#include "app/QFAbs.h"
#include "app/dialogs/RepetitionRule.h"

#include <QDate>
#include <QStringList>

class QCheckBox;
class QFrame;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class TFEdit;

// The dialog in which the user describes how the current record repeats; on OK it turns the rule into
// the dates of the copies. The caller makes the copies.
class TfmLOpakovani : public TfmAbs
{
    Q_OBJECT
public:
    TfmLOpakovani(QStringList &list, const QDate &date, QWidget *parent = nullptr);
    ~TfmLOpakovani() override;

    // The rule the controls describe; a text that is no whole number or no date throws.
    TRepetitionRule Rule() const;
    // Computes the dates and appends them to the list; an error is shown and nothing is appended.
    bool Confirm();

    QRadioButton *rbDen = nullptr;
    QRadioButton *rbTyden = nullptr;
    QRadioButton *rbMesic = nullptr;
    QRadioButton *rbRok = nullptr;
    QFrame *paDen = nullptr;
    QFrame *paTyden = nullptr;
    QFrame *paMesic = nullptr;
    QFrame *paRok = nullptr;
    TFEdit *ebDenXty = nullptr;
    TFEdit *ebTydenXty = nullptr;
    QCheckBox *cbPondeli = nullptr;
    QCheckBox *cbUtery = nullptr;
    QCheckBox *cbStreda = nullptr;
    QCheckBox *cbCtvrtek = nullptr;
    QCheckBox *cbPatek = nullptr;
    QCheckBox *cbSobota = nullptr;
    QCheckBox *cbNedele = nullptr;
    QRadioButton *rbKteryDen = nullptr;
    TFEdit *ebDenXtyVMesici = nullptr;
    QRadioButton *rbPosledniDen = nullptr;
    TFEdit *ebMesicXty = nullptr;
    TFEdit *ebDen = nullptr;
    TFEdit *ebZacatek = nullptr;
    QRadioButton *rbKonecXtyVyskyt = nullptr;
    TFEdit *ebKonecXtyVyskyt = nullptr;
    QRadioButton *rbKonecDne = nullptr;
    TFEdit *ebKonecDne = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    void OnShow() override;
    bool IsStartUpForm() const override { return false; }

private:
    void CreateControls();
    void SelectKind(QRadioButton *kind);
    QList<QCheckBox *> Weekdays() const;

    QStringList &m_list;
    QStackedLayout *m_panels = nullptr;
};

// Appends the dates of the repetition the user describes, as short date texts in ascending order, and
// answers true on OK; the list is not cleared. Date is the date of the record to repeat.
bool AskOpakovani(QStringList &list, const QDate &date);

// The dates of the copies of a record: the first error of the record's check (empty without one) refuses
// them with its box under Caption; else the repetition dialog from Date, then the question naming how many
// records it makes. False, and no dates, when the user declines or there is nothing to make.
bool AskOpakovaniDates(const QString &caption, const QString &firstError, const QDate &date, QList<QDate> &dates);
