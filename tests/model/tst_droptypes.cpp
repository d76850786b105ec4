/*
 * Checks the static list of file types that can be dropped: what it holds before and after
 * _Initialize, the filter text made from it, and which real files and folders it accepts. The
 * registration is shared by the whole process and is not undone between tests, so the test of the
 * empty state has to run first. The later tests call _Initialize themselves and so can also be run
 * singly.
 */
#include "model/droptypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestDropTypes : public QObject
{
    Q_OBJECT

private slots:
    // Must stay the first slot, since the tests run in this order and the others fill the static
    // list.
    void nothingIsRegisteredBeforeInitialize();
    void registersTheFourTypes();
    void filterTextOffersEveryType();
    void acceptsDroppedFiles_data();
    void acceptsDroppedFiles();
};

void TestDropTypes::nothingIsRegisteredBeforeInitialize()
{
    QVERIFY(!DropTypes::XMLDoc());
    QVERIFY(!DropTypes::Jpeg());
    QVERIFY(!DropTypes::Png());
    QVERIFY(!DropTypes::Widget());
    QVERIFY(DropTypes::pAllFileTypes().isEmpty());
    // The list of names is available without any registration; only looking the names up needs
    // _Initialize.
    QCOMPARE(DropTypes::All(), QStringLiteral("XMLDocument;image/jpeg;image/png;Widget;"));
    // Each name ends in a semicolon, the last one too: 12 + 11 + 10 + 7 characters make 40.
    QCOMPARE(DropTypes::All().size(), 40);
}

void TestDropTypes::registersTheFourTypes()
{
    DropTypes::_Initialize();
    const QList<DropTypes::FileTypePtr> &all = DropTypes::pAllFileTypes();
    QCOMPARE(all.size(), 4);
    // The list and the accessors must hand out the same objects, not equal ones.
    QCOMPARE(all.at(0), DropTypes::XMLDoc());
    QCOMPARE(all.at(1), DropTypes::Jpeg());
    QCOMPARE(all.at(2), DropTypes::Png());
    QCOMPARE(all.at(3), DropTypes::Widget());

    // Name, Extensions, MacType, MacCreator, MimeType, Imported, ConformsTo, UTI.
    const auto row = [](const FileType &t) {
        // Turns a type into a list of strings, so that one comparison covers all eight fields.
        return QStringList{t.Name, t.Extensions, t.MacType, t.MacCreator, t.MimeType,
                           t.Imported ? QStringLiteral("imported") : QStringLiteral("own"), t.ConformsTo, t.UTI};
    };
    QCOMPARE(row(*all.at(0)), (QStringList{"XMLDocument", ".xml", "", "", "", "imported", "", ""}));
    QCOMPARE(row(*all.at(1)), (QStringList{"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "", "imported",
                                           "public.image", "public.jpeg"}));
    QCOMPARE(row(*all.at(2)),
             (QStringList{"image/png", ".png", "PNGf", "ogle", "", "imported", "public.image", "public.png"}));
    QCOMPARE(row(*all.at(3)), (QStringList{"Widget", ".qvwdgt", "", "????", "", "own", "", "app.gizmora.widget"}));

    // Every name in All stands for a registered type.
    for (const QString &name : DropTypes::All().split(u';', Qt::SkipEmptyParts))
        QVERIFY2(DropTypes::typeNamed(name), qPrintable(name));
}

void TestDropTypes::filterTextOffersEveryType()
{
    DropTypes::_Initialize();
    QCOMPARE(DropTypes::filterText(DropTypes::All()),
             QStringLiteral("All supported files (*.xml *.jfif *.jpe *.jpeg *.jpg *.png *.qvwdgt);;"
                            "XMLDocument (*.xml);;image/jpeg (*.jfif *.jpe *.jpeg *.jpg);;image/png (*.png);;"
                            "Widget (*.qvwdgt)"));
    // The combined entry comes first even when it stands for a single type, and the closing
    // semicolon adds no empty entry.
    QCOMPARE(DropTypes::filterText(QStringLiteral("image/png;")),
             QStringLiteral("All supported files (*.png);;image/png (*.png)"));
}

void TestDropTypes::acceptsDroppedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("typeNames");
    QTest::addColumn<QString>("type");

    // Rows are made before the test body has called _Initialize, which works because All() does
    // not depend on it.
    const QString all = DropTypes::All();
    QTest::newRow("info.xml") << "info.xml" << false << all << "XMLDocument";
    QTest::newRow("upper-case JPG") << "Photo.JPG" << false << all << "image/jpeg";
    QTest::newRow("jfif") << "a.jfif" << false << all << "image/jpeg";
    QTest::newRow("png") << "icon.Png" << false << all << "image/png";
    QTest::newRow("bundle folder") << "Slider.QVWDGT" << true << all << "Widget";
    // A widget is a folder, the other types are files: the right extension on the wrong kind of
    // item is refused, here and in the row below.
    QTest::newRow("bundle-named file") << "fake.qvwdgt" << false << all << "";
    QTest::newRow("folder named like a picture") << "pictures.png" << true << all << "";
    QTest::newRow("other extension") << "script.js" << false << all << "";
    // A name that consists of the extension alone does not count as having it.
    QTest::newRow("extension alone") << ".png" << false << all << "";
    QTest::newRow("no extension") << "png" << false << all << "";
    QTest::newRow("type not in the list") << "a.png" << false << "XMLDocument;Widget;" << "";
}

void TestDropTypes::acceptsDroppedFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(QString, typeNames);
    QFETCH(QString, type);
    DropTypes::_Initialize();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    // The item has to exist on disk in the right kind, because the decision looks at more than the
    // name.
    if (folder) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const DropTypes::FileTypePtr found = DropTypes::typeOf(typeNames, QFileInfo(path));
    QCOMPARE(found ? found->Name : QString(), type);
    QCOMPARE(DropTypes::accepts(typeNames, QFileInfo(path)), !type.isEmpty());
    // A known extension does not help when nothing exists at the path.
    QVERIFY(!DropTypes::accepts(typeNames, QFileInfo(dir.filePath(QStringLiteral("missing.png")))));
}

QTEST_MAIN(TestDropTypes)
#include "tst_droptypes.moc"
