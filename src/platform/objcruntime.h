#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <variant>

// A small object runtime standing in for the Objective-C one on this platform: objects with
// reference counts, classes looked up by name, messages sent by fixed selectors, autorelease
// pools and the few CoreGraphics colour functions the colour wrappers call. A message to nil
// does nothing and gives nil or 0. A selector that the receiver does not answer raises
// FunctionNotFoundException.
namespace ObjC {

class Object;
using id = Object *;

// A message argument or result. Pointers stand for the out-buffers of the messages that fill
// caller memory (getComponents:, getRed:green:blue:alpha:, getBytes:length:).
using Value = std::variant<std::monostate, id, double, qint64, QString, void *>;
using Args = QList<Value>;

class Object
{
public:
    explicit Object(const QByteArray &className);
    virtual ~Object();
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    const QByteArray &objcClassName() const { return m_className; }
    int retainCount() const { return m_refs; }
    int retainsReceived() const { return m_retains; }
    int releasesReceived() const { return m_releases; }

    // Answers one message. The base answers retain, release, autorelease, className,
    // description and isEqual:.
    virtual Value receive(const QByteArray &selector, const Args &args);
    virtual QString describe() const;
    virtual bool isEqualTo(const Object *other) const { return other == this; }

    // Shared objects (classes, the named colour spaces) live for the whole run.
    void makeImmortal() { m_immortal = true; }
    bool isImmortal() const { return m_immortal; }

    void retainObject();
    void releaseObject();

protected:
    [[noreturn]] void unrecognized(const QByteArray &selector) const;

    static double argDouble(const Args &args, int index);
    static qint64 argInteger(const Args &args, int index);
    static id argObject(const Args &args, int index);
    static void *argPointer(const Args &args, int index);

private:
    QByteArray m_className;
    int m_refs = 1;
    int m_retains = 0;
    int m_releases = 0;
    bool m_immortal = false;
};

// The class of that name, nil when there is none. The name is a platform string.
id NSClassFromString(id name);
id classNamed(const QString &name);

Value msgSend(id receiver, const char *selector, const Args &args = {});
id sendObject(id receiver, const char *selector, const Args &args = {});
double sendDouble(id receiver, const char *selector, const Args &args = {});
qint64 sendInteger(id receiver, const char *selector, const Args &args = {});

// Reference counting as the messages retain and release do it; nil is ignored.
void retain(id object);
void release(id object);
// Hands an object that the callee owns to the innermost autorelease pool and returns it.
id autorelease(id object);

// Objects returned by messages other than alloc/init are autoreleased: they live until the
// innermost pool drains. Code that sends many messages opens a pool, as Cocoa code does.
class AutoreleasePool
{
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool &) = delete;
    AutoreleasePool &operator=(const AutoreleasePool &) = delete;
};

// Text to the runtime: a new string that the caller owns and releases.
id createString(const QString &text);
// Text from the runtime: the characters of a string object, "" for nil or a non-string.
QString textOf(id string);

// Foundation values, each owned by the caller (+1). The class name can be chosen so that the
// class-name rules of the readers can be exercised.
id createNumber(double value, const QByteArray &className = "__NSCFNumber");
id createStringObject(const QString &text, const QByteArray &className = "__NSCFString");
id createURL(const QString &url);
id createData(const QByteArray &bytes);
id createArray(const QList<id> &items, const QByteArray &className = "__NSArrayM");
id createDictionary(const QList<std::pair<QString, id>> &entries,
                    const QByteArray &className = "__NSDictionaryM");
id createPlainObject(const QByteArray &className);

// CoreGraphics colour functions. CGColorCreate gives a colour that the caller owns; the colour
// space and components read from a colour are borrowed from it.
id CGColorCreate(id space, const double *components);
id CGColorGetColorSpace(id color);
const double *CGColorGetComponents(id color);
qint64 CGColorGetNumberOfComponents(id color);

// The Gestalt query; "sysv" is the only selector answered. False when not answered.
bool Gestalt(const QByteArray &selector, qint64 *response);

// The colour that the last set / setFill made current.
QColor currentStrokeColor();
QColor currentFillColor();

// For tests: make the system report another version, or withdraw a selector (it then raises
// FunctionNotFoundException as on a system that lacks it).
void setSystemVersion(qint64 gestaltValue);
void withdrawSelector(const QByteArray &selector);
// ... or a class, which NSClassFromString then does not find.
void withdrawClass(const QString &name);
void restoreSelectors();

// Number of runtime objects alive, shared ones included.
int liveObjects();

} // namespace ObjC
