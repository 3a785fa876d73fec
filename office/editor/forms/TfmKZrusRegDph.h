#pragma once

#include "office/editor/TfmKAbsTskp.h"

class TFCheckBox;
class TFEdit;

// "Žádost o zrušení registrace k DPH": the payer's identification on the first page, the reason, the
// turnover and the signature's place and date on the second; the average monthly turnover is calculated.
class TfmKZrusRegDph : public TfmKAbsTskp
{
    Q_OBJECT
public:
    explicit TfmKZrusRegDph(QWidget *parent = nullptr);

    TFEdit *FU = nullptr;
    TFEdit *DIC = nullptr;
    TFEdit *Nazev = nullptr;
    TFEdit *Sidlo = nullptr;
    TFEdit *Telefon = nullptr;
    TFCheckBox *ckUkonceni = nullptr;
    TFCheckBox *ckObrat = nullptr;
    TFEdit *Obrat = nullptr;
    TFEdit *ObratMesicne = nullptr;
    TFEdit *Oduvodneni = nullptr;
    TFEdit *Misto = nullptr;
    TFEdit *Datum = nullptr;

protected:
    void CreatePages() override;
    void Recalculate() override;
    QStringList GetNumberItemIds() const override;
    void GetPdfTemplates(QStringList &templates, QString &name) const override;

private:
    QWidget *m_secondPage = nullptr;
};

// The form type the editor fills.
const TTskp &ZrusRegDphTskp();
