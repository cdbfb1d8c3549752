#pragma once
// Sizing rules of the main window's frame that need no window.

// Width of each of the four buttons of the database button row for a row w
// pixels wide: one per line below 270, then two, three and four per line, and
// 150 pixels from 624 on.
int FlowButtonWidth(int rowWidth);

// Picture indexes of a section-tree node (image list ImageList1) by state.
struct TNodePictures {
    int normal;
    int selected;
    int expanded; // -1: none
};
TNodePictures NodePictures(bool enabled, bool hasChildren);
