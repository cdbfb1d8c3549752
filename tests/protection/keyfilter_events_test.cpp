// The key filters on the window's fields, driven by real key events.
#include "core/frame/gpsconfform.h"
#include "core/protection/keyfilters.h"
#include "vcl/dialogs_fake.h"
#include "vcl/extctrls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class KeyFilterEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TGpsConfForm>();
        form->FLanguage = 1;
    }
    // An edit of a field that takes this filter: the page's own when it is an
    // edit, else one made here under a stored name no page has built yet.
    TEdit* Field(TKeyFilter filter)
    {
        for (const TKeyFilterRow& row : KeyFilterTable()) {
            if (row.Filter != filter)
                continue;
            QWidget* w = form->findChild<QWidget*>(QLatin1String(row.Field));
            if (auto* edit = qobject_cast<TEdit*>(w))
                return edit;
            if (auto* labeled = qobject_cast<TLabeledEdit*>(w))
                return labeled->Edit();
            if (!w) {
                auto* edit = new TEdit(form->TabSheet14);
                edit->setObjectName(QLatin1String(row.Field));
                return edit;
            }
        }
        ADD_FAILURE() << "no field for filter " << int(filter);
        return new TEdit(form->TabSheet14);
    }
    QString Typed(TEdit* edit, const QString& keys)
    {
        edit->SetText(QString());
        for (const QChar c : keys) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, c.toLatin1());
            } else {
                // a key of another layout: its own character, its own key code
                QTest::sendKeyEvent(QTest::Press, edit, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, edit, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
            }
        }
        return edit->Text();
    }
    QString Log() const { return form->HistoryMemo->Lines().Text(); }

    TScopedDialogs dialogs;
    std::unique_ptr<TGpsConfForm> form;
};

} // namespace

TEST_F(KeyFilterEvents, FieldsTakeTheirCharacters)
{
    TEdit* number = Field(TKeyFilter::Number);
    TEdit* ip = Field(TKeyFilter::Ip);
    TEdit* phone = Field(TKeyFilter::Phone);
    TEdit* apn = Field(TKeyFilter::Apn);
    TEdit* password = form->qwbnmzpk;
    password->SetMaxLength(0);
    for (TEdit* e : {number, ip, phone, apn})
        e->SetMaxLength(0);
    form->BindKeyFilters();

    EXPECT_EQ(Typed(number, "12-3 *.4"), "123*4");
    EXPECT_EQ(Typed(number, QString::fromUtf8("1б2")), "12"); // U+0431 ends in the byte of "1"
    EXPECT_EQ(Typed(ip, "10.0.0.1*a"), "10.0.0.1");
    EXPECT_EQ(Typed(phone, "+7 (900) 12#*"), "+790012#*");
    EXPECT_EQ(Typed(password, "Ab;c_1 9"), "Abc19");
    EXPECT_EQ(Typed(apn, "us;er% 1"), "us;er% 1");
    EXPECT_FALSE(Log().contains("Illegal layout"));

    // Backspace passes the filters
    number->SetText("123");
    number->setCursorPosition(3);
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(number->Text(), "12");

    // a character outside ASCII in a US-layout field: dropped and logged with the input locale
    const QString layout = QStringLiteral("Illegal layout %1").arg(InputLocaleId(), 0, 16).toUpper().replace("ILLEGAL LAYOUT", "Illegal layout");
    EXPECT_EQ(Typed(password, QString::fromUtf8("Aф1")), "A1");
    EXPECT_TRUE(Log().contains(layout)) << Log().toStdString();
    EXPECT_EQ(Typed(apn, QString::fromUtf8("aпb")), "ab");
    EXPECT_EQ(Log().count("Illegal layout"), 2);
}

TEST_F(KeyFilterEvents, TextSetOrPastedIsNotFiltered)
{
    TEdit* number = Field(TKeyFilter::Number);
    form->BindKeyFilters();
    number->SetText("12-34");
    EXPECT_EQ(number->Text(), "12-34");

    QGuiApplication::clipboard()->setText(QString::fromUtf8("Пароль;1"));
    form->qwbnmzpk->SetText(QString());
    QTest::keyClick(form->qwbnmzpk, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->qwbnmzpk->Text(), QString::fromUtf8("Пароль;1"));
    EXPECT_FALSE(Log().contains("Illegal layout"));
}

TEST_F(KeyFilterEvents, RowsWithoutAFieldYet)
{
    const QStringList unbound = form->BindKeyFilters();
    // the Security page's password field is bound from the start
    EXPECT_FALSE(unbound.contains("qwbnmzpk"));
    for (const QString& name : unbound)
        EXPECT_EQ(form->findChild<QWidget*>(name), nullptr) << name.toStdString();
    // the list shows which rows wait for their page
    std::cout << "key-filter rows without a field yet (" << unbound.size() << "): "
              << unbound.join(' ').toStdString() << "\n";
}
