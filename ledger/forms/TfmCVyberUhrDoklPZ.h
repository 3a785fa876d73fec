#pragma once

#include "app/dialogs/TfmRecordList.h"

class QPlainTextEdit;
class TdmC;
class TTabSet;

// The receivables and payables a payment may settle, picked by variable symbol or designation, and the
// list of the payment's data a take-over would fill.
class TfmCVyberUhrDoklPZ : public TfmRecordList
{
    Q_OBJECT
public:
    explicit TfmCVyberUhrDoklPZ(TDatabase &database, QWidget *parent = nullptr);

    // Opens the candidates and lays the window out for them; false when there is none.
    bool Prepare(TdmC &dm, const QString &sql, const QVariantMap &params, bool showAmount, bool bankFields,
                 bool selectMode);
    // The lines of the second tab: what a take-over fills.
    QStringList SeznamUdaju() const;
    bool TakeData() const { return m_takeData; }

    TTabSet *TabSet1 = nullptr;
    QPlainTextEdit *meSeznamUdaju = nullptr;
    QPushButton *btOkAll = nullptr;

private:
    void tabChanged(int index);

    TdmC *m_dm = nullptr;
    bool m_found = false;
    bool m_takeData = false;
    bool m_showAmount = false, m_bankFields = false, m_selectMode = false;
};

// The candidates' query over CPZ for one key field; the value is bound as the parameter "Hodnota".
QString BuildVyberUhrDoklPZSql(const TdmC &dm, const QString &keyField);
// Shows the picker modally; true when a record was chosen, Row then holds its columns (DokladS first).
bool ShowVyberUhrDoklPZ(TdmC &dm, const QString &caption, const QString &keyField, const QString &value,
                        bool showAmount, bool bankFields, bool selectMode, bool &takeData, QVariantList &row);
bool VyberUhrDoklPZByVarSym(TdmC &dm, const QString &varSym, bool showAmount, bool &takeData, QVariantList &row);
bool AskPrevzitUdajePZ(TdmC &dm, const QString &dokladS, bool showAmount, bool bankFields, bool &takeData,
                       QVariantList &row);
