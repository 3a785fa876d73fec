#pragma once

#include "data/update/TUpdater.h"
#include "data/update/UpdateLists.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SignedUpdateFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Records what an update tells its wizard.
class RecordingReport : public TUpdateReport
{
public:
    void AddInfoLine(const QString &text) override { Lines.append(text); }
    void AppendToLastInfoLine(const QString &text) override
    {
        if (Lines.isEmpty())
            Lines.append(QString());
        Lines.last() += text;
    }
    QStringList Lines;
};

// A source folder of updates signed with a key pair of the test's own, and a program folder to update.
class UpdateFixture : public ::testing::Test
{
public:
    static ListRow List(int id, const QString &seznam, int version);

protected:
    UpdateFixture();

    QString SourceDir() const { return m_dir.filePath(QStringLiteral("src")); }
    QString ProgramDir() const { return m_dir.filePath(QStringLiteral("prg")); }
    QString TempDir() const { return m_dir.path(); }

    void WriteSource(const QString &relPath, const QByteArray &content);
    QByteArray ReadProgramFile(const QString &relPath) const;
    bool ProgramFileExists(const QString &relPath) const;
    // manifest.sha256 and manifest.sig for every file of the source folder.
    void Sign(const QByteArray &secretKey = {});
    static QByteArray NewSecretKey() { return SignedUpdateFolder::NewSecretKey(); }

    static ListRow Def(const QString &defId, int verze, int verzeRep, const QString &group,
                       const QDate &od = QDate(2006, 1, 1), const QDate &doDate = QDate());
    void WriteDefs(const QList<ListRow> &rows);
    void WriteLists(const QList<ListRow> &rows);
    void WriteLocalDefs(const QList<ListRow> &rows);
    TListTable LocalDefsFile() const;
    TListTable LocalListsFile() const;
    // Definitions A (with a report) and C, the list KURZY in version 2 and lists.fab, signed.
    void WriteStandardSource();

    std::unique_ptr<TUpdater> NewUpdater();

    QTemporaryDir m_dir;
    SignedUpdateFolder m_source;
    QString m_publicKey;
    RecordingReport m_report;
    ScriptedMessages m_messages;
};
