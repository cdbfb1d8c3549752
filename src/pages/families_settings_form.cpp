#include "pages/families_form.h"

#include "core/frame/gpsconfform.h"

#include <QtGlobal>

// The picture resources live in a static library: linked in only when referenced.
static void InitDevicePictures()
{
    Q_INIT_RESOURCE(device_pictures);
}

namespace {

// The pictures of the page "Об устройстве": each shown image has a hidden
// Russian and English twin that holds its picture in that language; the
// caption sets copy the twin of the chosen language into the shown image.
const char* const DevicePictures[] = {
    "BlankAbout", "Im1wire", "Im2SIM", "Im485",  "ImAnalog12", "ImCAN",  "ImGLONASS", "ImGOLOS",
    "ImIn12",     "ImIn34",  "ImIn78", "ImOut1", "ImOut2",     "ImZarjad", "ImS1wire",
};

void LoadDevicePictures(TGpsConfForm& form)
{
    InitDevicePictures();
    for (const char* name : DevicePictures) {
        const QString base = QString::fromLatin1(name);
        auto* shown = form.FindControl<TImage>(base);
        auto* rus = form.FindControl<TImage>(QStringLiteral("_RUS") + base);
        auto* eng = form.FindControl<TImage>(QStringLiteral("_ENG") + base);
        if (!shown || !rus || !eng)
            continue;
        rus->Picture().LoadFromFile(QStringLiteral(":/forms/pictures/%1_ru.png").arg(base));
        eng->Picture().LoadFromFile(QStringLiteral(":/forms/pictures/%1_en.png").arg(base));
        // As stored, the page shows the Russian pictures until a caption set runs.
        shown->Picture().Assign(rus->Picture().Pixmap());
    }
}

}  // namespace

void BuildSettingsFamilies(TGpsConfForm& form)
{
    LoadDevicePictures(form);
}
