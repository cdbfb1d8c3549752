// The check of phone numbers and host names after a read and before a write.
#include "core/frame/gpsconfform.h"
#include "core/services/codec.h"
#include "pages/fields_form.h"
#include "transfer/contactcheck.h"
#include "vcl/dialogs_fake.h"

#include <gtest/gtest.h>

TEST(ContactCheck, CharacterTests)
{
    // The phone cases fit one rule: at least three characters, digits after an optional + or #. So
    // "12" is too short and "+12" is enough. Host names take Latin letters, digits, dots and
    // hyphens, but no underscore or blank. The last case ends in a Cyrillic letter that merely
    // looks like the digit 3.
    struct Case {
        QString text;
        bool phone;
        bool host;
    } cases[] = {
        {"12", false, true},
        {"123", true, true},
        {"+12", true, false},
        {"#12", true, false},
        {"*123", false, false},
        {"1 23", false, false},
        {"12a", false, true},
        {"+7900", true, false},
        {"", false, true},
        {"srv-1.example.com", false, true},
        {"srv_1.example.com", false, false},
        {"srv 1", false, false},
        {QString::fromUtf8("сервер.рф"), false, false},
        {QString::fromUtf8("12з"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(IsPhoneNumber(ToAnsi(c.text)), c.phone);
        EXPECT_EQ(IsHostNameText(ToAnsi(c.text)), c.host);
    }
    // The placeholder is known with either prefix, +7 or 8, but not as the bare ten digits, and a
    // different last digit makes it an ordinary number.
    EXPECT_TRUE(IsPlaceholderNumber("+79000000000"));
    EXPECT_TRUE(IsPlaceholderNumber("89000000000"));
    EXPECT_FALSE(IsPlaceholderNumber("+79000000001"));
    EXPECT_FALSE(IsPlaceholderNumber("9000000000"));
}

TEST(ContactCheck, FieldsThatFailAreEmptiedWithTheirBoxes)
{
    TScopedDialogs dialogs;
    TGpsConfForm form;
    const auto set = [&](const char* name, const QString& text) { SetFieldText(form, name, text); };
    const auto tick = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            SetFieldChecked(form, name, true);
    };
    set("TelNum3", "");
    // The boxes are ticked first, since an unticked box could not show that the check cleared it.
    tick({"SMS3", "Golos3"});
    set("TelNum4", "+79001234567");
    // A valid number serves as the control: it and its two boxes must come through unchanged.
    tick({"SMS4", "Golos4"});
    set("EVENT_TELNUM2", "*100#");
    tick({"SEND_SMS2", "SEND_GOLOS2"});
    set("Point2Tel", "12");
    tick({"Point2InSMS", "Point2OutSMS", "Point2InGPRS"});
    set("DPointTel1", "#55");
    tick({"DPointInSMS1", "DPointOutSMS1"});
    set("AkkNumber", "+79000000000");
    set("TelNum", QString::fromUtf8("+7 900"));
    set("DOMAIN", "");
    set("RESDOMAIN", "res_1.example.com");
    set("Alias", QString::fromUtf8("Грузовик"));

    EXPECT_TRUE(form.SanitizeContactFields());

    const auto text = [&](const char* name) { return FieldText(form, name); };
    const auto checked = [&](const char* name) { return FieldChecked(form, name); };
    EXPECT_EQ(text("TelNum3"), "");
    EXPECT_FALSE(checked("SMS3"));
    EXPECT_FALSE(checked("Golos3"));
    EXPECT_EQ(text("TelNum4"), "+79001234567");
    EXPECT_TRUE(checked("SMS4"));
    EXPECT_TRUE(checked("Golos4"));
    EXPECT_EQ(text("EVENT_TELNUM2"), "");
    EXPECT_FALSE(checked("SEND_SMS2"));
    EXPECT_FALSE(checked("SEND_GOLOS2"));
    EXPECT_EQ(text("Point2Tel"), "");
    EXPECT_FALSE(checked("Point2InSMS"));
    EXPECT_FALSE(checked("Point2OutSMS"));
    EXPECT_TRUE(checked("Point2InGPRS")); // not the check's to touch
    // Three characters with a leading # are just long enough, so the number and its box stay.
    EXPECT_EQ(text("DPointTel1"), "#55");
    EXPECT_TRUE(checked("DPointInSMS1"));
    EXPECT_EQ(text("AkkNumber"), ""); // the placeholder, although a valid number
    // The blank inside the number makes it fail.
    EXPECT_EQ(text("TelNum"), "");
    EXPECT_EQ(text("DOMAIN"), "");
    // The underscore fails the host name test.
    EXPECT_EQ(text("RESDOMAIN"), "");
    // The check covers Alias too, and this Cyrillic text does not pass.
    EXPECT_EQ(text("Alias"), "");
}
