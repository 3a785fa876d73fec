#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QGroupBox;
class QWidget;
class TFDBGrid;
class TTabSet;
class TdmC;
class TfmCDoklad;

// The parts of the document editors that the cash desk and the internal documents share: the VAT and
// the currency groups with the tabs that switch them, the posting group, the item editor, what the
// company's settings show of them, and the renumbering run.

// A column of a document form's grid: field, title, width.
struct TDokladColumn
{
    const char *Field;
    const char *Title;
    int Width;
};
void AddDokladColumns(TFDBGrid &grid, std::initializer_list<TDokladColumn> columns);
// The columns every item list starts with: the text, the amount and the VAT.
void AddItemVatColumns(TFDBGrid &grid);

// The VAT group of the header (Items false, named paDPH) or of the item editor (paDPHPolozka).
QGroupBox *BuildDphGroup(TfmCDoklad &form, QWidget *parent, bool items);
// The currency group (paCiziMeny, paCiziMenyPolozka) over the document's currency field MenaField.
QGroupBox *BuildMenaGroup(TfmCDoklad &form, QWidget *parent, bool items, const char *menaField);
// The tabs "DP&H" / "M&ěna" (TabSetDPHCizi, tabSetDPHCiziPolozka) that switch the two groups.
TTabSet *BuildDphMenaTabs(TfmCDoklad &form, QWidget *parent, bool items);
// Shows the currency group (Mena) or the VAT group; the focus leaves the hidden one.
void ShowDphOrMena(TfmCDoklad &form, bool items, bool mena);
// The header's posting group (method, accounts or column), the breakdown and the item count.
QWidget *BuildUctovaniColumn(TfmCDoklad &form, QWidget *parent);
// Enter in the header: an empty VAT date skips the VAT amounts, a filled kind goes on to the text.
void WireDokladKeyFlow(TfmCDoklad &form);
// The item editor of a summary document in the frame's item panel.
void BuildDokladItemEditor(TfmCDoklad &form, const QString &caption, const QString &dateCaption, const char *menaField);
// What the company's settings show: the currency tabs, the accounts or the column by the kind of
// books, the pair sign, the advance boxes (only where Zalohy allows them) and the breakdown edits.
// Answers whether the company keeps foreign currencies.
bool ApplyDokladFirmaSettings(TfmCDoklad &form, bool zalohy);
// Enables the breakdown edits (centre, activity, job) by the company's switches.
void EnableBreakdownEdits(TfmCDoklad &form, const char *stredisko, const char *vykon, const char *zakazka);

// Renumbers the documents of the current one's series from it on, in the order of KdyUcPripad.
using TPrecislovani = std::function<QStringList(TdmC &, const QString &, const QString &, const QDate &)>;
// The run closes the data forms, this one too: it starts once the command has returned.
void StartPrecislovani(TfmCDoklad &form, TPrecislovani run);
