#pragma once

#include "app/QFAbs.h"

class QLabel;
class QPushButton;
class QRadioButton;

// Asks how a backup company is restored when a company of its designation keeps its data elsewhere:
// over it or as a new company, as local or as shared data.
class TfmAskObnova : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmAskObnova(QWidget *parent = nullptr);

    void Prepare(const QString &oznaceni, bool existingShared);
    // 0 overwrite as local, 1 overwrite as shared, 2 new local, 3 new shared; 4 when not confirmed.
    int Answer() const;

    QLabel *laSubjektExistuje1 = nullptr;
    QLabel *laSubjektExistuje2 = nullptr;
    QRadioButton *rbJakoLokalni = nullptr;
    QRadioButton *rbJakoSdilena = nullptr;
    QRadioButton *rbObnovitData = nullptr;
    QRadioButton *rbZalozitNovySubjekt = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    void FormCreate() override;

private:
    void OnRbClick();
};

// Shows the question modally; -1 for left and top keeps the default place.
int AskObnova(const QString &oznaceni, bool existingShared, int left = -1, int top = -1);

class TBoFirmy;

// The designation of a new company, proposed unique and edited by the user against the designations
// that exist; false when cancelled.
bool AskNewOznaceni(TBoFirmy &firmy, QString &oznaceni);
