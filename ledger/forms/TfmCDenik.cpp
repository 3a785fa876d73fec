/*
 * Shows the accounting journal as a grid with a navigator of document series and a detail editor,
 * and adds commands that split a document, open its source, show account balances and export the
 * data. The constructor builds two alternative editors over the same journal record, one for
 * households and one for other companies, and hooks callbacks into the shared journal rules.
 * applyFirmaLayout then picks the editor and the parts that suit the open company, once at
 * creation and again on each company change. The last accounting date entered is held in m_datum,
 * offered as the default for new dates and carried between sessions in the ini file.
 */
#include "ledger/forms/TfmCDenik.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DenikTableRules.h"
#include "ledger/EditRoutines.h"
#include "ledger/forms/AccountingForms.h"
#include "ledger/forms/DenikServices.h"
#include "ledger/forms/EditorRows.h"
#include "ledger/forms/SeriesNavigator.h"
#include "ledger/posting/AgendaServices.h"
#include "ledger/posting/JournalRules.h"
#include "ledger/posting/PostingEngine.h"
#include "ledger/PostingService.h"

#include "app/QFAbsMdi.h"
#include "app/QFMain.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/AccessControl.h"
#include "data/rights/TAccessEntity.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/TGridColumns.h"
#include "platform/ui/TObjectTree.h"

#include <QAction>
#include <QColor>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace {

// True for an open company that is not a household. The open test comes first because
// CurrentFirma() is dereferenced right after it; with no company open the answer is false.
bool hasBooks()
{
    return IsFirmaOpen() && !CurrentFirma()->IsDomacnost();
}

} // namespace

// Order matters here: both panels must exist before compactEdits and bindEdits run, because these
// find edits by object name and use some of them without a null test. The visibility and width set
// here are a first state that applyFirmaLayout works out again later.
TfmCDenik::TfmCDenik(TdmC &dm, QWidget *parent)
    : TfmAbsDbNvg(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmCDenik"));
    SetCaption(dm.dmL().TextDenik);
    AddDataSource(dm.DataSourceOf(dm.taDenik));
    FDBGrid1->Columns().BeginUpdate();
    // Field names are plain ASCII, but the titles hold Czech letters in UTF-8 and so need
    // fromUtf8; read as Latin-1, each accented letter would turn into two wrong characters.
    for (const auto &[field, title, width] :
         {std::tuple{"Doklad", "Doklad", 80}, std::tuple{"KdyUcPripad", "Datum", 75}, std::tuple{"Druh", "Druh", 50},
          std::tuple{"Text", "Text", 180}, std::tuple{"UcetMD", "Má dáti", 60}, std::tuple{"UcetD", "Dal", 60},
          std::tuple{"Celkem", "Celkem", 72}, std::tuple{"DokladS", "Uhrazovaný doklad", 80},
          std::tuple{"Firma", "Firma", 70}, std::tuple{"CaFirmaNazev", "Název firmy", 150}})
        FDBGrid1->Columns().Add(QString::fromLatin1(field), QString::fromUtf8(title), width);
    FDBGrid1->Columns().EndUpdate();
    auto *detail = new QVBoxLayout(DetailPanel());
    detail->setContentsMargins(1, 0, 1, 0);
    buildStandardPanel();
    buildHouseholdPanel();
    compactEdits();
    // Both panels sit in the same layout and one of them is hidden, so the visible one takes the
    // whole place; the stretch below keeps it at the top.
    detail->addWidget(paStandard);
    detail->addWidget(paDomacnost);
    detail->addStretch();
    bindEdits();
    const bool household = IsFirmaOpen() && CurrentFirma()->IsDomacnost();
    paDomacnost->setVisible(household);
    paStandard->setVisible(!household);
    resize(household ? 580 : 627, height());
    PrepareNavigRady(*this, dm.dmL());
    BindNavigRady(*this);
    FillNavig();
    miPrvotniDoklad = AddFunction(
        QStringLiteral("&Prvotní doklad"), [this] { OpenPrvotniDoklad(); }, QKeySequence(Qt::CTRL | Qt::Key_F7));
    miPrvotniDoklad->setObjectName(QStringLiteral("miPrvotniDoklad"));
    miPrvotniDoklad->setStatusTip(QStringLiteral("Otevřít doklad v prvotní evidenci (lze i poklepáním na tabulku)"));
    // The condition is tested again when the command runs, since the action's visibility is
    // brought up to date only when UpdateMenuItems is called.
    miRozuctovani = AddFunction(QStringLiteral("&Rozúčtovat"), [this] {
        if (hasBooks())
            Rozuctovat();
    });
    miRozuctovani->setObjectName(QStringLiteral("miRozuctovani"));
    miRozuctovani->setStatusTip(QStringLiteral("Vytvořit nový záznam pro rozúčtování dokladu"));
    miZustatekKDatu = AddFunction(QStringLiteral("Zůstatek účtů k datu"), [this] { ShowZustatekUctu(); });
    miZustatekKDatu->setObjectName(QStringLiteral("miZustatekKDatu"));
    miZustatekKDatu->setStatusTip(QStringLiteral("Zobrazit zůstatek na účtech MD a Dal k datu aktuálního záznamu"));
    miExportDatev = AddFunction(QStringLiteral("Export ve formátu &DATEV"), [this] { ExportDatev(); });
    miExportDatev->setObjectName(QStringLiteral("miExportDatev"));
    miExportDatev->setStatusTip(
        QStringLiteral("Export účetních dat ve formátu DATEV pro výměnu v rámci Komory daňových poradců"));

    TDenikTableRules &rules = m_dm.Denik();
    rules.Form = [this] { return static_cast<TForm *>(this); };
    // The insert rule asks inside the journal's insert: the allocation line starts after it.
    rules.CreateRozuctovani = [this] { QTimer::singleShot(0, this, [this] { Rozuctovat(); }); };
    // The series is read from the navigator when the rule asks for it, so it follows the user's
    // current selection rather than the one at construction.
    rules.SelectedRada = [this] { return NavigRadaOf(*this, twNavig->currentItem()); };
    // Remembers each accounting date set in the journal so that bindEdits can offer it for the
    // next record. Clearing the field is ignored, which keeps the last real date.
    m_dm.taDenik->FieldByName(QStringLiteral("KdyUcPripad"))->OnChange = [this](TField &field) {
        if (!field.IsNull())
            m_datum = field.AsDateTime().date();
    };
}

TfmCDenik::~TfmCDenik()
{
    if (!m_dm.taDenik->Active())
        return;
    TDenikTableRules &rules = m_dm.Denik();
    rules.Form = nullptr;
    rules.CreateRozuctovani = nullptr;
    rules.SelectedRada = nullptr;
    m_dm.taDenik->FieldByName(QStringLiteral("KdyUcPripad"))->OnChange = nullptr;
}

// Decides the grey background that sets neighbouring documents or lines apart. In double entry it
// depends on the last character of the number: "0017" ends in an odd digit and is shaded, "0018"
// is not, so all lines of one document look alike. Otherwise the line with order 0 of a document
// is shaded and its further lines stay plain.
bool IsDenikRowShaded(const QString &doklRada, const QString &doklCislo, int poradi, bool doubleEntry)
{
    // A line without a series or number is never shaded. The test also protects back() below,
    // which must not be called on an empty string.
    if (doklRada.isEmpty() || doklCislo.isEmpty())
        return false;
    // The character code stands in for the digit: the codes of 0 to 9 run from 48 to 57, so code
    // and digit are odd together.
    if (doubleEntry)
        return doklCislo.back().unicode() % 2 == 1;
    return poradi == 0;
}

// Colours a grid row by the rule in IsDenikRowShaded, applied to the record that row shows, which
// need not be the current one.
void TfmCDenik::DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors)
{
    TFTable &t = *m_dm.taDenik;
    // Selected rows keep the colours they came with, and while a record is being inserted no row
    // is shaded.
    if (selected || t.State() == dsInsert)
        return;
    const bool pu = m_dm.Company().IsPU();
    const auto shaded = [&t, pu] {
        return IsDenikRowShaded(t.FieldByName(QStringLiteral("DoklRada"))->AsString(),
                                t.FieldByName(QStringLiteral("DoklCislo"))->AsString(),
                                t.FieldByName(QStringLiteral("Poradi"))->AsInteger(), pu);
    };
    const int position = grid.DataModel()->PositionOfRow(dataRow);
    // A row without a position, or one showing the current record, is judged from the table's
    // fields directly. For other rows TestRecord evaluates the same lambda against the record at
    // that position, which is why the lambda reads the fields on each call instead of capturing
    // their values.
    const bool current = position < 0 || t.BookmarkAt(position) == t.GetBookmark();
    if (current ? shaded() : t.TestRecord(position, shaded))
        colors.Background = QColor(240, 240, 240);
}

QStringList TfmCDenik::VzorKeptFields() const
{
    return {QStringLiteral("DOKLAD"), QStringLiteral("KDYUCPRIPAD"), QStringLiteral("DOKLRADA"),
            QStringLiteral("DOKLCISLO")};
}

void TfmCDenik::LoadFromIni(TExIniFile &ini)
{
    TfmAbsDbNvg::LoadFromIni(ini);
    // A missing entry reads as an empty string, which gives an invalid date just as unreadable
    // text does; both fall back to today on the next step. The format must stay the same as in
    // SaveToIni.
    const QDate datum = QDate::fromString(ini.ReadString(GetIniSection(), QStringLiteral("Datum"), QString()),
                                          QStringLiteral("dd.MM.yyyy"));
    m_datum = datum.isValid() ? datum : QDate::currentDate();
    // The present width is passed as the default, so an ini file without the entry leaves the
    // navigator as it is. The detail height below works the same way.
    SetNavigatorWidth(ini.ReadInteger(GetIniSection(), QStringLiteral("SplitbarPos"), NavigatorWidth()));
    SetDefaultDetailHeight(ini.ReadInteger(GetIniSection(), QStringLiteral("DefBoxHeight"), DefaultDetailHeight()));
    LoadNavigRada(*this, ini, GetIniSection());
}

void TfmCDenik::SaveToIni(TExIniFile &ini)
{
    TfmAbsDbNvg::SaveToIni(ini);
    // An invalid date is not written, so the entry already in the ini file stays.
    if (m_datum.isValid())
        ini.WriteString(GetIniSection(), QStringLiteral("Datum"), m_datum.toString(QStringLiteral("dd.MM.yyyy")));
    SaveNavigRada(*this, ini, GetIniSection());
    ini.WriteInteger(GetIniSection(), QStringLiteral("SplitbarPos"), NavigatorWidth());
    ini.WriteInteger(GetIniSection(), QStringLiteral("DefBoxHeight"), DefaultDetailHeight());
}

void TfmCDenik::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(1070));
}

// Fills the navigator with the series of the agendas the company uses. The list depends on IsPU(),
// so it has to be filled again after a company change, which applyFirmaLayout does.
void TfmCDenik::FillNavig()
{
    QStringList agendas{QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("ID")};
    if (m_dm.Company().IsPU())
        agendas << QStringLiteral("PF") << QStringLiteral("VF") << QStringLiteral("PZ");
    FillNavigRadyForAgendas(*this, agendas);
}

void TfmCDenik::UpdateMenuItems()
{
    TfmAbsDbNvg::UpdateMenuItems();
    // The null tests let this run while not all of the three actions have been created.
    if (miRozuctovani)
        miRozuctovani->setVisible(hasBooks());
    if (miZustatekKDatu)
        miZustatekKDatu->setVisible(m_dm.Company().IsPU());
    if (miExportDatev)
        miExportDatev->setVisible(m_dm.Company().IsPU());
}

// Asks for a place and hands its folder to the export. Cancelling the dialog returns an empty name
// and ends the command without a message.
void TfmCDenik::ExportDatev()
{
    FileDialogRequest request;
    request.Filter = QStringLiteral("Datové soubory formátu DATEV (*.*)");
    // Without a main form the request keeps its own starting folder.
    if (TfmMain *main = MainForm())
        request.Directory = main->Settings().DirIE;
    // Only the chosen file's folder is used: the export writes its own four files there.
    request.ConfirmOverwrite = false;
    const QString fileName = Dialogs().SaveFileName(request);
    if (fileName.isEmpty())
        return;
    try {
        // Picking "D:/out/data.csv" passes "D:/out"; the file name itself is dropped.
        TDenikServices::ExportDatev(m_dm, QFileInfo(fileName).absolutePath());
    } catch (const EAbort &) {
        // An abort travels on to the caller unchanged. Its handler has to stand before the general
        // one, which would otherwise report the abort as a failed export.
        throw;
    } catch (const Exception &e) {
        Messages().Show({MessageKind::Error, Caption(),
                         QStringLiteral("Chyba při exportu do formátu DATEV (%1)").arg(e.Message()),
                         MB_OK | MB_ICONERROR});
    }
}

// Starts a further journal line for the current document. The line takes over the document's
// identity, kind, payment direction, key and date, and gets the next order number. It is not
// posted here, and amount, text and accounts are not copied, so the user completes and saves it.
void TfmCDenik::Rozuctovat()
{
    TFTable &t = *m_dm.taDenik;
    const QString caption = m_dm.dmL().TextDenik;
    // Appending would leave the record being edited, so unsaved changes must be stored first. The
    // command stops with a warning instead of saving them itself.
    if (t.State() != dsBrowse) {
        ShowWarningMsg(caption, QStringLiteral("Záznam není uložen. Před rozúčtováním dokladu nejprve uložte změny v "
                                               "rozpracovaném záznamu."));
        return;
    }
    if (t.IsEmpty())
        return;
    // The source line and its next order number are taken before the append, because afterwards
    // the table's current record is the new one.
    const TDenikLine line = m_dm.Denik().CurrentLine();
    const int poradi = TJournalRules(m_dm.Posting().Engine()).NextPoradi(line);
    m_dm.Denik().AppendDenikRow();
    const auto set = [&t](const char *name, const QVariant &value) {
        t.FieldByName(name)->SetValue(value);
    };
    set("Doklad", line.Doklad);
    set("DoklRada", line.DoklRada);
    set("DoklCislo", line.DoklCislo);
    set("Agenda", line.Agenda);
    set("Druh", line.Druh);
    set("SmerPlatby", line.SmerPlatby);
    set("Klic", line.Klic);
    set("KdyUcPripad", line.KdyUcPripad);
    set("Poradi", poradi);
}

void TfmCDenik::OpenPrvotniDoklad()
{
    if (m_dm.taDenik->IsEmpty())
        return;
    ShowPrvotniDoklad(m_dm.dmL().TextDenik, m_dm.Denik().CurrentLine());
}

// Shows the balances of both accounts of the current line at that line's accounting date. The
// command refuses to run while the chart of accounts holds an unsaved record; the table's state is
// asked only if it is open.
void TfmCDenik::ShowZustatekUctu()
{
    TFTable &rozvrh = *m_dm.dmL().taRozvrh;
    if (rozvrh.Active() && rozvrh.State() != dsBrowse) {
        ShowErrorMsg(Caption(), QStringLiteral("Operaci nelze provést, v účtovém rozvrhu je neuložený záznam. Uložte "
                                               "nejprve rozpracovaný záznam v účtovém rozvrhu."));
        return;
    }
    const TDenikLine line = m_dm.Denik().CurrentLine();
    TDatabase &db = *m_dm.dbS();
    const QLocale locale;
    const auto row = [&](const QString &ucet) -> QString {
        // Pads the account for alignment and cuts it to six characters: "221" becomes "221" with
        // three spaces, and "2210010" is shown as "221001". The balance is still looked up under
        // the full account. The amount has two decimals and is right-aligned to nine characters.
        return QString(ucet + QStringLiteral("   ")).left(6) + QStringLiteral(" ... ") +
               locale.toString(GetZustatekUctu(db, ucet, line.KdyUcPripad), 'f', 2).rightJustified(9);
    };
    ShowInfoMsg(m_dm.dmL().TextDenik,
                QStringLiteral("Zůstatek na účtech k %1:\r\n\r\n%2\r\n%3")
                    .arg(line.KdyUcPripad.toString(QStringLiteral("d.M.yyyy")), row(line.UcetMD), row(line.UcetD)));
}

// --- detail panels

namespace {

// A column of groups beside the other columns of a panel.
QVBoxLayout *column(QHBoxLayout *row, int stretch)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(2);
    // The row takes ownership of the new layout. A column with stretch 0 keeps to the width it
    // needs and leaves the spare width to columns with a higher stretch.
    row->addLayout(box, stretch);
    return box;
}

// A row's edits and the caption naming them are shown or hidden together.
void setRowVisible(QWidget *edit, bool visible)
{
    if (!edit)
        return;
    QWidget *row = edit->parentWidget();
    row->setVisible(visible);
    // The caption is a sibling of the row, not a child, so it is recognised by its buddy being an
    // edit inside the row. Captions of other rows have buddies elsewhere and stay as they are.
    for (QLabel *label : row->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (label->buddy() && row->isAncestorOf(label->buddy()))
            label->setVisible(visible);
}

} // namespace

// Builds the editor for companies that are not households, in three columns of which the first
// takes the spare width. The object names are looked up later by compactEdits, bindEdits and
// applyFirmaLayout, so renaming one means changing it there too.
void TfmCDenik::buildStandardPanel()
{
    TDataSource *source = MainDataSource();
    paStandard = new QWidget(DetailPanel());
    paStandard->setObjectName(QStringLiteral("paStandard"));
    auto *row = new QHBoxLayout(paStandard);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);

    QGroupBox *zaznam = EditorGroup(paStandard, QStringLiteral(" Účetní záznam "), "gbZaznam");
    TEditorRows rows(zaznam, source);
    rows.Row(QStringLiteral("Dok&lad"), {{"fedDoklad", "Doklad"}, {"fedNazevAgendy", "CaNazevAgendy"}});
    rows.Row(QStringLiteral("Te&xt"), {{"fedText", "Text"}});
    rows.Row(QStringLiteral("D&ruh"), {{"fedDruh", "Druh"}, {"fedNazevDruhu", "CaNazevDruhu"}});
    rows.Row(QStringLiteral("&Firma"), {{"fedFirma", "Firma"}, {"fedFirmaNazev", "CaFirmaNazev"}});
    rows.Row(QStringLiteral("V&ar.sym."), {{"fedVarSym", "VarSym"}});
    rows.Row(QStringLiteral("Čl&enění"),
             {{"fedStredisko", "Stredisko"}, {"fedVykon", "Vykon"}, {"fedZakazka", "Zakazka"}});
    column(row, 3)->addWidget(zaznam);

    QVBoxLayout *middle = column(row, 0);
    QGroupBox *okamzik = EditorGroup(paStandard, QStringLiteral(" Okamžik "), "gbOkamzik");
    TEditorRows moment(okamzik, source);
    moment.Row(QStringLiteral("Usk."), {{"fedKdyUcPripad", "KdyUcPripad"}});
    middle->addWidget(okamzik);
    QGroupBox *uhrada = EditorGroup(paStandard, QString(), "gbUhrada");
    TEditorRows payment(uhrada, source);
    payment.Row(QStringLiteral("Pár.zn."), {{"fedParZnak", "ParZnak"}});
    payment.Row(QStringLiteral("Uhrazovan&ý\ndoklad"), {{"fedDokladS", "DokladS"}});
    middle->addWidget(uhrada);
    middle->addStretch();

    QVBoxLayout *right = column(row, 0);
    QGroupBox *celkem = EditorGroup(paStandard, QString(), "gbCelkem");
    TEditorRows total(celkem, source);
    total.Row(QStringLiteral("&Celkem"),
              {{"fedCelkem", "Celkem"}, {"fedSmerPlatby", "SmerPlatby"}, {"fedSmerPlatbyNazev", "CaSmerPlatbyNazev"}});
    right->addWidget(celkem);
    // This group with the two accounts is the double-entry counterpart of paJU, the line and
    // paJUDPH below. All are built here, and applyFirmaLayout shows one set or the other.
    auto *pu = EditorGroup(paStandard, QString(), "paPU");
    TEditorRows accounts(pu, source);
    accounts.Row(QStringLiteral("&Má dáti"), {{"fedUcetMD", "UcetMD"}});
    accounts.Row(QStringLiteral("&Dal"), {{"fedUcetD", "UcetD"}});
    right->addWidget(paPU = pu);
    auto *ju = EditorGroup(paStandard, QString(), "paJU");
    TEditorRows columns(ju, source);
    columns.Row(QStringLiteral("Sloupec"), {{"fedSloupec", "Sloupec"}, {"fedNazevSloupce", "CaNazevSloupce"}});
    right->addWidget(paJU = ju);
    auto *bevel = new QFrame(paStandard);
    bevel->setObjectName(QStringLiteral("bvJU"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    right->addWidget(bvJU = bevel);
    auto *vat = EditorGroup(paStandard, QString(), "paJUDPH");
    TEditorRows vatRows(vat, source);
    vatRows.Row(QStringLiteral("Č&ástka"), {{"fedCastka", "CaCastka"}});
    vatRows.Row(QStringLiteral("DP&H"), {{"fedDPH", "DPH"}});
    right->addWidget(paJUDPH = vat);
    right->addStretch();
}

// Builds the household editor over the same fields as the standard one. Its edits carry the suffix
// DU so that a search by name cannot confuse the panels, while a search by field, as in panelEdit,
// must first choose the panel. Some fields get other captions: Stredisko appears as the place,
// Zakazka as the person and Sloupec as the group.
void TfmCDenik::buildHouseholdPanel()
{
    TDataSource *source = MainDataSource();
    paDomacnost = new QWidget(DetailPanel());
    paDomacnost->setObjectName(QStringLiteral("paDomacnost"));
    auto *row = new QHBoxLayout(paDomacnost);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);

    QGroupBox *zaznam = EditorGroup(paDomacnost, QStringLiteral("Účetní záznam"), "gbZaznamDU");
    TEditorRows rows(zaznam, source);
    rows.Row(QStringLiteral("Dok&lad"), {{"fedDokladDU", "Doklad"}, {"fedNazevAgendyDU", "CaNazevAgendy"}});
    rows.Row(QStringLiteral("Te&xt"), {{"fedTextDU", "Text"}});
    rows.Row(QStringLiteral("D&ruh"), {{"fedDruhDU", "Druh"}, {"fedNazevDruhuDU", "CaNazevDruhu"}});
    rows.Row(QStringLiteral("&Firma"), {{"fedFirmaDU", "Firma"}, {"fedFirmaNazevDU", "CaFirmaNazev"}});
    column(row, 3)->addWidget(zaznam);

    QGroupBox *hotovost = EditorGroup(paDomacnost, QStringLiteral(" Hotovost "), "gbHotovost");
    TEditorRows cash(hotovost, source);
    cash.Row(QStringLiteral("Da&tum"), {{"fedKdyUcPripadDU", "KdyUcPripad"}, {"fedSmerPlatbyDU", "SmerPlatby"}});
    cash.Row(QStringLiteral("Místo"), {{"fedStrediskoDU", "Stredisko"}});
    cash.Row(QStringLiteral("Činnost"), {{"fedVykonDU", "Vykon"}});
    cash.Row(QStringLiteral("Osoba"), {{"fedZakazkaDU", "Zakazka"}});
    QVBoxLayout *middle = column(row, 0);
    middle->addWidget(hotovost);
    middle->addStretch();

    QGroupBox *celkem = EditorGroup(paDomacnost, QStringLiteral(" Celkem "), "gbCelkemDU");
    TEditorRows total(celkem, source);
    total.Row(QStringLiteral("Č&ástka"), {{"fedCelkemDU", "Celkem"}});
    total.Row(QStringLiteral("Skupina"), {{"fedSloupecDU", "Sloupec"}, {"fedNazevSloupceDU", "CaNazevSloupce"}});
    QVBoxLayout *right = column(row, 1);
    right->addWidget(celkem);
    right->addStretch();
}

// The journal's detail is low: its rows stand close, its codes take the width they need.
void TfmCDenik::compactEdits()
{
    // Widths go by field name, so one entry serves the edits of both panels. Fields not listed,
    // such as Text, get no fixed width from this table.
    static const std::pair<const char *, int> widths[] = {{"Doklad", 80},
                                                          {"Druh", 36},
                                                          {"Firma", 60},
                                                          {"VarSym", 80},
                                                          {"Stredisko", 44},
                                                          {"Vykon", 44},
                                                          {"Zakazka", 60},
                                                          {"KdyUcPripad", 72},
                                                          {"ParZnak", 72},
                                                          {"DokladS", 80},
                                                          {"Celkem", 76},
                                                          {"SmerPlatby", 20},
                                                          {"CaSmerPlatbyNazev", 52},
                                                          {"UcetMD", 60},
                                                          {"UcetD", 60},
                                                          {"Sloupec", 28},
                                                          {"CaCastka", 76},
                                                          {"DPH", 76}};
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>()) {
        edit->setFixedHeight(20);
        edit->setMinimumWidth(30);
        for (const auto &[field, width] : widths)
            if (edit->DataField() == QLatin1String(field))
                edit->setFixedWidth(width);
    }
    // These names are fixed individually, and before the next loop, since that loop decides by
    // fixed widths whether a row needs a stretch.
    findChild<TFDBEdit *>(QStringLiteral("fedNazevDruhu"))->setFixedWidth(214);
    findChild<TFDBEdit *>(QStringLiteral("fedNazevDruhuDU"))->setFixedWidth(191);
    // A row of codes only keeps them at its left.
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>()) {
        auto *row = qobject_cast<QHBoxLayout *>(edit->parentWidget()->layout());
        // The loop meets a row once for each of its edits. A spacer at the end shows that the row
        // has been handled, so the row with Stredisko, Vykon and Zakazka gets one stretch, not
        // three.
        if (!row || row->itemAt(row->count() - 1)->spacerItem())
            continue;
        bool fixed = true;
        // A widget still at Qt's default maximum can grow and fill the row, so no stretch is
        // added. In the Druh row the code is fixed at 36 and its name at 214; without a stretch
        // the layout would spread them apart.
        for (int i = 0; i < row->count(); ++i)
            if (QWidget *widget = row->itemAt(i)->widget(); widget && widget->maximumWidth() == QWIDGETSIZE_MAX)
                fixed = false;
        if (fixed)
            row->addStretch();
    }
    for (QGroupBox *group : DetailPanel()->findChildren<QGroupBox *>())
        if (auto *layout = qobject_cast<QGridLayout *>(group->layout())) {
            layout->setContentsMargins(4, 1, 4, 1);
            layout->setVerticalSpacing(1);
        }
}

// The default key of every edit offers the journal's default; the texts are completed from the
// standard texts and a new one is added to them on Enter.
void TfmCDenik::bindEdits()
{
    const auto defaultValue = [this](QObject *, TDataSet &, TField &field) {
        QVariant value;
        // The remembered date goes before the journal's own default, which is asked for the
        // accounting date only while m_datum is invalid.
        if (field.FieldName() == u"KdyUcPripad" && m_datum.isValid())
            value = m_datum;
        else
            m_dm.Denik().GetDenikDefaultValue(field, value);
        // Writing only a differing value avoids a needless change of the record and of whatever
        // listens to the field.
        if (value != field.Value())
            field.SetValue(value);
    };
    for (TFDBEdit *edit : DetailPanel()->findChildren<TFDBEdit *>())
        edit->OnDefaultDBValue = defaultValue;
    for (const char *name : {"fedText", "fedTextDU"}) {
        TFDBEdit *edit = DetailPanel()->findChild<TFDBEdit *>(QString::fromLatin1(name));
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { AutoCompleteEditText(m_dm.dmL(), *edit); });
        edit->OnKeyEnterPress = [this, edit](QWidget *, QWidget *&) { AddEditTextToTexty(m_dm.dmL(), *edit); };
    }
}

// Finds the edit of a field in the panel in use, since both panels may have one. The result is
// null if that panel lacks the field, as with UcetMD in the household panel, and it may also be an
// edit inside a hidden group, so callers that set the focus have to check its visibility.
TFDBEdit *TfmCDenik::panelEdit(const char *field) const
{
    // isVisibleTo ignores whether the form itself is on screen, so the choice is also right before
    // the form is first shown.
    const QWidget *panel = paDomacnost->isVisibleTo(DetailPanel()) ? paDomacnost : paStandard;
    for (TFDBEdit *edit : panel->findChildren<TFDBEdit *>())
        if (edit->DataField() == QLatin1String(field))
            return edit;
    return nullptr;
}

QWidget *TfmCDenik::FindFirstEditControl(const TField *field) const
{
    // Whichever field is passed, the Doklad edit is the answer; the search below serves calls
    // without a field.
    if (field)
        return panelEdit("Doklad");
    const QWidget *panel = paDomacnost->isVisibleTo(DetailPanel()) ? paDomacnost : paStandard;
    // Takes the first edit that can really receive the focus, skipping those hidden with their
    // group, disabled or closed to focus.
    for (TFDBEdit *edit : panel->findChildren<TFDBEdit *>())
        if (edit->isVisibleTo(panel) && edit->isEnabled() && edit->focusPolicy() != Qt::NoFocus)
            return edit;
    return nullptr;
}

void TfmCDenik::RestoreFieldFocus(QWidget *control, TField *field)
{
    TfmAbsDbNvg::RestoreFieldFocus(control, field);
    // After the base class has put the focus back on the kind, a filled kind sends it on to the
    // text. An empty one keeps the focus so that it can be entered.
    if (field && field->FieldName() == u"Druh" && control && control == panelEdit("Druh") &&
        !field->AsString().isEmpty())
        TrySetFocus(panelEdit("Text"));
}

// --- layout by company

void TfmCDenik::OnDbFormCreate()
{
    TfmAbsDbNvg::OnDbFormCreate();
    applyFirmaLayout();
}

void TfmCDenik::OnFirmaChanged()
{
    TfmAbsDbNvg::OnFirmaChanged();
    applyFirmaLayout();
}

// Fits the form to the open company: caption, panel, groups, enabled edits, size and series. It
// runs after the constructor has built both panels, whose parts are used here without null tests.
void TfmCDenik::applyFirmaLayout()
{
    SetCaption(m_dm.dmL().TextDenik);
    const bool household = IsFirmaOpen() && CurrentFirma()->IsDomacnost();
    const bool pu = m_dm.Company().IsPU();
    // Read before anything is hidden, because Qt moves the focus away from a widget that
    // disappears.
    QWidget *focused = focusWidget();
    paDomacnost->setVisible(household);
    paStandard->setVisible(!household);
    paPU->setVisible(pu);
    for (QWidget *part : {paJU, bvJU, paJUDPH})
        part->setVisible(!pu);
    // The pairing mark belongs to double entry, so its whole row goes with its caption. The
    // payment direction below shares a row with the total, so there only the two edits are hidden.
    setRowVisible(findChild<TFDBEdit *>(QStringLiteral("fedParZnak")), pu);
    for (const char *name : {"fedSmerPlatby", "fedSmerPlatbyNazev"})
        findChild<TFDBEdit *>(QString::fromLatin1(name))->setVisible(!pu);
    findChild<TFDBEdit *>(QStringLiteral("fedNazevDruhu"))->setFixedWidth(pu ? 214 : 196);
    findChild<TFDBEdit *>(QStringLiteral("fedNazevDruhuDU"))->setFixedWidth(191);
    // The focus is moved only if it was in the detail and its edit has just been hidden; otherwise
    // the user stays where he was.
    if (focused && DetailPanel()->isAncestorOf(focused) && !focused->isVisibleTo(this)) {
        auto *edit = qobject_cast<TFDBEdit *>(focused);
        const QString field = edit ? edit->DataField() : QString();
        QWidget *next = nullptr;
        // Accounts and column replace each other between the kinds of books: from UcetMD the focus
        // goes to Sloupec, and from Sloupec to UcetMD. panelEdit already looks in the new panel,
        // as the visibility was switched above.
        if (field == u"UcetMD" || field == u"UcetD")
            next = panelEdit("Sloupec");
        else if (field == u"Sloupec")
            next = panelEdit("UcetMD");
        // Going from a household to single-entry books with the focus in Sloupec, the counterpart
        // UcetMD lies in the hidden paPU, so the Doklad edit takes the focus instead.
        if (!next || !next->isVisibleTo(this))
            next = panelEdit("Doklad");
        next->setFocus();
    }
    // The three breakdown codes can be edited only if the company's settings turn them on. The
    // settings table is opened on demand, and if it has no record all three are disabled.
    if (!household && IsFirmaOpen()) {
        TFTable &settings = *m_dm.dmL().taFirma;
        if (!settings.Active())
            settings.Open();
        for (const auto &[edit, flag] : {std::pair{"fedStredisko", "Strediska"}, std::pair{"fedVykon", "Vykony"},
                                         std::pair{"fedZakazka", "Zakazky"}})
            SetEditEnabled(*findChild<TFDBEdit *>(QString::fromLatin1(edit)),
                           !settings.IsEmpty() && settings.FieldByName(flag)->AsBoolean());
    }
    ApplyDefaultSize(household ? 105 : 150, household ? 580 : 627);
    // The series follow after the switch because the agendas differ with the kind of books.
    FillNavig();
    RepaintStatusBar();
}

// Refills the navigator when its table has changed. Names are compared without regard to case, so
// a change made through another table object on the same table counts as well.
void TfmCDenik::TableChanged(TTable &table)
{
    if (table.TableName().compare(NavigatorTable()->TableName(), Qt::CaseInsensitive) == 0)
        FillNavig();
}
