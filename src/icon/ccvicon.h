#pragma once

#include "platform/colorvalue.h"

#include <QImage>
#include <QWidget>

// The widget icon: previews it exactly as it will be saved and renders it at any size. The nine
// settings are not kept up to date here: every rendering first emits GetImageSettings, and the
// window that holds the canvas writes them from its own controls (directly, before returning).
class cCVIcon : public QWidget
{
    Q_OBJECT
public:
    explicit cCVIcon(QWidget *parent = nullptr);

    bool UseBackground = false;
    bool UseGradientBackground = false;
    ColorValue BackColor1;
    ColorValue BackColor2;
    ColorValue BorderColor;
    int borderSize = 0;       // pixels; also how far bars and discs reach in
    int borderStyle = 0;      // 0 "Solid", 1 "Boxed", 2 "Circled", anything else none
    int IconScale = 50;       // percent of the icon's size; 0 stands for 100
    int intGradientAngle = 0; // degrees; 0 and 360 leave the gradient vertical

    // The user's picture (null for none). Writing stores it as given and repaints; it does not
    // mark the document changed.
    QImage myIcon() const { return mmyIcon; }
    void setMyIcon(const QImage &picture);

    // A background alone at the canvas's size; emits nothing and reads no setting.
    virtual QImage GenerateBackground(ColorValue firstColour, ColorValue secondColour, bool gradient,
                                      ColorValue borderColour, int borderWidth);
    // The icon at exactly width x height pixels (ARGB32 premultiplied); null only without a
    // background and without a picture. A picture that cannot be made (a size below 1 pixel,
    // no memory) throws, as the platform's picture creation would.
    virtual QImage MakeIcon(int width, int height);

signals:
    // Emitted at the start of every rendering; the handler writes the nine settings.
    void GetImageSettings();
    // A dropped picture replaced myIcon, so the document that holds the canvas has changed.
    void iconDropped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QImage gradientPicture(int width, int height) const;
    void drawBorderDecorations(QPainter &painter, int width, int height) const;
    // borderSize at this icon width (it is given for 200 pixels).
    double scaledBorder(int width) const;
    void drawFittedPicture(QPainter &painter, int width, int height) const;

    QImage mmyIcon;
};
