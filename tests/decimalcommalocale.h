#pragma once

#include <QLocale>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>

// Puts the process into German number conventions (decimal comma) the way a German user's
// session does: LC_NUMERIC, which QApplication takes from the environment, and Qt's default
// locale. When the system has no German locale, one is generated with localedef into a
// temporary folder and found through LOCPATH. Everything is put back on destruction.
class DecimalCommaLocale
{
public:
    DecimalCommaLocale() : m_previousNumeric(std::setlocale(LC_NUMERIC, nullptr)), m_previousDefault(QLocale())
    {
        const char *name = "de_DE.UTF-8";
        if (!std::setlocale(LC_NUMERIC, name) && m_folder.isValid()) {
            m_generatorOutput = generate(m_folder.filePath(QString::fromLatin1(name)));
            m_setLocPath = true;
            m_previousLocPath = qgetenv("LOCPATH");
            qputenv("LOCPATH", QFile::encodeName(m_folder.path()));
            std::setlocale(LC_NUMERIC, name);
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    ~DecimalCommaLocale()
    {
        std::setlocale(LC_NUMERIC, m_previousNumeric.constData());
        if (m_setLocPath && m_previousLocPath.isNull())
            qunsetenv("LOCPATH");
        else if (m_setLocPath)
            qputenv("LOCPATH", m_previousLocPath);
        QLocale::setDefault(m_previousDefault);
    }

    // True when the C library itself now reads "2.5" as 2: the locale is in force.
    bool active() const { return std::strtod("2.5", nullptr) == 2.0; }
    // What went wrong, for a failed test's message.
    QString why() const
    {
        return QStringLiteral("no decimal-comma locale (install the \"locales\" package): ") + m_generatorOutput;
    }

private:
    static QString generate(const QString &target)
    {
        QProcess localedef;
        localedef.setProcessChannelMode(QProcess::MergedChannels);
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"), target});
        if (!localedef.waitForFinished(60000))
            return localedef.errorString();
        return QString::fromLocal8Bit(localedef.readAll());
    }

    QByteArray m_previousNumeric;
    QLocale m_previousDefault;
    QTemporaryDir m_folder;
    bool m_setLocPath = false;
    QByteArray m_previousLocPath;
    QString m_generatorOutput;
};
