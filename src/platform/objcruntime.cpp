/*
 * Sends messages to reference-counted objects by selector name and keeps the state that goes with
 * it. A message passes from the typed senders through msgSend, which handles nil and withdrawn
 * selectors, to the receiver's virtual receive; a class object asks its handler first and then
 * falls back to the base answers. Objects start with one reference and delete themselves when the
 * last is released, either directly or when the autorelease pool holding them drains. Pools, class
 * table, withdrawn names, reported version and current colours are process-wide statics built on
 * first use.
 */
#include "objcruntime.h"

#include "functionnotfoundexception.h"
#include "objcinternal.h"

#include <QSet>

namespace ObjC {

namespace {

int &liveCount()
{
    static int count = 0;
    return count;
}

// Pools hold the objects autoreleased while they are innermost. The outermost one stands for
// the run loop's pool and drains at exit.
struct PoolStack
{
    QList<QList<id>> pools{QList<id>()};
    ~PoolStack()
    {
        while (!pools.isEmpty())
            drainTop();
    }
    void drainTop()
    {
        // Taken off the stack before any release, so a destructor that autoreleases cannot grow
        // the list being walked. An object autoreleased twice is listed twice and released twice.
        const QList<id> objects = pools.takeLast();
        for (id object : objects)
            object->releaseObject();
    }
};

PoolStack &poolStack()
{
    static PoolStack stack;
    return stack;
}

QSet<QString> &withdrawnClasses()
{
    static QSet<QString> names;
    return names;
}

QSet<QByteArray> &withdrawn()
{
    static QSet<QByteArray> selectors;
    return selectors;
}

qint64 &reportedVersion()
{
    // Gestalt packs the version in binary-coded decimal; later systems all report 10.9.
    static qint64 version = 0x1090;
    return version;
}

QColor &strokeColor()
{
    static QColor color;
    return color;
}

QColor &fillColor()
{
    static QColor color;
    return color;
}

QHash<QString, id> &classes()
{
    // Never destroyed: class objects live for the whole run.
    static QHash<QString, id> *table = [] {
        auto *t = new QHash<QString, id>;
        // Runs inside the initialiser of the static table, so the register functions must not look
        // a class up by name: that would enter the same initialisation again.
        Internal::registerFoundationClasses(*t);
        Internal::registerColourClasses(*t);
        return t;
    }();
    return *table;
}

} // namespace

Object::Object(const QByteArray &className) : m_className(className)
{
    ++liveCount();
}

Object::~Object()
{
    --liveCount();
}

void Object::retainObject()
{
    ++m_retains;
    ++m_refs;
}

// The count starts at 1, so retain, release, release deletes the object. The caller must not touch
// it afterwards unless it holds another reference. An immortal object still counts its releases
// but stays, even at zero or below.
void Object::releaseObject()
{
    ++m_releases;
    if (--m_refs <= 0 && !m_immortal)
        delete this;
}

QString Object::describe() const
{
    return QStringLiteral("<%1: 0x%2>")
        .arg(QString::fromLatin1(m_className))
        .arg(quintptr(this), 0, 16);
}

Value Object::receive(const QByteArray &selector, const Args &args)
{
    if (selector == "retain") {
        retainObject();
        return this;
    }
    // The object may be gone after this call, so nothing of it is read and the result is empty.
    if (selector == "release") {
        releaseObject();
        return {};
    }
    if (selector == "autorelease")
        return autorelease(this);
    if (selector == "className")
        return autorelease(createString(QString::fromLatin1(m_className)));
    if (selector == "description")
        return autorelease(createString(describe()));
    // Without an object argument the comparison is with nullptr, which the base isEqualTo answers
    // with 0.
    if (selector == "isEqual:")
        return qint64(isEqualTo(argObject(args, 0)) ? 1 : 0);
    if (selector == "init")
        return this;
    unrecognized(selector);
}

void Object::unrecognized(const QByteArray &selector) const
{
    throw FunctionNotFoundException(QStringLiteral("-[%1 %2]: unrecognized selector")
                                        .arg(QString::fromLatin1(m_className), QString::fromLatin1(selector)));
}

// A missing argument or one of another kind reads as 0; an integer 3 reads as 3.0.
double Object::argDouble(const Args &args, int index)
{
    if (index >= args.size())
        return 0.0;
    const Value &v = args.at(index);
    if (const double *d = std::get_if<double>(&v))
        return *d;
    if (const qint64 *i = std::get_if<qint64>(&v))
        return double(*i);
    return 0.0;
}

qint64 Object::argInteger(const Args &args, int index)
{
    if (index >= args.size())
        return 0;
    const Value &v = args.at(index);
    if (const qint64 *i = std::get_if<qint64>(&v))
        return *i;
    if (const double *d = std::get_if<double>(&v))
        return qint64(*d);
    return 0;
}

id Object::argObject(const Args &args, int index)
{
    if (index >= args.size())
        return nullptr;
    const id *o = std::get_if<id>(&args.at(index));
    return o ? *o : nullptr;
}

void *Object::argPointer(const Args &args, int index)
{
    if (index >= args.size())
        return nullptr;
    void *const *p = std::get_if<void *>(&args.at(index));
    return p ? *p : nullptr;
}

namespace Internal {

ClassObject::ClassObject(const QByteArray &name, Handler handler)
    : Object(name), m_handler(std::move(handler))
{
    makeImmortal();
}

// The handler comes first and can replace any answer below, alloc included. Its result counts only
// when it sets handled; otherwise it is dropped.
Value ClassObject::receive(const QByteArray &selector, const Args &args)
{
    bool handled = false;
    Value result = m_handler ? m_handler(selector, args, &handled) : Value();
    if (handled)
        return result;
    if (selector == "retain" || selector == "release" || selector == "autorelease")
        return this; // classes are never freed
    // The new object carries the class's name and one reference, which the caller owns; the base
    // init returns the same object without adding another.
    if (selector == "alloc")
        return id(new Object(objcClassName()));
    return Object::receive(selector, args);
}

bool selectorWithdrawn(const QByteArray &selector)
{
    return withdrawn().contains(selector);
}

qint64 systemVersion()
{
    return reportedVersion();
}

void setCurrentColors(const QColor *stroke, const QColor *fill)
{
    if (stroke)
        strokeColor() = *stroke;
    if (fill)
        fillColor() = *fill;
}

} // namespace Internal

// A withdrawn class stays in the table, so pointers obtained earlier keep working and only new
// lookups give nil. Names match exactly, letter case included.
id classNamed(const QString &name)
{
    if (withdrawnClasses().contains(name))
        return nullptr;
    return classes().value(name, nullptr);
}

id NSClassFromString(id name)
{
    if (!name)
        return nullptr;
    return classNamed(textOf(name));
}

Value msgSend(id receiver, const char *selector, const Args &args)
{
    // Nil is tested before withdrawal, so even a withdrawn selector sent to nil gives an empty
    // result instead of an exception.
    if (!receiver)
        return {};
    const QByteArray sel(selector);
    if (withdrawn().contains(sel))
        throw FunctionNotFoundException(QStringLiteral("%1 is not available").arg(QString::fromLatin1(sel)));
    return receiver->receive(sel, args);
}

id sendObject(id receiver, const char *selector, const Args &args)
{
    const Value v = msgSend(receiver, selector, args);
    const id *o = std::get_if<id>(&v);
    return o ? *o : nullptr;
}

double sendDouble(id receiver, const char *selector, const Args &args)
{
    const Value v = msgSend(receiver, selector, args);
    if (const double *d = std::get_if<double>(&v))
        return *d;
    if (const qint64 *i = std::get_if<qint64>(&v))
        return double(*i);
    return 0.0;
}

// A double result loses its fraction, 2.7 giving 2 and -2.7 giving -2; an empty, text or object
// result gives 0.
qint64 sendInteger(id receiver, const char *selector, const Args &args)
{
    const Value v = msgSend(receiver, selector, args);
    if (const qint64 *i = std::get_if<qint64>(&v))
        return *i;
    if (const double *d = std::get_if<double>(&v))
        return qint64(*d);
    return 0;
}

void retain(id object)
{
    if (object)
        object->retainObject();
}

void release(id object)
{
    if (object)
        object->releaseObject();
}

// Takes over the caller's reference without adding one: the count stays as it is until the pool
// drains.
id autorelease(id object)
{
    if (object)
        poolStack().pools.last().append(object);
    return object;
}

AutoreleasePool::AutoreleasePool()
{
    poolStack().pools.append(QList<id>());
}

AutoreleasePool::~AutoreleasePool()
{
    PoolStack &stack = poolStack();
    // The outermost pool is never drained here, so autorelease always finds one. The innermost
    // pool is drained whichever object is destroyed, so pools must end in the reverse order of
    // their creation.
    if (stack.pools.size() > 1)
        stack.drainTop();
}

bool Gestalt(const QByteArray &selector, qint64 *response)
{
    if (!response || selector != "sysv")
        return false;
    *response = reportedVersion();
    return true;
}

QColor currentStrokeColor()
{
    return strokeColor();
}

QColor currentFillColor()
{
    return fillColor();
}

void setSystemVersion(qint64 gestaltValue)
{
    reportedVersion() = gestaltValue;
}

void withdrawSelector(const QByteArray &selector)
{
    withdrawn().insert(selector);
}

void withdrawClass(const QString &name)
{
    withdrawnClasses().insert(name);
}

// Brings back classes as well as selectors; a version given to setSystemVersion stays.
void restoreSelectors()
{
    withdrawn().clear();
    withdrawnClasses().clear();
}

// The first class lookup builds the whole class table and raises this number, so look a class up
// before taking a count to compare with later.
int liveObjects()
{
    return liveCount();
}

} // namespace ObjC
