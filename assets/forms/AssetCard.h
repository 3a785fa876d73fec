#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <initializer_list>
#include <utility>
#include <vector>

class QGridLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TDataSource;
class TEditorRows;
class TfmJRegisterForm;

using TAssetEdit = std::pair<const char *, const char *>; // object name, field

// A row of edits behind its caption; a read-only row (totals, calculated values) is skipped by Tab.
struct TAssetRow
{
    QString Caption;
    std::vector<TAssetEdit> Edits;
    bool ReadOnly = false;
};

// One page of an asset card's right half.
class TAssetPage
{
public:
    TAssetPage(QWidget *page, TDataSource *source);
    ~TAssetPage();
    TAssetPage(TAssetPage &&) noexcept;

    QList<QWidget *> Row(const QString &caption, std::initializer_list<TAssetEdit> edits, bool readOnly = false);
    // The posting panel " Účtování " with the kind, the debit and the credit account.
    QWidget *Accounts(const char *panelName, TAssetEdit druh, TAssetEdit md, TAssetEdit dal);
    QPushButton *Button(const char *name, const QString &caption, std::function<void()> click);

private:
    QWidget *m_page;
    TDataSource *m_source;
    QVBoxLayout *m_layout;
    std::unique_ptr<TEditorRows> m_rows;
};

// The card of an asset register: on the left the asset's identity (number, serial number, name,
// classification, type, warranty, note) and its acquisition " Pořízení ", on the right the titled pages
// chosen by the tab set under them.
class TAssetCard
{
public:
    TAssetCard(TfmJRegisterForm &form, TDataSource *source);
    ~TAssetCard();

    void Acquisition(const std::vector<TAssetRow> &rows);
    TAssetPage Page(const QString &tabCaption, const QString &title, const char *panelName);
    // Makes calculated fields read-only and the stretch of the columns.
    void Finish();

private:
    TfmJRegisterForm &m_form;
    TDataSource *m_source;
    QVBoxLayout *m_left;
};

// A read-only edit shows a value the user does not type; Tab passes it over.
void MakeReadOnlyEdit(QWidget *edit);
