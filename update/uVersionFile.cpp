/*
 * Reads and writes the version file as XML through QDomDocument. Loading checks the Version
 * element and its four numbers before touching any field, and saving builds a new document from
 * the fields. The helpers turn a missing element or a non-integer text into exceptions, so a
 * failed load leaves the previous values intact.
 */
#include "uVersionFile.h"

namespace {

// firstChildElement looks only at direct children, so an element nested deeper counts as missing.
QDomElement RequiredChild(const QDomElement& AParent, const QString& AName) {
    const QDomElement child = AParent.firstChildElement(AName);
    if (child.isNull())
        throw EVersionFileError(
            QStringLiteral("The version file has no %1 in %2").arg(AName, AParent.tagName()));
    return child;
}

qint32 RequiredNumber(const QDomElement& AVersion, const QString& AName) {
    const QString text = RequiredChild(AVersion, AName).text().trimmed();
    bool ok = false;
    // Trimmed and read in base 10: " 12 " gives 12, while "12a", an empty text or a number outside
    // the int range throws.
    const qint32 value = text.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

void AppendText(QDomDocument& ADoc, QDomElement& AParent, const QString& AName,
                const QString& AText) {
    QDomElement element = ADoc.createElement(AName);
    element.appendChild(ADoc.createTextNode(AText));
    AParent.appendChild(element);
}

} // namespace

TVersionFile::TVersionFile() {
    // A new file holds only the XML declaration until a load or save replaces the document.
    FXML.appendChild(FXML.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
}

void TVersionFile::LoadFromStream(QIODevice& AStream) {
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(AStream.readAll(), &message, &line, &column))
        throw EXmlError(QStringLiteral("The version file is not XML: %1 (line %2, column %3)")
                            .arg(message)
                            .arg(line)
                            .arg(column));
    // The root's tag name is not checked; any root with a Version child is accepted.
    const QDomElement root = doc.documentElement();
    const QDomElement versionElement = RequiredChild(root, QStringLiteral("Version"));
    // The four numbers go into a local first, so a throw leaves the fields as they were.
    TAppVersion version;
    version.Major = RequiredNumber(versionElement, QStringLiteral("Major"));
    version.Minor = RequiredNumber(versionElement, QStringLiteral("Minor"));
    version.Release = RequiredNumber(versionElement, QStringLiteral("Release"));
    version.Build = RequiredNumber(versionElement, QStringLiteral("Build"));
    // Missing elements give empty texts (text() of a null element is empty).
    FDescription = root.firstChildElement(QStringLiteral("Description")).text();
    FFollowUrl = root.firstChildElement(QStringLiteral("FollowURL")).text();
    FVersion = version;
    FXML = doc;
}

void TVersionFile::SaveToStream(QIODevice& AStream) {
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
    QDomElement info = doc.createElement(QStringLiteral("Info"));
    doc.appendChild(info);
    QDomElement version = doc.createElement(QStringLiteral("Version"));
    info.appendChild(version);
    AppendText(doc, version, QStringLiteral("Major"), QString::number(FVersion.Major));
    AppendText(doc, version, QStringLiteral("Minor"), QString::number(FVersion.Minor));
    AppendText(doc, version, QStringLiteral("Release"), QString::number(FVersion.Release));
    AppendText(doc, version, QStringLiteral("Build"), QString::number(FVersion.Build));
    AppendText(doc, info, QStringLiteral("Description"), FDescription);
    AppendText(doc, info, QStringLiteral("FollowURL"), FFollowUrl);
    // FXML keeps the document just written, so XML() shows what was saved; toByteArray(2) indents
    // by two spaces.
    FXML = doc;
    AStream.write(FXML.toByteArray(2));
}
