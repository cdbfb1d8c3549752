#pragma once
// The main window's image lists, drawn in code.
#include <QString>

class QObject;
class TImageList;

// Pictures of image list ImageList1 by index: the section tree's node pictures,
// the marks of the write button and of the live checks' start buttons, and
// the pictures of the file and device menus.
enum TButtonPicture {
    PicPage = 0,
    PicPageSelected = 1,
    PicPageDisabled = 2,
    PicFolder = 3,
    PicFolderOpen = 4,
    PicFailure = 5,
    PicSuccess = 6,
    PicSkipped = 7,
    PicRead = 8,
    PicWrite = 9,
    PicFolderDisabled = 10,
    PicFolderSelected = 11,
    PicFileOpen = 12,
    PicFileSave = 13,
};

// ImageList1: 16 x 16 pictures in the order above.
TImageList* NewButtonPictures(QObject* owner);
// ImageList3: one picture per kind of page, 16 x 16.
TImageList* NewPagePictures(QObject* owner);
// The picture of ImageList3 that the page of this stored name shows on its tab.
int PagePicture(const QString& pageName);
