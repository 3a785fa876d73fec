#pragma once

#include "ledger/settings/TfmFirmaNastaveni.h"

#include "platform/sys/Exception.h"
#include "tests/support/TestProgramRoot.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ScriptedMessages;
class TBoFirma;
class TField;

// The program on a fresh root with every module that has settings pages registered, a company of a kind
// made as the new-company wizard makes it, open, and its settings dialog shown.
class FirmaSettingsFixture : public testing::Test
{
protected:
    void SetUp() override;

    // Runs Body with the dialog; the dialog is closed without saving afterwards.
    void inProgram(const char *typ, const std::function<void(TfmFirmaNastaveni &)> &body);

    template <class Page>
    static Page &pageAt(TfmFirmaNastaveni &dialog, const QString &path)
    {
        if (!dialog.SelectPath(path))
            throw Exception(QStringLiteral("the page cannot be chosen: ") + path);
        auto *page = dynamic_cast<Page *>(dialog.Page());
        if (!page)
            throw Exception(QStringLiteral("the page is not shown: ") + path);
        return *page;
    }
    std::unique_ptr<TBoFirma> storedFirma() const;

    QTemporaryDir root;
    TestProgramRoot programRoot{root.path(), TestProgramRoot::Database::Later};
    // The entries of every discrepancy window shown; the window is answered with Close.
    QStringList discrepancies;
    ScriptedMessages *messages = nullptr;
    std::function<void()> beforeDialog;
    int firmaId = 0;

private:
    bool programRun = false; // the program has run on the root
};

// The rights a user holds in every company.
constexpr int CommonRightsFirma = 1;
