// Opening the editor on a value, tracking its edits and saving it back to the opener.
#include "wndvalueeditor.h"

#include "colour/mcolor.h"
#include "colour/selectcolorbevel.h"
#include "fontstyle/fontpanelstyle.h"
#include "listbox/megalistbox.h"
#include "lists/clstcontroleditor.h"
#include "lists/valueeditors.h"
#include "model/econtroltype.h"
#include "model/epropertytype.h"
#include "model/runtimeexceptionplus.h"
#include "model/universalextension.h"
#include "platform/digitfieldvalidator.h"
#include "platform/edgelocks.h"
#include "platform/exceptions.h"
#include "codeeditor/graffitisyntaxeditor.h"
#include "platform/numbers.h"
#include "platform/userinteraction.h"
#include "platform/windowregistry.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <algorithm>

namespace {

constexpr int kTextHeight = 160;
constexpr int kCodeHeight = 400;
constexpr int kFontHeight = 300;

// A "file:" line names a local file when it reads back as an absolute path.
std::optional<QFileInfo> fileOfLine(const QString &line)
{
    if (line.left(5).compare(QLatin1String("file:"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QUrl url(line);
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return QFileInfo(QDir::cleanPath(path));
}

quint64 nextOpenedSequence()
{
    static quint64 sequence = 0;
    return ++sequence;
}

} // namespace

void WNDValueEditor::install()
{
    ValueEditors::setFactory([]() -> ifValueEditor * { return new WNDValueEditor; });
}

// ---- Opening ----

void WNDValueEditor::ShowMe(mCallBack *caller, QWidget *parent, const std::shared_ptr<cControlProperty> &property,
                            const std::shared_ptr<cWidgetControl> &control, const QStringList &variables)
{
    if (!property)
        throw NilObjectException(QStringLiteral("ShowMe: no property"));
    mycProp = property;
    myControl = control;
    mcaller = CallBackRef(caller);
    myWindowHandle = parent ? parent->window() : nullptr;
    m_openedSequence = nextOpenedSequence();
    JustOpened = true;

    QString heading = QStringLiteral("Edit ") + property->displayName();
    if (control)
        heading += QStringLiteral(" for ") + control->displayName;
    LBLLabel()->setText(heading);

    int pageNumber = int(property->Type);
    if (control && property->internalName.compare(QLatin1String("defaultValue"), Qt::CaseInsensitive) == 0) {
        if (control->internalID == eControlType::SelectColor)
            pageNumber = ePropertyType::Color;
        else if (control->internalID == eControlType::SelectFont)
            pageNumber = ePropertyType::Font;
    }
    // A type this editor has no page for is edited as text: any other page would save over it.
    if (pageNumber < 0 || pageNumber >= kPageCount)
        pageNumber = ePropertyType::Text;
    PagePanel1()->setCurrentIndex(pageNumber);

    // Before any text reaches them: a theme chosen later would style a loaded value again.
    for (GraffitiSyntaxEditor *editor : {gseScriptCode(), gseHTMLCode(), gseCSSCode()})
        chooseTheme(editor);

    // The size field has no handler of its own, but a size edit is an edit like any other.
    connect(txtFontSize(), &QLineEdit::textChanged, this, &WNDValueEditor::markChanged, Qt::UniqueConnection);

    if (!loadPage(pageNumber, property->value)) {
        // Nothing was shown or sent: closing now leaves the value exactly as it is stored.
        setWindowModified(false);
        close();
        return;
    }

    setVariables(variables);

    WindowRegistry::bringToFront(this);
    // The keyboard starts at the page's first control as it is read: the value field, the list or
    // the code; the OK button comes before them in no order the designer sees. Given once shown,
    // the dialog's opening does not select the field's text.
    for (QWidget *input : pageInputs(pageNumber))
        if (input->isEnabled()) {
            input->setFocus(Qt::OtherFocusReason);
            break;
        }
    // Loading raised the pages' change handlers; what was loaded is not an edit.
    setWindowModified(false);
}

bool WNDValueEditor::loadPage(int pageNumber, const QString &value)
{
    const auto setHeight = [this](int height) { setContentHeight(height); };
    switch (pageNumber) {
    case ePropertyType::Text:
        TXTStringValue()->setText(value);
        setHeight(kTextHeight);
        return true;
    case ePropertyType::Integer:
        txtIntValue()->setText(value);
        setHeight(kTextHeight);
        return true;
    case ePropertyType::Boolean:
        chkBooleanValue()->setChecked(UniversalExtension::StringToBool(value));
        setHeight(kTextHeight);
        return true;
    case ePropertyType::ControlList:
        if (!LSTControls()->FromCode(value)) {
            userInteraction().message(
                QStringLiteral("The controls of \u201C%1\u201D cannot be read.").arg(mycProp->displayName()),
                QStringLiteral("The value is not well-formed control XML, or it holds controls of a type this "
                               "program does not know. It stays unchanged."),
                QStringList(), myWindowHandle.data());
            return false;
        }
        setHeight(kCodeHeight);
        fitControlNameColumn();
        return true;
    case ePropertyType::Script:
        loadCodeText(gseScriptCode(), value);
        setHeight(kCodeHeight);
        gseScriptCode()->setFocus();
        chkSoftWrap()->show();
        return true;
    case ePropertyType::Html:
    case ePropertyType::Css: {
        GraffitiSyntaxEditor *editor = pageNumber == ePropertyType::Html ? gseHTMLCode() : gseCSSCode();
        loadCodeText(editor, value);
        setHeight(kCodeHeight);
        LSTVariables()->show();
        placeVariablesBeside(editor);
        PBCreateQuickControl()->show();
        chkSoftWrap()->show();
        editor->setFocus();
        return true;
    }
    case ePropertyType::FileList:
        loadFileList(value);
        return true;
    case ePropertyType::Font: {
        try {
            m_loadedFont = std::make_shared<FontPanelStyle>(value);
        } catch (const RuntimeException &e) {
            RuntimeExceptionPlus::DebugLog(QStringLiteral("Font value not read: %1").arg(e.Message));
            userInteraction().message(
                QStringLiteral("The font of \u201C%1\u201D cannot be read.").arg(mycProp->displayName()),
                QStringLiteral("The value is not a font style this program can read. It stays unchanged."),
                QStringList(), myWindowHandle.data());
            return false;
        }
        txtFontSize()->setText(QString::number(m_loadedFont->FontSize));
        chkFontBold()->setChecked(m_loadedFont->Bold);
        chkFontItalic()->setChecked(m_loadedFont->Italic);
        chkFontunderline()->setChecked(m_loadedFont->Underline);
        BBFontColor()->SetColor(m_loadedFont->ForeColor);
        loadFontNames(m_loadedFont->FontName);
        setHeight(kFontHeight);
        return true;
    }
    case ePropertyType::Color:
        BBColor()->SetColor(mColor::HexToColor(value));
        setHeight(kTextHeight);
        return true;
    default:
        return true;
    }
}

void WNDValueEditor::loadFileList(const QString &value)
{
    // The empty value is an empty list, not one empty row.
    if (value.isEmpty())
        return;
    MegaListbox *list = LSTArrayValues();
    const QStringList lines = value.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (const std::optional<QFileInfo> file = fileOfLine(line))
            appendFileRow(*file);
        else
            list->AddRow(line);
    }
}

void WNDValueEditor::loadFontNames(const QString &selected)
{
    QStringList names;
    for (const QString &family : QFontDatabase::families())
        if (!family.startsWith(QLatin1Char('@')))
            names.append(family);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    int match = -1;
    for (qsizetype k = 0; k < names.size(); ++k)
        if (names.at(k).compare(selected, Qt::CaseInsensitive) == 0)
            match = int(k);
    QComboBox *pop = popFontName();
    pop->addItems(names);
    pop->setCurrentIndex(match);
}

void WNDValueEditor::placeVariablesBeside(QWidget *editor)
{
    // The variables list takes the editor's right part, from its top to its bottom, and both keep
    // their locked edges from there on: the list stays at the window's right edge.
    EdgeLocks *locks = edgeLocks();
    const QSize size = contentSize();
    const QRect e = locks->rectAt(editor, size);
    const QRect v = locks->rectAt(LSTVariables(), size);
    const QRect narrowed(e.left(), e.top(), e.width() - v.width(), e.height());
    const QRect beside(narrowed.left() + narrowed.width(), narrowed.top(), v.width(), narrowed.height());
    const int editorLocks = EdgeLocks::LockAll;
    const int listLocks = EdgeLocks::LockTop | EdgeLocks::LockRight | EdgeLocks::LockBottom;
    const QSize design = locks->designSize();
    locks->setDesign(editor, EdgeLocks::designRectFor(narrowed, editorLocks, design, size), editorLocks);
    locks->setDesign(LSTVariables(), EdgeLocks::designRectFor(beside, listLocks, design, size), listLocks);
}

// ---- Saving ----

QString WNDValueEditor::pageValueText() const
{
    switch (PagePanel1()->currentIndex()) {
    case ePropertyType::Text:
        return TXTStringValue()->text();
    case ePropertyType::Integer:
        // A sign without digits is no number: the value stays as it was.
        return DigitFieldValidator::isLoneSign(txtIntValue()->text()) ? mycProp->value : txtIntValue()->text();
    case ePropertyType::Boolean:
        return UniversalExtension::Bool2String(chkBooleanValue()->isChecked());
    case ePropertyType::ControlList:
        return LSTControls()->AsCode();
    case ePropertyType::Script:
        return gseScriptCode()->Content();
    case ePropertyType::Html:
        return gseHTMLCode()->Content();
    case ePropertyType::Css:
        return gseCSSCode()->Content();
    case ePropertyType::FileList: {
        const MegaListbox *list = LSTArrayValues();
        QStringList lines;
        for (int row = 0; row < list->ListCount(); ++row) {
            if (isFileRow(row))
                lines.append(QUrl::fromLocalFile(list->RowTag(row).value<QFileInfo>().absoluteFilePath())
                                 .toString(QUrl::FullyEncoded));
            else
                lines.append(list->Cell(row, 0));
        }
        return lines.join(QLatin1Char('\n'));
    }
    case ePropertyType::Font:
        return fontStyleValue();
    case ePropertyType::Color:
        return mColor::ToHex(BBColor()->GetColor(), true);
    default:
        return QString();
    }
}

QString WNDValueEditor::fontStyleValue() const
{
    // From the loaded style, so that what the page does not show (shadow, alignment, background,
    // strike-through) survives saving.
    const std::shared_ptr<FontPanelStyle> style = m_loadedFont ? m_loadedFont->Copy() : std::make_shared<FontPanelStyle>();
    // No selection: the stored font is not installed here, and its name is kept.
    if (popFontName()->currentIndex() >= 0) {
        style->FontFamily = popFontName()->currentText();
        style->FontName = popFontName()->currentText();
    }
    style->Bold = chkFontBold()->isChecked();
    style->Italic = chkFontItalic()->isChecked();
    style->Underline = chkFontunderline()->isChecked();
    style->ForeColor = BBFontColor()->GetColor();
    style->FontSize = Platform::truncToInt(Platform::leadingNumber(txtFontSize()->text()));
    return style->FontStyleValue();
}

bool WNDValueEditor::commitCellEdits()
{
    for (MegaListbox *list : {m_LSTArrayValues, static_cast<MegaListbox *>(m_LSTControls)})
        if (!list->commitEditing())
            return false;
    return true;
}

bool WNDValueEditor::DoSave()
{
    // Every route to a save comes here: what an open cell shows is what is stored.
    if (!mycProp || !commitCellEdits())
        return false;
    if (mycProp->Required && PagePanel1()->currentIndex() == ePropertyType::Integer
        && DigitFieldValidator::isLoneSign(txtIntValue()->text())) {
        cLSTControlEditor::tellValueRequired(this);
        return false;
    }
    const QString text = pageValueText();
    const QString previous = mycProp->value;
    mycProp->value = text;

    CallBackDictionary entries;
    entries.insert(QStringLiteral("Control"), QVariant::fromValue(myControl));
    entries.insert(QStringLiteral("Property"), QVariant::fromValue(mycProp));
    bool taken = false;
    m_valueBeforeSave = previous;
    try {
        taken = mcaller.SendMessage(QStringLiteral("ValueSet"), QVariant::fromValue(entries));
    } catch (...) {
        m_valueBeforeSave.reset();
        mycProp->value = previous;
        throw;
    }
    m_valueBeforeSave.reset();
    if (taken) {
        setWindowModified(false);
        return true;
    }
    // Nobody holds the value now: the property goes back to what its opener shows, and the edits
    // stay here so that they are not lost.
    mycProp->value = previous;
    userInteraction().message(QStringLiteral("The value could not be stored."),
                              QStringLiteral("The window or list that opened this editor no longer shows this "
                                             "value. Your changes are still in this editor."),
                              QStringList(), this, MessageBoxRequest::Icon::Caution, isVisible());
    return false;
}

void WNDValueEditor::PBOk_Action(QPushButton *)
{
    if (DoSave())
        close();
}

// ---- Edits of the text, number, check box, font and colour pages ----

void WNDValueEditor::TXTStringValue_TextChange(LongLineEdit *) { markChanged(); }
void WNDValueEditor::txtIntValue_TextChange(QLineEdit *) { markChanged(); }
void WNDValueEditor::chkBooleanValue_Action(QCheckBox *) { markChanged(); }
// The names are filled when a font value is loaded.
void WNDValueEditor::popFontName_Open(QComboBox *) {}
void WNDValueEditor::popFontName_Change(QComboBox *) { markChanged(); }
void WNDValueEditor::chkFontBold_Action(QCheckBox *) { markChanged(); }
void WNDValueEditor::chkFontItalic_Action(QCheckBox *) { markChanged(); }
void WNDValueEditor::chkFontunderline_Action(QCheckBox *) { markChanged(); }
void WNDValueEditor::BBColor_ColorChanged(SelectColorBevel *) { markChanged(); }
void WNDValueEditor::BBFontColor_ColorChanged(SelectColorBevel *) { markChanged(); }
