#pragma once

#include "data/CheckMessage.h"
#include "data/dmAbsSL.h"

#include <memory>

class QWidget;
class TDataSource;
class TField;

// A generator the caller asked for does not exist: no key can be handed out.
class EKeyGenError : public Exception
{
public:
    using Exception::Exception;
};

// The system data module of the open company: the key generators of its tables (LKLICE), the long texts
// kept apart from their records (LMEMO) and the record-check messages of the forms (LMSG).
class TdmLsys : public TdmAbsSL
{
public:
    explicit TdmLsys(const TDataModuleContext &context);
    ~TdmLsys() override;

    TFTable *taMemo = nullptr;  // LMEMO, shared folder; open only while a text is read or written
    TFTable *taMsg = nullptr;   // LMSG, local folder
    TFTable *taKlice = nullptr; // LKLICE, shared folder
    TDataSource *dsMemo() const { return m_dsMemo.get(); }
    TDataSource *dsMsg() const { return m_dsMsg.get(); }
    TDataSource *dsKlice() const { return m_dsKlice.get(); }

    void OpenTables() override;
    void RegisterAliases() override {}
    void HookTables() override;
    void GetDataFolderName(QString &name) const override { name = QStringLiteral("LDATA"); }

    // The next key of a table's generator; throws EKeyGenError when the table has none.
    int KeyGenNext(const QString &tableName);
    // The first of Count consecutive keys taken at once, for rows written by one statement.
    int KeyGenReserve(const QString &tableName, int count);
    bool CheckKeyGen(TFTable *table, int &before, int &after);
    void CheckMemoKeyGen();

    bool ReadMemo(TField &keyField, QString &text);
    bool WriteMemo(TField &keyField, const QString &text);
    bool DeleteMemo(TField &keyField, bool keepKey);
    bool CheckMemoKey(TField &keyField, bool reopen);

    int StoreMessages(const QString &formClass, const QWidget *form, TFTable *table, const TField *field,
                      TCheckMessages &errors, TCheckMessages &warnings, TCheckMessages &tips);
    int AddMessages(const QString &formClass, const QWidget *form, TFTable *table, TCheckMessages &errors,
                    TCheckMessages &warnings, TCheckMessages &tips);
    void ClearMessages(const QString &formClass, TFTable *table, const TField *field, bool byBookmark);

    static QString FieldCaption(const TField *field);
    static QString FieldValueText(const TField *field);

private:
    class FilterPause;
    bool insertMemo(TField &keyField, const QString &text);
    int addMessageList(const QString &formClass, const QWidget *form, TFTable *table, TCheckMessages &list, int type);

    std::unique_ptr<TDataSource> m_dsMemo;
    std::unique_ptr<TDataSource> m_dsMsg;
    std::unique_ptr<TDataSource> m_dsKlice;
};
