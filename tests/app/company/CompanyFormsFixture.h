#pragma once

#include "app/company/TfmFirmaPruvA.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestProgramRoot.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

// The wizard with the network drive of the shared data chosen by the test.
class TestWizard : public TfmFirmaPruvA
{
    Q_OBJECT
public:
    bool sharing = false;

protected:
    bool IsSharingAvailable() const override { return sharing; }
};

// The program started on a fresh root (its data image built, the administrator logged on); each test
// runs its body inside, before the message loop. The defaults of a new company record are recorded
// instead of written, the ledger not being part of the shell.
class CompanyFormsFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void inProgram(const std::function<void()> &body);

    // A company of this station made by the company routines, from the empty template of type P.
    static int createFirma(const QString &oznaceni, const QString &folder, bool shared = false);
    // A shared company that another station made and this one does not see. On a fresh root the shared
    // data folder is this station's data folder, so its folder is there.
    static int createForeignShared(const QString &oznaceni, const QString &folder);
    static QStringList stationOznaceni();
    static QString dataDirOf(int id);

    // Walks a started wizard through page 1 and 2 to the creation.
    static void fillNazev(TfmFirmaPruvA &wizard, const QString &oznaceni, const QString &type);
    // Runs the step once the modal window that is about to open has opened.
    static void whenModal(std::function<void()> step);

    QTemporaryDir root;
    TestProgramRoot programRoot{root.path()};
    std::optional<ScriptedMessages> messages;
    std::vector<MessageRequest> shown;
    int defaultsWritten = 0;
};
