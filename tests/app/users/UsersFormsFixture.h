#pragma once

#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TBoUser;

// Shared data in a temporary root with the program-wide tables, this station "S1", the access tree of
// an installation of firms, the company objects and the user of this run as the program creates them.
class UsersFormsFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a user with the common rights of a new user, or of an administrator.
    int StoreUser(const QString &name, const QString &password, bool admin = false);
    int StoreAdmin(const QString &password);
    int StoreCompany(const QString &oznaceni);
    // Makes the stored user the logged-on user of this run.
    void LogOn(int userId);
    // Runs the step once the modal form that is about to open has opened.
    static void WhenModal(std::function<void()> step);

    QTemporaryDir root;
    std::unique_ptr<TBoPrgParam> param;
    std::unique_ptr<TCompanyObjects> companies;
};
