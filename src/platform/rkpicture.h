#pragma once

#include <QImage>

// A picture kit image that can be rendered at any pixel size: the stand-in for RetinaKit's
// picture, holding the largest image we have of it.
class RKPicture
{
public:
    explicit RKPicture(QImage master);

    // A new picture of exactly width x height pixels with the whole image drawn to fill it;
    // null when the kit picture holds no image or the size is not positive.
    QImage pictureValue(int width, int height) const;

    const QImage &master() const { return m_master; }

private:
    QImage m_master;
};
