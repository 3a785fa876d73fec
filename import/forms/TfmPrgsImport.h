#pragma once

#include "import/ImportCounts.h"
#include "import/vuvo/VuvoImport.h"

#include "app/QFAbs.h"

#include <functional>
#include <map>

class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TVuvoCatalog;
class TVuvoLayouts;

// "Import ": the modules of one old firm of the DOS generation or of the sibling product converted one
// after another, each through its import hook, with the file in work and its records shown. It starts by
// itself once shown; Storno ends the file in work (left unwritten) and no further module starts. It closes
// by itself after a successful run when asked to, else waits for OK.
class TfmPrgsImport : public TfmAbs
{
    Q_OBJECT
public:
    // The module bits of the mask, in the order of their hooks.
    enum TModuleBit
    {
        ProgramData = 1,
        Seznamy = 2,
        Ucetnictvi = 4,
        Mzdy = 8,
        Sklady = 16,
        Majetek = 32,
        Kancelar = 64
    };
    using THook = std::function<void(const TVuvoImportRun &run)>;

    explicit TfmPrgsImport(QWidget *parent = nullptr);
    ~TfmPrgsImport() override;

    void SetupTovrelDos(int mask, quint8 flag, TVuvoCatalog *catalog, int version, const QString &installDir,
                        const QString &firmDir, const QString &dataDir, quint16 options, bool closeWhenDone);
    void SetupVexo(int mask, quint8 flag, TVuvoCatalog *catalog, int year, const QString &installDir,
                   const QString &adrDir, const QString &firmKey, quint16 options, bool closeWhenDone);
    // The layouts the files are read with and the protocol of the firm.
    void SetLayouts(const TVuvoLayouts *layouts) { m_layouts = layouts; }
    void SetProtocol(TImportProtocol *protocol) { m_protocol = protocol; }
    // A module's hook in place of the program's (the module's own import of the source).
    void SetHook(int bit, THook hook) { m_hooks[bit] = std::move(hook); }

    bool FileProgressCallback(int fileNo, int fileCount, const QString &fileName);
    bool RecordProgressCallback(int recNo, int recordCount, const QString &fileName);
    // Runs the modules; a window runs once.
    void Run();

    bool Failed() const { return m_error; }
    bool Cancelled() const { return m_cancelled; }
    // The caption the run ended with.
    QString Outcome() const;

    QGroupBox *gbModuly = nullptr;
    QListWidget *clbModuly = nullptr;
    QLabel *laTable = nullptr;
    QLabel *laTabNo = nullptr;
    QLabel *laRecNo = nullptr;
    QProgressBar *pbTabNo = nullptr;
    QProgressBar *pbRecNo = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    void OnShow() override;
    void OnCloseQuery(bool &canClose) override;
    bool IsStartUpForm() const override { return false; }

private:
    void setup(char source, int mask, quint8 flag, TVuvoCatalog *catalog, int version, const QString &a,
               const QString &b, const QString &c, quint16 options, bool closeWhenDone);
    void runModules();
    void callHook(int bit);
    void beginModule(int index, const QString &text);
    void endModule(int index);
    void cancel();

    char m_source = 'S';
    int m_mask = 0;
    quint8 m_flag = 1;
    TVuvoCatalog *m_catalog = nullptr;
    int m_version = 0;
    QString m_folderA, m_folderB, m_folderC;
    quint16 m_options = 0;
    bool m_closeWhenDone = false;
    const TVuvoLayouts *m_layouts = nullptr;
    TImportProtocol *m_protocol = nullptr;
    std::map<int, THook> m_hooks;

    int m_fileNo = 0, m_fileCount = 0, m_recNo = 0, m_recCount = 0;
    QString m_fileName;
    bool m_error = false, m_started = false, m_ran = false, m_cancelled = false, m_running = false;
};

// The progress window of one old firm shown modal, the modules of the mask converted; its outcome line.
QString ShowPrgsImportTovrelDos(int mask, TVuvoCatalog &catalog, const TVuvoLayouts &layouts, const QString &installDir,
                                const QString &firmDir, const QString &dataDir, quint16 options,
                                TImportProtocol &protocol);
QString ShowPrgsImportVexo(int mask, TVuvoCatalog &catalog, const TVuvoLayouts &layouts, const QString &installDir,
                           const QString &adrDir, const QString &firmKey, quint16 options, TImportProtocol &protocol);
