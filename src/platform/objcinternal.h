#pragma once

#include "objcruntime.h"

#include <QHash>
#include <functional>

// Pieces shared by the files of the object runtime; not for use outside it.
namespace ObjC::Internal {

// A class object: answers the class methods through a handler and falls back to the base.
class ClassObject : public Object
{
public:
    using Handler = std::function<Value(const QByteArray &selector, const Args &args, bool *handled)>;

    ClassObject(const QByteArray &name, Handler handler);
    Value receive(const QByteArray &selector, const Args &args) override;
    QString describe() const override { return QString::fromLatin1(objcClassName()); }

private:
    Handler m_handler;
};

bool selectorWithdrawn(const QByteArray &selector);
qint64 systemVersion();
void setCurrentColors(const QColor *stroke, const QColor *fill);

void registerFoundationClasses(QHash<QString, id> &classes);
void registerColourClasses(QHash<QString, id> &classes);

} // namespace ObjC::Internal
