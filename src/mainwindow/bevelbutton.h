#pragma once

#include <QStringList>
#include <QToolButton>
#include <functional>

class QMenu;

// A button that may carry a drop-down menu of text rows. Pressing it raises MouseDown first (the
// holder may take the press); with a menu the press then opens the menu at once, and choosing a row
// sets MenuValue to that row's index and raises Action. Without a menu a click raises Action.
class BevelButton : public QToolButton
{
    Q_OBJECT
public:
    explicit BevelButton(QWidget *parent = nullptr);

    // 0 no menu, 1 a drop-down menu below the button, 2 a menu at its right.
    int HasMenu() const { return m_hasMenu; }
    void setHasMenu(int kind);

    // The index of the chosen row; -1 when no row counts as chosen.
    int MenuValue() const { return m_menuValue; }
    void setMenuValue(int value) { m_menuValue = value; }

    // The menu's rows.
    void AddRow(const QString &text);
    void DeleteAllRows();
    int RowCount() const;
    QString List(int row) const; // "" outside the rows
    QMenu *rowMenu() const { return m_menu; }

    // The opening and closing steps of the window that holds the button: each raises its event once.
    void openControl();
    void closeControl();

    // Answered before the button's own press handling; true takes the press (no menu, no Action).
    std::function<bool(int x, int y)> onMouseDown;

signals:
    void Action();
    void Open();
    void Close();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void onRowChosen(QAction *action);

    QMenu *m_menu = nullptr;
    int m_hasMenu = 0;
    int m_menuValue = 0;
    bool m_opened = false;
    bool m_closed = false;
};
