// Draws the pictures of the device page, one Russian and one English picture
// each: the terminal's connector with its pins, and a badge per feature.
// Run once when a picture changes; the PNGs are kept in src/forms/pictures/.
//   g++ -std=c++20 -fPIC draw_device_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw
//   QT_QPA_PLATFORM=offscreen /tmp/draw src/forms/pictures
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

namespace {

// One caption in both languages, as UTF-8 literals; the pointers stay valid for the whole run, so
// copies of the struct cost nothing.
struct Text {
    const char* ru;
    const char* en;
};

QString Of(const Text& t, bool english) { return QString::fromUtf8(english ? t.en : t.ru); }

// The order is the pin numbering: Connector writes i + 1 in the circle and takes the meaning from
// entry i, so "CAN H" at index 10 is pin 11. Both drawing loops run to 16. An entry left out at
// the end would hold null pointers and leave its number without a caption.
const Text kPins[16] = {
    {"Питание +12/24 В", "Power +12/24 V"}, {"Масса", "Ground"},
    {"Вход 1", "Input 1"}, {"Вход 2", "Input 2"},
    {"Вход 3", "Input 3"}, {"Вход 4", "Input 4"},
    {"Выход 1", "Output 1"}, {"Выход 2", "Output 2"},
    {"Аналоговый вход 1", "Analog input 1"}, {"Аналоговый вход 2", "Analog input 2"},
    {"CAN H", "CAN H"}, {"CAN L", "CAN L"},
    {"RS-485 A", "RS-485 A"}, {"RS-485 B", "RS-485 B"},
    {"1-Wire", "1-Wire"}, {"Микрофон", "Microphone"},
};

struct Badge {
    // Stem of the file name: "ImCAN" ends up in ImCAN_ru.png and ImCAN_en.png. Two badges with the
    // same name would overwrite each other.
    const char* name;
    Text text;
    // Written as 0xRRGGBB with no alpha byte; BadgeImage passes it to QColor::fromRgb, which
    // ignores alpha and gives an opaque fill.
    QRgb colour;
};

const Badge kBadges[] = {
    {"Im1wire", {"Шина 1-Wire", "1-Wire bus"}, 0xd8e8ff},
    {"ImS1wire", {"1-Wire, расширенный режим", "1-Wire, wide mode"}, 0xd8e8ff},
    {"Im2SIM", {"Две SIM-карты", "Two SIM cards"}, 0xe0f4d8},
    {"Im485", {"Интерфейс RS-485", "RS-485 interface"}, 0xd8e8ff},
    {"ImAnalog12", {"Аналоговые входы 1-2", "Analog inputs 1-2"}, 0xfff0d0},
    {"ImCAN", {"Шина CAN", "CAN bus"}, 0xd8e8ff},
    {"ImGLONASS", {"Внутренний ГЛОНАСС", "Embedded GLONASS"}, 0xe0f4d8},
    {"ImGOLOS", {"Голосовая связь", "Voice"}, 0xe0f4d8},
    {"ImIn12", {"Входы 1-2", "Inputs 1-2"}, 0xfff0d0},
    {"ImIn34", {"Входы 3-4", "Inputs 3-4"}, 0xfff0d0},
    {"ImIn78", {"Входы 7-8", "Inputs 7-8"}, 0xfff0d0},
    {"ImOut1", {"Выход 1", "Output 1"}, 0xffe0e0},
    {"ImOut2", {"Выход 2", "Output 2"}, 0xffe0e0},
    {"ImZarjad", {"Зарядка аккумулятора", "Battery charging"}, 0xffe0e0},
};

// Sizes are in pixels, not points, so the text keeps its proportion to the fixed coordinates below
// whatever the screen's resolution. Where DejaVu Sans is not installed Qt substitutes another
// font, and the captions may then change in width.
QFont Font(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

bool Save(const QImage& image, const QString& dir, const QString& name, bool english)
{
    // The three-argument arg fills all places in one pass, so a "%2" inside the folder's name is
    // not replaced by mistake.
    const QString path = QStringLiteral("%1/%2_%3.png").arg(dir, name, english ? "en" : "ru");
    // Few colours keep the files small.
    const QImage small = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (!small.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The connector seen from the wire side: 2 rows of 8 pins, numbered, with the
// meaning of each pin beside it.
QImage Connector(bool english)
{
    // A new QImage holds undefined pixels, hence the white fill before any drawing.
    QImage image(700, 250, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(Font(15, true));
    p.setPen(Qt::black);
    p.drawText(QRect(0, 6, 700, 22), Qt::AlignCenter,
               Of({"Разъём прибора, вид со стороны проводов", "Device connector, wire side"}, english));

    // Terminal body and connector shell.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    p.drawRoundedRect(QRectF(16, 40, 250, 190), 12, 12);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    QPainterPath shell;
    shell.addRoundedRect(QRectF(36, 100, 210, 76), 8, 8);
    p.drawPath(shell);
    p.setFont(Font(11, true));
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(QRect(16, 48, 250, 40), Qt::AlignCenter, QStringLiteral("ZENDOR GSM"));

    p.setFont(Font(10, true));
    for (int i = 0; i < 16; ++i) {
        // Pins run down each pair before moving right: odd numbers in the upper row, even ones
        // below. Pin 6 has i = 5, so column 2, row 1 and its centre at (103, 156). The last
        // column's centre is at 230.5, which keeps the circle of radius 9 inside the shell, whose
        // right edge is at 246.
        const int col = i / 2;
        const int row = i % 2;
        const QPointF c(52 + col * 25.5, 120 + row * 36);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0xf0, 0xc0, 0x40));
        p.drawEllipse(c, 9, 9);
        p.setPen(Qt::black);
        p.drawText(QRectF(c.x() - 10, c.y() - 8, 20, 16), Qt::AlignCenter, QString::number(i + 1));
    }

    // Legend in two columns.
    p.setFont(Font(12));
    for (int i = 0; i < 16; ++i) {
        // Unlike the connector, the legend fills a whole column before the next: pins 1-8 at x =
        // 290, pins 9-16 at x = 495. Pin 12 has i = 11 and lands at (495, 116). The right column's
        // text ends at 495 + 24 + 180 = 699, just within the 700-pixel picture, so wider captions
        // need a wider image.
        const int x = 290 + (i / 8) * 205;
        const int y = 44 + (i % 8) * 24;
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0xf0, 0xc0, 0x40));
        p.drawEllipse(QPointF(x + 9, y + 9), 9, 9);
        p.setFont(Font(10, true));
        p.drawText(QRect(x, y, 18, 18), Qt::AlignCenter, QString::number(i + 1));
        p.setFont(Font(12));
        p.drawText(QRect(x + 24, y, 180, 18), Qt::AlignLeft | Qt::AlignVCenter, Of(kPins[i], english));
    }
    return image;
}

QImage BadgeImage(const Badge& b, bool english)
{
    QImage image(220, 28, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(QColor::fromRgb(b.colour));
    // The half-pixel offset puts the one-pixel outline on whole pixels, which keeps its straight
    // edges sharp under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 217, 25), 6, 6);
    p.setPen(Qt::black);
    p.setFont(Font(12));
    p.drawText(QRect(4, 0, 212, 28), Qt::AlignCenter, Of(b.text, english));
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts can be used to draw text, so it comes ahead of
    // the first picture.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        // Exit code 2 means wrong usage, 1 that at least one picture was not written, 0 that all
        // were.
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = true;
    for (bool english : {false, true}) {
        // &= still calls Save after an earlier failure, so one bad file is reported and the rest
        // are written. A full run makes 2 x (1 + 14) = 30 files.
        ok &= Save(Connector(english), dir, QStringLiteral("BlankAbout"), english);
        for (const Badge& b : kBadges)
            ok &= Save(BadgeImage(b, english), dir, QString::fromLatin1(b.name), english);
    }
    return ok ? 0 : 1;
}
