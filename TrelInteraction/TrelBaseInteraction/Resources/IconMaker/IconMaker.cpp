// Draws the library's icons into a folder, and with a second folder the host's icons into that:
// trel_icon_maker <library icon folder> [<host icon folder>].
// The PNGs it writes are kept in the tree; run it again only to change a picture.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

const QColor kInk(40, 70, 120);
const QColor kAccent(220, 120, 30);

bool Save(const QString& folder, const char* name, int size, const std::function<void(QPainter&, double)>& draw) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Pictures are drawn on a 24-unit grid and scaled to the icon's size.
        const double s = size / 24.0;
        p.scale(s, s);
        draw(p, s);
    }
    const QString path = QDir(folder).filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QPen Pen(const QColor& c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void Dot(QPainter& p, const QPointF& c, double r, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: trel_icon_maker <library icon folder> [<host icon folder>]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    bool ok = true;
    ok &= Save(folder, "placeByLine.png", 24, [](QPainter& p, double) {
        p.setPen(Pen(kInk, 2));
        p.drawLine(QPointF(4, 19), QPointF(20, 5));
        Dot(p, {4, 19}, 2.5, kAccent);
        Dot(p, {20, 5}, 2.5, kAccent);
    });
    ok &= Save(folder, "placeByRect.png", 24, [](QPainter& p, double) {
        p.setPen(Pen(kInk, 2));
        p.setBrush(QColor(40, 70, 120, 50));
        p.drawRect(QRectF(4, 6, 16, 12));
        Dot(p, {4, 6}, 2.5, kAccent);
        Dot(p, {20, 18}, 2.5, kAccent);
    });
    ok &= Save(folder, "placeByPoint.png", 24, [](QPainter& p, double) {
        p.setPen(Pen(kInk, 1.5));
        p.drawLine(QPointF(12, 3), QPointF(12, 21));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        Dot(p, {12, 12}, 3.5, kAccent);
    });
    ok &= Save(folder, "product2d.png", 64, [](QPainter& p, double) {
        // A road in plan: two edges and a dashed centre line.
        p.setPen(Pen(kInk, 1.5));
        p.drawLine(QPointF(3, 16), QPointF(21, 6));
        p.drawLine(QPointF(3, 20), QPointF(21, 10));
        QPen dash = Pen(kAccent, 1);
        dash.setDashPattern({2, 2});
        p.setPen(dash);
        p.drawLine(QPointF(3, 18), QPointF(21, 8));
    });
    ok &= Save(folder, "product3d.png", 74, [](QPainter& p, double) {
        // A block seen from above and aside.
        const QPointF top[] = {{12, 3}, {21, 7.5}, {12, 12}, {3, 7.5}};
        const QPointF left[] = {{3, 7.5}, {12, 12}, {12, 21}, {3, 16.5}};
        const QPointF right[] = {{12, 12}, {21, 7.5}, {21, 16.5}, {12, 21}};
        p.setPen(Pen(kInk, 1));
        p.setBrush(QColor(150, 180, 220));
        p.drawPolygon(top, 4);
        p.setBrush(QColor(90, 120, 170));
        p.drawPolygon(left, 4);
        p.setBrush(kAccent);
        p.drawPolygon(right, 4);
    });
    ok &= Save(folder, "mouse.png", 200, [](QPainter& p, double) {
        QPainterPath body;
        body.addRoundedRect(QRectF(6, 3, 12, 18), 6, 6);
        p.setPen(Pen(kInk, 1.2));
        p.setBrush(QColor(245, 245, 245));
        p.drawPath(body);
        p.drawLine(QPointF(6.5, 10), QPointF(17.5, 10));
        p.drawLine(QPointF(12, 3), QPointF(12, 10));
        // The left button is the one that picks.
        QPainterPath left;
        left.moveTo(12, 3.2);
        left.lineTo(12, 10);
        left.lineTo(6.3, 10);
        left.arcTo(QRectF(6.3, 3.2, 11.4, 11.4), 180, -90);
        p.setBrush(kAccent);
        p.drawPath(left);
    });
    ok &= Save(folder, "DownExpand.png", 16, [](QPainter& p, double) {
        p.setPen(Pen(kInk, 2.5));
        p.drawPolyline(QPolygonF({{6, 9}, {12, 15}, {18, 9}}));
    });
    ok &= Save(folder, "UpCollapse.png", 16, [](QPainter& p, double) {
        p.setPen(Pen(kInk, 2.5));
        p.drawPolyline(QPolygonF({{6, 15}, {12, 9}, {18, 15}}));
    });
    if (argc == 3) {
        // The host's: the route list's pick button, which the library leaves to the application.
        const QString hostFolder = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(hostFolder);
        ok &= Save(hostFolder, "pointer.png", 40, [](QPainter& p, double) {
            QPainterPath arrow;
            arrow.moveTo(6, 2.5);
            arrow.lineTo(6, 19);
            arrow.lineTo(10, 15.2);
            arrow.lineTo(12.8, 21.5);
            arrow.lineTo(15.6, 20.3);
            arrow.lineTo(12.9, 14);
            arrow.lineTo(18.3, 14);
            arrow.closeSubpath();
            p.setPen(Pen(kInk, 1.4));
            p.setBrush(QColor(250, 250, 250));
            p.drawPath(arrow);
            Dot(p, {6, 2.5}, 1.6, kAccent);
        });
    }
    return ok ? 0 : 1;
}
