// "МинТранс/ЭРА", group "Информация о транспортном средстве": the vehicle's
// identification number, type and kinds of energy as the packed block of
// VEHICLEDATA.
#include "config/blocks.h"
#include "config/recordtext.h"
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "pages/bindings_form.h"
#include "pages/composer_form.h"
#include "vcl/checklst.h"
#include "vcl/extctrls.h"
#include "vcl/stdctrls.h"

// The text is not checked here: the decoder takes only a whole VIN of
// "A".."Z" and "0".."9" back.
void TGpsConfForm::VINChange(TObject*)
{
    constexpr uint32_t FuelBits = 0x3F;
    TVehicleData data;
    data.Vin = ToAnsi(VIN->Text());
    data.Type = VHT->ItemIndex();
    data.Fuels = CheckedMask(*VPST) & FuelBits;
    uint8_t block[TVehicleData::Size];
    data.Write(block);
    char text[40];
    Base64Encode(block, TVehicleData::Size, text, sizeof text);
    VEHICLEDATA->SetText(FromAnsi(std::string("VEHICLEDATA=") + text + ";"));
}

void TGpsConfForm::Button118Click(TObject*)
{
    DecodePreview(*this, *VEHICLEDATA);
}

void TGpsConfForm::Button119Click(TObject*)
{
    CopyPreview(*VEHICLEDATA);
}

// A tick in the energy list runs the composer whether it comes with a
// selection change or not.
constexpr TEventBinding VehicleDataRows[] = {
    {"VIN",                 TEventKind::Change,     &TGpsConfForm::VINChange},
    {"VHT",                 TEventKind::Change,     &TGpsConfForm::VINChange},
    {"VPST",                TEventKind::Click,      &TGpsConfForm::VINChange},
    {"VPST",                TEventKind::ClickCheck, &TGpsConfForm::VINChange},
    {"Button118",           TEventKind::Click,      &TGpsConfForm::Button118Click},
    {"Button119",           TEventKind::Click,      &TGpsConfForm::Button119Click},
};
extern const TEventTable VehicleDataEvents = VehicleDataRows;
