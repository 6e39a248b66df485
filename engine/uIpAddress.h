#pragma once
// The IPv4 address value (uIpv4.h: the type and its one text form) for Qt code: text as
// QString, the validity of an entry, ordering and the classful default mask.
#include "uIpv4.h"

#include <QString>
#include <QStringView>

enum TIpClass { icNone, icA, icB, icC, icD, icE };

QString IpToStr(const TIpAddress& AAddress);
// The address AText holds by the rule of uIpv4.h, or none.
std::optional<TIpAddress> ParseIp(QStringView AText);
// Whether the text is an acceptable address entry: an address, and neither 0.0.0.0 (not set)
// nor 255.255.255.255.
bool IsValidIp(const QString& AText);

bool IpEqual(const TIpAddress& ALeft, const TIpAddress& ARight);
bool IpGreater(const TIpAddress& ALeft, const TIpAddress& ARight);
bool IpLess(const TIpAddress& ALeft, const TIpAddress& ARight);
bool IpGreaterOrEqual(const TIpAddress& ALeft, const TIpAddress& ARight);
bool IpLessOrEqual(const TIpAddress& ALeft, const TIpAddress& ARight);

TIpClass IpClassOf(const TIpAddress& AAddress);
TIpAddress DefaultMask(TIpClass AClass);
