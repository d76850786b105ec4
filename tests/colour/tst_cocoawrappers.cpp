/*
 * Tests the wrappers around Cocoa objects, colours and colour spaces against an object runtime
 * that counts retains, releases and live objects. The first tests settle the ownership rule that
 * the later ones lean on: a wrapper built with true adds its own reference, and one built with
 * false takes over the caller's. Colour tests then build a colour from bytes, components or text,
 * convert it, and compare the result with literals, with the original value or with the Reference
 * arithmetic. Conversions that round are checked within a tolerance, while byte round trips must
 * match exactly. The system version is state shared by the whole process, and the last test
 * changes it and sets it again.
 */
#include "coloursciencereference.h"

#include "colour/ns.h"
#include "colour/qvnscolor.h"
#include "colour/qvnscolorspace.h"
#include "colour/qvnsobject.h"
#include "model/mcallback.h"
#include "platform/exceptions.h"

#include <QtTest>

using Space = qvNSColorSpace::Ptr (*)();
// Lets a factory pointer travel through a QtTest data column. Rows hold the factory rather than a
// wrapper, so the test itself calls it and gets a fresh wrapper.
Q_DECLARE_METATYPE(Space)
Q_DECLARE_METATYPE(qvNSColor::Ptr)

namespace {

// Returns the message of an UnsupportedFormatException raised by the call. When nothing is raised
// the result is a marker text that matches no expected message, so a missing exception shows up as
// a readable mismatch. Exceptions of other types are not caught by this handler.
QString exceptionMessage(const std::function<void()> &call)
{
    try {
        call();
    } catch (const UnsupportedFormatException &e) {
        return e.Message;
    }
    return QStringLiteral("<nothing raised>");
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot whose name ends in _data is
// not a test itself: it fills the table first, and its partner then runs once per row, reading the
// row with QFETCH. Column names and types in the two must therefore agree.
class TestCocoaWrappers : public QObject
{
    Q_OBJECT
private slots:
    void holderRetainsAndReleasesOnce();
    void variantValueConvertsFoundationValues();
    void variantValueOfContainers();
    void closestMatch_data();
    void closestMatch();
    void closestMatchRejectsOtherNames_data();
    void closestMatchRejectsOtherNames();
    void factoriesGiveOwnWrappers();
    void colorWithColorComponents_data();
    void colorWithColorComponents();
    void toColorRoundTripsEveryByte();
    void toColorConvertsOtherSpaces();
    void componentFactoriesCheckTheirInput();
    void nilWrapperReadsZero();
    void conversionMatchesColourScience_data();
    void conversionMatchesColourScience();
    void calibratedGreyToSRgb();
    void stringForms_data();
    void stringForms();
    void stringFormErrors_data();
    void stringFormErrors();
    void customSpaceTextsReadBack_data();
    void customSpaceTextsReadBack();
    void osVersionAndCGColor();
};

// Follows one object's counters through three holders, so the order of the blocks matters: each
// expected number includes what the earlier blocks did.
void TestCocoaWrappers::holderRetainsAndReleasesOnce()
{
    ObjC::id object = ObjC::createPlainObject("Probe");
    ObjC::retain(object); // keep it for inspection
    {
        // With true the holder sends a retain. Creation and the explicit retain above gave a count
        // of 2, and this makes it 3, with two retains received in total.
        qvNSObject holder(object, true);
        QCOMPARE(object->retainsReceived(), 2);
        QCOMPARE(object->retainCount(), 3);
        QCOMPARE(holder.className(), QStringLiteral("Probe"));
    }
    // Leaving the block released the holder's reference once, so the count is back at 2.
    QCOMPARE(object->releasesReceived(), 1);
    {
        // With false the holder sends no retain but still releases at the end. It consumes one of
        // the two references held here, which leaves 1.
        qvNSObject holder(object, false);
        QCOMPARE(object->retainsReceived(), 2);
    }
    QCOMPARE(object->releasesReceived(), 2);
    QCOMPARE(object->retainCount(), 1);
    // The last holder takes the final reference and the object goes away with it, so from then on
    // only the global live count can be checked, not the object's own counters.
    const int live = ObjC::liveObjects();
    { qvNSObject last(object, false); }
    QCOMPARE(ObjC::liveObjects(), live - 1);
    // A holder may wrap nil even when asked to retain; reading it then gives a null value and an
    // empty class name.
    qvNSObject nil(nullptr, true);
    QVERIFY(nil.variantValue().isNull());
    QCOMPARE(nil.className(), QString());
}

void TestCocoaWrappers::variantValueConvertsFoundationValues()
{
    // Gives the new object's only reference to the holder, so the object is released before the
    // caller looks at the value. The returned variant must therefore stand on its own.
    const auto valueOf = [](ObjC::id object) {
        qvNSObject holder(object, false);
        return holder.variantValue();
    };
    QCOMPARE(valueOf(ObjC::createNumber(2.5, "__NSCFNumber")), QVariant(2.5));
    // A boolean number is read as a double too, so callers can't tell it from a numeric 1 by its
    // type.
    QCOMPARE(valueOf(ObjC::createNumber(1, "__NSCFBoolean")).metaType(), QMetaType::fromType<double>());
    // The class name is matched without regard to case.
    QCOMPARE(valueOf(ObjC::createNumber(3, "nsnumber")), QVariant(3.0));
    QCOMPARE(valueOf(ObjC::createStringObject(QStringLiteral("héllo"), "__NSCFString")), QVariant(QStringLiteral("héllo")));
    QCOMPARE(valueOf(ObjC::createStringObject(QStringLiteral("c"), "NSCFConstantString")), QVariant(QStringLiteral("c")));
    QCOMPARE(valueOf(ObjC::createURL(QStringLiteral("https://example.com/a"))), QVariant(QStringLiteral("https://example.com/a")));
    // The explicit length of 4 keeps the zero byte and the c after it; a conversion that stopped
    // at the zero byte would return only two bytes.
    QCOMPARE(valueOf(ObjC::createData(QByteArray("ab\0c", 4))), QVariant(QByteArray("ab\0c", 4)));
    const QVariant empty = valueOf(ObjC::createData(QByteArray()));
    // Empty data must stay distinguishable from an object that could not be read, which gives a
    // null variant.
    QVERIFY(!empty.isNull());
    QCOMPARE(empty.toByteArray().size(), 0);
    // Subclasses and other classes are not read.
    QVERIFY(valueOf(ObjC::createNumber(1, "NSMutableNumber")).isNull());
    QVERIFY(valueOf(ObjC::createNumber(1, "__")).isNull());
}

// Builds a dictionary holding an array, and checks the converted values as well as that the whole
// tree is freed with its root.
void TestCocoaWrappers::variantValueOfContainers()
{
    ObjC::id number = ObjC::createNumber(7);
    ObjC::id text = ObjC::createStringObject(QStringLiteral("t"));
    ObjC::id other = ObjC::createPlainObject("NSWindow");
    ObjC::id array = ObjC::createArray({number, text, other});
    ObjC::id upper = ObjC::createNumber(1);
    ObjC::id lower = ObjC::createNumber(2);
    // Two of the three keys differ only in case. The source dictionary keeps both, while the
    // converted one folds them together.
    ObjC::id dictionary = ObjC::createDictionary({{QStringLiteral("List"), array}, {QStringLiteral("KEY"), upper},
                                                  {QStringLiteral("key"), lower}});
    // The containers hold their own references, so dropping the ones from creation leaves the
    // dictionary as the sole owner of the tree.
    for (ObjC::id o : {number, text, other, array, upper, lower})
        ObjC::release(o);
    const int live = ObjC::liveObjects();
    {
        qvNSObject holder(dictionary, false);
        const QVariant value = holder.variantValue();
        QCOMPARE(value.metaType(), QMetaType::fromType<CallBackDictionary>());
        const auto d = value.value<CallBackDictionary>();
        // List, KEY and key become two entries, because CallBackDictionary compares keys without
        // case.
        QCOMPARE(d.count(), 2);
        QCOMPARE(d.value(QStringLiteral("key")), QVariant(2.0)); // the later key wins
        // Finds the entry stored as List, again ignoring case.
        const QVariantList list = d.value(QStringLiteral("list")).toList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0), QVariant(7.0));
        QCOMPARE(list.at(1), QVariant(QStringLiteral("t")));
        // An element of a class that can't be read keeps its place as a null value, so the indexes
        // still match the source array.
        QVERIFY(list.at(2).isNull());
    }
    // The seven are the six objects released above plus the dictionary. A smaller drop would mean
    // that the conversion kept a reference to one of them.
    QCOMPARE(ObjC::liveObjects(), live - 7);
    // Empty containers convert to empty values and not to null, just as empty data does.
    qvNSObject emptyArray(ObjC::createArray({}), false);
    QVERIFY(!emptyArray.variantValue().isNull());
    QCOMPARE(emptyArray.variantValue().toList().size(), 0);
    qvNSObject emptyDictionary(ObjC::createDictionary({}), false);
    QCOMPARE(emptyDictionary.variantValue().value<CallBackDictionary>().count(), 0);
}

void TestCocoaWrappers::closestMatch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Space>("expected");
    // Holds the raw number of the colour space model: 0 for grey, 1 for RGB and 2 for CMYK.
    QTest::addColumn<int>("model");
    QTest::newRow("device CMYK") << "NSDeviceCMYKColorSpace" << Space(&qvNSColorSpace::deviceCMYKColorSpace) << 2;
    QTest::newRow("device white") << "NSDeviceWhiteColorSpace" << Space(&qvNSColorSpace::deviceGrayColorSpace) << 0;
    QTest::newRow("device RGB lower case") << "nsdevicergbcolorspace" << Space(&qvNSColorSpace::deviceRGBColorSpace) << 1;
    // The calibrated names have no space of the same name here; they map to the generic grey and
    // generic RGB spaces.
    QTest::newRow("calibrated white") << "NSCalibratedWhiteColorSpace" << Space(&qvNSColorSpace::genericGrayColorSpace) << 0;
    QTest::newRow("calibrated RGB") << "NSCalibratedRGBColorSpace" << Space(&qvNSColorSpace::genericRGBColorSpace) << 1;
}

void TestCocoaWrappers::closestMatch()
{
    QFETCH(QString, name);
    QFETCH(Space, expected);
    QFETCH(int, model);
    const auto space = qvNSColorSpace::createClosestMatch(name);
    QVERIFY(space);
    // The factories hand out the same underlying object on every call, so comparing handles is
    // enough to show that the right space was chosen.
    QCOMPARE(space->Handle, expected()->Handle);
    QCOMPARE(space->localizedName(), expected()->localizedName());
    QCOMPARE(qint64(space->colorSpaceModel()), qint64(model));
    // Rules out sRGB as the answer, which the model number alone could not do for the RGB rows.
    QVERIFY(space->localizedName() != qvNSColorSpace::sRGBColorSpace()->localizedName());
}

void TestCocoaWrappers::closestMatchRejectsOtherNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("named colours") << "NSNamedColorSpace";
    QTest::newRow("pattern") << "NSPatternColorSpace";
    // Case is ignored but blanks are not trimmed, so one extra character makes the name unknown.
    QTest::newRow("trailing blank") << "NSCalibratedRGBColorSpace ";
    QTest::newRow("empty") << "";
}

void TestCocoaWrappers::closestMatchRejectsOtherNames()
{
    QFETCH(QString, name);
    // The message quotes the name exactly as passed, including a trailing blank; the empty name
    // appears as a bare pair of quotes.
    QCOMPARE(exceptionMessage([&] { qvNSColorSpace::createClosestMatch(name); }),
             QLatin1Char('"') + name + QStringLiteral("\" is an unrecognized color space."));
}

// Shows that each factory call returns a separate wrapper over a shared object, so one caller can
// drop its wrapper without disturbing another's.
void TestCocoaWrappers::factoriesGiveOwnWrappers()
{
    auto first = qvNSColorSpace::sRGBColorSpace();
    auto second = qvNSColorSpace::sRGBColorSpace();
    QVERIFY(first && second && first != second);
    QCOMPARE(first->Handle, second->Handle);
    // Taken while both wrappers are alive. Only the difference is checked, since other holders may
    // also have references to the shared space.
    const int retains = first->Handle->retainCount();
    first.reset();
    QCOMPARE(second->Handle->retainCount(), retains - 1);
    QCOMPARE(second->colorSpaceModel(), qvNSColorSpace::NSColorSpaceModel::RGB);
    QCOMPARE(second->localizedName(), QStringLiteral("sRGB IEC61966-2.1"));
    QCOMPARE(qvNSColorSpace::adobeRGB1998ColorSpace()->localizedName(), QStringLiteral("Adobe RGB (1998)"));
    QCOMPARE(qvNSColorSpace::genericGamma22GrayColorSpace()->colorSpaceModel(), qvNSColorSpace::NSColorSpaceModel::Gray);
    QCOMPARE(qvNSColorSpace::genericCMYKColorSpace()->colorSpaceModel(), qvNSColorSpace::NSColorSpaceModel::CMYK);
    // A pattern colour's space is the pattern model.
    ObjC::id image = ObjC::createPlainObject("NSImage");
    const auto pattern = qvNSColor::colorWithPatternImage(image);
    // The local reference is dropped before the pattern is used, so the colour has to keep the
    // image alive by itself if it needs it.
    ObjC::release(image);
    QCOMPARE(pattern->colorSpace()->colorSpaceModel(), qvNSColorSpace::NSColorSpaceModel::Pattern);
    // A pattern has no single RGB value, and toColor answers with ColorValue(0) instead of
    // raising.
    QCOMPARE(pattern->toColor(), ColorValue(0));
    QVERIFY(qvNSColor::colorWithPatternImage(nullptr)); // a wrapper holding nil
    QVERIFY(!qvNSColor::colorWithPatternImage(nullptr)->Handle);
    QVERIFY(qvNSColor::alternateSelectedControlColor());
    QCOMPARE(qvNSColor::clearColor()->alpha(), 0.0);
}

void TestCocoaWrappers::colorWithColorComponents_data()
{
    QTest::addColumn<ColorValue>("color");
    QTest::addColumn<double>("red");
    QTest::addColumn<double>("alpha");
    QTest::newRow("white") << ColorValue::fromRgb(255, 255, 255) << 1.0 << 1.0;
    QTest::newRow("black") << ColorValue::fromRgb(0, 0, 0) << 0.0 << 1.0;
    // The fourth argument of fromRgb is transparency, the reverse of alpha: 255 gives alpha 0.
    QTest::newRow("transparent") << ColorValue::fromRgb(0, 0, 0, 255) << 0.0 << 0.0;
    // Transparency 128 leaves alpha (255 - 128) / 255 = 127 / 255, while red is 128 / 255. A
    // mix-up of the two scales would show here as a difference of one step.
    QTest::newRow("half") << ColorValue::fromRgb(128, 0, 0, 128) << 128 / 255.0 << 127 / 255.0;
}

void TestCocoaWrappers::colorWithColorComponents()
{
    QFETCH(ColorValue, color);
    QFETCH(double, red);
    QFETCH(double, alpha);
    const auto c = qvNSColor::colorWithColor(color);
    QCOMPARE(c->red(), red);
    QCOMPARE(c->green(), color.green() / 255.0);
    QCOMPARE(c->blue(), color.blue() / 255.0);
    QCOMPARE(c->alpha(), alpha);
    QCOMPARE(c->numberOfComponents(), qint64(4));
    // The list order is red, green, blue, alpha, with alpha last.
    QCOMPARE(c->getComponents(), (QList<double>{red, color.green() / 255.0, color.blue() / 255.0, alpha}));
}

// Sends every byte value through the n / 255 form and back, which would expose a conversion that
// truncates a product landing just below a whole number.
void TestCocoaWrappers::toColorRoundTripsEveryByte()
{
    for (int v = 0; v < 256; ++v) {
        // The channels run in opposite directions so that swapped ones are noticed: v = 10 gives
        // (10, 0, 245, 10) and (245, 10, 3, 245), transparency last.
        for (const ColorValue c : {ColorValue::fromRgb(v, 0, 255 - v, v), ColorValue::fromRgb(255 - v, v, v / 3, 255 - v)})
            QCOMPARE(qvNSColor::colorWithColor(c)->toColor(), c);
    }
    QCOMPARE(qvNSColor::colorWithColor(ColorValue::fromRgb(255, 255, 255))->luminance(), 0.9999999999999999);
    QCOMPARE(qvNSColor::colorWithColor(ColorValue::fromRgb(0, 0, 0))->luminance(), 0.0);
}

void TestCocoaWrappers::toColorConvertsOtherSpaces()
{
    // Grey 0.5 at gamma 1.8 is linear 0.2872; in sRGB that is 0.5742, channel 146.
    const auto grey = qvNSColor::colorWithCalibratedWhite(0.5, 1.0);
    const ColorValue c = grey->toColor();
    // Equal channels are required exactly, since neutral grey has to stay neutral; only the common
    // level gets a tolerance of one step.
    QCOMPARE(c.red(), c.green());
    QCOMPARE(c.green(), c.blue());
    QVERIFY2(qAbs(c.red() - 146) <= 1, qPrintable(QString::number(c.red())));
    // Reading the colour as sRGB bytes leaves the original in its own space.
    QCOMPARE(grey->colorSpaceName(), QStringLiteral("NSCalibratedWhiteColorSpace"));
    // Grey converts into calibrated RGB by name; a name that no space has gives nil.
    const QList<double> rgb = grey->colorUsingColorSpaceName(QStringLiteral("NSCalibratedRGBColorSpace"))->getComponents();
    QCOMPARE(rgb.size(), 4);
    // Takes the three colour channels only; alpha is not touched by the conversion and is compared
    // by itself below.
    for (double component : rgb.first(3))
        QVERIFY(qAbs(component - 0.5) < 1e-4); // same tone curve: grey stays grey at 16-bit precision
    QCOMPARE(rgb.at(3), 1.0);
    QVERIFY(!grey->colorUsingColorSpaceName(QStringLiteral("NSNamedColorSpace")));
}

// Separates two kinds of bad input: an empty component list raises UnsupportedFormatException,
// while a null list or a null space raises NilObjectException.
void TestCocoaWrappers::componentFactoriesCheckTheirInput()
{
    const auto rgb = qvNSColorSpace::genericRGBColorSpace();
    const QList<double> none;
    QCOMPARE(exceptionMessage([&] { qvNSColor::colorWithComponentValues(rgb, &none, false); }),
             QStringLiteral("Unspported Color Data, unable to create the color object."));
    QVERIFY_THROWS_EXCEPTION(NilObjectException, qvNSColor::colorWithComponentValues(rgb, nullptr, false));
    const QList<double> four{1, 0, 0, 1};
    QVERIFY_THROWS_EXCEPTION(NilObjectException, qvNSColor::colorWithComponentValues(nullptr, &four, false));
    const auto red = qvNSColor::colorWithComponentValues(rgb, &four, true);
    QCOMPARE(red->colorSpaceName(), QStringLiteral("NSCalibratedRGBColorSpace"));
    QCOMPARE(red->red(), 1.0);
    // Four inks and then alpha. No cyan, full magenta and yellow and no black leave red at full
    // and take out green and blue.
    const QList<double> cmyk{0, 1, 1, 0, 1};
    const auto fromCmyk = qvNSColor::colorWithComponentValues(qvNSColorSpace::deviceCMYKColorSpace(), &cmyk, false);
    // Alpha counts as a component, hence five for CMYK.
    QCOMPARE(fromCmyk->numberOfComponents(), qint64(5));
    QCOMPARE(fromCmyk->toColor(), ColorValue::fromRgb(255, 0, 0));
}

// Messages to nil return zero in Objective-C, and the wrapper keeps that behaviour: each getter
// gives zero or an empty list, with no exception and no need for the caller to test the handle
// first.
void TestCocoaWrappers::nilWrapperReadsZero()
{
    qvNSColor nil(nullptr, true);
    QCOMPARE(nil.red(), 0.0);
    QCOMPARE(nil.green(), 0.0);
    QCOMPARE(nil.blue(), 0.0);
    QCOMPARE(nil.alpha(), 0.0);
    QCOMPARE(nil.luminance(), 0.0);
    QCOMPARE(nil.numberOfComponents(), qint64(0));
    QCOMPARE(nil.toColor(), ColorValue(0));
    QVERIFY(nil.getComponents().isEmpty());
}

// The which column repeats the choice of space for the reference side, because the factory pointer
// carries no primaries or gamma. A new row must set both to the same space.
void TestCocoaWrappers::conversionMatchesColourScience_data()
{
    QTest::addColumn<Space>("space");
    QTest::addColumn<int>("which"); // 0 generic RGB, 1 Adobe RGB
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("g");
    QTest::addColumn<double>("b");
    QTest::newRow("generic mid") << Space(&qvNSColorSpace::genericRGBColorSpace) << 0 << 0.5 << 0.25 << 0.75;
    QTest::newRow("generic orange") << Space(&qvNSColorSpace::genericRGBColorSpace) << 0 << 0.9 << 0.5 << 0.1;
    QTest::newRow("generic grey") << Space(&qvNSColorSpace::genericRGBColorSpace) << 0 << 128 / 255.0 << 128 / 255.0 << 128 / 255.0;
    QTest::newRow("adobe mid") << Space(&qvNSColorSpace::adobeRGB1998ColorSpace) << 1 << 0.5 << 0.25 << 0.75;
    QTest::newRow("adobe skin") << Space(&qvNSColorSpace::adobeRGB1998ColorSpace) << 1 << 0.8 << 0.6 << 0.5;
}

// Converts through the wrapped objects and through the Reference functions, then compares channel
// by channel.
void TestCocoaWrappers::conversionMatchesColourScience()
{
    QFETCH(Space, space);
    QFETCH(int, which);
    QFETCH(double, r);
    QFETCH(double, g);
    QFETCH(double, b);
    const QList<double> components{r, g, b, 1.0};
    const auto color = qvNSColor::colorWithComponentValues(space(), &components, false);
    const auto srgb = qvNSColorSpace::sRGBColorSpace();
    // Declared before converted and so destroyed after it: the wrapper gives up its reference
    // first, and the pool then drains.
    ObjC::AutoreleasePool pool;
    // By Cocoa convention this method returns an object the caller does not own, so the wrapper is
    // told to add its own reference.
    const qvNSColor converted(ObjC::sendObject(color->Handle, "colorUsingColorSpace:", {srgb->Handle}), true);
    // The gamma belongs to the source space: 1.8 for generic RGB and 563 / 256 = 2.19921875 for
    // Adobe RGB (1998).
    const Reference::Vec3 expected = which == 0 ? Reference::toSrgb(Reference::genericRgb(), 1.8, {r, g, b})
                                                : Reference::toSrgb(Reference::adobeRgb(), 563.0 / 256.0, {r, g, b});
    const double got[3] = {converted.red(), converted.green(), converted.blue()};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(got[i] - expected[i]) < 0.004,
                 qPrintable(QStringLiteral("channel %1: %2 vs %3").arg(i).arg(got[i]).arg(expected[i])));
    QCOMPARE(converted.alpha(), 1.0);
}

void TestCocoaWrappers::calibratedGreyToSRgb()
{
    // Calibrated RGB #808080 (gamma 1.8) is sRGB #929292; white stays exactly 1.0.
    const auto grey = qvNSColor::colorWithCalibratedRedGreenBlueAlpha(128 / 255.0, 128 / 255.0, 128 / 255.0, 1.0);
    const auto srgb = qvNSColorSpace::sRGBColorSpace();
    ObjC::AutoreleasePool pool;
    qvNSColor converted(ObjC::sendObject(grey->Handle, "colorUsingColorSpace:", {srgb->Handle}), true);
    // The cast truncates, so the converted value must lie at or above 146 / 255. The reference
    // arithmetic gives about 0.574, or 146.4 of 255, which truncates and rounds to the same byte.
    QCOMPARE(int(converted.red() * 255.0), 0x92);
    QCOMPARE(converted.toColor(), ColorValue::fromRgb(0x92, 0x92, 0x92));
    const auto white = qvNSColor::colorWithCalibratedRedGreenBlueAlpha(1, 1, 1, 1);
    const qvNSColor whiteInSRgb(ObjC::sendObject(white->Handle, "colorUsingColorSpace:", {srgb->Handle}), true);
    QCOMPARE(whiteInSRgb.red(), 1.0);
    QCOMPARE(whiteInSRgb.green(), 1.0);
    QCOMPARE(whiteInSRgb.blue(), 1.0);
}

// Each text has a space name, a component count and the components, parted by two blanks. The
// expected list is always calibrated RGB with alpha, whatever space the text names.
void TestCocoaWrappers::stringForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("components"); // calibrated RGB
    QTest::newRow("component form") << "NSColor{NSCalibratedRGBColorSpace  4  1  0  0  1}" << QList<double>{1, 0, 0, 1};
    // The word before the brace may be left out, and neither it nor the space name depends on
    // case.
    QTest::newRow("lone brace, any case") << "{nscalibratedrgbcolorspace  4  0  0.5  1  0.25}" << QList<double>{0, 0.5, 1, 0.25};
    QTest::newRow("count 4.9 reads four") << "nscolor{NSCalibratedRGBColorSpace  4.9  1  0  0  1}" << QList<double>{1, 0, 0, 1};
    // The count decides how many values are read: after four components the two nines are passed
    // over.
    QTest::newRow("surplus ignored") << "NSColor{NSCalibratedRGBColorSpace  4  0  1  0  1  9  9}" << QList<double>{0, 1, 0, 1};
    // The two components are white and alpha. Reading spreads white over three channels, so 1, 1
    // becomes 1, 1, 1, 1.
    QTest::newRow("calibrated white") << "NSColor{NSCalibratedWhiteColorSpace  2  1  1}" << QList<double>{1, 1, 1, 1};
}

void TestCocoaWrappers::stringForms()
{
    QFETCH(QString, text);
    QFETCH(QList<double>, components);
    const auto color = qvNSColor::colorWithString(text);
    QVERIFY(color);
    QCOMPARE(color->colorSpaceName(), QStringLiteral("NSCalibratedRGBColorSpace"));
    QCOMPARE(color->getComponents(), components);
    // What stringValue writes reads back.
    const QString written = color->stringValue(qvNSColor::NSColorStringRepresentation::NSColor);
    // Compares components and not texts, because several accepted spellings lead to the same
    // colour and only one of them is written.
    QCOMPARE(qvNSColor::colorWithString(written)->getComponents(), components);
    const auto red = qvNSColor::colorWithString(QStringLiteral("NSColor{NSCalibratedRGBColorSpace  4  1  0  0  1}"));
    QCOMPARE(red->stringValue(qvNSColor::NSColorStringRepresentation::NSColor),
             QStringLiteral("NSColor{NSCalibratedRGBColorSpace  4  1  0  0  1}"));

    // Uses four different bytes so that a swapped channel can't go unnoticed; transparency 30
    // corresponds to alpha 225 / 255.
    const ColorValue value = ColorValue::fromRgb(12, 200, 99, 30);
    const auto fromValue = qvNSColor::colorWithColor(value);
    const QString hex = fromValue->stringValue(qvNSColor::NSColorStringRepresentation::Hex);
    QVERIFY(hex.startsWith(QLatin1String("&h")));
    // The hex form carries the bytes themselves, transparency included, so it must return the
    // exact value with no tolerance.
    QCOMPARE(qvNSColor::colorWithString(hex)->toColor(), value);
    // Swaps the two-character prefix for its upper-case spelling, which has to read the same.
    QCOMPARE(qvNSColor::colorWithString(QStringLiteral("&H") + hex.mid(2))->toColor(), value);
    const QString ci = fromValue->stringValue(qvNSColor::NSColorStringRepresentation::CIColor);
    // This form is four numbers with single blanks between them and no space name.
    QCOMPARE(ci.split(QLatin1Char(' ')).size(), 4);
    const auto fromCi = qvNSColor::colorWithString(ci);
    QCOMPARE(fromCi->colorSpaceName(), QStringLiteral("NSCalibratedRGBColorSpace"));
    // Through calibrated RGB and back: each byte within one step.
    const ColorValue back = fromCi->toColor();
    QVERIFY(qAbs(back.red() - value.red()) <= 1 && qAbs(back.green() - value.green()) <= 1
            && qAbs(back.blue() - value.blue()) <= 1 && qAbs(back.transparency() - value.transparency()) <= 1);
    // A number that matches no known form gives an empty string, not an exception.
    QCOMPARE(fromValue->stringValue(qvNSColor::NSColorStringRepresentation(3)), QString());
}

void TestCocoaWrappers::stringFormErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // With single blanks the text does not split into fields, so it fails for lack of data before
    // the space name or the count is looked at.
    const QString single = QStringLiteral("NSColor{NSCalibratedRGBColorSpace 4 1 0 0 1}");
    QTest::newRow("single blanks") << single << "\"" + single + "\" doesn't contain enough data.";
    // The count promises four components and only three follow, which has a message of its own.
    const QString few = QStringLiteral("NSColor{NSCalibratedRGBColorSpace  4  1  0}");
    QTest::newRow("too few components") << few << "\"" + few + "\" doesn't contain enough components.";
    const QString open = QStringLiteral("NSColor{NSCalibratedRGBColorSpace  4  1  0  0  1");
    QTest::newRow("no closing brace") << open << "\"" + open + "\" not a recognized format color string format.";
    QTest::newRow("empty") << "" << "\"\" not a recognized format color string format.";
    // The double blank before the brace gives the text enough fields to pass the layout check, so
    // the space name is what fails. The message then quotes that name alone and not the whole
    // text.
    const QString pattern = QStringLiteral("NSColor{NSPatternColorSpace  0  }");
    QTest::newRow("unknown space") << pattern << "\"NSPatternColorSpace\" is an unrecognized color space.";
}

void TestCocoaWrappers::stringFormErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(exceptionMessage([&] { qvNSColor::colorWithString(text); }), message);
}

void TestCocoaWrappers::customSpaceTextsReadBack_data()
{
    // Cocoa names these spaces "NSCustomColorSpace"; the sRGB one is what every conversion gives.
    QTest::addColumn<qvNSColor::Ptr>("color");
    QTest::addColumn<int>("count");
    QTest::newRow("sRGB") << qvNSColor::colorWithSRGBRedGreenBlueAlpha(0.8, 0.4, 0.2, 1.0) << 4;
    // This row starts as calibrated RGB and not as a custom space; the test spots that by its name
    // and converts it to sRGB first.
    QTest::newRow("sRGB of the conversion")
        << qvNSColor::colorWithColor(ColorValue::fromRgb(12, 200, 99))
               ->colorUsingColorSpaceName(QStringLiteral("NSCalibratedRGBColorSpace"))
        << 4;
    // The number passed along with a plain array must equal its length with alpha included: 2 for
    // grey and 5 for CMYK.
    const double grey[] = {0.5, 1.0};
    QTest::newRow("grey, gamma 2.2")
        << qvNSColor::colorWithComponents(qvNSColorSpace::genericGamma22GrayColorSpace(), grey, 2, false) << 2;
    const double inks[] = {0.1, 0.6, 0.3, 0.05, 1.0};
    QTest::newRow("generic CMYK")
        << qvNSColor::colorWithComponents(qvNSColorSpace::genericCMYKColorSpace(), inks, 5, false) << 5;
}

// Writes a colour of a custom space as text, reads it back and compares the two as sRGB bytes,
// since the colour read is in a different space from the one written.
void TestCocoaWrappers::customSpaceTextsReadBack()
{
    QFETCH(qvNSColor::Ptr, color);
    QFETCH(int, count);
    qvNSColor::Ptr custom = color;
    if (custom->colorSpaceName() != QLatin1String("NSCustomColorSpace")) {
        // The conversion's own road: a calibrated colour taken into sRGB.
        ObjC::id converted = ObjC::sendObject(custom->Handle, "colorUsingColorSpace:",
                                              {qvNSColorSpace::sRGBColorSpace()->Handle});
        custom = std::make_shared<qvNSColor>(converted, true);
    }
    const QString text = custom->stringValue(qvNSColor::NSColorStringRepresentation::NSColor);
    // All rows share one space name, so the count is what sets grey, RGB and CMYK texts apart in
    // this prefix; grey starts with the name, two blanks and 2.
    QVERIFY2(text.startsWith(QStringLiteral("NSColor{NSCustomColorSpace  %1  ").arg(count)), qPrintable(text));
    const qvNSColor::Ptr back = qvNSColor::colorWithString(text);
    QVERIFY(back);
    // Reading always ends in calibrated RGB, so the custom space itself is not restored.
    QCOMPARE(back->colorSpaceName(), QStringLiteral("NSCalibratedRGBColorSpace"));
    const ColorValue expected = custom->toColor();
    const ColorValue read = back->toColor();
    // Colour channels may move one step through the extra conversion, but transparency takes no
    // part in it and must be equal.
    QVERIFY2(qAbs(read.red() - expected.red()) <= 1 && qAbs(read.green() - expected.green()) <= 1
                 && qAbs(read.blue() - expected.blue()) <= 1 && read.transparency() == expected.transparency(),
             qPrintable(QStringLiteral("%1 read as %2").arg(expected.value, 8, 16).arg(read.value, 8, 16)));
}

void TestCocoaWrappers::osVersionAndCGColor()
{
    // The version's hexadecimal digits are read as a decimal number: 0x1090 becomes 1090. This
    // first check counts on the version that the last line of the test sets again.
    QCOMPARE(NS::OSVersion(), qint64(1090));
    QVERIFY(!NS::alloc(QStringLiteral("NoSuchClass")));
    ObjC::id fresh = NS::alloc(QStringLiteral("NSObject"));
    QVERIFY(fresh);
    QCOMPARE(fresh->retainCount(), 1); // the caller owns the one reference alloc gives
    // Hands the allocated reference to a temporary holder, which releases it at the end of the
    // statement; fresh must not be used after this.
    QCOMPARE(qvNSObject(fresh, false).className(), QStringLiteral("NSObject"));
    const auto c = qvNSColor::colorWithCalibratedRedGreenBlueAlpha(0.25, 0.5, 0.75, 1.0);
    // Ownership depends on the system version. The object obtained at 1090 is not released here,
    // while the one made at 1070 is a separate object that the caller has to release.
    ObjC::id own = c->CGColorRef();
    QCOMPARE(ObjC::CGColorGetNumberOfComponents(own), qint64(4));
    QCOMPARE(qvNSColor::colorWithCGColorRef(own)->getComponents(), (QList<double>{0.25, 0.5, 0.75, 1.0}));

    ObjC::setSystemVersion(0x1070);
    QCOMPARE(NS::OSVersion(), qint64(1070));
    ObjC::id made = c->CGColorRef();
    QVERIFY(made != own);
    // Index 1 is green, so the hand-made colour keeps the same component order.
    QCOMPARE(ObjC::CGColorGetComponents(made)[1], 0.5);
    ObjC::release(made);
    // An unset version gives 0 and no error.
    ObjC::setSystemVersion(0);
    QCOMPARE(NS::OSVersion(), qint64(0));
    // Puts the shared version back, as it would otherwise stay at 0 for the rest of the process.
    ObjC::setSystemVersion(0x1090);
}

// Supplies main with a Qt application object. The moc output is included after it because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCocoaWrappers)
#include "tst_cocoawrappers.moc"
