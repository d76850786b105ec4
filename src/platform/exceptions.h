#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

// The platform's failures. Thrown by explicit checks, never left to undefined behaviour.
// Each carries the trail of places it passed on its way out (see RuntimeExceptionPlus::Cascade).
class RuntimeException : public std::exception
{
public:
    explicit RuntimeException(const QString &message = QString(), int errorNumber = 0);
    ~RuntimeException() override;

    const char *what() const noexcept override;
    virtual QString typeName() const { return QStringLiteral("RuntimeException"); }

    QString Message;
    int ErrorNumber = 0;

    // The places the exception passed, innermost first, each behind a line ending.
    const QString &trail() const { return m_trail; }
    void setTrail(const QString &trail) { m_trail = trail; }

private:
    QString m_trail;
    mutable QByteArray m_what;
};

#define GZ_DECLARE_EXCEPTION(Name)                                                   \
    class Name : public RuntimeException                                               \
    {                                                                                  \
    public:                                                                            \
        using RuntimeException::RuntimeException;                                      \
        QString typeName() const override { return QStringLiteral(#Name); }            \
    };

GZ_DECLARE_EXCEPTION(NilObjectException)
GZ_DECLARE_EXCEPTION(OutOfBoundsException)
GZ_DECLARE_EXCEPTION(KeyNotFoundException)
GZ_DECLARE_EXCEPTION(IOException)
GZ_DECLARE_EXCEPTION(InvalidArgumentException)
GZ_DECLARE_EXCEPTION(UnsupportedFormatException)
GZ_DECLARE_EXCEPTION(TypeMismatchException)
