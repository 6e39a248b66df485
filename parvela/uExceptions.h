#pragma once
// The project's exception base and the general error classes. Compiled by the program and
// by Parvela alike: an exception raised inside the library is caught by the program as the
// same class (type identity is shared across the library boundary by name).
#include <QByteArray>
#include <QString>
#include <exception>

#define PARVELA_SHARED __attribute__((visibility("default")))

class PARVELA_SHARED Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that does not convert to the value asked for ("yes" for a Boolean, "x1" for a number).
class PARVELA_SHARED EConvertError : public Exception {
    using Exception::Exception;
};

// An argument the callee cannot work with (an unknown class, an index out of range).
class PARVELA_SHARED EArgumentError : public Exception {
    using Exception::Exception;
};

// A document that is not well-formed XML: the parser's message with the file name and position.
class PARVELA_SHARED EXmlError : public Exception {
    using Exception::Exception;
};

// A failed call of the operating system, with its message.
class PARVELA_SHARED ESystemError : public Exception {
public:
    ESystemError(QString message, int code) : Exception(std::move(message)), code_(code) {}
    int Code() const noexcept { return code_; }

private:
    int code_;
};
