/*
 * Provides a gtest fixture that gives each settings test its own folder. It points XDG_DATA_HOME
 * into a fresh temporary directory and swaps the program-wide utility pointers for local
 * implementations, and TearDown restores both. Helpers derive the settings folder and file from
 * the current data home, and write, read and list files there.
 */
#pragma once
// The program-wide utility objects the settings use, as the library implements them, with the
// local application-data folder pointed at a fresh temporary folder for each test.
#include "uModuleManager.h"
#include "uParvela.FolderUtils.h"
#include "uParvela.PathUtils.h"
#include "uParvela.StringUtils.h"
#include "uParvela.SystemUtils.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FTemp.isValid());
        // Whether the variable existed is recorded apart from its value, so TearDown can unset it
        // again instead of leaving it set to an empty value.
        FHadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        FOldDataHome = qgetenv("XDG_DATA_HOME");
        // Two missing levels: the settings folder is made with all its parents.
        SetDataHome(FTemp.path() + QStringLiteral("/home/share"));
        // The previous globals are saved before being replaced, so TearDown can put them back for
        // later tests.
        FOldSystem = gSystemUtils;
        FOldPath = gPathUtils;
        FOldFolders = gFolderUtils;
        gSystemUtils = &FSystem;
        gPathUtils = &FPath;
        gFolderUtils = &FFolders;
    }
    void TearDown() override {
        gSystemUtils = FOldSystem;
        gPathUtils = FOldPath;
        gFolderUtils = FOldFolders;
        if (FHadDataHome)
            qputenv("XDG_DATA_HOME", FOldDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    void SetDataHome(const QString& APath) {
        FDataHome = APath;
        qputenv("XDG_DATA_HOME", APath.toUtf8());
    }
    // Built from FDataHome on each call, so it follows any later SetDataHome a test makes.
    QString Folder() const { return FDataHome + QStringLiteral("/Ovalith Brenvo"); }
    QString File() const { return Folder() + QStringLiteral("/Preferences.xml"); }

    static void WriteFile(const QString& AName, const QByteArray& AData) {
        // Makes the parent folders first, so a test can place a settings file before the code
        // under test has made its folder.
        QDir().mkpath(QFileInfo(AName).path());
        QFile file(AName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(AData), AData.size());
    }
    static QByteArray ReadFile(const QString& AName) {
        QFile file(AName);
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        return file.readAll();
    }
    // The entries of the settings folder, sorted.
    QStringList FolderEntries() const {
        // Hidden entries are listed too, so leftover dot-files in the folder show up in a
        // comparison.
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }

    QTemporaryDir FTemp;
    QString FDataHome;
    TSystemUtilsImpl FSystem;
    TPathUtilsImpl FPath{std::make_unique<TStringUtilsImpl>()};
    TFolderUtilsImpl FFolders;

private:
    bool FHadDataHome = false;
    QByteArray FOldDataHome;
    TSystemUtils* FOldSystem = nullptr;
    TPathUtils* FOldPath = nullptr;
    TFolderUtils* FOldFolders = nullptr;
};
