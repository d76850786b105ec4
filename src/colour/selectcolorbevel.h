#pragma once

#include "model/mcallback.h"
#include "platform/colorvalue.h"

#include <QImage>
#include <QPushButton>

// The colour-swatch button: shows its colour as a swatch, opens the colour picker when pressed,
// takes colours dropped on it and answers the "ColorChanged" message.
class SelectColorBevel : public QPushButton, public mCallBack
{
    Q_OBJECT

public:
    explicit SelectColorBevel(QWidget *parent = nullptr);

    ColorValue GetColor() const;
    // Raises no event, also when the colour is unchanged.
    void SetColor(ColorValue color);
    void SetColorFromString(const QString &text);
    QString GetHTMLColor() const;
    QString GetColorAsString() const;
    void DisplayColorRect();
    void DoEnable(bool enabled);
    bool SendMessage(const QString &message, const QVariant &payload) override;
    void CallColorChanged();

    // The text form of GetHTMLColor: rgb(...) when true, #RRGGBB when false.
    bool getAsRGB = false;

    // The swatch picture; null until the first drawing.
    const QImage &swatch() const { return Scrap; }

    // The MIME type of the colour text drops.
    static QString colourTextMimeType() { return QStringLiteral("COLR"); }

signals:
    void Action();
    void ColorChanged();
    void Open();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void onPressed();
    void CheckScrap();
    static void DarkenColorByPercent(double factor, ColorValue &color);
    QImage SaveTempPicture(const QImage &picture) const { return picture; }

    ColorValue ButtonColor;
    QImage Scrap;
    bool m_opened = false;
};
