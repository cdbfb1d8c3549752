// Controls of the window that no page shows: the image lists and what shows
// their pictures, the hidden buttons, and lists that must be whole before a
// saved configuration is applied.
#include "core/frame/gpsconfform.h"
#include "core/frame/pictures_form.h"
#include "frame_fixture.h"
#include "vcl/vcl.h"

#include <QAction>

namespace {

QImage Picture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

} // namespace

TEST_F(FrameTest, ImageListsGiveTheTreeMenusPagesAndWriteButtonTheirPictures)
{
    WriteQuietSettings();
    TGpsConfForm form;
    form.show();
    Settle();

    // Each picture of the list can be told from every other.
    TImageList* list = form.ImageList1;
    ASSERT_EQ(list->Count(), 14);
    for (int i = 0; i < list->Count(); ++i)
        for (int j = i + 1; j < list->Count(); ++j)
            EXPECT_NE(Picture(list->Icon(i)), Picture(list->Icon(j))) << i << " and " << j;

    // The write button's marks, set the way the lock and the writer set them.
    EXPECT_TRUE(form.Button5->icon().isNull());
    for (int mark : {PicFailure, PicSuccess, PicSkipped}) {
        form.Button5->setProperty("ImageIndex", mark);
        EXPECT_EQ(Picture(form.Button5->icon()), Picture(list->Icon(mark))) << mark;
    }

    for (int i = 0; i < form.PageControl1->PageCount(); ++i)
        EXPECT_FALSE(form.PageControl1->tabIcon(i).isNull()) << form.PageControl1->Pages(i)->objectName().toStdString();
    for (TTreeNode* n = form.TreeView1->Items().GetFirstNode(); n; n = n->GetNext())
        if (!n->Selected() && !n->Expanded()) {
            EXPECT_EQ(Picture(n->icon(0)), Picture(list->Icon(n->ImageIndex()))) << n->Text().toStdString();
        }
    EXPECT_EQ(Picture(form.N3->Action()->icon()), Picture(list->Icon(PicRead)));
    EXPECT_EQ(Picture(form.N4->Action()->icon()), Picture(list->Icon(PicWrite)));
}

TEST_F(FrameTest, HiddenButtonsRunTheirHandlers)
{
    WriteQuietSettings();
    TGpsConfForm form;
    form.show();
    Settle();

    for (const char* name : {"RusButton", "EngButton", "Button44", "ButEngEnd", "CheckUpdateButton", "Dump"}) {
        auto* b = form.findChild<TButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->Visible()) << name;
        EXPECT_TRUE(bool(b->OnClick)) << name;
    }
    EXPECT_EQ(form.Button44->Caption(), "CommonButton");

    form.EngButton->Click();
    EXPECT_EQ(form.ADAPTIVESENS->EditLabel()->Caption(), "The sensitivity of the adaptive mode, % (0..250)");
    form.RusButton->Click();
    EXPECT_EQ(form.ADAPTIVESENS->EditLabel()->Caption(), "Чувствительность адаптива, % (0..250)");
    // The copy phase alone carries a changed source into its duplicate.
    form.Label1->SetCaption(QStringLiteral("source"));
    form.ButEngEnd->Click();
    EXPECT_NE(form.Label746->Caption(), "source");
    form.Button44->Click();
    EXPECT_EQ(form.Label746->Caption(), "source");
}

// A saved configuration is applied before the first language switch, so the
// Iridium data lists hold every item from the start and keep what is ticked.
TEST_F(FrameTest, IridiumDataListsAreWholeBeforeStartUpAndKeepTheirTicks)
{
    WriteQuietSettings();
    TGpsConfForm form;
    TCheckListBox* source = form.IRIDTransferPeriod;
    ASSERT_EQ(source->Items().Count(), 17);
    const QList<TCheckListBox*> lists = {form.IRIDParking, form.IRIDFixTimeReport, form.IRIDControlPoints,
                                          form.IRIDInputsTrigger};
    for (TCheckListBox* list : lists) {
        ASSERT_EQ(list->Items().ToStringList(), source->Items().ToStringList()) << list->Name().toStdString();
        list->SetChecked(16, true);
    }
    form.show();
    Settle();
    for (TCheckListBox* list : lists) {
        EXPECT_EQ(list->Items().Count(), 17) << list->Name().toStdString();
        EXPECT_TRUE(list->Checked(16)) << list->Name().toStdString();
        EXPECT_FALSE(list->Checked(15)) << list->Name().toStdString();
    }
}

// Typing stops at the lengths the record fields are limited to.
TEST_F(FrameTest, TypedLengthLimitsOfTheRecordFields)
{
    WriteQuietSettings();
    TGpsConfForm form;
    const struct {
        TEdit* edit;
        const char* kept;
    } cases[] = {{form.Edit1, "123"}, {form.ADAPTIVESENS->Edit(), "12345678"}};
    for (const auto& c : cases) {
        c.edit->SetText(QString());
        QTest::keyClicks(c.edit, "1234567890");
        EXPECT_EQ(c.edit->Text(), c.kept) << c.edit->objectName().toStdString();
    }
}

// The fuel table's headings are read in full in either language.
TEST_F(FrameTest, FuelTableHeadingsFitTheirColumns)
{
    WriteQuietSettings();
    TGpsConfForm form;
    form.show();
    Settle();
    TStringGrid* grid = form.FuelGrid;
    const QFontMetrics metrics(grid->font());
    for (TMenuItem* language : {form.English1, form.N5}) {
        language->Click();
        for (int c = 0; c < grid->ColCount(); ++c) {
            const QString text = grid->Cells(c, 0);
            // The text and the margins the cell draws around it.
            EXPECT_LE(metrics.horizontalAdvance(text) + 8, grid->ColWidths(c)) << text.toStdString();
        }
    }
}
