// Image lists and the controls that show their pictures by index.
#include "vcl/vcl.h"

#include <QAction>
#include <memory>
#include <gtest/gtest.h>

namespace {

QPixmap Filled(Qt::GlobalColor colour)
{
    QPixmap pm(8, 8);
    pm.fill(colour);
    return pm;
}

// The colour an icon shows, or 0 for no picture.
QRgb Shown(const QIcon& icon)
{
    return icon.isNull() ? 0 : icon.pixmap(8, 8).toImage().pixel(4, 4);
}

const QRgb kRed = QColor(Qt::red).rgb();
const QRgb kGreen = QColor(Qt::green).rgb();
const QRgb kBlue = QColor(Qt::blue).rgb();

} // namespace

TEST(VclImages, ButtonShowsThePictureOfItsIndexAndFollowsItsList)
{
    TImageList list(nullptr, 8, 8);
    list.Add(Filled(Qt::red));
    list.Add(Filled(Qt::green));
    TButton button;
    EXPECT_EQ(button.ImageIndex(), -1);
    button.SetImageIndex(1);
    EXPECT_EQ(Shown(button.icon()), 0u);  // no list yet
    button.SetImages(&list);
    EXPECT_EQ(Shown(button.icon()), kGreen);

    // Code that holds the button as a plain object marks it by the property's name.
    QObject* asObject = &button;
    EXPECT_TRUE(asObject->setProperty("ImageIndex", 0));
    EXPECT_EQ(button.ImageIndex(), 0);
    EXPECT_EQ(Shown(button.icon()), kRed);

    button.SetImageIndex(2);  // beyond the list
    EXPECT_EQ(Shown(button.icon()), 0u);
    list.Add(Filled(Qt::blue));
    EXPECT_EQ(Shown(button.icon()), kBlue);
    list.Clear();
    EXPECT_EQ(Shown(button.icon()), 0u);
}

TEST(VclImages, MenuItemsPageTabsAndTreeNodesShowTheirListsPictures)
{
    auto list = std::make_unique<TImageList>(nullptr, 8, 8);
    list->Add(Filled(Qt::red));
    list->Add(Filled(Qt::green));

    TMainMenu menu;
    menu.SetImages(list.get());
    auto* file = new TMenuItem;
    menu.Items()->Add(file);
    auto* open = new TMenuItem;
    open->SetImageIndex(1);
    file->Add(open);  // takes the picture of the menu it joins
    auto* save = new TMenuItem;
    file->Add(save);
    EXPECT_EQ(Shown(open->Action()->icon()), kGreen);
    EXPECT_EQ(Shown(save->Action()->icon()), 0u);
    save->SetImageIndex(0);
    EXPECT_EQ(Shown(save->Action()->icon()), kRed);

    TPageControl pages;
    auto* first = new TTabSheet;
    auto* second = new TTabSheet;
    first->SetImageIndex(0);
    pages.addTab(first, "A");
    pages.addTab(second, "B");
    pages.SetImages(list.get());
    second->SetImageIndex(1);
    EXPECT_EQ(Shown(pages.tabIcon(0)), kRed);
    EXPECT_EQ(Shown(pages.tabIcon(1)), kGreen);

    TTreeView tree;
    tree.SetImages(list.get());
    TTreeNode* node = tree.Items().Add(nullptr, "Простой вид");
    node->SetImageIndex(1);
    EXPECT_EQ(Shown(node->icon(0)), kGreen);

    // A list that goes leaves no picture behind and nothing to reach back into.
    list.reset();
    EXPECT_EQ(menu.Images(), nullptr);
    EXPECT_EQ(Shown(open->Action()->icon()), 0u);
    EXPECT_EQ(Shown(pages.tabIcon(1)), 0u);
    EXPECT_EQ(Shown(node->icon(0)), 0u);
    open->SetImageIndex(0);
    second->SetImageIndex(0);
    EXPECT_EQ(Shown(open->Action()->icon()), 0u);
}
