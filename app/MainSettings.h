#pragma once

#include <QColor>
#include <QString>

class TExIniFile;

// The user's program-wide settings that the main window holds: what the settings dialog edits and the
// forms read. Those with an effect on the frame are applied by the main window's setters.
struct TMainSettings
{
    // Station section.
    QString DirZaloh;
    QString BkgFile;
    QString DirIE;
    // User section.
    QColor clRForm;
    QColor clRGrid;
    QColor clRCalc = QColor(0, 0, 128);
    QColor clRLkp = QColor(0, 0, 255);
    QColor clRSel = QColor(255, 255, 0);
    bool Hints = true;
    int Bkg = 1;
    bool AskDupl = true;
    bool ZipEmail = true;
    bool UkladatPohledy = true;
    bool SpravaKlientu = false;
    bool ConfPost = true;
    bool ConfDel = true;
    bool PrintOznFy = true;
    bool PrintDate = true;
    bool InsInForm = true;
    bool SepThousand = true;
    bool GenerovatProtokol = false;
    bool ModalPreview = false;
    int IM = 0;
    quint16 TiToEd = 60;
    quint16 TiToAb = 60;
    bool TiEdEn = true;
    // The tax adviser and the print options of the tax forms.
    bool DKUsrFo = false;
    QString DKfoNm = QStringLiteral("Arial");
    quint8 DKfoChS = 238;
    quint8 DKfoPi = 1;
    int DKfoSi = 10;
    bool DKfoBo = false;
    bool DKfoIt = false;
    bool DKfoUn = false;
    bool DKfoSt = false;
    int DKfoCl = 0;
    QString DKEvCislo, DKJmeno, DKPrijmeni, DKTitul, DKRC, DKDIC, DKObec, DKUlice, DKCisloPop, DKPSC, DKTelefon, DKFax;
    bool U2DD = true;
    bool TdoPozic = true;
    bool SL = true;
    bool OB = false;
    bool TI = true;
    bool NP = true;
    bool O0P = true;
    bool V1000 = true;

    // The keys without an effect on the frame: the confirmations and options, the edit time limit and
    // the tax adviser's keys, in the order of the file.
    void ReadOptions(const TExIniFile &ini, const QString &section);
    void WriteOptions(TExIniFile &ini, const QString &section) const;
    void ReadTaxAdviser(const TExIniFile &ini, const QString &section);
    void WriteTaxAdviser(TExIniFile &ini, const QString &section) const;
};
