// Bluetooth page: which handler each of its controls runs.
#include "core/frame/gpsconfform.h"
#include "pages/bindings_form.h"

constexpr TEventBinding BluetoothRows[] = {
    {"Button81", TEventKind::Click, &TGpsConfForm::Button81Click},
};
extern const TEventTable BluetoothEvents = BluetoothRows;
