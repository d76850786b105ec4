#include "benchfixtures.h"
#include "codetexts.h"
#include "timing.h"

#include "catalogue/controltypes.h"
#include "codeeditor/graffitisyntaxeditor.h"
#include "codeeditor/syntaxeditorfindbar.h"
#include "lists/clstcontroleditor.h"
#include "lists/clstmainproperties.h"
#include "mainwindow/tabpanel.h"
#include "mainwindow/wndmain.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"
#include "model/mcallback.h"
#include "platform/longlineedit.h"
#include "platform/recordinginteraction.h"
#include "valueeditor/wndvalueeditor.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextBoundaryFinder>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Big values beside short ones, timed in pairs: a paint of the Widget Settings list and of the
// Controls list whose value cells hold values of 32 KB, 300 KB and 2 MB; a value cell's editor
// opened and typed into; the value editor's one-line field painted and typed into; and Find Next
// in a code value beside QScintilla's own find.
namespace {

using benchtiming::msSince;
using benchtiming::settle;

constexpr int kPairs = 15;

// `block` repeated with its number until the text holds at least `size` characters.
QString repeated(qsizetype size, const QString &block)
{
    QString text;
    text.reserve(size + block.size() + 8);
    for (int n = 0; text.size() < size; ++n)
        text += block.arg(n);
    return text;
}

QString bigValue(qint64 type, qsizetype size)
{
    switch (type) {
    case ePropertyType::Css:
        return repeated(size, QStringLiteral(".card-%1 { margin: 4px; color: #333; }\n"));
    case ePropertyType::Script:
        return repeated(size, QStringLiteral("var count%1 = %1;\r\nif (count%1 > 3) { console.log(\"card\"); }\r\n"));
    case ePropertyType::ControlList:
        return QStringLiteral("<options>")
            + repeated(size, QStringLiteral("<option><controlType>1</controlType><optionName>n%1</optionName></option>"))
            + QStringLiteral("</options>");
    case ePropertyType::Text:
        return repeated(size, QStringLiteral("Lorem ipsum dolor sit amet %1, "));
    case ePropertyType::FileList:
        return repeated(size, QStringLiteral("scripts/part-%1.js\n"));
    default:
        return repeated(size, QStringLiteral("<div class=\"card\" id=\"card-%1\">\n  <p>Lorem ipsum %1</p>\n</div>\n"));
    }
}

// The value of as many characters with its first half turned into zero-width spaces, which fill
// no width however many of them are laid out: the hostile shape of a one-line view.
QString invisibleFirst(const QString &value)
{
    const qsizetype invisible = value.size() / 2;
    return QString(invisible, QChar(0x200B)) + value.left(value.size() - invisible);
}

QString bigValue(qint64 type, qsizetype size, bool invisible)
{
    return invisible ? invisibleFirst(bigValue(type, size)) : bigValue(type, size);
}

// A shown main window on its Widget Settings tab, every setting listed; with big values, every code
// and file-list setting and "Plugin Name" hold one of `size` characters.
std::unique_ptr<WNDMain> settingsWindow(qsizetype size, bool invisible = false)
{
    auto window = std::make_unique<WNDMain>();
    cLSTMainProperties *list = window->LSTPluginProps();
    benchfixtures::fillAllSettings(*list);
    if (size > 0) {
        const auto &definitions = *mWidgetControlHelper::pPluginProperties;
        for (int row = 0; row < list->ListCount(); ++row) {
            const auto definition = mWidgetControlHelper::GetPluginPropertyFromDisplayName(list->Cell(row, 0));
            const qint64 type = definition ? definition->Type : -1;
            if (type == ePropertyType::Html || type == ePropertyType::Script || type == ePropertyType::Css
                || type == ePropertyType::FileList || definition == definitions.valueAt(0))
                list->setCell(row, 1, bigValue(type, size, invisible));
        }
    }
    window->TabPanel1()->setCurrentIndex(1);
    window->show();
    settle();
    return window;
}

// A shown control list of a Text Area, an Assets List and a Drop Down Menu, expanded; with big
// values, every text, code and control-list property but the names holds one of `size` characters.
std::unique_ptr<cLSTControlEditor> controlList(qsizetype size, bool invisible = false)
{
    mWidgetControlHelper::LoadControlTypes();
    QStringList items;
    const qint64 types[] = {eControlType::TextArea, eControlType::AssetsList, eControlType::DropDownMenu};
    for (int i = 0; i < 3; ++i) {
        auto control = mWidgetControlHelper::CreateControl(types[i]);
        for (const auto &property : control->properties)
            property->value = benchfixtures::fullValue(*property, i);
        items << benchfixtures::namedCode(*control, i);
    }
    auto list = std::make_unique<cLSTControlEditor>();
    list->resize(600, 1600);
    list->FromCode(benchfixtures::optionsElement(items));
    for (int row = list->ListCount() - 1; row >= 0; --row) {
        const auto control = list->controlAt(row);
        if (!control)
            continue;
        for (const auto &property : control->properties) {
            const qint64 type = property->Type;
            if (size > 0 && type != ePropertyType::Boolean && type != ePropertyType::Integer
                && property->internalName != QLatin1String("optionName")
                && property->internalName != QLatin1String("displayName"))
                property->value = bigValue(type, size, invisible);
        }
        list->setExpanded(row, true);
    }
    list->show();
    settle();
    return list;
}

// Sizes, and 2 MB whose first half is invisible (1).
void valueSizes(benchmark::internal::Benchmark *b)
{
    for (int size : {32 * 1024, 300 * 1024, 2 * 1024 * 1024})
        b->Args({size, 0});
    b->Args({2 * 1024 * 1024, 1});
}

// The timings of named steps on the short side (0) and on the big one (1), one side right after the
// other, kPairs times; for each step the counters "<step>_short_ms", "<step>_big_ms" and
// "<step>_ratio" (without the step's name and "_" where it has none).
void timeSidesInPairs(benchmark::State &state, const std::vector<std::string> &steps,
                      const std::function<std::vector<double>(int side)> &measure)
{
    std::vector<benchtiming::Pairs> pairs(steps.size());
    for (int i = 0; i < kPairs; ++i) {
        const std::vector<double> shortSide = measure(0);
        const std::vector<double> bigSide = measure(1);
        for (size_t s = 0; s < steps.size(); ++s)
            pairs[s].add(shortSide.at(s), bigSide.at(s));
    }
    for (size_t s = 0; s < steps.size(); ++s) {
        const std::string prefix = steps[s].empty() ? std::string() : steps[s] + "_";
        state.counters[prefix + "short_ms"] = pairs[s].floor();
        state.counters[prefix + "big_ms"] = pairs[s].ours();
        state.counters[prefix + "ratio"] = pairs[s].ratio();
    }
}

// Repaints of the short list and of the big one.
void paintPairs(benchmark::State &state, const std::function<void()> &shortList, const std::function<void()> &bigList)
{
    shortList();
    bigList();
    for (auto _ : state)
        timeSidesInPairs(state, {""}, [&](int side) {
            QElapsedTimer timer;
            timer.start();
            (side == 0 ? shortList : bigList)();
            return std::vector<double>{msSince(timer)};
        });
    state.counters["value_chars"] = double(state.range(0));
}

void BM_SettingsListPaintBigValues(benchmark::State &state)
{
    mWidgetControlHelper::LoadControlTypes();
    const auto small = settingsWindow(0);
    const auto big = settingsWindow(state.range(0), state.range(1));
    const auto paint = [](WNDMain &window) {
        return [&window] { window.LSTPluginProps()->viewport()->repaint(); };
    };
    paintPairs(state, paint(*small), paint(*big));
    state.counters["rows"] = big->LSTPluginProps()->ListCount();
}
BENCHMARK(BM_SettingsListPaintBigValues)->Apply(valueSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ControlListPaintBigValues(benchmark::State &state)
{
    const auto small = controlList(0);
    const auto big = controlList(state.range(0), state.range(1));
    const auto paint = [](cLSTControlEditor &list) { return [&list] { list.viewport()->repaint(); }; };
    paintPairs(state, paint(*small), paint(*big));
    state.counters["rows"] = big->ListCount();
}
BENCHMARK(BM_ControlListPaintBigValues)->Apply(valueSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The shapes of a value: lines of script; words on one line without a break, which a line editor
// lays out worst; and words behind a run of invisible characters (zero-width spaces) half the
// value long, which fill no width however many are laid out.
enum Shape { Lines, OneLine, InvisibleFirst };

QString shapedValue(qsizetype size, qint64 shape)
{
    switch (shape) {
    case OneLine:
        return repeated(size, QStringLiteral("lorem%1 ipsum "));
    case InvisibleFirst:
        return invisibleFirst(repeated(size, QStringLiteral("lorem%1 ipsum ")));
    default:
        return bigValue(ePropertyType::Script, size);
    }
}

void sizesAndShapes(benchmark::internal::Benchmark *b)
{
    for (int shape : {Lines, OneLine})
        for (int size : {300 * 1024, 2 * 1024 * 1024})
            b->Args({size, shape});
    b->Args({2 * 1024 * 1024, InvisibleFirst});
}

void shapeCounters(benchmark::State &state)
{
    state.counters["value_chars"] = double(state.range(0));
    static const char *const names[] = {"lines", "one line", "invisible first"};
    state.SetLabel(names[state.range(1)]);
}

// A Controls list of one Text Area, expanded, its "Help Text" holding the value, in a window.
struct HelpTextList
{
    HelpTextList(const QString &value, QWidget *window, int left)
    {
        mWidgetControlHelper::LoadControlTypes();
        list = new cLSTControlEditor(window);
        list->setGeometry(left, 0, 600, 600);
        list->FromCode(QStringLiteral("<option><controlType>%1</controlType><optionName>area</optionName></option>")
                           .arg(eControlType::TextArea));
        list->setExpanded(0, true);
        for (row = 1; row < list->ListCount(); ++row)
            if (list->propertyAt(row)->internalName == QLatin1String("helpText"))
                break;
        list->propertyAt(row)->value = value;
        list->setCell(row, 1, value);
    }
    // Opens the value cell's editor and paints it.
    QWidget *open()
    {
        list->EditCell(row, 1);
        QWidget *editor = list->ActiveCell();
        editor->repaint();
        return editor;
    }
    void close()
    {
        benchfixtures::typeKey(list->ActiveCell(), Qt::Key_Escape);
        settle();
    }
    cLSTControlEditor *list = nullptr;
    int row = 1;
};

// Opening a value cell's editor until it is painted, the first key typed at the end of the value
// (which takes the value over from the list) and a key after it, each painted, beside the same on
// a value of 1,000 characters, which fills the cell as a long value does.
void BM_CellEditorOpenAndTypeBigValue(benchmark::State &state)
{
    // Side by side in one window, so that opening an editor in one activates no other window.
    QWidget window;
    window.resize(1200, 600);
    HelpTextList small(shapedValue(1000, state.range(1)), &window, 0);
    HelpTextList big(shapedValue(state.range(0), state.range(1)), &window, 600);
    window.show();
    settle();
    HelpTextList *lists[2] = {&small, &big};
    for (auto _ : state)
        timeSidesInPairs(state, {"open", "first_key", "key"}, [&](int side) {
            QElapsedTimer timer;
            timer.start();
            QWidget *editor = lists[side]->open();
            std::vector<double> times{msSince(timer)};
            benchfixtures::typeKey(editor, Qt::Key_End);
            for (int key = 0; key < 2; ++key) {
                timer.restart();
                benchfixtures::typeKey(editor, Qt::Key_X, QStringLiteral("x"));
                editor->repaint();
                times.push_back(msSince(timer));
            }
            lists[side]->close();
            return times;
        });
    shapeCounters(state);
}
BENCHMARK(BM_CellEditorOpenAndTypeBigValue)->Apply(sizesAndShapes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The opener of the value editors: takes every value.
class Opener : public mCallBack
{
public:
    bool SendMessage(const QString &, const QVariant &) override { return true; }
};

// A shown value editor on a text value, its one-line field focused.
struct TextEditor
{
    explicit TextEditor(const QString &value)
    {
        auto property = std::make_shared<cControlProperty>();
        property->internalName = QStringLiteral("value");
        property->Type = ePropertyType::Text;
        property->value = value;
        editor = new WNDValueEditor;
        editor->ShowMe(&opener, &parent, property, nullptr, {});
        settle();
        editor->TXTStringValue()->setFocus();
        settle();
    }
    ~TextEditor()
    {
        delete editor;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget *field() const { return editor->TXTStringValue(); }
    RecordingInteraction user;
    ScopedInteraction scope{&user};
    QWidget parent;
    Opener opener;
    WNDValueEditor *editor = nullptr;
};

// The value editor's one-line field: a paint as it opens (a caret blink paints the same), and one
// key typed at the end of the value and painted, beside the field holding 1,000 characters.
void BM_TextFieldPaintAndTypeBigValue(benchmark::State &state)
{
    TextEditor small(shapedValue(1000, state.range(1)));
    TextEditor big(shapedValue(state.range(0), state.range(1)));
    TextEditor *editors[2] = {&small, &big};
    for (auto _ : state)
        timeSidesInPairs(state, {"paint", "key"}, [&](int side) {
            QWidget *field = editors[side]->field();
            // Each side is timed in the active window, as the designer sees it.
            QApplication::setActiveWindow(editors[side]->editor);
            settle();
            QElapsedTimer timer;
            timer.start();
            field->repaint();
            std::vector<double> times{msSince(timer)};
            benchfixtures::typeKey(field, Qt::Key_End);
            timer.restart();
            benchfixtures::typeKey(field, Qt::Key_X, QStringLiteral("x"));
            field->repaint();
            times.push_back(msSince(timer));
            benchfixtures::typeKey(field, Qt::Key_Backspace);
            benchfixtures::typeKey(field, Qt::Key_Home);
            return times;
        });
    shapeCounters(state);
}
BENCHMARK(BM_TextFieldPaintAndTypeBigValue)->Apply(sizesAndShapes)->Iterations(1)->Unit(benchmark::kMillisecond);

// Find Next in 1 MB of script from just before a match near the top (0) or near the end (1),
// beside QScintilla's own find from the same place.
void BM_FindNextBesideScintillaFind(benchmark::State &state)
{
    RecordingInteraction user;
    ScopedInteraction scope(&user);
    const QString needle = QStringLiteral("findMeHere");
    QString text = codetexts::scriptText();
    const qsizetype at = state.range(0) ? text.size() * 9 / 10 : text.size() / 100;
    text.insert(at, needle);
    GraffitiSyntaxEditor editor;
    editor.resize(600, 400);
    editor.setContent(text);
    editor.show();
    editor.ShowFind();
    settle();
    auto *bar = editor.findChild<SyntaxEditorFindBar *>();
    bar->findField()->setText(needle);
    QsciScintilla *sci = editor.editor();
    const int before = int(at) - 200;
    for (auto _ : state) {
        benchtiming::Pairs times;
        for (int i = 0; i < kPairs; ++i) {
            editor.setSelStart(before);
            int line = 0, index = 0;
            sci->getCursorPosition(&line, &index);
            QElapsedTimer timer;
            timer.start();
            sci->findFirst(needle, false, false, false, true, true, line, index);
            const double floor = msSince(timer);
            editor.setSelStart(before);
            timer.restart();
            bar->findNext();
            times.add(floor, msSince(timer));
            if (editor.SelStart() != int(at))
                state.SkipWithError("Find Next found another place");
        }
        state.counters["scintilla_ms"] = times.floor();
        state.counters["find_next_ms"] = times.ours();
        state.counters["ratio"] = times.ratio();
    }
    state.counters["match_at"] = double(at);
}
// Many tiny edits: a character typed and taken back again and again, each an undo step of its
// own, until the field's history is at its bound and drops its oldest steps at every edit. The
// last edits cost what the first did.
void BM_FieldManyTinyEdits(benchmark::State &state)
{
    LongLineEdit field;
    field.resize(300, field.sizeHint().height());
    field.setText(repeated(1000, QStringLiteral("lorem%1 ipsum ")));
    field.setCursorPosition(500);
    const qint64 edits = state.range(0);
    const qint64 timed = 10000;
    const auto edit = [&field] {
        field.insert(QStringLiteral("x"));
        field.setCursorPosition(field.cursorPosition() - 1);
        field.del();
        field.setCursorPosition(500);
    };
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (qint64 n = 0; n < timed; ++n)
            edit();
        const double first = msSince(timer);
        for (qint64 n = timed; n < edits - timed; ++n)
            edit();
        timer.restart();
        for (qint64 n = 0; n < timed; ++n)
            edit();
        const double last = msSince(timer);
        state.counters["first_edits_ms"] = first;
        state.counters["last_edits_ms"] = last;
        state.counters["ratio"] = last / std::max(first, 1e-9);
    }
    state.counters["edits"] = double(edits);
}
BENCHMARK(BM_FieldManyTinyEdits)->Arg(400000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FindNextBesideScintillaFind)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A data URI: its base64 text, letters and digits only, is one word of `size` characters.
QString dataUri(qsizetype size)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text = QStringLiteral("data:image/png;base64,");
    text.reserve(text.size() + size + 16);
    quint32 x = 2026;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        text += alphabet.at((x >> 16) % alphabet.size());
    }
    return text + QStringLiteral("== end");
}

void sendKey(QWidget *field, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(field, &release);
}

void sendMouse(QWidget *field, QEvent::Type type, const QPointF &at)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, field->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(field, &event);
}

// The word keys in the 2 MB data URI's one word, beside a QTextBoundaryFinder pass over that word
// (the floor: the key must cross it) and the same key in a field of 1,000 characters. Arguments:
// Ctrl+Right from the word's start (0), Ctrl+Left from its end (1), a double click (2) and a
// triple click (3) in its middle, Ctrl+Delete from its start (4), Ctrl+Backspace from its end (5).
void BM_WordKeysInALongWord(benchmark::State &state)
{
    const int which = int(state.range(0));
    const qsizetype wordStart = dataUri(0).size() - 6;
    const QString values[2] = {dataUri(1000 - wordStart - 6), dataUri(2 * 1024 * 1024)};
    const auto key = [which, wordStart](const QString &value) {
        // A new field each time: a click soon after a double click at the same place would be a
        // triple click.
        LongLineEdit field;
        field.resize(300, field.sizeHint().height());
        field.show();
        settle();
        const qsizetype wordEnd = value.size() - 6;
        const qsizetype middle = (wordStart + wordEnd) / 2;
        field.setText(value);
        field.setCursorPosition(int(which == 0 || which == 4 ? wordStart : which == 1 || which == 5 ? wordEnd : middle));
        field.repaint();
        const QPointF at = QRectF(field.cursorRect()).center();
        QElapsedTimer timer;
        timer.start();
        switch (which) {
        case 0: sendKey(&field, Qt::Key_Right, Qt::ControlModifier); break;
        case 1: sendKey(&field, Qt::Key_Left, Qt::ControlModifier); break;
        case 4: sendKey(&field, Qt::Key_Delete, Qt::ControlModifier); break;
        case 5: sendKey(&field, Qt::Key_Backspace, Qt::ControlModifier); break;
        default:
            sendMouse(&field, QEvent::MouseButtonPress, at);
            sendMouse(&field, QEvent::MouseButtonRelease, at);
            sendMouse(&field, QEvent::MouseButtonDblClick, at);
            sendMouse(&field, QEvent::MouseButtonRelease, at);
            if (which == 3) {
                sendMouse(&field, QEvent::MouseButtonPress, at);
                sendMouse(&field, QEvent::MouseButtonRelease, at);
            }
        }
        const double ms = msSince(timer);
        // Each key reaches across the word: its end, its start, or selects or deletes it whole.
        const qsizetype reached[] = {wordEnd, wordStart, wordEnd - wordStart, value.size(), wordStart + 6, wordStart + 6};
        const qsizetype got = which == 0 || which == 1 ? field.cursorPosition()
                              : which == 2 || which == 3 ? field.selectionLength()
                                                         : field.text().size();
        if (got != reached[which])
            qFatal("key %d did not cross the word: %lld, not %lld", which, qlonglong(got), qlonglong(reached[which]));
        return ms;
    };
    for (auto _ : state) {
        benchtiming::Pairs passes;
        benchtiming::Pairs shortKeys;
        for (int i = 0; i < kPairs; ++i) {
            const QString &big = values[1];
            QElapsedTimer timer;
            timer.start();
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, QStringView(big).mid(wordStart, big.size() - 6 - wordStart));
            finder.toNextBoundary();
            const double pass = msSince(timer);
            if (finder.position() != big.size() - 6 - wordStart)
                state.SkipWithError("the word is not one word");
            const double shortKey = key(values[0]);
            const double bigKey = key(big);
            passes.add(pass, bigKey);
            shortKeys.add(shortKey, bigKey);
        }
        state.counters["boundary_pass_ms"] = passes.floor();
        state.counters["short_key_ms"] = shortKeys.floor();
        state.counters["key_ms"] = passes.ours();
        state.counters["ratio"] = passes.ratio();
        state.counters["short_ratio"] = shortKeys.ratio();
    }
    state.counters["word_chars"] = double(values[1].size() - 6 - wordStart);
}
BENCHMARK(BM_WordKeysInALongWord)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
