#pragma once

#include <QLabel>

// A one-line label for a path: a path wider than the label is cut in the middle, and the full
// text shows as its tooltip.
class PathLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PathLabel(QWidget *parent = nullptr);

    // The text as drawn at the label's current width.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};
