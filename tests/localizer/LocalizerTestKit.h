#pragma once
// Helpers of the translation tests: language files written in a chosen encoding, and an
// engine installed as the process's localizer over a temporary program folder.
#include "../ui/TestApp.h"
#include "Localizer.Localizer.h"
#include "Localizer.Objects.h"
#include "QtPrinters.h"
#include "uLocalGlobals.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

enum class TFileEncoding { Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom, Utf16LeNoBom };

inline QByteArray EncodeText(const QString& AText, TFileEncoding AEncoding) {
    switch (AEncoding) {
    case TFileEncoding::Utf8:
        return AText.toUtf8();
    case TFileEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + AText.toUtf8();
    case TFileEncoding::Utf16LeBom:
        return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
            .encode(AText);
    case TFileEncoding::Utf16BeBom:
        return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)
            .encode(AText);
    case TFileEncoding::Utf16LeNoBom:
        return QStringEncoder(QStringConverter::Utf16LE).encode(AText);
    }
    return {};
}

inline void WriteBytes(const QString& APath, const QByteArray& ABytes) {
    QFile file(APath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << APath.toStdString();
    ASSERT_EQ(file.write(ABytes), ABytes.size());
}

inline QByteArray ReadBytes(const QString& APath) {
    QFile file(APath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A language document with the given names, form elements and strings (inner XML).
inline QString LangXml(const QString& AName, const QString& AShortName, const QString& AForms,
                       const QString& AStrings = {}, const QString& AVersion = "1") {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Locale>\n"
                          "  <Version>%1</Version>\n  <LocaleName>%2</LocaleName>\n"
                          "  <LocaleShortName>%3</LocaleShortName>\n"
                          "  <Forms>%4</Forms>\n  <Strings>%5</Strings>\n</Locale>\n")
        .arg(AVersion, AName, AShortName, AForms, AStrings);
}

// A fixture with a temporary program folder (with its "Lang" folder) and the process's
// localizer installed over it for the duration of each test.
class LocalizerFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TestApp(); }

    void SetUp() override {
        ASSERT_TRUE(FProgramDir.isValid());
        ASSERT_TRUE(QDir(FProgramDir.path()).mkpath("Lang"));
    }
    void TearDown() override { FreeLocalizerInstance(); }

    QString ProgramFolder() const { return FProgramDir.path(); }
    QString LangFolder() const { return FProgramDir.filePath("Lang"); }
    QString LangFile(const QString& AName) const { return LangFolder() + "/" + AName; }

    // Writes a file into the "Lang" folder and returns its path.
    QString AddLangFile(const QString& AName, const QString& AText,
                        TFileEncoding AEncoding = TFileEncoding::Utf8) {
        const QString path = LangFile(AName);
        WriteBytes(path, EncodeText(AText, AEncoding));
        return path;
    }

    // Installs a new engine (which scans the "Lang" folder) and returns it.
    TLocalizer& InstallLocalizer() {
        SetLocalizerInstance(std::make_unique<TLocalizerImpl>(LocalStringUtils(), LocalPathUtils(),
                                                              ProgramFolder()));
        return *LocalizerInstance();
    }

private:
    QTemporaryDir FProgramDir;
};

// All entries of a form tree as dotted paths (the root's own entries as bare keys).
inline TLStrings FlattenTree(TLObject& ANode, const QString& APath = {}, bool AIsRoot = true) {
    TLStrings result;
    for (auto it = ANode.Props().cbegin(); it != ANode.Props().cend(); ++it)
        result.insert(AIsRoot ? it.key() : APath + "." + it.key(), it.value());
    for (int i = 0; i < ANode.Objects()->Count(); ++i) {
        TLObject& child = *ANode.Objects()->Items(i);
        const QString path = AIsRoot ? child.Name() : APath + "." + child.Name();
        const TLStrings below = FlattenTree(child, path, false);
        for (auto it = below.cbegin(); it != below.cend(); ++it)
            result.insert(it.key(), it.value());
    }
    return result;
}

// Node names of a tree, depth-first, for checking which components left a node.
inline QStringList TreeNodeNames(TLObject& ANode) {
    QStringList names;
    for (int i = 0; i < ANode.Objects()->Count(); ++i) {
        TLObject& child = *ANode.Objects()->Items(i);
        names << child.Name();
        for (const QString& below : TreeNodeNames(child))
            names << child.Name() + "." + below;
    }
    return names;
}

// A form tree from dotted entries, as a language file would give it.
inline void AddEntry(TLObject& ARoot, const QString& APath, const QString& AValue) {
    const QStringList pieces = APath.split('.');
    ObjectForPath(ARoot, pieces.first(pieces.size() - 1))->Props().insert(pieces.back(), AValue);
}
