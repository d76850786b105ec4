#include "model/cappiconanysize.h"

#include "model/filecommands.h"
#include "platform/retinakit.h"

#include <QPainter>

// The icon resource lives in this static library; it must be registered by hand.
static void initAppIconResource()
{
    Q_INIT_RESOURCE(appicon);
}

cAppIconAnySize::cAppIconAnySize(QWidget *parent)
    : QWidget(parent)
{
    static const bool resourceReady = (initAppIconResource(), true);
    Q_UNUSED(resourceReady);
    backingScaleFactor = [this] { return window()->devicePixelRatioF(); };
    iconSource = [] { return RetinaKit::iconForFile(FileCommands::GetApplicationFile()); };
}

void cAppIconAnySize::Open()
{
    if (m_opened)
        return;
    m_opened = true;
    isRetina = backingScaleFactor() > 1.0;
    const std::shared_ptr<RKPicture> kitPicture = iconSource();
    if (!kitPicture)
        return;
    const int factor = isRetina ? 2 : 1;
    icon = kitPicture->pictureValue(width() * factor, height() * factor);
}

void cAppIconAnySize::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Open();
}

void cAppIconAnySize::paintEvent(QPaintEvent *)
{
    if (icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A square as wide as the view, two points down; what falls below the view is clipped.
    painter.drawImage(QRectF(0, 2, width(), width()), icon, QRectF(icon.rect()));
}
