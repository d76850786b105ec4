#pragma once

#include "platform/rkpicture.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

// Shows the application's own icon, rendered once at the pixel size that the window's backing
// scale factor asks for, so that it is sharp on single and double resolution screens.
class cAppIconAnySize : public QWidget
{
    Q_OBJECT
public:
    explicit cAppIconAnySize(QWidget *parent = nullptr);

    bool DrawReflection = false; // kept for the window layout; the drawing ignores it
    QImage myIcon;               // unused by the view and its user

    // Seams for tests; by default the holding window's device pixel ratio and RetinaKit's icon
    // of the application bundle folder.
    std::function<double()> backingScaleFactor;
    std::function<std::shared_ptr<RKPicture>()> iconSource;

    // Decides the resolution and renders the icon. Runs once, when the view is first shown;
    // later calls do nothing.
    void Open();

    // The icon rendered by Open; null before it and when no icon could be had.
    const QImage &renderedIcon() const { return icon; }
    bool renderedForRetina() const { return isRetina; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage icon;
    bool isRetina = false;
    bool m_opened = false;
};
