#pragma once

#include "app/QFAbs.h"
#include "app/calculator/DphTable.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class THistExpr;

// The calculator: an expression line with its history and, with a company open, the VAT table that
// splits the value at the reduced and the standard rate valid at a date.
class TfmKalkulacka : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmKalkulacka(QWidget *parent = nullptr);
    ~TfmKalkulacka() override;

    // Fills the window for the value; dphMode opens the VAT table for a document's VAT pair.
    void Prepare(double initialValue, bool dphMode, const QDate &dphDate, bool reduced);
    // Evaluates the expression line; false (and an error box) for a bad expression.
    bool CalcExpr();
    void SetDphShown(bool shown);
    void RefreshRates();

    double Value() const { return m_value; }
    bool DphShown() const { return m_dphShown; }
    const QVector<TDphRow> &Rows() const { return m_rows; }
    int CurrentRow() const; // from 1; 0 when no row is chosen
    void SetCurrentRow(int row);

    QWidget *paVrsek = nullptr;
    QComboBox *cbExpr = nullptr;
    QPushButton *btCalcExpr = nullptr;
    QCheckBox *ckVypocetDPH = nullptr;
    QLabel *laDatum = nullptr;
    QLineEdit *edDatumDPH = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;
    QWidget *paSpodek = nullptr;
    QTableWidget *sgDPH = nullptr;

protected:
    void FormCreate() override;
    void OnDestroy() override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void FillHistory();
    void FillTable();
    void DateLeft();
    void ShowExprError(const QString &error);

    std::unique_ptr<THistExpr> m_history;
    double m_value = 0;
    QDate m_dphDate;
    TDphRates m_rates;
    TFirmaDph m_firma;
    QVector<TDphRow> m_rows;
    QString m_dphError; // why the VAT table cannot be shown
    bool m_firmaOpen = false;
    bool m_dphMode = false;
    bool m_slovakLayout = false;
    bool m_dphShown = false;
    bool m_moreSetting = false;
    int m_lowerHeight = 150;
    int m_storedRow = 0;
    int m_loading = 0;
};

// The plain calculator; 1 and the value on OK, else 0.
int ShowKalkulacka(double &result, double initialValue);
// The calculator on a document's VAT pair; true on OK with the chosen row's base and VAT.
bool ShowKalkulackaDph(bool &reduced, double &result, bool &dphShown, double amount, const QDate &dphDate, double &base,
                       double &vat);
