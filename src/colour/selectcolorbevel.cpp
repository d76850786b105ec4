/*
 * A push button that shows a colour as its icon and lets it be changed by dialog, drop or message.
 * These routes end in SetColor, which stores the value and redraws the picture through
 * DisplayColorRect but sends no signal; they compare with the former colour and emit ColorChanged
 * themselves. The first show announces Open, draws the swatch and turns on drops.
 */
#include "selectcolorbevel.h"

#include "mcolor.h"

#include "platform/numbers.h"
#include "platform/userinteraction.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// A number read from the start of a text, truncated toward zero into a safe integer range.
int truncatedNumber(QStringView text)
{
    const double v = Platform::leadingNumber(text);
    if (std::isnan(v))
        return 0;
    // The clamp comes before the conversion because an int can't hold every double; the result can
    // still lie outside a byte, as "300" gives 300.
    return int(std::trunc(std::clamp(v, -1.0e6, 1.0e6)));
}

// A pair of bytes as "&h" + pair through the numeric reading: leading hexadecimal digits only.
int hexPairValue(const QByteArray &pair)
{
    int value = 0;
    for (char c : pair) {
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        value = value * 16 + d;
    }
    return value;
}

} // namespace

SelectColorBevel::SelectColorBevel(QWidget *parent) : QPushButton(parent)
{
    resize(80, 22);
    // Tab reaches the swatch and Space presses it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QPushButton::clicked, this, &SelectColorBevel::onPressed);
}

ColorValue SelectColorBevel::GetColor() const
{
    return ButtonColor;
}

void SelectColorBevel::SetColor(ColorValue color)
{
    ButtonColor = color;
    DisplayColorRect();
}

void SelectColorBevel::SetColorFromString(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    int red = 0, green = 0, blue = 0, transparency = 0;
    const auto startsWith = [&text](const char *prefix) {
        return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    // Pairs past the end of the text are empty and read as 0; "#FF8000" from position 1 gives 255,
    // 128 and 0.
    const auto readPairs = [&](qsizetype start) {
        red = hexPairValue(bytes.mid(start, 2));
        green = hexPairValue(bytes.mid(start + 2, 2));
        blue = hexPairValue(bytes.mid(start + 4, 2));
    };
    const auto readFields = [&](qsizetype prefixLength, int count) {
        QString rest = text.mid(prefixLength);
        rest.chop(1); // the closing character, whatever it is
        const QStringList fields = rest.split(QLatin1Char(','));
        red = truncatedNumber(fields.value(0));
        green = truncatedNumber(fields.value(1));
        blue = truncatedNumber(fields.value(2));
        if (count == 4)
            transparency = truncatedNumber(fields.value(3));
    };
    if (bytes.isEmpty()) {
        // black
    } else if (startsWith("#")) {
        readPairs(1);
    } else if (startsWith("&h")) {
        readPairs(2);
    } else if (startsWith("rgb(")) {
        // The prefix length includes the bracket: "rgb(10,20,30)" leaves "10,20,30" once the last
        // character is cut off.
        readFields(4, 3);
    } else if (startsWith("rgba(")) {
        readFields(5, 4);
    }
    SetColor(ColorValue::fromRgb(red, green, blue, transparency));
}

QString SelectColorBevel::GetHTMLColor() const
{
    return getAsRGB ? mColor::ToRGB(ButtonColor, false) : mColor::ToHex(ButtonColor, false);
}

QString SelectColorBevel::GetColorAsString() const
{
    return GetHTMLColor();
}

void SelectColorBevel::CheckScrap()
{
    // The picture leaves 12 pixels free in each direction, so the initial 80 by 22 button gets one
    // of 68 by 10.
    const QSize size(width() - 12, height() - 12);
    // The image is reused while its size fits; a button too small for it still gets one pixel each
    // way, as an image without pixels can't be painted on.
    if (Scrap.isNull() || Scrap.size() != size)
        Scrap = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    Scrap.fill(Qt::transparent);
}

void SelectColorBevel::DarkenColorByPercent(double factor, ColorValue &color)
{
    // The products lose their fraction: 255 * 0.9 = 229.5 becomes 229. Transparency isn't passed
    // on.
    color = ColorValue::fromRgb(int(color.red() * factor), int(color.green() * factor), int(color.blue() * factor));
}

void SelectColorBevel::DisplayColorRect()
{
    setText(QString());
    CheckScrap();
    const int w = Scrap.width();
    const int h = Scrap.height();
    {
        // The painter lives in its own block so that it has finished with Scrap before the image
        // is turned into a pixmap.
        QPainter p(&Scrap);
        if (!isEnabled()) {
            // The look of a disabled field in this palette, so that a dark one shows no white box.
            const QPalette &colours = palette();
            p.fillRect(0, 0, w, h, colours.color(QPalette::Disabled, QPalette::Text));
            p.fillRect(1, 1, w - 2, h - 2, colours.color(QPalette::Disabled, QPalette::Base));
        } else {
            const ColorValue c = GetColor();
            ColorValue outer = c;
            ColorValue inner = c;
            DarkenColorByPercent(0.8, outer);
            DarkenColorByPercent(0.9, inner);
            // Each later fill covers the middle of the one before, leaving two one-pixel frames,
            // at 80 and 90 percent of the channel values, around the colour itself.
            p.fillRect(0, 0, w, h, outer.toQColor());
            p.fillRect(1, 1, w - 2, h - 2, inner.toQColor());
            p.fillRect(2, 2, w - 4, h - 4, c.toQColor());
        }
    }
    // The same picture for every mode, so that the disabled look is ours and not a greyed copy.
    const QPixmap pixmap = QPixmap::fromImage(Scrap);
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        icon.addPixmap(pixmap, mode);
    setIcon(icon);
    setIconSize(Scrap.size());
    update();
}

void SelectColorBevel::DoEnable(bool enabled)
{
    setEnabled(enabled);
    DisplayColorRect();
}

bool SelectColorBevel::SendMessage(const QString &message, const QVariant &payload)
{
    if (message.compare(QLatin1String("ColorChanged"), Qt::CaseInsensitive) != 0)
        return false;
    if (!parentWidget())
        return false;
    ColorValue color;
    // The text test comes before the number test because a QString can convert to a number as
    // well, and "#00FF00" would then not be read as a colour.
    if (payload.metaType() == QMetaType::fromType<ColorValue>())
        color = payload.value<ColorValue>();
    else if (payload.metaType() == QMetaType::fromType<QColor>())
        color = ColorValue::fromQColor(payload.value<QColor>());
    else if (payload.metaType() == QMetaType::fromType<QString>())
        color = mColor::HexToColor(payload.toString());
    else if (payload.canConvert<qlonglong>())
        color = ColorValue(quint32(payload.toLongLong()));
    if (color != GetColor()) {
        SetColor(color);
        emit ColorChanged();
    }
    // True means the message was understood, even when the colour was already the same.
    return true;
}

void SelectColorBevel::CallColorChanged()
{
    emit ColorChanged();
}

void SelectColorBevel::onPressed()
{
    emit Action();
    // The click has already let the button up, so it is held down by hand while the dialog is
    // open, and each way out raises it again.
    setDown(true);
    repaint();
    const std::optional<QColor> picked = userInteraction().pickColor(GetColor().toQColor(), QString(), this);
    if (!picked) {
        setDown(false);
        return;
    }
    const ColorValue chosen = ColorValue::fromQColor(*picked);
    if (chosen == GetColor()) {
        setDown(false);
        return;
    }
    SetColor(chosen);
    emit ColorChanged();
    repaint();
    setDown(false);
}

void SelectColorBevel::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    if (m_opened)
        return;
    // The flag is set before Open is emitted, so a directly connected handler that shows the
    // button again won't repeat the opening. A colour set by such a handler is already in the
    // drawing that follows.
    m_opened = true;
    emit Open();
    DisplayColorRect();
    setAcceptDrops(true);
}

void SelectColorBevel::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    // A disabled swatch is drawn in the palette's colours: a new palette draws it again.
    if (event->type() == QEvent::PaletteChange && !Scrap.isNull())
        DisplayColorRect();
}

void SelectColorBevel::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && (data->hasFormat(colourTextMimeType()) || data->hasColor()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SelectColorBevel::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data)
        return;
    // SetColor sends no signal, so the old value is kept to tell a real change from a drop of the
    // same colour.
    const ColorValue before = GetColor();
    if (data->hasFormat(colourTextMimeType()))
        SetColorFromString(QString::fromUtf8(data->data(colourTextMimeType())));
    else if (data->hasColor())
        SetColor(ColorValue::fromQColor(qvariant_cast<QColor>(data->colorData())));
    else
        return;
    event->acceptProposedAction();
    // A dropped colour is an edit like a picked one: the window must learn of it.
    if (GetColor() != before)
        emit ColorChanged();
}
