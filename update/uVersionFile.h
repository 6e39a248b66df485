#pragma once
// The version file on the vendor's web site: the version it announces, a description of the
// release and a URL to follow.
//
//   <Info>
//     <Version><Major>3</Major><Minor>5</Minor><Release>0</Release><Build>12</Build></Version>
//     <Description>...</Description>   optional
//     <FollowURL>...</FollowURL>       optional
//   </Info>
#include "OvVersion.h"
#include "uExceptions.h"

#include <QDomDocument>
#include <QIODevice>
#include <QString>

// A version file that lacks a required element.
class EVersionFileError : public Exception {
    using Exception::Exception;
};

class TVersionFile {
public:
    TVersionFile();

    QDomDocument& XML() { return FXML; }
    const TAppVersion& Version() const { return FVersion; }
    void SetVersion(const TAppVersion& AValue) { FVersion = AValue; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& AValue) { FDescription = AValue; }
    QString FollowURL() const { return FFollowUrl; }
    void SetFollowURL(const QString& AValue) { FFollowUrl = AValue; }

    // Parses AStream and fills Version, Description and FollowURL. Raises EXmlError for a
    // document that is not XML, EVersionFileError for a missing Version part and
    // EConvertError for a number that does not convert; the values stay as they were then.
    void LoadFromStream(QIODevice& AStream);
    // Writes the current values as a version file (UTF-8, indented).
    void SaveToStream(QIODevice& AStream);

private:
    QDomDocument FXML;
    TAppVersion FVersion;
    QString FDescription;
    QString FFollowUrl;
};
