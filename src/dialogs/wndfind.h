#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class ScrolledCanvas;

// "Find": hands its text to the frontmost searchable window and beeps when that window finds
// nothing. It holds no search of its own.
class WNDFind : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 592;
    static constexpr int kHeight = 71;

    // The open Find window unchanged (neither shown nor raised), or a new one, on screen at once
    // with an empty field.
    static WNDFind *instance();
    // The open Find window, or nullptr; never creates one (Find Again in a main window asks this).
    static WNDFind *existing();

    ~WNDFind() override;

    QLineEdit *txtSearch() const;
    QLabel *Label1() const;
    QPushButton *PBSearch() const;

    void PBSearch_Action(QPushButton *button);
    // Menu handlers, answered while the window is in front.
    bool _EditFindAgain_Action();
    bool _FileClose_Action();

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    WNDFind();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void AddMenuHandlers();

    // The design scale of the window's rectangles, and the scrolled canvas under the controls.
    double m_scale = 1.0;
    ScrolledCanvas *m_scroll = nullptr;
};
