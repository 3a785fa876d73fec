#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TfmKAbsTskp;

// One form type the program's own editors fill: its code and name, the year it belongs to, the editor
// that edits it, and its printing steps. A step left empty means the type has none.
struct TTskp
{
    int Tskp = 0;
    QString Skupina;
    QString Nazev;
    QString NazevVeStromu;
    int RokZdanovaciObdobi = 0;
    int RokPodani = 0;
    int AuxOrder = 0;
    // Makes the editor window of the type.
    std::function<TfmKAbsTskp *()> TridaEditoru;
    // The class of that window: types of one class read each other's forms.
    QString TridaEditoruNazev;
    // The number of printed pages of the stored form of a key.
    std::function<int(const TTskp &, int klic)> PocetStran;
    // The print dialog offers colour printing and printing the form empty.
    bool NabiziBarevnyTisk = false;
    bool NabiziPrazdnyTiskopis = false;
};
