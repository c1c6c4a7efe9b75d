// app-icon: writes the application icon for the desktop's icon theme, from
// the drawing the program itself shows (draw_application_icon):
//
//   app-icon OUTDIR NAME
//
// makes OUTDIR/scalable/apps/NAME.svg and OUTDIR/<N>x<N>/apps/NAME.png for
// each size of the hicolor theme from 16 to 256 pixels. Run by the build.
#include "ui/main/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

namespace {

constexpr int svg_side = 64; // the drawing's own units

bool write_svg(const QString &file, const QString &name)
{
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(svg_side, svg_side));
    svg.setViewBox(QRect(0, 0, svg_side, svg_side));
    svg.setTitle(name);
    svg.setDescription(QStringLiteral("ZR57 configuration tool"));
    QPainter p;
    if (!p.begin(&svg))
        return false;
    draw_application_icon(p, QSize(svg_side, svg_side));
    return p.end();
}

bool write_png(const QString &file, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw_application_icon(p, QSize(side, side));
    p.end();
    return image.save(file, "PNG");
}

bool make_folder(const QString &path)
{
    if (QDir().mkpath(path))
        return true;
    std::fprintf(stderr, "app-icon: cannot make %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: app-icon OUTDIR NAME\n");
        return 2;
    }
    // Painting needs no screen; the offscreen platform keeps the build
    // independent of one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);

    const QString svg_folder = out + QStringLiteral("/scalable/apps");
    if (!make_folder(svg_folder) || !write_svg(svg_folder + QLatin1Char('/') + name + QStringLiteral(".svg"), name)) {
        std::fprintf(stderr, "app-icon: cannot write the SVG icon in %s\n", qPrintable(svg_folder));
        return 1;
    }
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = out + QStringLiteral("/%1x%1/apps").arg(side);
        if (!make_folder(folder) || !write_png(folder + QLatin1Char('/') + name + QStringLiteral(".png"), side)) {
            std::fprintf(stderr, "app-icon: cannot write the %d px icon in %s\n", side, qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
