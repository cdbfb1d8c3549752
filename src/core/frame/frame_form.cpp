// The frame of the main window: pages, section tree, database browser,
// history pane, status bar, menu and the timers of the live checks; and the
// sizing rules of its regions.
#include "core/frame/framelayout.h"
#include "core/frame/gpsconfform.h"
#include "core/frame/pictures_form.h"
#include "pages/families_form.h"
#include "pages/bindings_form.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The stored section tree: each node's text and its depth.
struct TTreeEntry {
    const char16_t* text;
    // 0 for a top node, at most 2, as BuildTree keeps one parent slot for each of three depths.
    int level;
};

// The order carries the structure: a node belongs to the nearest earlier entry one level up, so
// moving a line can move it under another parent. An entry may be at most one level deeper than
// the one before it.
const TTreeEntry TreeEntries[] = {
    {u"Простой вид", 0},
    {u"Расширенный вид", 0},
    {u"Настройки GSM (SIM1)", 1}, {u"Настройки GSM (SIM2)", 1}, {u"Модем 2", 1}, {u"Настройки WiFi", 1},
    {u"Запись и передача", 1}, {u"Группировка данных", 2}, {u"МинТранс/ЭРА", 2},
    {u"Настройки сервера", 1}, {u"Движение и остановки", 1}, {u"Качество вождения", 1},
    {u"Голосовая связь", 1}, {u"Приоритеты в роуминге", 1},
    {u"Входы", 1}, {u"Входы 1-4", 2}, {u"Входы 5-8", 2}, {u"Аналоговые входы", 2}, {u"Обороты и высокоомный вход", 2},
    {u"События", 1}, {u"Сложные события", 2},
    {u"Контрольные точки", 1}, {u"Динамические контрольные точки", 2},
    {u"ГЛОНАСС", 1},
    {u"1-Wire", 1}, {u"1-Wire ключи и карты", 2}, {u"1-Wire температура", 2},
    {u"RS485", 1}, {u"Расширения RS485", 2}, {u"RS485 - MODBUS", 2}, {u"RS485 MODBUS - произвольные параметры", 2},
    {u"MODBUS STRUNA+", 2},
    {u"RS485 (2)", 1}, {u"Фотокамеры", 2},
    {u"Bluetooth", 1},
    {u"RS232", 1}, {u"RS232 ИГЛА", 2}, {u"RS232 Iridium", 2},
    {u"CAN", 1}, {u"CAN J1939", 2}, {u"Расширения CAN", 2}, {u"Настройка протокола CAN - основное", 2},
    {u"Настройка протокола CAN - общее", 2}, {u"Настройка протокола CAN - дискретные параметры", 2},
    {u"Настройка протокола CAN - состояния", 2}, {u"Настройка протокола CAN - прочее", 2},
    {u"Настройка протокола CAN - произвольные параметры", 2}, {u"CAN легковые", 2}, {u"CAN IRMA MATRIX", 2},
    {u"Безопасность", 1}, {u"Разное", 1},
    {u"Настройки программы", 0},
    {u"Об устройстве", 0},
    {u"Контроль", 0},
    {u"Входы и выходы", 1}, {u"Проверка GSM", 1}, {u"Проверка GSM ONLINE", 1}, {u"Проверка WiFi", 1},
    {u"Проверка GPS/ГЛОНАСС", 1}, {u"Акселерометр", 1}, {u"SD/MMC Browser", 1}, {u"Тахограф", 1},
    {u"MODBUS control", 1}, {u"Топливозаправщик", 1}, {u"Проверка пассажиропотока", 1}, {u"CAN Control", 1},
    {u"О программе", 0},
};

// The parent may be left out because the layout or splitter that takes the panel in later becomes
// the route to its owner. The object name is what the name index finds it by.
TPanel* NewPanel(const char* name, QWidget* parent = nullptr)
{
    auto* panel = new TPanel(parent);
    panel->setObjectName(name);
    return panel;
}

// Returns the pointer with its own type, so a control is made, named and stored in one expression.
// The name has to be set before FControls.Build runs, as the index passes over objects without
// one.
template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

// The order matters: pictures first, then the pages, the frame around them, the name index, the
// controls made in code, the tree and menu, and last the events. Later steps read members that
// earlier ones set, such as PageControl1 for the navigation menu.
void TGpsConfForm::BuildFrame()
{
    // Made before anything else because Button5, the tree and the menu take their pictures from
    // ImageList1, and the page tabs theirs from ImageList3.
    ImageList1 = NewButtonPictures(this);
    ImageList3 = NewPagePictures(this);
// Expanded once per entry of the page list. The assignment inside the argument makes the sheet and
// stores it in its member before setupUi fills it, so a page added to the list needs no further
// line here.
#define ZD_SETUP_PAGE(form, generated, sheet) Ui::generated::setupUi(sheet = new TTabSheet);
    ZD_MAIN_WINDOW_PAGES(ZD_SETUP_PAGE)
#undef ZD_SETUP_PAGE
    PageControl1 = Named(new TPageControl, "PageControl1");
    PageControl1->setUsesScrollButtons(true);
    // The page area fits the window; later pages scroll inside rather than grow it.
    PageControl1->setMinimumSize(200, 100);
// The same list expands here to the sheet pointers, each followed by a comma; the last one is
// legal in a braced list. The sheets are attached in list order, with the title and object name
// that setupUi has given them choosing caption and picture.
#define ZD_PAGE_POINTER(form, generated, sheet) sheet,
    for (TTabSheet* page : {ZD_MAIN_WINDOW_PAGES(ZD_PAGE_POINTER)}) {
        page->SetCaption(page->windowTitle());
        page->SetPageControl(PageControl1);
        page->SetImageIndex(PagePicture(page->objectName()));
    }
    PageControl1->SetImages(ImageList3);
    // Comes after the loop, since a sheet belongs to no page control until SetPageControl has been
    // called on it.
    PageControl1->SetActivePage(TabSheet41); // the page shown since the window's creation

    auto* central = new QWidget(this);
    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    Splitter2 = Named(new QSplitter(Qt::Horizontal, central), "Splitter2");
    Splitter2->setHandleWidth(6);
    // A pane can then be dragged no smaller than its minimum size, which for the tree panel is 50
    // pixels, and cannot vanish at the window's edge.
    Splitter2->setChildrenCollapsible(false);
    centralLayout->addWidget(Splitter2);

    // Section tree.
    Panel30 = NewPanel("Panel30");
    Panel30->setMinimumWidth(50);
    auto* treeLayout = new QVBoxLayout(Panel30);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    TreeView1 = Named(new TTreeView(Panel30), "TreeView1");
    TreeView1->SetChangeDelay(50);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeLayout->addWidget(TreeView1);
    Splitter2->addWidget(Panel30);

    Panel84 = NewPanel("Panel84");
    auto* restLayout = new QHBoxLayout(Panel84);
    restLayout->setContentsMargins(0, 0, 0, 0);
    restLayout->setSpacing(2);
    Splitter2->addWidget(Panel84);
    // With factors 0 and 1 the tree keeps its width when the window is widened and Panel84 takes
    // up the difference.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);

    // Middle column: the page area with its strip, the splitter and the history pane.
    Panel1111 = NewPanel("Panel1111");
    auto* middleLayout = new QVBoxLayout(Panel1111);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    Splitter3 = Named(new QSplitter(Qt::Vertical, Panel1111), "Splitter3");
    Splitter3->setHandleWidth(3);
    Splitter3->setChildrenCollapsible(false);
    middleLayout->addWidget(Splitter3);

    ParameterBox = Named(new TGroupBox, "ParameterBox");
    ParameterBox->setMinimumHeight(1); // the log toggle leaves it one pixel high
    auto* boxLayout = new QVBoxLayout(ParameterBox);
    boxLayout->setContentsMargins(2, 2, 2, 2);
    boxLayout->setSpacing(2);
    boxLayout->addWidget(PageControl1, 1);
    auto* strip = new QHBoxLayout;
    Button5 = Named(new TButton, "Button5");
    Button5->SetCaption(QStringLiteral("Установить"));
    Button5->SetEnabled(false); // enabled while a terminal is connected
    Button5->SetImages(ImageList1); // marks how the last write or read ended
    UnReadBox = Named(new TCheckBox, "UnReadBox");
    UnReadBox->SetCaption(QStringLiteral("Не считывать"));
    CheckBox12 = Named(new TCheckBox, "CheckBox12");
    CheckBox12->SetCaption(QStringLiteral("Защищать"));
    CheckBox12->SetChecked(true);
    SerNum = NewPanel("SerNum");
    SerNum->SetCaption(QStringLiteral("Number"));
    SerNum->setMinimumWidth(60);
    Panel16 = NewPanel("Panel16");
    Panel16->setMinimumWidth(40);
    PanelIMEI = NewPanel("PanelIMEI");
    PanelIMEI->setMinimumWidth(40);
    // The casts give the braced list a single element type; a button and two check boxes would
    // otherwise not deduce one. The order in the list is the order in the strip.
    for (QWidget* w : {static_cast<QWidget*>(Button5), static_cast<QWidget*>(UnReadBox),
                       static_cast<QWidget*>(CheckBox12)})
        strip->addWidget(w);
    strip->addStretch(1);
    for (TPanel* p : {SerNum, Panel16, PanelIMEI}) {
        p->SetBevelOuter(bvLowered);
        p->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        p->setMinimumHeight(22);
        strip->addWidget(p);
    }
    boxLayout->addLayout(strip);
    Splitter3->addWidget(ParameterBox);

    HistoryMemo = Named(new TMemo, "HistoryMemo");
    HistoryMemo->setReadOnly(true);
    HistoryMemo->setMinimumHeight(1);
    HistoryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HistoryMemo->Lines().Add(QString()); // the pane starts with one empty line
    // Beside the log: erase the terminal's records.
    auto* history = new QWidget;
    auto* historyLayout = new QHBoxLayout(history);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->setSpacing(2);
    historyLayout->addWidget(HistoryMemo, 1);
    auto* historyButtons = new QVBoxLayout;
    // Clear every field of the window, as the menu item N19 does.
    Button11 = Named(new TButton, "Button11");
    Button11->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    Button11->SetHint(QStringLiteral("Очистить настройки (в программе)"));
    Button11->setFixedSize(28, 28);
    historyButtons->addWidget(Button11);
    Button37 = Named(new TButton, "Button37");
    Button37->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    Button37->SetHint(QStringLiteral("Удалить записи из устройства"));
    Button37->setFixedSize(28, 28);
    historyButtons->addWidget(Button37);
    historyButtons->addStretch(1);
    historyLayout->addLayout(historyButtons);
    Splitter3->addWidget(history);
    // A taller window enlarges the history pane and leaves the page area at its height, the
    // reverse of the weighting inside ParameterBox, where the page control takes the spare room.
    Splitter3->setStretchFactor(0, 0);
    Splitter3->setStretchFactor(1, 1);
    // The two numbers act as proportions when they do not add up to the splitter's real height: Qt
    // spreads the difference over both panes by their relative size.
    Splitter3->setSizes({LabelFix->y(), 130}); // the stored height of the page area
    restLayout->addWidget(Panel1111, 1);

    // Right column: the device-database browser and the record text.
    Panel79 = NewPanel("Panel79");
    // This column sits in a plain layout, not in a splitter, so its width is constant and
    // Panel1111, with stretch 1, takes every change in the width of Panel84.
    Panel79->setFixedWidth(329);
    auto* rightLayout = new QVBoxLayout(Panel79);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = Named(new QSplitter(Qt::Vertical, Panel79), "Splitter1");
    Splitter1->setChildrenCollapsible(false);
    rightLayout->addWidget(Splitter1);

    Panel80 = NewPanel("Panel80");
    auto* dbLayout = new QVBoxLayout(Panel80);
    dbLayout->setContentsMargins(2, 2, 2, 2);
    dbLayout->setSpacing(2);
    DriveComboBox1 = Named(new TComboBox, "DriveComboBox1");
    DriveComboBox1->Items().Add(QStringLiteral("/"));
    DriveComboBox1->SetItemIndex(0);
    dbLayout->addWidget(DriveComboBox1);
    auto* folderRow = new QHBoxLayout;
    DirectoryListBox1 = Named(new TListBox, "DirectoryListBox1");
    FileListBox1 = Named(new TListBox, "FileListBox1");
    DirectoryListBox1->setMinimumSize(40, 60);
    FileListBox1->setMinimumSize(40, 60);
    folderRow->addWidget(DirectoryListBox1);
    folderRow->addWidget(FileListBox1, 1);
    dbLayout->addLayout(folderRow, 1);
    // The four controls in this panel have no layout. FormResize sets their geometry and wraps
    // them, so a control added here has to be added to its list too.
    FlowPanel1 = NewPanel("FlowPanel1");
    Open = Named(new TButton(FlowPanel1), "Open");
    Open->SetCaption(QStringLiteral("Открыть (Создать)..."));
    SaveAs = Named(new TButton(FlowPanel1), "SaveAs");
    SaveAs->SetCaption(QStringLiteral("Сохранить как..."));
    SerNumPanel = NewPanel("SerNumPanel", FlowPanel1);
    SerNumPanel->SetBevelOuter(bvLowered);
    Delete = Named(new TButton(FlowPanel1), "Delete");
    Delete->SetCaption(QStringLiteral("Удалить из ZDB"));
    // A starting value only; FormResize replaces it with the height of the rows it has placed.
    FlowPanel1->setFixedHeight(56);
    dbLayout->addWidget(FlowPanel1);
    List = Named(new TListBox, "List");
    List->setMinimumHeight(40);
    dbLayout->addWidget(List, 2);
    Splitter1->addWidget(Panel80);

    Panel81 = NewPanel("Panel81");
    Panel81->setMinimumHeight(90);
    auto* recordLayout = new QVBoxLayout(Panel81);
    recordLayout->setContentsMargins(2, 2, 2, 2);
    Memo1 = Named(new TMemo(Panel81), "Memo1");
    Memo1->setMinimumHeight(20);
    recordLayout->addWidget(Memo1);
    Splitter1->addWidget(Panel81);
    restLayout->addWidget(Panel79);

    setCentralWidget(central);

    StatusBar = Named(new TStatusBar(this), "StatusBar");
    StatusBar->Panels().Add()->SetText(QStringLiteral("Ready"));
    StatusBar->Panels().Items(0)->SetWidth(60);
    StatusBar->Panels().Add()->SetWidth(700);
    StatusBar->Panels().Add();
    setStatusBar(StatusBar);

    // Timers of the live checks, stopped until their check starts.
    const auto newTimer = [this](const char* name, int interval) {
        auto* t = new TTimer(this);
        t->setObjectName(name);
        t->SetEnabled(false);
        t->SetInterval(interval);
        return t;
    };
    Timer1 = newTimer("Timer1", 75);
    Timer2 = newTimer("Timer2", 500);
    TimerBLE = newTimer("TimerBLE", 500);
    TimerAccel = newTimer("TimerAccel", 100);
    Timer3 = newTimer("Timer3", 200);
    Timer8 = newTimer("Timer8", 10000);
    TimerGSM = newTimer("TimerGSM", 250);
    TimerWiFi = newTimer("TimerWiFi", 250);
    TimerTacho = newTimer("TimerTacho", 500);
    TimerModbus = newTimer("TimerModbus", 500);
    TimerPP = newTimer("TimerPP", 500);
    TimerZaprav = newTimer("TimerZaprav", 500);
    TimerFlood = newTimer("TimerFlood", 100);
    Timer4 = newTimer("Timer4", 250);
    Timer5 = newTimer("Timer5", 250);
    Timer6 = newTimer("Timer6", 250);
    Timer7 = newTimer("Timer7", 250);
    Timer9 = newTimer("Timer9", 250);
    TimerCC = newTimer("TimerCC", 1000);
    Timer1wire = newTimer("Timer1wire", 1500);
    // The search timer starts with the window (start-up enables it): its
    // first pass comes 1 s later.
    FindDevTimer = newTimer("FindDevTimer", 1000);
    FindDevTimer->SetTag(1);
    SuperUpdate = Named(new TButton(this), "SuperUpdate");
    // A child widget is shown together with its window unless it was hidden explicitly. The
    // buttons from here on are in no layout, so without this call they would appear in the
    // window's corner on top of the frame.
    SuperUpdate->SetVisible(false);
    // The pages' visibility rules are run through these two, never shown.
    UpdateVersionPanels = Named(new TButton(this), "UpdateVersionPanels");
    UpdateHardwarePanel = Named(new TButton(this), "UpdateHardwarePanel");
    for (TButton* b : {UpdateVersionPanels, UpdateHardwarePanel})
        b->SetVisible(false);
    // The language switch's buttons, never shown: the two caption sets, the
    // copy phase and one that does nothing.
    RusButton = Named(new TButton(this), "RusButton");
    EngButton = Named(new TButton(this), "EngButton");
    Button44 = Named(new TButton(this), "Button44");
    Button44->SetCaption(QStringLiteral("CommonButton"));
    ButEngEnd = Named(new TButton(this), "ButEngEnd");
    ButEngEnd->SetCaption(QStringLiteral("ButEngEnd"));
    for (TButton* b : {RusButton, EngButton, Button44, ButEngEnd})
        b->SetVisible(false);
    // Never shown and without a function of their own; a firmware check that
    // ends with a loaded update enables them.
    for (const char* name : {"btCheckFW", "btDownloadFW"})
        Named(new TButton(this), name)->SetVisible(false);
    // Never shown either: the read and the reset, which the menu, the keys
    // and Button11 offer, and two without any function.
    auto* reset = Named(new TButton(this), "ButtonReset");
    reset->SetCaption(QStringLiteral("Очистить настройки (в программе)"));
    for (TButton* b : {Named(new TButton(this), "Button2"), reset, Named(new TButton(this), "Button24"),
                       Named(new TButton(this), "Button43")})
        b->SetVisible(false);

    // Every page and the frame's own controls are made: one walk indexes
    // them by name. What is made from here on joins the index as it is made.
    FControls.Build(this);
    {
        // Objects made in this block are only noted by the recorder and enter the index when a
        // lookup misses or when the block ends, by which time they have their names. Those still
        // unnamed or outside the window at the closing brace are dropped, so code that makes named
        // controls belongs inside.
        TControlIndex::Recorder made(FControls);
        // Numbered rows of controls are made in code, each family from one
        // definition; builders find their places by name.
        BuildPageFamilies(*this);
        BuildTree();
        BuildMenu();
    }
    // Runs after the recorder's block, when the index already holds the controls made in code, and
    // after the tree and splitters exist whose signals it takes.
    BindFrameEvents();

    setMinimumSize(758, 600);
    setMaximumSize(5000, 2000);
}

// Walks the flat table once, keeping in parents the latest node of each depth. Pictures are set in
// a second walk, since they depend on which nodes have children.
void TGpsConfForm::BuildTree()
{
    TreeView1->SetImages(ImageList1);
    TTreeNode* parents[3] = {nullptr, nullptr, nullptr};
    for (const TTreeEntry& e : TreeEntries) {
        // For example, \"Группировка данных\" with level 2 goes under parents[1], which is
        // \"Запись и передача\". Then \"Настройки сервера\" with level 1 goes under parents[0],
        // \"Расширенный вид\", and replaces parents[1]. A level 0 entry gets a null parent and
        // becomes a top node.
        TTreeNode* parent = e.level > 0 ? parents[e.level - 1] : nullptr;
        TTreeNode* node = TreeView1->Items().AddChild(parent, QString::fromUtf16(e.text));
        parents[e.level] = node;
    }
    // Cannot be merged into the loop above: a node has no children yet at the moment it is added,
    // so HasChildren would be false for it and it would get a leaf's pictures.
    for (TTreeNode* n = TreeView1->Items().GetFirstNode(); n; n = n->GetNext())
        SetNodeEnabled(n, true);
}

// Sets the state and the three pictures together so that they cannot disagree. The pictures also
// depend on HasChildren at the time of the call, so a node that gains its first child later needs
// another call.
void TGpsConfForm::SetNodeEnabled(TTreeNode* node, bool enabled)
{
    node->SetEnabled(enabled);
    const TNodePictures pics = NodePictures(enabled, node->HasChildren());
    node->SetImageIndex(pics.normal);
    node->SetSelectedIndex(pics.selected);
    node->SetExpandedImageIndex(pics.expanded);
}

// Needs the pages and their check boxes to exist, because navigation items and several captions
// are read from them. Most entries run the same handlers as the buttons, so a command behaves
// alike from either place.
void TGpsConfForm::BuildMenu()
{
    MainMenu1 = new TMainMenu(menuBar(), this);
    MainMenu1->setObjectName("MainMenu1");
    MainMenu1->SetImages(ImageList1);
    // The member is passed as a reference to the pointer, so the window's own field is set by the
    // call. A null parent puts the item on the menu bar itself. Headings and the language items
    // pass no handler and are left without one here.
    const auto item = [this](TMenuItem* parent, TMenuItem*& member, const char* name, const QString& caption,
                             TNotifyEvent onClick = {}) {
        member = new TMenuItem(this);
        member->SetName(QString::fromLatin1(name));
        member->SetCaption(caption);
        member->OnClick = std::move(onClick);
        (parent ? parent : MainMenu1->Items())->Add(member);
        return member;
    };
    // Turns a member function into the closure OnClick expects. It captures the window, which is
    // also the parent of the items that hold it.
    const auto on = [this](void (TGpsConfForm::*handler)(TObject*)) {
        return [this, handler](TObject* sender) { (this->*handler)(sender); };
    };

    item(nullptr, N18, "N18", QStringLiteral("Файл"));
    item(N18, N19, "N19", QStringLiteral("Очистить настройки в программе"), on(&TGpsConfForm::ButtonResetClick));
    item(N18, zqc1, "zqc1", QStringLiteral("Загрузить настройки из .zqc..."), on(&TGpsConfForm::ButtonLoadCanClick));
    item(N18, zqc2, "zqc2", QStringLiteral("Записать настройки в .zqc..."), on(&TGpsConfForm::Button27Click));
    item(N18, zdb3, "zdb3", QStringLiteral("Открыть (создать) .zdb файл"), on(&TGpsConfForm::OpenClick));
    item(N18, zdb4, "zdb4", QStringLiteral("Сохранить .zdb файл как..."), on(&TGpsConfForm::SaveAsClick));

    // Navigation: one item per page, rebuilt by the language switch.
    zqc1->SetImageIndex(PicFileOpen);
    zqc2->SetImageIndex(PicFileSave);
    zdb3->SetImageIndex(PicFileOpen);
    zdb4->SetImageIndex(PicFileSave);

    item(nullptr, NavigationMenu, "NavigationMenu", QStringLiteral("Навигация"));
    // A page whose tab is hidden still gets an item, made invisible, so items and pages keep the
    // same positions. All of them share N6Click, as do N21 and N22 below, and that handler is
    // given nothing but the sender to tell them apart.
    for (int i = 0; i < PageControl1->PageCount(); ++i) {
        TTabSheet* page = PageControl1->Pages(i);
        auto* nav = new TMenuItem(this);
        nav->SetCaption(page->Caption());
        nav->SetVisible(page->TabVisible());
        nav->OnClick = on(&TGpsConfForm::N6Click);
        NavigationMenu->Add(nav);
    }

    item(nullptr, N1, "N1", QStringLiteral("Устройство"));
    item(N1, N3, "N3", QStringLiteral("Считать настройки"), on(&TGpsConfForm::Button2Click));
    item(N1, N4, "N4", QStringLiteral("Установить настройки"), on(&TGpsConfForm::Button5Click));
    // Button11Click erases the terminal's records and also serves Button37. Button11 itself is
    // bound to ButtonResetClick, so the handler's name does not tell which button runs it.
    item(N1, N2, "N2", QStringLiteral("Удалить записи"), on(&TGpsConfForm::Button11Click));
    N3->SetImageIndex(PicRead);
    N4->SetImageIndex(PicWrite);
    // The item N6 runs ConfigClick; N6Click is the handler of the navigation items, not of this
    // one.
    item(N1, N6, "N6", QStringLiteral("Настройка через сервер"), on(&TGpsConfForm::ConfigClick));
    item(N1, ReadSBIN, "ReadSBIN", QStringLiteral("Считать бинарный .sbin файл"), on(&TGpsConfForm::ReadSBINClick));
    item(N1, N8, "N8", QStringLiteral("Проверить наличие обновлений стабильной версии микропрограммы (прошивки)"),
         on(&TGpsConfForm::CheckUpdateButtonClick));
    item(N1, ReadAllFW, "ReadAllFW", QStringLiteral("Загрузить все возможные прошивки"),
         on(&TGpsConfForm::ReadAllFWClick));

    item(nullptr, N11, "N11", QStringLiteral("Настройки программы"));
    // These captions are read from the check boxes on the pages, so the menu and the box have the
    // same wording from the start. The text is read once, here.
    item(N11, N14, "N14", UnReadBox1->Caption(), on(&TGpsConfForm::N14Click));
    item(N11, zdb1, "zdb1", ClearWhileRead->Caption(), on(&TGpsConfForm::zdb1Click));
    item(N11, zdb2, "zdb2", NotAsk1->Caption(), on(&TGpsConfForm::zdb2Click));
    item(N11, N15, "N15", DeleteRecordsNotAsk->Caption(), on(&TGpsConfForm::N15Click));
    item(N11, N16, "N16", QStringLiteral("Автоматически устанавливать защиту в прибор"), on(&TGpsConfForm::N16Click));
    item(N11, N17, "N17", HideTree->Caption(), on(&TGpsConfForm::N17Click));
    item(N11, N7, "N7", CheckUpdate->Caption(), on(&TGpsConfForm::N7Click));
    item(N11, N9, "N9", CheckFirmware->Caption(), on(&TGpsConfForm::N9Click));
    item(N11, AutoCheckUpdates, "AutoCheckUpdates", QStringLiteral("Загружать прошивки"),
         on(&TGpsConfForm::AutoCheckUpdatesClick));
    item(N11, ChangeDefaultPassword4, "ChangeDefaultPassword4", ChangeDefaultPassword1->Caption(),
         on(&TGpsConfForm::ChangeDefaultPassword2Click));
    // Stored marks, as the boxes they mirror are stored.
    N16->SetChecked(true);
    N7->SetChecked(true);
    N9->SetChecked(true);
    AutoCheckUpdates->SetChecked(true);
    ChangeDefaultPassword4->SetChecked(true);

    item(nullptr, Language1, "Language1", QStringLiteral("Язык/Language"));
    item(Language1, N5, "N5", QStringLiteral("Русский"));
    item(Language1, English1, "English1", QStringLiteral("English"));
    // Neither is ticked here: the caption set of the language applied at
    // start-up ticks its item, and a stored language that is neither leaves both clear.

    item(nullptr, N20, "N20", QStringLiteral("Справка"));
    item(N20, N21, "N21", QStringLiteral("О программе"), on(&TGpsConfForm::N6Click));
    item(N20, N22, "N22", QStringLiteral("Об устройстве"), on(&TGpsConfForm::N6Click));
    item(N20, N23, "N23", QStringLiteral("Сайт производителя"), on(&TGpsConfForm::LinkClick));
    item(N20, N24, "N24", QStringLiteral("Справка"));
    N24->SetVisible(false);

    // The log toggle sits at the right end of the menu bar.
    MemoShow = new TMenuItem(this);
    MemoShow->SetName(QStringLiteral("MemoShow"));
    MemoShow->SetCaption(QStringLiteral("Развернуть лог"));
    MemoShow->OnClick = on(&TGpsConfForm::StatusBarClick);
    auto* memoButton = new QToolButton(menuBar());
    memoButton->setObjectName("MemoShowButton");
    memoButton->setAutoRaise(true);
    // The tool button takes its text, icon and enabled state from the action and triggers it when
    // clicked, so changes go to MemoShow and not to the button. MemoShow is added to no menu; the
    // corner button is where it is seen.
    memoButton->setDefaultAction(MemoShow->Action());
    menuBar()->setCornerWidget(memoButton, Qt::TopRightCorner);
}

namespace {

// The frame's own controls around the pages.
constexpr TEventBinding FrameRows[] = {
    {"PageControl1", TEventKind::Change, &TGpsConfForm::PageControl1Change},
    {"UnReadBox",    TEventKind::Click,  &TGpsConfForm::UnReadBoxClick},
    {"CheckBox12",   TEventKind::Click,  &TGpsConfForm::CheckBox12Click},
    {"Button5",      TEventKind::Click,  &TGpsConfForm::Button5Click},
    {"Button11",     TEventKind::Click,  &TGpsConfForm::ButtonResetClick},
    {"ButtonReset",  TEventKind::Click,  &TGpsConfForm::ButtonResetClick},
    {"Button2",      TEventKind::Click,  &TGpsConfForm::Button2Click},
    {"Button37",     TEventKind::Click,  &TGpsConfForm::Button11Click},
    {"Open",         TEventKind::Click,  &TGpsConfForm::OpenClick},
    {"SaveAs",       TEventKind::Click,  &TGpsConfForm::SaveAsClick},
    {"List",         TEventKind::Click,  &TGpsConfForm::ListClick},
    {"SerNum",       TEventKind::Click,  &TGpsConfForm::SerNumClick},
    {"UpdateVersionPanels", TEventKind::Click, &TGpsConfForm::UpdateVersionPanelsClick},
    {"UpdateHardwarePanel", TEventKind::Click, &TGpsConfForm::UpdateHardwarePanelClick},
};

} // namespace

// Signals that carry their own arguments are connected directly; the rest go through tables that
// name a control, an event and a handler. As the tables refer to controls by text, renaming a
// control means changing its row as well, and the compiler will not notice if that is forgotten.
void TGpsConfForm::BindFrameEvents()
{
    TreeView1->OnChange = [this](TObject* sender, TTreeNode* node) { TreeView1Change(sender, node); };
    connect(Splitter2, &QSplitter::splitterMoved, this, [this] { Splitter2Moved(Splitter2); });
    // Qt emits splitterMoved for a moved handle, not for setSizes, so SetParameterBoxHeight does
    // not set off Splitter3Moved.
    connect(Splitter3, &QSplitter::splitterMoved, this, [this] { Splitter3Moved(Splitter3); });

    // A plain assignment starts the total afresh; the page tables then add what BindEvents returns
    // for each of them.
    FUnboundEvents = BindEvents(*this, FrameRows);
    for (const TEventTable* table : PageEventTables())
        FUnboundEvents += BindEvents(*this, *table);
    BindPageExtras(*this);
    BindProtectionEvents();
    BindLanguageEvents();

    // The link labels start in their resting look.
    LinkMouseLeave(Label89);
    LinkMouseLeave(Label90);
    maplabel->SetFontColor(Qt::blue);
    // font() yields a value that cannot be changed in place, so a copy is made bold and handed
    // back.
    QFont bold = maplabel->font();
    bold.setBold(true);
    maplabel->setFont(bold);
}

// Runs on every resize of the window and does three things: pulls back a page area that has
// outgrown its column, shows or hides the database browser, and lays out the button row.
void TGpsConfForm::FormResize(TObject*)
{
    // Both conditions must hold. With LabelFix at 400 and a column 500 high, a box of 520 is set
    // back to 400; in a column 380 high a box of 390 is left alone, since it is already below the
    // stored height.
    if (ParameterBox->height() > Panel1111->height() && ParameterBox->height() > LabelFix->y())
        SetParameterBoxHeight(LabelFix->y());
    // A page area 600 wide needs Panel84 to be at least 735 wide for the browser to show. Only the
    // two inner panels are switched; Panel79 keeps its fixed width.
    const bool browser = Panel84->width() >= ParameterBox->width() + 135;
    Panel80->SetVisible(browser);
    Panel81->SetVisible(browser);

    // The button row wraps its four buttons by its width.
    const int w = FlowPanel1->width();
    const int bw = FlowButtonWidth(w);
    const int bh = 25, gap = 3;
    int x = 0, y = 0;
    for (QWidget* b : {static_cast<QWidget*>(Open), static_cast<QWidget*>(SaveAs),
                       static_cast<QWidget*>(SerNumPanel), static_cast<QWidget*>(Delete)}) {
        // The test for x > 0 keeps the first button of a row in place even when it is wider than
        // the panel, which would otherwise leave an empty row. With w at 329 and buttons of 150,
        // the second fits (156 + 150 = 306), and the third (312 + 150) starts a new row at y = 28.
        if (x > 0 && x + bw > w) {
            x = 0;
            y += bh + gap;
        }
        b->setGeometry(x + 3, y + 2, bw, bh);
        x += bw + 6;
    }
    // y is the top of the last row, so one row gives 31 pixels, two give 59 and four give 115.
    FlowPanel1->setFixedHeight(y + bh + 2 * gap);
}

// Divides the splitter's present total anew: sizes of 400 and 130 with h = 300 become 300 and 230.
// The history pane is asked for at least one pixel, even when h exceeds the total.
void TGpsConfForm::SetParameterBoxHeight(int h)
{
    const QList<int> sizes = Splitter3->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // Before the splitter has been laid out there is nothing to divide, so only the box itself is
    // resized. value() returns 0 for a missing entry, which leads here as well.
    if (total <= 0) {
        ParameterBox->resize(ParameterBox->width(), h);
        return;
    }
    Splitter3->setSizes({h, qMax(1, total - h)});
    // Makes height() answer h at once, which FormResize relies on when it compares the box with
    // its column.
    ParameterBox->resize(ParameterBox->width(), h);
}

void TGpsConfForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A resize may arrive before BuildFrame has made the controls; FormResize would then use null
    // pointers.
    if (PageControl1)
        FormResize(this);
}

void TGpsConfForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers no drop for a drag that was not accepted on entry. Any URL is let in here, web
    // links included; dropEvent sorts out the local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TGpsConfForm::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    // Called even when no local file was among the URLs, so WMDropFiles can receive an empty list.
    WMDropFiles(paths);
    event->acceptProposedAction();
}
