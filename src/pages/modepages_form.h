#pragma once
// Captions of the pages that the interface modes (CAN, RS-232, second RS-485)
// show and hide. Pages are found by caption, so a caption that no page bears
// would be shown and hidden silently in vain; the list lets that be checked.
#include <QString>
#include <array>

namespace ModePages {

// The CAN family except the "CAN" page itself, in the order the handler walks it.
enum TCanPage { Irma, Cars, Main, Common, Discrete, Custom, Other, States, J1939, Ext, CanPageCount };

inline const std::array<QString, CanPageCount>& CanCaptions()
{
    static const std::array<QString, CanPageCount> captions = {
        QStringLiteral("CAN IRMA MATRIX"),
        QStringLiteral("CAN легковые"),
        QStringLiteral("Настройка протокола CAN - основное"),
        QStringLiteral("Настройка протокола CAN - общее"),
        QStringLiteral("Настройка протокола CAN - дискретные параметры"),
        QStringLiteral("Настройка протокола CAN - произвольные параметры"),
        QStringLiteral("Настройка протокола CAN - прочее"),
        QStringLiteral("Настройка протокола CAN - состояния"),
        QStringLiteral("CAN J1939"),
        QStringLiteral("Расширения CAN"),
    };
    return captions;
}

inline QString Igla() { return QStringLiteral("RS232 ИГЛА"); }
inline QString Iridium() { return QStringLiteral("RS232 Iridium"); }
inline QString Cameras() { return QStringLiteral("Фотокамеры"); }

} // namespace ModePages
