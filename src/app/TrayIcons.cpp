#include "app/TrayIcons.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace app {

namespace {

// The icon is drawn on a 32-unit grid (assets/draw-icon.sh); its status dot
// is the circle at (24, 24) with radius 5 and a white rim.
constexpr int GridSize = 32;
// In grid units the dot spans 19 to 29 on each axis of the 32-unit icon.
constexpr QPointF DotCentre{24, 24};
constexpr qreal DotRadius = 5;
constexpr qreal RimWidth = 1.5;

const QColor Amber{0xf0, 0xa0, 0x20};
const QColor Red{0xd9, 0x30, 0x25};
const QColor Grey{0x8a, 0x8a, 0x8a};

// The pixmap may come out at another size than 32 (the icon's own sizes, the screen's scale);
// paintDot scales to whatever size it is.
QImage baseImage(const QIcon& icon)
{
    return icon.pixmap(GridSize, GridSize).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void paintDot(QImage& image, const QColor& colour, bool withBar)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Grid units are mapped onto pixels, e.g. a 64-pixel image gives a factor of 2 and puts the
    // dot's centre at (48, 48).
    painter.scale(qreal(image.width()) / GridSize, qreal(image.height()) / GridSize);
    painter.setPen(QPen(Qt::white, RimWidth));
    painter.setBrush(colour);
    painter.drawEllipse(DotCentre, DotRadius, DotRadius);
    if (withBar) {
        // An exclamation mark: a short bar and a point under it.
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        // The bar ends 2.8 units above the centre and the point sits 2.8 below it, both well
        // inside the radius of 5.
        painter.drawLine(QPointF(24, 21.2), QPointF(24, 24.6));
        painter.drawPoint(QPointF(24, 26.8));
    }
}

// Grey keeps each pixel's brightness and transparency.
void turnGrey(QImage& image)
{
    // The image leaves premultiplied form first, so qGray reads the true colour channels and not
    // ones scaled down by alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // qGray weighs red, green and blue 11:16:5, e.g. pure green (0, 255, 0) becomes 127.
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
}

QIcon variant(const QIcon& online, TrayLook look)
{
    // Online returns the caller's icon as it is, with all its sizes; each other look becomes a
    // single pixmap.
    if (look == TrayLook::Online)
        return online;
    QImage image = baseImage(online);
    switch (look) {
    case TrayLook::Online:
        break;
    case TrayLook::Working:
        paintDot(image, Amber, false);
        break;
    case TrayLook::NeedsYou:
        paintDot(image, Red, true);
        break;
    case TrayLook::LoggedOut:
        turnGrey(image);
        paintDot(image, Grey, false);
        break;
    }
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

TrayIcons::TrayIcons(const QIcon& onlineIcon)
{
    // Each look's enum value is its index, so this relies on the four looks being numbered 0 to 3,
    // the array's size.
    for (const TrayLook look : {TrayLook::Online, TrayLook::Working, TrayLook::NeedsYou, TrayLook::LoggedOut})
        m_icons[static_cast<std::size_t>(look)] = variant(onlineIcon, look);
}

}  // namespace app
