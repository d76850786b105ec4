#pragma once

#include <QString>
#include <QWidget>

class QsciScintilla;

// The syntax-colouring code editor of the value editor's code pages: a QScintilla editor with
// HTML, CSS and script highlighting, two colour themes, soft wrap and a find bar of its own.
// Positions and lengths it reports are in characters (QScintilla itself counts UTF-8 bytes).
class GraffitiSyntaxEditor : public QWidget
{
    Q_OBJECT
public:
    // Highlighting languages, by the numbers stored layouts use.
    static constexpr int kModeCSS = 19;
    static constexpr int kModeHTML = 49;
    static constexpr int kModeScript = 140;
    // Colour themes: the dark set and the light set.
    static constexpr int kThemeDark = 0;
    static constexpr int kThemeLight = 26;

    explicit GraffitiSyntaxEditor(QWidget *parent = nullptr);
    ~GraffitiSyntaxEditor() override;

    // The whole text, read with LF line ends. Each assignment raises one Change.
    QString Content() const;
    void setContent(const QString &text);

    // The cursor as a character index; with a selection, the selection's start.
    int SelStart() const;
    void setSelStart(int position);
    int SelLength() const;

    // The selected text; assigning replaces the selection (or inserts at the cursor) and raises one Change.
    QString SelText() const;
    void setSelText(const QString &text);
    // Inserts at the cursor in place of the selection; raises one Change.
    void InsertText(const QString &text);

    int Mode() const;
    void setMode(int mode);
    int Theme() const;
    void setTheme(int theme);
    bool WordWrap() const;
    void setWordWrap(bool on);

    // Editor settings of the code pages.
    int FontSize() const;
    void setFontSize(int points);
    int TabSize() const;
    void setTabSize(int columns);
    bool UseSoftTabs() const;
    void setUseSoftTabs(bool on);
    int PrintMarginColumn() const;
    void setPrintMarginColumn(int column);
    bool ShowPrintMargin() const;
    void setShowPrintMargin(bool on);
    bool ShowFoldWidgets() const;
    void setShowFoldWidgets(bool on);
    bool DisplayIndentGuides() const;
    void setDisplayIndentGuides(bool on);
    bool AutoMatching() const;
    void setAutoMatching(bool on);
    bool ShowInvisibles() const;
    void setShowInvisibles(bool on);

    // The editor's own commands.
    void Copy();
    void Cut();
    void Paste();
    void Delete();
    void Undo();
    void Redo();
    void SelectAll();
    void ShowFind();
    void ShowReplace();
    void ShowGotoLine();

    // The QScintilla editor inside, for focus handling and tests.
    QsciScintilla *editor() const;

signals:
    void Open();
    void ControlLoaded();
    void Change();
    void GotFocus();
    void LostFocus();
    void SelChange();
    void FileDropped(const QString &path);
    void BreakpointAdded(int line);
    void BreakpointRemoved(int line);

private:
    struct Private;
    Private *d;
};
