// The main window's pictures: plain shapes drawn in code, so nothing but the
// program is needed to show them.
#include "core/frame/pictures_form.h"
#include "vcl/imglist.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Draw sets kOutline before any painting, and the two greys replace pen and fill for the disabled
// pictures.
const QColor kOutline(60, 60, 60);
const QColor kGrey(190, 190, 190);
const QColor kGreyOutline(150, 150, 150);

// Runs paint on a fresh 16 x 16 pixmap and returns the result. Each picture gets its own painter,
// so a pen or brush changed inside one paint function can't leak into the next picture. QPixmap
// needs the GUI application object to exist first.
QPixmap Draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pm(16, 16);
    // A new pixmap's pixels are undefined until filled, and the fill has to come before the
    // painter opens on it. Whatever paint leaves untouched stays see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kOutline);
    paint(p);
    return pm;
}

// Sets only the brush, so the outline takes the pen that is current at the call. A grey sheet
// therefore needs its pen set beforehand.
void Sheet(QPainter& p, const QColor& fill)
{
    p.setBrush(fill);
    p.drawRect(3, 1, 10, 13);
}

// The closed body is drawn in both cases; an open folder gets a slanted front in the same fill
// laid over it. The outline uses the current pen, as in Sheet.
void Folder(QPainter& p, const QColor& fill, bool open)
{
    p.setBrush(fill);
    p.drawRect(1, 4, 13, 10);
    if (open)
        p.drawPolygon(QPolygon({QPoint(1, 14), QPoint(4, 7), QPoint(15, 7), QPoint(14, 14)}));
}

// Marks the selected or expanded state. It covers the lower right corner, 9 to 15 both ways, and
// overlaps the sheet and the folder there, so it must be drawn after them.
void Dot(QPainter& p)
{
    p.setBrush(QColor(40, 140, 40));
    p.drawEllipse(9, 9, 6, 6);
}

// The two outlines mirror each other by y to 15 - y: the tip at (8, 14) pointing down becomes (8,
// 1) pointing up. Change a point in one and the other needs the same change.
void Arrow(QPainter& p, const QColor& fill, bool down)
{
    p.setBrush(fill);
    const QPolygon shape = down ? QPolygon({QPoint(6, 1), QPoint(10, 1), QPoint(10, 7), QPoint(14, 7), QPoint(8, 14),
                                            QPoint(2, 7), QPoint(6, 7)})
                                : QPolygon({QPoint(6, 14), QPoint(10, 14), QPoint(10, 8), QPoint(14, 8), QPoint(8, 1),
                                            QPoint(2, 8), QPoint(6, 8)});
    p.drawPolygon(shape);
}

// Strokes the path without filling it. The brush is cleared because drawPath would otherwise close
// and fill an open shape such as the tick.
void Mark(QPainter& p, const QColor& colour, const QPainterPath& path)
{
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Each segment begins with moveTo, which starts a separate stroke. The pairs (3,3)-(13,13) and
// (13,3)-(3,13) thus give a cross, with no line joining the end of the first to the start of the
// second.
QPainterPath Lines(std::initializer_list<std::pair<QPointF, QPointF>> segments)
{
    QPainterPath path;
    for (const auto& [from, to] : segments) {
        path.moveTo(from);
        path.lineTo(to);
    }
    return path;
}

// A round badge of one colour with a white sign on it, the pages' pictures.
QPixmap Badge(const QColor& fill, const std::function<void(QPainter&)>& sign)
{
    // The half pixel inset leaves room for the one pixel outline: a circle from 0.5 to 15.5 is
    // stroked from 0 to 16 and isn't cut off at the edge. The white pen is set only after the
    // disc, which keeps its dark outline. Clearing the brush leaves rectangles, ellipses and
    // polygons in the sign hollow.
    return Draw([&](QPainter& p) {
        p.setBrush(fill);
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        sign(p);
    });
}

} // namespace

// The order of the Add calls gives each picture its index, and that must match TButtonPicture.
// Insert a picture in the middle and every later constant points at the wrong one; append here and
// to the enum together.
TImageList* NewButtonPictures(QObject* owner)
{
    auto* list = new TImageList(owner);
    list->setObjectName(QStringLiteral("ImageList1"));
    const QColor sheet(120, 170, 230), folder(240, 200, 80);
    // Has to run before the shape, since Sheet and Folder draw with the current pen.
    const auto grey = [](QPainter& p) { p.setPen(kGreyOutline); };
    list->Add(Draw([&](QPainter& p) { Sheet(p, sheet); }));                      // page
    list->Add(Draw([&](QPainter& p) { Sheet(p, sheet); Dot(p); }));              // page, selected
    list->Add(Draw([&](QPainter& p) { grey(p); Sheet(p, kGrey); }));             // page, disabled
    list->Add(Draw([&](QPainter& p) { Folder(p, folder, false); }));            // folder
    list->Add(Draw([&](QPainter& p) { Folder(p, folder, true); Dot(p); }));     // folder, expanded
    list->Add(Draw([](QPainter& p) {                                         // failure
        Mark(p, QColor(200, 30, 30), Lines({{{3, 3}, {13, 13}}, {{13, 3}, {3, 13}}}));
    }));
    list->Add(Draw([](QPainter& p) {                                         // success
        QPainterPath tick;
        tick.moveTo(2, 8);
        tick.lineTo(6, 12);
        tick.lineTo(14, 3);
        Mark(p, QColor(30, 150, 30), tick);
    }));
    list->Add(Draw([](QPainter& p) {                                         // settings skipped
        // The second segment is only 0.2 long; the round ends of the 2.5 wide pen turn it into the
        // dot of an exclamation mark.
        Mark(p, QColor(220, 150, 0), Lines({{{8, 2}, {8, 10}}, {{8, 14}, {8, 14.2}}}));
    }));
    list->Add(Draw([](QPainter& p) { Arrow(p, QColor(60, 130, 220), true); }));   // read
    list->Add(Draw([](QPainter& p) { Arrow(p, QColor(220, 110, 40), false); }));  // write
    list->Add(Draw([&](QPainter& p) { grey(p); Folder(p, kGrey, false); }));     // folder, disabled
    list->Add(Draw([&](QPainter& p) { Folder(p, folder, false); Dot(p); }));     // folder, selected
    list->Add(Draw([&](QPainter& p) { Folder(p, folder, true); }));               // open a file
    list->Add(Draw([](QPainter& p) {                                               // save a file
        p.setBrush(QColor(70, 90, 160));
        p.drawRect(1, 1, 14, 14);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 5);
    }));
    return list;
}

// The position in this list is the number that PagePicture returns, so the order here and the
// numbers in its table must change together.
TImageList* NewPagePictures(QObject* owner)
{
    auto* list = new TImageList(owner);
    list->setObjectName(QStringLiteral("ImageList3"));
    // 0 the simple view: a sheet with lines
    list->Add(Badge(QColor(90, 140, 210), [](QPainter& p) {
        p.drawPath(Lines({{{5, 5}, {11, 5}}, {{5, 8}, {11, 8}}, {{5, 11}, {9, 11}}}));
    }));
    // 1 modems and radio links: signal bars
    list->Add(Badge(QColor(40, 150, 120), [](QPainter& p) {
        p.drawPath(Lines({{{5, 12}, {5, 10}}, {{8, 12}, {8, 7}}, {{11, 12}, {11, 4}}}));
    }));
    // 2 recording and servers: a stack of records
    list->Add(Badge(QColor(110, 90, 180), [](QPainter& p) {
        p.drawEllipse(QRectF(4.5, 3.5, 7, 3));
        p.drawPath(Lines({{{4.5, 5}, {4.5, 11}}, {{11.5, 5}, {11.5, 11}}}));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 180 and sweeping 180 gives the lower half, whose ends at y 11 meet the two
        // side lines.
        p.drawArc(QRectF(4.5, 9.5, 7, 3), 180 * 16, 180 * 16);
    }));
    // 3 motion and position: a pointer
    list->Add(Badge(QColor(200, 120, 40), [](QPainter& p) {
        p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(12, 12), QPointF(8, 10), QPointF(4, 12)}));
    }));
    // 4 inputs: a plug
    list->Add(Badge(QColor(190, 60, 60), [](QPainter& p) {
        p.drawPath(Lines({{{6, 3}, {6, 6}}, {{10, 3}, {10, 6}}, {{8, 10}, {8, 13}}}));
        p.drawRect(QRectF(4.5, 6, 7, 4));
    }));
    // 5 events and control points: a flag
    list->Add(Badge(QColor(220, 170, 30), [](QPainter& p) {
        p.drawPath(Lines({{{5, 3}, {5, 13}}}));
        p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(12, 5.5), QPointF(5, 8)}));
    }));
    // 6 sensor buses and serial ports: a chain of nodes
    list->Add(Badge(QColor(70, 110, 150), [](QPainter& p) {
        p.drawPath(Lines({{{3, 8}, {13, 8}}}));
        p.drawEllipse(QRectF(3.5, 6, 3, 3));
        p.drawEllipse(QRectF(9.5, 6, 3, 3));
    }));
    // 7 CAN: two wires
    list->Add(Badge(QColor(40, 100, 60), [](QPainter& p) {
        p.drawPath(Lines({{{3, 6}, {13, 6}}, {{3, 10}, {13, 10}}, {{6, 6}, {6, 10}}, {{10, 6}, {10, 10}}}));
    }));
    // 8 security: a lock
    list->Add(Badge(QColor(150, 40, 40), [](QPainter& p) {
        p.drawRect(QRectF(4.5, 7.5, 7, 5));
        // The upper half of the ellipse, ending at y 6.5. The round ends of the 1.6 wide pen
        // bridge the gap to the body's top at 7.5.
        p.drawArc(QRectF(5.5, 3.5, 5, 6), 0, 180 * 16);
    }));
    // 9 program and other settings: a cog
    list->Add(Badge(QColor(110, 110, 110), [](QPainter& p) {
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        p.drawPath(Lines({{{8, 2.5}, {8, 4.5}}, {{8, 11.5}, {8, 13.5}}, {{2.5, 8}, {4.5, 8}}, {{11.5, 8}, {13.5, 8}}}));
    }));
    // 10 live checks: a pulse
    list->Add(Badge(QColor(30, 130, 190), [](QPainter& p) {
        QPainterPath pulse;
        pulse.moveTo(2.5, 8);
        // One continuous path, unlike Lines, so the corners are joined.
        for (const QPointF& to : {QPointF(5.5, 8), QPointF(7, 4), QPointF(9, 12), QPointF(10.5, 8), QPointF(13.5, 8)})
            pulse.lineTo(to);
        p.drawPath(pulse);
    }));
    // 11 about the device and the program: an "i"
    list->Add(Badge(QColor(60, 80, 140), [](QPainter& p) {
        p.drawPath(Lines({{{8, 7}, {8, 12}}, {{8, 4.3}, {8, 4.5}}}));
    }));
    return list;
}

// Looks the stored object name up, not the caption, so the result doesn't depend on the language.
// The match is exact and case sensitive.
int PagePicture(const QString& pageName)
{
    // Built once, on the first call, by turning the readable groups into a map from name to
    // picture.
    static const QHash<QString, int> pictures = [] {
        // Picture, then the stored names of the pages that show it.
        const std::pair<int, const char*> groups[] = {
            {0, "TabSheet10"},
            {1, "TabSheet1 TabSheet2 TabSheet64 TabSheet36 TabSheet6 TabSheet21"},
            {2, "TabSheet4 group MinTrans TabSheet3"},
            {3, "TabSheet24 TabSheet53 TabSheet9"},
            {4, "TabSheet17 TabSheet13 TabSheet7 TabSheet51"},
            {5, "Events TabSheet19 TabSheet8 TabSheet25"},
            {6, "TabSheet15 TabSheet20 TabSheet26 TabSheet28 TabSheet34 TabSheet44 TabSheet52 Bluetooth TabSheet65 "
                "TabSheet37 TabSheet35 TabSheet57 TabSheet54"},
            {7, "TabSheetCAN TabSheet27 TabSheet12 TabSheet23 TabSheet31 TabSheet29 TabSheet55 TabSheet30 TabSheet66 "
                "TabSheet56 TabSheet33"},
            {8, "TabSheet14"},
            {9, "TabSheet18 TabSheet5"},
            {10, "TabSheet39 TabSheet40 TabSheet45 TabSheet43 TabSheet41 TabSheet42 TabSheet46 TabSheet47 TabSheet48 "
                 "TabSheet50 TabSheet49 CANControl"},
            {11, "TabSheet11 TabSheet16"},
        };
        // Names are split at single spaces. Where a group runs over two literals the compiler
        // glues them together, so the first must end in a space or two names would merge into one.
        // A name listed twice would take the later picture.
        QHash<QString, int> h;
        for (const auto& [picture, names] : groups)
            for (const QString& name : QString::fromLatin1(names).split(QLatin1Char(' ')))
                h.insert(name, picture);
        return h;
    }();
    // A name in no group gives -1, which is no index in the list.
    return pictures.value(pageName, -1);
}
