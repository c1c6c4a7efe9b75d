// The icons the build renders for the desktop: every size of the hicolor
// theme and the SVG, all of them the drawing the program shows as its icon.
#include "ui/main/pictures.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

namespace {

// Both macros must expand to string literals, since QStringLiteral accepts nothing else.
const QString icon_dir = QStringLiteral(ZR57_ICON_DIR);
const QString name = QStringLiteral(ZR57_APP_ID);

QImage drawn(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with uninitialised pixels, so without this fill the
    // transparent parts of the icon would compare as noise.
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw_application_icon(p, QSize(side, side));
    return image;
}

// The share of pixels whose colour or opacity differs by more than a little.
double differing(const QImage &a, const QImage &b)
{
    // Both images must have the same size, because the width and height of a bound the loop for
    // both. A channel that is off by 24 still passes; at 25 the pixel counts, once, however many
    // channels are off.
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24
                || std::abs(qBlue(p) - qBlue(q)) > 24 || std::abs(qAlpha(p) - qAlpha(q)) > 24)
                ++count;
        }
    return double(count) / (a.width() * a.height());
}

} // namespace

class TestAppIcon : public QObject {
    Q_OBJECT
private slots:
    void pngs_data()
    {
        QTest::addColumn<int>("side");
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%d px", side) << side;
    }

    void pngs()
    {
        QFETCH(int, side);
        const QImage png(icon_dir + QStringLiteral("/%1x%1/apps/").arg(side) + name + QStringLiteral(".png"));
        QCOMPARE(png.size(), QSize(side, side));
        QVERIFY(png.hasAlphaChannel());
        // Images of different formats compare unequal, so the loaded PNG is first converted to the
        // format drawn() uses. The match must be exact, unlike the SVG's.
        QCOMPARE(png.convertToFormat(QImage::Format_ARGB32_Premultiplied), drawn(side));
    }

    void svg()
    {
        QSvgRenderer svg(icon_dir + QStringLiteral("/scalable/apps/") + name + QStringLiteral(".svg"));
        QVERIFY(svg.isValid());
        QCOMPARE(svg.viewBox(), QRect(0, 0, 64, 64));
        for (int side : {48, 128}) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            svg.render(&p);
            p.end();
            // A share below 0.02 allows 46 of the 2304 pixels at 48 px and 327 of the 16384 at 128
            // px.
            const double share = differing(image, drawn(side));
            QVERIFY2(share < 0.02, qPrintable(QStringLiteral("%1 px: %2 of the pixels differ").arg(side).arg(share)));
        }
    }
};

QTEST_MAIN(TestAppIcon)
#include "test_app_icon.moc"
