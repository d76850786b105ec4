#include "platform/rkpicture.h"

RKPicture::RKPicture(QImage master)
    : m_master(std::move(master))
{
}

QImage RKPicture::pictureValue(int width, int height) const
{
    if (m_master.isNull() || width <= 0 || height <= 0)
        return QImage();
    // One smooth step from the large master keeps small sizes sharp.
    return m_master.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
