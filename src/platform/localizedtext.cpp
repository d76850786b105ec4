/*
 * Splits a key at its first dot and asks Qt's translators, which give back the default text when
 * they have no translation.
 */
#include "localizedtext.h"

#include <QCoreApplication>

namespace Platform {

QString localizedText(const QString &key, const QString &defaultText, const QString &language)
{
    Q_UNUSED(language);
    // Context = module name, source = English default, disambiguation = constant name.
    const qsizetype dot = key.indexOf(u'.');
    // "Main.kTitle" gives "Main" and "kTitle"; a key without a dot is all context, with a null
    // disambiguation.
    const QByteArray context = (dot < 0 ? key : key.left(dot)).toUtf8();
    const QByteArray name = (dot < 0 ? QString() : key.mid(dot + 1)).toUtf8();
    const QByteArray source = defaultText.toUtf8();
    return QCoreApplication::translate(context.constData(), source.constData(),
                                       name.isEmpty() ? nullptr : name.constData());
}

} // namespace Platform
