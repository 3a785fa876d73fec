#pragma once

#include "app/QFAbs.h"

class QLabel;
class QStackedWidget;
class QTabBar;

// The supplier's contact data from "Dodavatel.txt" of the resource folder.
struct TDodavatel
{
    QString Firma, Ulice, Misto, Tel, Fax, Email, Www;
    // Shown only with the company, street, place, telephone and e-mail all filled in.
    bool IsComplete() const;
};
TDodavatel ReadDodavatel(const QString &fileName);

// "O aplikaci": the program's title and version with the maker's and, when configured, the local
// supplier's contact data.
class TfmAbout : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmAbout(QWidget *parent = nullptr);

    void SetColorForm(const QColor &color) override;
    int GetCenteredTop() const override;
    int GetCenteredLeft() const override;

    QLabel *laVerze = nullptr;
    QTabBar *tsPanels = nullptr;
    QStackedWidget *nbPanels = nullptr;
    QLabel *laVyrobceEmail = nullptr;
    QLabel *laVyrobceWWW = nullptr;
    QLabel *laDodavatelFirma = nullptr;
    QLabel *laDodavatelEmail = nullptr;
    QLabel *laDodavatelWWW = nullptr;
    QLabel *laInfoWWW = nullptr;

private:
    QWidget *BuildPanel(const QString &prefix, const TDodavatel &data);
};

// The maker's contact data shown in the About window.
TDodavatel MakerContact();
// The help suite's training card asks for an action by number; false for a number it handles itself.
bool HandleTrainingCard(int number);
