/*
 * Lists which old files each module imports and in what order, binds converter names to routines,
 * and runs the lists under a progress watch that remembers a user's stop. RunVuvoHookFiles takes a
 * list and a converter table, runs a file's preparation where there is one, and sends the file
 * through the driver. The routines check the company, gather their setup when their file starts
 * and leave the record loop to RunVuvoConverter or a converter of their own. Order matters: later
 * files use what earlier ones left in the company, the work folder or the journal's work table.
 */
#include "import/vuvo/VuvoModuleHooks.h"

#include "import/stock/StockImportRuns.h"
#include "import/vuvo/LedgerAddresses.h"
#include "import/vuvo/LedgerChart.h"
#include "import/vuvo/LedgerCompany.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/LedgerPostingKinds.h"
#include "import/vuvo/LedgerSeries.h"
#include "import/vuvo/LedgerStatements.h"
#include "import/vuvo/DosJournalWorkTable.h"
#include "import/vuvo/OldDenik.h"
#include "import/vuvo/OldPohZav.h"
#include "import/vuvo/OldRozuctovani.h"
#include "import/vuvo/VexoAccounting.h"
#include "import/vuvo/VuvoCatalog.h"
#include "import/vuvo/VuvoData.h"

#include "data/company/TBoFirma.h"

#include "lib/util/ExIniFile.h"
#include "platform/sys/Exception.h"

namespace {

// The run with its progress watched: once the user stops, every later call answers false and the hook
// knows to leave its remaining work.
class TWatchedVuvoRun
{
public:
    // Works on a copy of the run, so the caller's callbacks stay as they were. The wrappers call
    // the original callback and pass its answer through note(). They hold this, and the protocol
    // may point at a member, which is why the class cannot be copied. A callback that is missing
    // stays missing, and then no stop can come from it.
    explicit TWatchedVuvoRun(const TVuvoImportRun &run)
        : m_run(run)
    {
        const TVuvoFileProgress files = run.FileProgress();
        const TVuvoRecordProgress records = run.RecordProgress();
        if (files)
            m_run.Args.OverallProgress = [this, files](int n, int count, const QString &name) {
                return note(files(n, count, name));
            };
        if (records)
            m_run.Args.DetailProgress = [this, records](int n, int count, const QString &name) {
                return note(records(n, count, name));
            };
        // The stock hooks dereference Run().Protocol, so it must not be null; entries made here
        // are dropped with this object.
        if (!m_run.Protocol)
            m_run.Protocol = &m_ownProtocol;
    }
    TWatchedVuvoRun(const TWatchedVuvoRun &) = delete;
    TWatchedVuvoRun &operator=(const TWatchedVuvoRun &) = delete;

    const TVuvoImportRun &Run() const { return m_run; }
    bool Stopped() const { return m_stopped; }
    // The file count announced; false when the user stopped.
    bool Announce(int count)
    {
        // Goes through the wrapped callback, so a refusal of the announcement also shows in
        // Stopped().
        const TVuvoFileProgress files = m_run.FileProgress();
        return !files || files(0, count, QString());
    }
    // The answer says whether the file was worked and written, not whether to go on; the callers
    // ask Stopped() for that. The Vexo driver takes neither another file name nor the layout-only
    // mode, so readFrom and layoutOnly have no effect there.
    bool Import(const QString &row, const QString &readFrom, const TVuvoFileImportRoutine &routine, int fileNo,
                int fileCount, bool layoutOnly = false)
    {
        if (m_run.Vexo)
            return ImportVexoVuvoFile(m_run, row, routine, fileNo, fileCount);
        return ImportTovrel5xVuvoFile(m_run, row, routine, fileNo, fileCount, readFrom, layoutOnly);
    }

private:
    bool note(bool goOn)
    {
        // Once set, the flag stays set even if a later callback answers true. The driver still
        // makes its closing progress call after a converter has left, and that call must not
        // cancel the stop.
        m_stopped = m_stopped || !goOn;
        return !m_stopped;
    }

    TVuvoImportRun m_run;
    TImportProtocol m_ownProtocol;
    bool m_stopped = false;
};

// Fits a stock converter to the driver's signature: its own counts start from zero for each file,
// and of them just the errors are added to the driver's counter. When the converter throws,
// nothing is added.
TVuvoFileImportRoutine stockRoutine(const TStockFileConverter &convert)
{
    return [convert](TVuvoData &reader, TVuvoCatalog &, quint8, int step, int &errors,
                     const TVuvoRecordProgress &progress, quint16) {
        TImportCounts counts;
        const bool done = convert(reader, progress, step, counts);
        errors += counts.Chyb;
        return done;
    };
}

// The stock hooks' files through the driver, numbered as they come out of three.
TStockFileRunner stockRunner(TWatchedVuvoRun &watched, int &fileNo)
{
    // The runner keeps references to the watch and the counter, so both must outlive it; the stock
    // hooks hold them as locals around the import call. It answers whether to go on, not whether
    // the file succeeded, so a refused file does not end the stock import. The 3 has to match the
    // count given to Announce.
    return [&watched, &fileNo](const QString &table, bool layoutOnly, const TStockFileConverter &convert) {
        watched.Import(table, QString(), stockRoutine(convert), ++fileNo, 3, layoutOnly);
        return !watched.Stopped();
    };
}

// A converter of the frame over the run's company, built for the catalogue's version or year.
TVuvoFileImportRoutine frameRoutine(const TVuvoImportRun &run,
                                    const std::function<TVuvoConverter(TDatabase &, int version)> &make)
{
    TDatabase *company = run.Company;
    TImportProtocol *protocol = run.Protocol;
    // Captures the two pointers by value, so the routine does not depend on the run object, but
    // the company and the protocol must still exist when the file is worked.
    return [company, protocol, make](TVuvoData &reader, TVuvoCatalog &catalog, quint8, int step, int &errors,
                                     const TVuvoRecordProgress &progress, quint16) {
        // The check waits until a file is worked. The converter table can therefore be built over
        // an empty run, as VuvoModulesWithConverters does, and the exception ends in the driver as
        // a refused file.
        if (!company || !protocol)
            throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
        // The converter is made anew when its file starts, so a maker that looks something up, as
        // the one for ConvertDosAdresy does, sees what the earlier files left.
        return RunVuvoConverter(reader, *company, make(*company, catalog.Version()), step, errors, progress, *protocol);
    };
}

// A converter of the frame that needs the company's opening values and the run's options; the values are
// read when the file starts, after the files before it were converted.
using TOpeningConverterMaker = std::function<TVuvoConverter(TDatabase &, const TLedgerOpening &, int version, quint16 options)>;
TVuvoFileImportRoutine openingRoutine(const TVuvoImportRun &run, const TOpeningConverterMaker &make)
{
    return [run, make](TVuvoData &reader, TVuvoCatalog &catalog, quint8, int step, int &errors,
                       const TVuvoRecordProgress &progress, quint16 options) {
        if (!run.Company || !run.Protocol)
            throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
        // Read inside the routine and not when the table is built: at that time GSHRPAR, which
        // comes before the files using this helper in the DOS list, has not been converted yet.
        const TLedgerOpening opening = ReadLedgerOpening(*run.Company, run);
        return RunVuvoConverter(reader, *run.Company, make(*run.Company, opening, catalog.Version(), options), step,
                                errors, progress, *run.Protocol);
    };
}

// A statement's converter; the …AUD.000 file of a pair holds the full form.
TVuvoFileImportRoutine vykazRoutine(const TVuvoImportRun &run, TDosVykazFile file)
{
    return [run, file](TVuvoData &reader, TVuvoCatalog &catalog, quint8, int step, int &errors,
                       const TVuvoRecordProgress &progress, quint16) {
        if (!run.Company || !run.Protocol)
            throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
        // The name of the file actually read decides, not the catalogue row, as both files of a
        // pair share the row. "UVYKRAUD.000" gives the full form and "UVYKR.000" does not, in
        // either case of letters.
        const bool fullForm = reader.FileName().endsWith(QStringLiteral("AUD.000"), Qt::CaseInsensitive);
        return ConvertDosVykaz(reader, *run.Company, file, fullForm, catalog.Version(), step, errors, progress, *run.Protocol);
    };
}

// The documents' files are followed record by record while they are short.
int ownStep(const TVuvoData &reader)
{
    // 100 records are reported one by one, 101 in steps of 10. The routines using this leave the
    // driver's step unnamed, which for 5000 records would be 500.
    return reader.GetRecordCount() <= 100 ? 1 : 10;
}

bool removeSlashOf(quint16 options)
{
    // Tests the high byte alone: 0x0100 gives true, 0x0001 gives false.
    return (options & 0xFF00) != 0;
}

} // namespace

// Gives 17 files for version 7, 16 for versions 8 and 9, and 20 from version 10 on. An empty
// second member means the file named by the catalogue row.
QList<TVuvoHookFile> LedgerTovrelDosFiles(int version)
{
    QList<TVuvoHookFile> files;
    if (version < 8)
        files.append({QStringLiteral("GUCTTR"), {}, QStringLiteral("ConvertDosTridy")});
    // Has to stay ahead of GROZVRH, GDOKLADY and GADRESY: the converters of the first two read the
    // opening values when they start, and that of the third reads the company's short code from
    // the work folder.
    files.append({QStringLiteral("GSHRPAR"), {}, QStringLiteral("ConvertDosFirma")});
    files.append({QStringLiteral("GROZVRH"), {}, QStringLiteral("ConvertDosRozvrh")});
    if (version < 10) {
        files.append({QStringLiteral("UVYKR"), {}, QStringLiteral("ConvertDosRozvahaOld")});
        files.append({QStringLiteral("UVYKV"), {}, QStringLiteral("ConvertDosVzzOld")});
        files.append({QStringLiteral("UVYKC"), {}, QStringLiteral("ConvertDosCashFlow")});
        files.append({QStringLiteral("UVYKD"), {}, QStringLiteral("ConvertDosDanPrijmu")});
    } else {
        const std::pair<const char *, const char *> statements[] = {{"UVYKR", "ConvertDosRozvaha"},
                                                                    {"UVYKV", "ConvertDosVzz"},
                                                                    {"UVYKC", "ConvertDosCashFlow"},
                                                                    {"UVYKD", "ConvertDosDanPrijmu"}};
        // From version 10 on a statement gives two entries with the same row and converter. UVYKR,
        // for example, is read once from "UVYKR.000" and once from "UVYKRAUD.000", both with the
        // layout stored for UVYKR.
        for (const auto &[row, converter] : statements) {
            const QString name = QLatin1String(row);
            files.append({name, name + QStringLiteral(".000"), QLatin1String(converter)});
            files.append({name, name + QStringLiteral("AUD.000"), QLatin1String(converter)});
        }
    }
    const std::pair<const char *, const char *> lists[] = {
        {"GADRESY", "ConvertDosAdresy"}, {"GADRUCT", "ConvertDosAdrUct"}, {"GDOKLADY", "ConvertDosDoklRady"},
        {"GSTRED", "ConvertDosStred"},   {"GVYKONY", "ConvertDosVykony"}, {"GZAKAZKY", "ConvertDosZakazky"},
        {"GTEXTY", "ConvertDosTexty"},   {"GDRUHY", "ConvertDosDruhy"},   {"GSDPH", "ConvertDosSDph"},
        {"GMENY", "ConvertDosMeny"}};
    for (const auto &[row, converter] : lists)
        files.append({QLatin1String(row), {}, QLatin1String(converter)});
    return files;
}

// The second member stays empty throughout, since the Vexo driver reads the file its catalogue
// names.
QList<TVuvoHookFile> LedgerVexoFiles()
{
    return {{QStringLiteral("ADRESY"), {}, QStringLiteral("ConvertVexoAdresy")},
            {QStringLiteral("CISDRUH"), {}, QStringLiteral("ConvertVexoDruhy")},
            {QStringLiteral("CISDOKL"), {}, QStringLiteral("ConvertVexoDoklRady")},
            {QStringLiteral("CISVYKON"), {}, QStringLiteral("ConvertVexoVykony")}};
}

QList<TVuvoHookFile> AccountingTovrelDosFiles(quint16 options)
{
    // Just the low byte is tested, so 0x0100, which concerns the slash, still gives the whole list
    // of 8 files, while 0x0001 leaves 3: the two UPOHZAV files and USALDOp.
    const bool onlyUnpaid = (options & 0xFF) != 0;
    QList<TVuvoHookFile> files{{QStringLiteral("UPOHZAV"), {}, QStringLiteral("ImportOldPohZav")},
                               {QStringLiteral("UPOHZAV"), QStringLiteral("UPOHZAVA.000"), QStringLiteral("ImportOldPohZav")}};
    // Each ImportOldDenik entry replaces the journal's work table, so an allocation file must
    // directly follow its own journal: UDENIK1 after UDENIK, UDENIK1a.000 after UDENIKa.000. With
    // both journals first, UDENIK1 would be matched against the table of UDENIKa.000. The entry
    // for UDENIKm.000 has another converter and no preparation, so it leaves the work table alone.
    if (!onlyUnpaid)
        files.append({{QStringLiteral("UDENIK"), {}, QStringLiteral("ImportOldDenik")},
                      {QStringLiteral("UDENIK1"), {}, QStringLiteral("ImportOldRozuctovani")},
                      {QStringLiteral("UDENIK"), QStringLiteral("UDENIKa.000"), QStringLiteral("ImportOldDenik")},
                      {QStringLiteral("UDENIK1"), QStringLiteral("UDENIK1a.000"), QStringLiteral("ImportOldRozuctovani")},
                      {QStringLiteral("UDENIK"), QStringLiteral("UDENIKm.000"), QStringLiteral("InitOldArchivPlatby")}});
    files.append({QStringLiteral("USALDOp"), {}, QStringLiteral("ImportOldPSSaldo")});
    return files;
}

QList<TVuvoHookFile> AccountingVexoFiles(quint16 options)
{
    QList<TVuvoHookFile> files{{QStringLiteral("POHLZAV"), {}, QStringLiteral("ImportVexoPohZav")}};
    // The whole list has three files; when the low byte asks for unpaid items, POHLZAV alone
    // remains.
    if ((options & 0xFF) == 0)
        files.append({{QStringLiteral("DENIK"), {}, QStringLiteral("ImportVexoDenik")},
                      {QStringLiteral("UZAV"), {}, QStringLiteral("ImportVexoUzavOp")}});
    return files;
}

bool RunVuvoHookFiles(const TVuvoImportRun &run, const QList<TVuvoHookFile> &files, const TVuvoConverters &converters,
                      const TVuvoFilePreparations &prepare)
{
    // Files without a converter are left out before the count is announced. With 20 files listed
    // and 18 converters known, the user sees 1 to 18 of 18, without gaps.
    QList<TVuvoHookFile> present;
    for (const TVuvoHookFile &file : files)
        if (converters.contains(file.Converter))
            present.append(file);
    TWatchedVuvoRun watched(run);
    if (!watched.Announce(int(present.size())))
        return false;
    for (int i = 0; i < present.size() && !watched.Stopped(); ++i) {
        // Runs before the driver opens the file and begins its unit of work, and outside the
        // driver's try. A preparation therefore has to keep its own failure for the converter to
        // report; an exception from it would end the whole run.
        if (const auto before = prepare.find(present[i].Converter); before != prepare.end() && *before)
            (*before)();
        // The result is dropped on purpose of the flow: a file that was refused or failed has its
        // reason in the protocol, and the loop goes on to the next one.
        watched.Import(present[i].Row, present[i].ReadFrom, converters.value(present[i].Converter), i + 1,
                       int(present.size()));
    }
    // True means the user did not stop; some of the files may still have failed.
    return !watched.Stopped();
}

// Holds the converters of both products, as the file list decides which of them run. The names
// must match those in LedgerTovrelDosFiles and LedgerVexoFiles letter for letter: RunVuvoHookFiles
// passes over a file whose converter it does not find, without an entry in the protocol.
TVuvoConverters LedgerVuvoConverters(const TVuvoImportRun &run)
{
    // Fits a maker that does not need the version to the signature frameRoutine expects; the
    // version is dropped.
    const auto plain = [](TVuvoConverter (*make)(TDatabase &)) {
        return [make](TDatabase &company, int) { return make(company); };
    };
    TVuvoConverters c;
    c.insert(QStringLiteral("ConvertDosMeny"), frameRoutine(run, DosMenyConverter));
    c.insert(QStringLiteral("ConvertDosStred"), frameRoutine(run, plain(DosStredConverter)));
    c.insert(QStringLiteral("ConvertDosVykony"), frameRoutine(run, plain(DosVykonyConverter)));
    c.insert(QStringLiteral("ConvertDosZakazky"), frameRoutine(run, plain(DosZakazkyConverter)));
    c.insert(QStringLiteral("ConvertDosTexty"), frameRoutine(run, plain(DosTextyConverter)));
    c.insert(QStringLiteral("ConvertVexoVykony"), frameRoutine(run, plain(VexoVykonyConverter)));
    c.insert(QStringLiteral("ConvertDosDruhy"), frameRoutine(run, plain(DosDruhyConverter)));
    c.insert(QStringLiteral("ConvertDosSDph"), frameRoutine(run, DosSDphConverter));
    c.insert(QStringLiteral("ConvertVexoDruhy"), frameRoutine(run, VexoDruhyConverter));
    c.insert(QStringLiteral("ConvertDosTridy"), frameRoutine(run, DosTridyConverter));
    c.insert(QStringLiteral("ConvertDosFirma"), [run](TVuvoData &reader, TVuvoCatalog &catalog, quint8, int step, int &errors,
                                                      const TVuvoRecordProgress &progress, quint16) {
        // This converter also needs the company's object, so a missing Firma refuses the file
        // here, while the accounting routines below treat it as neither kind of books.
        if (!run.Company || !run.Firma || !run.Protocol)
            throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
        return ConvertDosFirma(reader, *run.Company, *run.Firma, run.WorkFolder, catalog.Version(), step, errors, progress,
                               *run.Protocol);
    });
    c.insert(QStringLiteral("ConvertDosRozvahaOld"), vykazRoutine(run, TDosVykazFile::RozvahaOld));
    c.insert(QStringLiteral("ConvertDosRozvaha"), vykazRoutine(run, TDosVykazFile::Rozvaha));
    c.insert(QStringLiteral("ConvertDosVzzOld"), vykazRoutine(run, TDosVykazFile::VzzOld));
    c.insert(QStringLiteral("ConvertDosVzz"), vykazRoutine(run, TDosVykazFile::Vzz));
    c.insert(QStringLiteral("ConvertDosCashFlow"), vykazRoutine(run, TDosVykazFile::CashFlow));
    c.insert(QStringLiteral("ConvertDosDanPrijmu"), vykazRoutine(run, TDosVykazFile::DanPrijmu));
    c.insert(QStringLiteral("ConvertVexoAdresy"), frameRoutine(run, plain(VexoAdresyConverter)));
    c.insert(QStringLiteral("ConvertDosAdrUct"), frameRoutine(run, DosAdrUctConverter));
    // Copied out so that the maker carries just these two values; the address maker gets the
    // company object as a pointer, which may be null.
    TBoFirma *firma = run.Firma;
    const QString workFolder = run.WorkFolder;
    // The ini file is opened when GADRESY starts, by which time GSHRPAR has been worked. Without a
    // work folder, or without the entry, the code is empty.
    c.insert(QStringLiteral("ConvertDosAdresy"), frameRoutine(run, [firma, workFolder](TDatabase &company, int version) {
                 // the short code the company parameters left for the company's own entry
                 const QString ownCode = workFolder.isEmpty()
                                             ? QString()
                                             : TExIniFile(ImportIniFile(workFolder))
                                                   .ReadString(QStringLiteral("GLOBAL"), QStringLiteral("ZkrFy"), QString());
                 return DosAdresyConverter(company, firma, version, ownCode);
             }));
    c.insert(QStringLiteral("ConvertDosRozvrh"),
             openingRoutine(run, [](TDatabase &company, const TLedgerOpening &opening, int version, quint16) {
                 return DosRozvrhConverter(company, opening, version);
             }));
    c.insert(QStringLiteral("ConvertDosDoklRady"),
             openingRoutine(run, [](TDatabase &company, const TLedgerOpening &opening, int, quint16 options) {
                 return DosDoklRadyConverter(company, opening, removeSlashOf(options));
             }));
    c.insert(QStringLiteral("ConvertVexoDoklRady"),
             openingRoutine(run, [](TDatabase &company, const TLedgerOpening &opening, int, quint16 options) {
                 return VexoDoklRadyConverter(company, opening, removeSlashOf(options));
             }));
    return c;
}

// Builds the accounting converters together with the state that the journal and its allocation
// file share. The work table passes through three steps: the preparation makes it, the journal's
// routine works with it or clears it, and the allocation routine looks into it.
TAccountingVuvoHook AccountingVuvoHook(const TVuvoImportRun &run, const QString &utilsFolder)
{
    // the journal file's work table, made before its unit of work; what kept it from being made
    struct TJournalWork
    {
        std::unique_ptr<TDosJournalWorkTable> Table;
        QString Failure;
    };
    // Shared by the preparation, the two routines and JournalWorkTable, so the work table lives
    // until the last copy of these is gone, even after the hook itself was copied or destroyed.
    auto journal = std::make_shared<TJournalWork>();
    TAccountingVuvoHook hook;
    // Names the table of the journal prepared last, so after a whole run that of UDENIKa.000;
    // empty before the first preparation or when the table could not be made.
    hook.JournalWorkTable = [journal] { return journal->Table ? journal->Table->FileName() : QString(); };
    hook.Prepare.insert(QStringLiteral("ImportOldDenik"), [run, journal] {
        // Dropped before a new one is made, so neither the records nor the failure of the previous
        // journal can reach this one.
        journal->Table.reset();
        journal->Failure.clear();
        if (!run.Company)
            return;
        try {
            journal->Table = std::make_unique<TDosJournalWorkTable>(*run.Company, run.WorkFolder);
        } catch (const Exception &e) {
            // Kept and not thrown: the journal's routine throws it again inside the driver, where
            // it becomes a protocol entry for that file and the remaining files still get their
            // turn.
            journal->Failure = e.Message();
        }
    });
    hook.Converters.insert(QStringLiteral("ImportOldDenik"), [run, journal, utilsFolder](
                                                                 TVuvoData &reader, TVuvoCatalog &catalog, quint8, int,
                                                                 int &errors, const TVuvoRecordProgress &progress,
                                                                 quint16 options) {
        if (!run.Company || !run.Protocol)
            throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
        if (!journal->Table)
            throw EVuvoDataError(journal->Failure.isEmpty() ? QStringLiteral("Nelze vytvořit pracovní tabulku deníku.")
                                                            : journal->Failure);
        TOldDenikSetup setup;
        setup.Books = ImportDokladBooksOf(run, true);
        // Without a company object the answer is false and the journal is still worked.
        setup.JU = run.Firma && run.Firma->IsJU();
        setup.Version = catalog.Version();
        setup.Options = TDosImportOptions::FromWord(options);
        setup.Prefixes = TSymbolPrefixes::Read(utilsFolder);
        setup.Protocol = run.Protocol;
        bool done = false;
        try {
            done = RunVuvoConverter(reader, *run.Company,
                                    OldDenikConverter(*run.Company, *journal->Table, setup, reader.FileName()),
                                    ownStep(reader), errors, progress, *run.Protocol);
        } catch (...) {
            // the file's unit is undone: its allocation file must not find the records it had
            journal->Table->Forget();
            throw;
        }
        // An answer of false leaves the unit uncommitted just as an exception does, so the table
        // is cleared in this case too; otherwise the allocation file could attach to documents
        // that were not written.
        if (!done)
            journal->Table->Forget();
        return done;
    });
    hook.Converters.insert(QStringLiteral("ImportOldRozuctovani"), [run, journal](TVuvoData &reader, TVuvoCatalog &, quint8,
                                                                                 int, int &errors,
                                                                                 const TVuvoRecordProgress &progress,
                                                                                 quint16) {
        if (!run.Company || !run.Protocol)
            throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
        // Uses no catalogue version and no options; the kind of books decides, and without a
        // company object both flags are false.
        TOldRozuctovaniSetup setup;
        setup.PU = run.Firma && run.Firma->IsPU();
        setup.JU = run.Firma && run.Firma->IsJU();
        // Made anew for each file and held by both the converter and this routine, because the
        // sums gathered while converting are needed after the converter is gone.
        auto balance = std::make_shared<TOldRozuctovaniBalance>();
        // The work table is passed as a pointer, which is null when the preparation could not make
        // one.
        const bool done = RunVuvoConverter(reader, *run.Company,
                                           OldRozuctovaniConverter(*run.Company, journal->Table.get(), setup, balance),
                                           ownStep(reader), errors, progress, *run.Protocol);
        // journal lines written directly are held against their documents before the file is kept
        if (done)
            *run.Protocol << balance->Unbalanced(journal->Table.get());
        return done;
    });
    hook.Converters.insert(QStringLiteral("ImportOldPohZav"), [run, utilsFolder](TVuvoData &reader, TVuvoCatalog &catalog,
                                                                                quint8, int, int &errors,
                                                                                const TVuvoRecordProgress &progress,
                                                                                quint16 options) {
        if (!run.Company || !run.Protocol)
            throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
        TOldPohZavSetup setup;
        setup.Version = catalog.Version();
        setup.Options = TDosImportOptions::FromWord(options);
        // Read again for each file from the given folder, so both UPOHZAV files get their own
        // setup.
        setup.Prefixes = TSymbolPrefixes::Read(utilsFolder);
        setup.Protocol = run.Protocol;
        return RunVuvoConverter(reader, *run.Company, OldPohZavConverter(*run.Company, setup), ownStep(reader), errors,
                                progress, *run.Protocol);
    });
    // Makes routines from makers that take a TOldArchivSetup. It accepts plain functions only, and
    // the run is copied into each routine, so the caller's run object may go before the routine is
    // used.
    const auto archiv = [run](TVuvoConverter (*make)(TDatabase &, const TOldArchivSetup &)) {
        return [run, make](TVuvoData &reader, TVuvoCatalog &catalog, quint8, int step, int &errors,
                           const TVuvoRecordProgress &progress, quint16 options) {
            if (!run.Company || !run.Protocol)
                throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
            TOldArchivSetup setup;
            setup.Version = catalog.Version();
            setup.Options = TDosImportOptions::FromWord(options);
            setup.Protocol = run.Protocol;
            return RunVuvoConverter(reader, *run.Company, make(*run.Company, setup), step, errors, progress, *run.Protocol);
        };
    };
    hook.Converters.insert(QStringLiteral("InitOldArchivPlatby"), archiv(OldArchivPlatbyConverter));
    hook.Converters.insert(QStringLiteral("ImportOldPSSaldo"), archiv(OldPSSaldoConverter));
    // The Vexo counterpart of the helper above, for makers needing books and symbol prefixes. It
    // keeps the driver's step, so a file of 5000 records is reported every 500.
    const auto vexo = [run, utilsFolder](TVuvoConverter (*make)(TDatabase &, const TVexoAccountingSetup &)) {
        return [run, utilsFolder, make](TVuvoData &reader, TVuvoCatalog &, quint8, int step, int &errors,
                                        const TVuvoRecordProgress &progress, quint16 options) {
            if (!run.Company || !run.Protocol)
                throw EVuvoDataError(QStringLiteral("Není otevřena žádná firma."));
            TVexoAccountingSetup setup;
            setup.Books = ImportDokladBooksOf(run, false);
            setup.Options = TDosImportOptions::FromWord(options);
            setup.Prefixes = TSymbolPrefixes::Read(utilsFolder);
            return RunVuvoConverter(reader, *run.Company, make(*run.Company, setup), step, errors, progress, *run.Protocol);
        };
    };
    hook.Converters.insert(QStringLiteral("ImportVexoDenik"), vexo(VexoDenikConverter));
    hook.Converters.insert(QStringLiteral("ImportVexoPohZav"), vexo(VexoPohZavConverter));
    // Needs neither options nor prefixes, so the plain frame is enough and the version is ignored.
    hook.Converters.insert(QStringLiteral("ImportVexoUzavOp"), frameRoutine(run, [](TDatabase &company, int) {
                               return VexoUzavOpConverter(company);
                           }));
    return hook;
}

bool ImportAccountingFromTovrelDos(const TVuvoImportRun &run, const QString &utilsFolder)
{
    // Held in a local until the run is over, so the journal's work table is released when this
    // function returns; a caller that needs JournalWorkTable has to build the hook itself.
    const TAccountingVuvoHook hook = AccountingVuvoHook(run, utilsFolder);
    return RunVuvoHookFiles(run, AccountingTovrelDosFiles(run.Args.OptionWord), hook.Converters, hook.Prepare);
}

void ImportStockFromTovrelDos(TdmS &dm, const TVuvoImportRun &run)
{
    // The watch and the counter are declared before the runner that refers to them and stay alive
    // until the import call returns.
    TWatchedVuvoRun watched(run);
    if (!watched.Announce(3))
        return;
    int fileNo = 0;
    // The protocol is taken from the watched run, where it is not null even if the caller gave
    // none. The table names and their order come from the import function; this side just numbers
    // the files.
    ImportSkladuTovrel5x(dm, stockRunner(watched, fileNo), run.Args.Number, run.Args.Options, run.Args.Text3,
                         *watched.Run().Protocol);
}

void ImportStockFromVexo(TdmS &dm, const TVuvoImportRun &run)
{
    TWatchedVuvoRun watched(run);
    // The same count as in stockRunner; a stop at the announcement leaves before the stock data is
    // touched.
    if (!watched.Announce(3))
        return;
    int fileNo = 0;
    ImportSkladuVexo(dm, stockRunner(watched, fileNo), *watched.Run().Protocol);
}

// Answers a bit mask: 2 for the ledger, 4 for accounting, 8 and 16 as noted below. A module's bit
// is set as soon as one file of its list has a converter, so with the present tables the DOS
// generation gives 30 (16 + 8 + 4 + 2) and Vexo gives 22 (16 + 4 + 2).
int VuvoModulesWithConverters(bool vexo)
{
    int mask = 16; // stock
    if (!vexo)
        mask |= 8; // payroll
    // Version 13 stands for the whole DOS generation, so converters used just by older versions,
    // such as ConvertDosTridy, have no influence on the bit.
    const QList<TVuvoHookFile> ledger = vexo ? LedgerVexoFiles() : LedgerTovrelDosFiles(13);
    // Options of 0 give the longest lists, as the low byte can only shorten them.
    const QList<TVuvoHookFile> accounting = vexo ? AccountingVexoFiles(0) : AccountingTovrelDosFiles(0);
    // The tables are built over an empty run and just asked for names. No routine is called, so
    // the missing company and protocol do not matter here.
    for (const TVuvoHookFile &file : ledger)
        if (LedgerVuvoConverters(TVuvoImportRun{}).contains(file.Converter))
            mask |= 2;
    for (const TVuvoHookFile &file : accounting)
        if (AccountingVuvoHook(TVuvoImportRun{}, QString()).Converters.contains(file.Converter))
            mask |= 4;
    return mask;
}
