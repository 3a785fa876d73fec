#pragma once

#include "app/QFAbs.h"
#include "app/settings/EnvironmentValues.h"

#include <QColor>
#include <QFont>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFEdit;
class TfmMain;
class TfmNastPrgSdileni;
class THistBkgFaceFile;
class THistZalohyDir;

// "Nastavení programu": the settings that hold for the whole program on this station and for this
// user. Colours, the background picture, the font and the shared folder take effect at once; the rest
// when the dialog is closed with "Zavřít", and only when every number in it is a whole number.
class TfmNastPrg : public TfmAbs
{
    Q_OBJECT
public:
    enum Page
    {
        pgSdileni = 0,
        pgProstredi = 1,
        pgVzhled = 2,
        pgTiskopisy = 3
    };
    // The five common colours in the order of the page: background, grid, marked rows, lookup, calculated.
    using Colors = std::array<QColor, 5>;

    explicit TfmNastPrg(QWidget *parent = nullptr);
    ~TfmNastPrg() override;

    void Prepare();
    void ActivatePage(int page);
    // Hands the values back; false (with the error shown and the dialog left open) for a number that
    // is not one.
    bool ApplyAndClose();

    TEnvValues GetEnvValues() const;
    void SetEnvValues(const TEnvValues &values);
    Colors CurrentColors() const;
    Colors BasicColors() const;
    static bool SameColors(const Colors &a, const Colors &b);
    void SetColors(const Colors &colors);
    void ChangeColor(int index);
    void ApplyBackground();

    QTabWidget *pcNastPrg = nullptr;
    QPushButton *btClose = nullptr;
    TfmNastPrgSdileni *tsSdileni = nullptr;
    // Prostředí
    QRadioButton *rbF2Porizovani = nullptr;
    QRadioButton *rbF2Vstup = nullptr;
    QCheckBox *ckAskDupl = nullptr, *ckConfDel = nullptr, *ckConfPost = nullptr;
    QCheckBox *ckTiEdEn = nullptr;
    QLineEdit *edTiToEd = nullptr, *edTiToAb = nullptr;
    QCheckBox *ckSepThousand = nullptr, *ckHints = nullptr, *ckGenerovatProtokol = nullptr;
    QCheckBox *ckZipEmail = nullptr, *ckPrintOznFy = nullptr, *ckInsInForm = nullptr;
    QCheckBox *ckUkladatPohledy = nullptr, *ckModalPreview = nullptr, *ckPrintDate = nullptr,
              *ckSpravaKlientu = nullptr;
    QComboBox *cbDirZaloh = nullptr;
    QLineEdit *edInterval = nullptr;
    QCheckBox *ckZakladniProstredi = nullptr;
    // Vzhled
    std::array<QFrame *, 5> shColors{};
    std::array<QPushButton *, 5> btColors{};
    QCheckBox *ckZakladniBarvy = nullptr;
    QCheckBox *ckBkg = nullptr;
    QComboBox *cbBkgFaceFile = nullptr;
    QPushButton *btProchazetBkg = nullptr;
    std::array<QRadioButton *, 3> rbBkgMode{};
    QPushButton *btPouzit = nullptr;
    // Tiskopisy
    std::array<TFEdit *, 12> edDK{};
    QCheckBox *ckDKUsrFo = nullptr;
    QPushButton *btFont = nullptr;
    std::array<QCheckBox *, 8> ckTisk{};

protected:
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void OnDestroy() override;
    int GetDefaultTop() const override;
    int GetDefaultLeft() const override;

private:
    QWidget *BuildEnvironmentPage();
    QWidget *BuildAppearancePage();
    QWidget *BuildFormsPage();
    void RefreshEnvBasic();
    void RefreshColors();
    void BkgSwitched(bool on);
    void BrowseBkg();
    bool CheckNumber(QLineEdit *edit, const QString &caption, int maximum);
    void ApplyFormsPage();
    TfmMain &Main() const;

    std::unique_ptr<THistZalohyDir> m_histZalohy;
    std::unique_ptr<THistBkgFaceFile> m_histBkg;
    TEnvValues m_savedEnv;
    Colors m_savedColors;
    int m_rememberedBkgMode = 1;
    int m_activePage = 0;
    int m_refreshing = 0;
    QFont m_font;
};

// Opens the dialog on the page (any other value keeps the page last used).
void ShowNastPrg(int page);
