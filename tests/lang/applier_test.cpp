/*
 * The tests parse small caption catalogues from JSON, apply their rows to a sample window and read
 * the controls back in Russian (language 0) and English (language 1). The fixture parses the
 * catalogue above its code, builds the controls its rows name and fills a target with the main
 * window, a second window, operand values and a callback for call rows. Controls must exist before
 * rows are applied, because a name that isn't found comes back as a problem instead of stopping
 * the run. The last two tests build catalogues and windows of their own, to check which rows
 * follow a changed operand and how copies find their source across catalogues.
 */
#include "lang/captionapplier_form.h"
#include "sample_form.h"

#include <gtest/gtest.h>

namespace {

// One row per property kind and per mark, in the JSON form of the catalogue.
const char kCatalogue[] = R"json({
  "sections": [
    { "id": "sample", "title": "Sample window", "rows": [
      {"c": "Label1", "p": "Caption", "ru": "Порог, м/c", "en": "Threshold, m/s"},
      {"c": "Label2", "p": "Width", "from": "Label1", "add": 5},
      {"c": "Button1", "p": "Caption", "ru": "Установить", "en": "Setup"},
      {"c": "Button1", "p": "Hint", "ru": "Очистить настройки (в программе)", "en": "Clear fields (in program)"},
      {"c": "CheckBox1", "p": "Caption", "ru": "Защищать", "en": "AutoProtect"},
      {"c": "GroupBox1", "p": "Caption", "ru": "Настройки", "en": "Configuration"},
      {"c": "Panel1", "p": "Caption", "ru": "Внутренний ГЛОНАСС", "en": "Embedded GLONASS", "if": "InternalGlonass!=0"},
      {"c": "Panel1", "p": "Caption", "ru": "Внутренний ГЛОНАСС отсутствует", "en": "No embedded GLONASS", "if": "InternalGlonass=0"},
      {"c": "RadioGroup1", "p": "Caption", "ru": "Режим", "en": "Mode"},
      {"c": "RadioGroup1", "p": "Items[0]", "ru": "Простой", "en": "Simple"},
      {"c": "RadioGroup1", "p": "Items[1]", "ru": "Счётчик", "en": "Counter"},
      {"c": "RadioGroup1", "p": "Items[3]", "ru": "3 - пассажиропоток", "en": "3 - APC", "if": "RadioGroup1.Count>3"},
      {"c": "TabSheet1", "p": "Caption", "ru": "Разное", "en": "Miscellaneous"},
      {"c": "LabeledEdit1", "p": "EditLabel.Caption", "ru": "Пароль", "en": "Password"},
      {"c": "ComboBox1", "p": "Items[0]", "ru": "По времени", "en": "By time"},
      {"c": "ComboBox1", "p": "Items[1]", "ru": "По расстоянию", "en": "By distance"},
      {"c": "OperatorsComboBox", "p": "Text", "ru": "Выберите оператора из списка", "en": "Select operator from the list", "if": "OperatorsComboBox.ItemIndex=-1"},
      {"c": "CheckListBox1", "p": "Items[0]", "ru": "Зажигание", "en": "Ignition"},
      {"c": "CheckListBox1", "p": "Items[1]", "ru": "Тревога", "en": "Alarm"},
      {"c": "CheckListBox1", "p": "Items[2]", "ru": "Зарезервировано", "en": "Reserved", "if": "FirmwareNumber<=1250"},
      {"c": "CheckListBox1", "p": "Items[2]", "ru": "MV-MARKER-BT", "en": "MV-MARKER-BT", "if": "FirmwareNumber>1250"},
      {"c": "Grid1", "p": "Cells[1,0]", "ru": "Адрес", "en": "Address"},
      {"c": "Grid1", "p": "Cells[0,*]", "ru": "Датчик ", "en": "Sensor ", "form": "rowNumber"},
      {"c": "Label3", "p": "Caption", "ru": "Программа, версия ", "en": "Program, version ", "form": "windowCaption"},
      {"c": "Label4", "p": "Caption", "from": "Label1"},
      {"c": "Label5", "p": "Caption", "ru": {"from": "RadioGroup1", "fromProp": "Items[1]"}, "en": "Own English"},
      {"c": "Label6", "p": "Caption", "ru": "Только по-русски", "en": null},
      {"c": "Tree1", "p": "Items[*]", "translate": true},
      {"c": "Label7", "p": "Caption", "translate": "Контроль"},
      {"c": "ImageAbout", "p": "Picture", "ru": "_RUSImageAbout", "en": "_ENGImageAbout"},
      {"c": "Image8", "p": "Visible", "ru": true, "en": false},
      {"c": "N3", "p": "Caption", "ru": "Считать настройки", "en": "Read configuration"},
      {"c": "N3", "p": "Hint", "ru": "Чтение", "en": "Reading"},
      {"c": "N5", "p": "Checked", "ru": true, "en": null},
      {"c": "English1", "p": "Checked", "ru": null, "en": true},
      {"c": "Server", "p": "Caption", "ru": "Настройка прибора через сервер", "en": "Device configuration via server"},
      {"c": "Server.Label1", "p": "Caption", "ru": "Адрес сервера", "en": "Server address"},
      {"c": "Copies{1..3}", "p": "Caption", "from": "Button1"},
      {"call": "Done{1..2}"}
    ]}
  ]
})json";

// Holds the texts of the window by object name, so that two states can be compared as a whole. The
// defaulted comparison compares the maps, and a missing entry counts as a difference.
struct Snapshot {
    std::map<std::string, QString> texts;
    bool operator==(const Snapshot&) const = default;
};

// Builds the window anew for each test. The starting texts are mostly placeholders such as "a" or
// "x", so a row that wasn't applied is easy to notice.
class Applier : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStringList errors;
        catalogue = CaptionCatalogue::FromJson(kCatalogue, "sample.json", &errors);
        // A row that does not parse would make every later failure misleading, so the test ends
        // here with the parser's messages.
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

        f.Add<TLabel>("Label1");
        f.Add<TLabel>("Label2");
        f.Add<TButton>("Button1");
        f.Add<TCheckBox>("CheckBox1");
        f.Add<TGroupBox>("GroupBox1");
        f.Add<TPanel>("Panel1");
        // Three items, so the row for Items[3], which asks for a count above 3, must be skipped.
        // The chosen index 1 has to survive the change of texts.
        f.AddRadioGroup("RadioGroup1", {"a", "b", "c"}, 1);
        auto* pages = f.Add<TPageControl>("PageControl1");
        auto* sheet = new TTabSheet;
        sheet->setObjectName("TabSheet1");
        sheet->SetPageControl(pages);
        f.Add<TLabeledEdit>("LabeledEdit1")->SetText("secret");
        combo = f.AddCombo("ComboBox1", {"x", "y"}, 1);
        // Disabled on purpose: its texts must change all the same, and it must still be disabled
        // afterwards.
        combo->SetEnabled(false);
        operators = f.AddCombo("OperatorsComboBox", {"MTS", "Beeline"});
        // This style has an editable text, which lets the control show a prompt that is not among
        // its items.
        operators->SetStyle(csDropDown);
        // With nothing chosen, the condition ItemIndex=-1 holds and the prompt row applies.
        operators->SetItemIndex(-1);
        checks = f.AddCheckList("CheckListBox1", {"a", "b", "c"});
        // Checked before the texts change, to show that a mark stays with its position.
        checks->SetChecked(1, true);
        grid = f.Add<TStringGrid>("Grid1");
        grid->SetColCount(3);
        // Twelve rows let the row-number form be checked on one and two digits, from row 1 to row
        // 11.
        grid->SetRowCount(12);
        for (const char* n : {"Label3", "Label4", "Label5", "Label6", "Label7", "Copies1", "Copies2", "Copies3"})
            f.Add<TLabel>(n);
        auto* tree = f.Add<TTreeView>("Tree1");
        // Tree rows carry no texts of their own in the catalogue. Each node is translated from
        // what it shows, so the nodes need real captions here.
        TTreeNode* top = tree->Items().Add(nullptr, "Простой вид");
        tree->Items().AddChild(top, "Модем 2");
        tree->Items().Add(nullptr, "Bluetooth");
        // Each picture has its own colour, so one pixel tells which of them was copied into
        // ImageAbout. The two language pictures are hidden and serve only as sources.
        f.AddImage("ImageAbout", Qt::white);
        f.AddImage("_RUSImageAbout", Qt::red)->SetVisible(false);
        f.AddImage("_ENGImageAbout", Qt::blue)->SetVisible(false);
        f.Add<TImage>("Image8");
        TMenuItem* device = f.AddMenuItem(nullptr, "Device1", "Устройство");
        f.AddMenuItem(device, "N3", "?");
        TMenuItem* language = f.AddMenuItem(nullptr, "Language1", "Язык/Language");
        for (TMenuItem* item : {f.AddMenuItem(language, "N5", "Русский"), f.AddMenuItem(language, "English1", "English")}) {
            // Being radio items of one group, these two exclude each other: checking one unchecks
            // the other.
            item->SetRadioItem(true);
            item->SetGroupIndex(1);
        }
        // A separate window, not a child of the main one. Its label has the same name as one
        // there, so the prefix in "Server.Label1" is what must tell them apart.
        server = std::make_unique<QWidget>();
        auto* serverLabel = new TLabel(server.get());
        serverLabel->setObjectName("Label1");

        // The target keeps plain pointers to both windows; the fixture owns them and declares the
        // target after them, so it is destroyed first.
        target.root = f.window.get();
        target.windows.insert("Server", server.get());
        // Operands that are not read from a control. The number 9999 satisfies
        // FirmwareNumber>1250, and 0 selects the "absent" caption.
        target.values = {{"FirmwareNumber", 9999}, {"InternalGlonass", 0}};
        target.call = [this](const QString& name, QObject* sender) {
            // Returning false tells the applier that the name is unknown, and it then reports the
            // row as a problem.
            if (!name.startsWith("Done"))
                return false;
            calls << name;
            // The sender is read when the call is made, so it may be assigned after this function
            // was set up.
            EXPECT_EQ(sender, target.sender);
            return true;
        };
        target.sender = f.window.get();
    }

    // Searches the main window only. The name must exist there, since the result is used without a
    // check for null.
    QString Caption(const char* name) { return f.window->findChild<TLabel*>(name)->Caption(); }
    TMenuItem* Menu(const char* name) { return f.window->findChild<TMenuItem*>(name); }

    QList<CaptionProblem> Apply(int language) { return ApplyCaptionRows(catalogue, language, target); }

    // Collects the texts that a change of language alters, not marks or selections, which the
    // tests check by themselves.
    Snapshot Take()
    {
        Snapshot s;
        for (QWidget* w : f.window->findChildren<QWidget*>())
            if (auto* l = qobject_cast<QLabel*>(w))
                s.texts[w->objectName().toStdString()] = l->text();
        s.texts["RadioGroup1"] = f.window->findChild<TRadioGroup*>("RadioGroup1")->ItemList().join('|');
        s.texts["ComboBox1"] = combo->Items().ToStringList().join('|');
        s.texts["CheckListBox1"] = checks->Items().ToStringList().join('|');
        // Two cells stand for the grid: one filled by the row-number form and one by a plain cell
        // row.
        s.texts["Grid1"] = grid->Cells(0, 1) + grid->Cells(1, 0);
        s.texts["N3"] = Menu("N3")->Caption();
        return s;
    }

    SampleForm f;
    std::unique_ptr<QWidget> server;
    CaptionCatalogue catalogue;
    CaptionTarget target;
    TComboBox* combo = nullptr;
    TComboBox* operators = nullptr;
    TCheckListBox* checks = nullptr;
    TStringGrid* grid = nullptr;
    QStringList calls;
};

TEST_F(Applier, SetsEveryPropertyKindInRussian)
{
    // No problems are expected: rows skipped by their condition, or without a text for this
    // language, are not errors.
    EXPECT_TRUE(Apply(0).isEmpty());

    EXPECT_EQ(Caption("Label1"), "Порог, м/c");
    EXPECT_EQ(f.window->findChild<TButton*>("Button1")->Caption(), "Установить");
    EXPECT_EQ(f.window->findChild<TButton*>("Button1")->Hint(), "Очистить настройки (в программе)");
    EXPECT_EQ(f.window->findChild<TCheckBox*>("CheckBox1")->Caption(), "Защищать");
    EXPECT_EQ(f.window->findChild<TGroupBox*>("GroupBox1")->Caption(), "Настройки");
    // InternalGlonass is 0, so of the two rows for this caption only the second applies.
    EXPECT_EQ(f.window->findChild<TPanel*>("Panel1")->Caption(), "Внутренний ГЛОНАСС отсутствует");
    auto* group = f.window->findChild<TRadioGroup*>("RadioGroup1");
    EXPECT_EQ(group->Caption(), "Режим");
    EXPECT_EQ(group->ItemList(), QStringList({"Простой", "Счётчик", "c"}));  // item 3 neither set nor added
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(f.window->findChild<TTabSheet*>("TabSheet1")->Caption(), "Разное");
    auto* edit = f.window->findChild<TLabeledEdit*>("LabeledEdit1");
    // The row names the label that belongs to the edit; the text in the field itself is left
    // alone.
    EXPECT_EQ(edit->EditLabel()->Caption(), "Пароль");
    EXPECT_EQ(edit->Text(), "secret");
    EXPECT_EQ(operators->Text(), "Выберите оператора из списка");
    // Two rows compete for item 2, and 9999 is above 1250, so the second one gives the text.
    EXPECT_EQ(checks->Items().ToStringList(), QStringList({"Зажигание", "Тревога", "MV-MARKER-BT"}));
    EXPECT_TRUE(checks->Checked(1));
    EXPECT_FALSE(checks->Checked(0));
    EXPECT_EQ(grid->Cells(1, 0), "Адрес");
    // The star starts at row 1, so the corner cell stays empty.
    EXPECT_EQ(grid->Cells(0, 0), "");
    EXPECT_EQ(grid->Cells(0, 1), "Датчик 1");
    EXPECT_EQ(grid->Cells(0, 11), "Датчик 11");
    // This form puts the program's name and version after the row's text.
    EXPECT_EQ(Caption("Label3"), "Программа, версия ZD.Paramix 3.4");
    EXPECT_EQ(Caption("Label4"), "Порог, м/c");
    // The Russian text is copied from item 1 of the radio group, which its own row has just set.
    EXPECT_EQ(Caption("Label5"), "Счётчик");
    EXPECT_EQ(Caption("Label6"), "Только по-русски");
    EXPECT_EQ(Caption("Label7"), "Контроль");
    // Red is the colour of the Russian picture, so the image was copied from that control.
    EXPECT_EQ(f.window->findChild<TImage*>("ImageAbout")->Picture().Pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(f.window->findChild<TImage*>("Image8")->Visible());
    EXPECT_EQ(Menu("N3")->Caption(), "Считать настройки");
    EXPECT_EQ(Menu("N3")->Hint(), "Чтение");
    EXPECT_TRUE(Menu("N5")->Checked());
    // This row has null for Russian and writes nothing. The item is unchecked because N5 of the
    // same group was checked.
    EXPECT_FALSE(Menu("English1")->Checked());
    // The window's name alone addresses the window itself, so its caption becomes the title.
    EXPECT_EQ(server->windowTitle(), "Настройка прибора через сервер");
    EXPECT_EQ(server->findChild<TLabel*>("Label1")->Caption(), "Адрес сервера");
    // The range in the name stands for Copies1 to Copies3, and each takes the caption of Button1.
    // The call row expands in the same way to Done1 and Done2.
    EXPECT_EQ(Caption("Copies3"), "Установить");
    EXPECT_EQ(calls, QStringList({"Done1", "Done2"}));

    // The width is worked out from the label's new caption plus the 5 in the row. It matches only
    // if the caption was set before the width was copied.
    const int width = f.window->findChild<TLabel*>("Label1")->sizeHint().width() + 5;
    EXPECT_EQ(f.window->findChild<TLabel*>("Label2")->width(), width);
}

TEST_F(Applier, SwitchesToEnglishAndBackWithoutTouchingStateOrUnchangedTexts)
{
    Apply(0);
    // Taken after the first pass, so it holds catalogue texts and not the placeholders.
    const Snapshot russian = Take();
    // Exactly on the limit: 1250 still meets FirmwareNumber<=1250, so item 2 must become
    // "Reserved".
    target.values["FirmwareNumber"] = 1250;
    target.values["InternalGlonass"] = 1;
    // With an operator chosen, the condition of the prompt row fails and the choice must stay
    // visible.
    operators->SetItemIndex(1);

    EXPECT_TRUE(Apply(1).isEmpty());
    EXPECT_EQ(Caption("Label1"), "Threshold, m/s");
    EXPECT_EQ(f.window->findChild<TPanel*>("Panel1")->Caption(), "Embedded GLONASS");
    EXPECT_EQ(combo->Items().ToStringList(), QStringList({"By time", "By distance"}));
    EXPECT_EQ(operators->Text(), "Beeline");  // a chosen operator keeps its text
    EXPECT_EQ(checks->Items().ToStringList(), QStringList({"Ignition", "Alarm", "Reserved"}));
    EXPECT_EQ(grid->Cells(0, 3), "Sensor 3");
    EXPECT_EQ(Caption("Label4"), "Threshold, m/s");
    EXPECT_EQ(Caption("Label5"), "Own English");
    EXPECT_EQ(Caption("Label6"), "Только по-русски");  // the English set leaves it alone
    EXPECT_EQ(Caption("Label7"), "Control");
    auto* tree = f.window->findChild<TTreeView*>("Tree1");
    EXPECT_EQ(tree->Items().Item(0)->Text(), "Simple view");
    // Nodes are counted depth first: 0 is the first top node, 1 its child and 2 the second top
    // node. The last one reads the same in both languages.
    EXPECT_EQ(tree->Items().Item(1)->Text(), "Second modem");
    EXPECT_EQ(tree->Items().Item(2)->Text(), "Bluetooth");
    // Blue is the English picture, so the image is replaced on each change of language and not
    // only filled once.
    EXPECT_EQ(f.window->findChild<TImage*>("ImageAbout")->Picture().Pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(f.window->findChild<TImage*>("Image8")->Visible());
    EXPECT_TRUE(Menu("English1")->Checked());
    EXPECT_FALSE(Menu("N5")->Checked());
    EXPECT_EQ(server->findChild<TLabel*>("Label1")->Caption(), "Server address");

    // The disabled list keeps its state and its choice under the new texts.
    EXPECT_FALSE(combo->Enabled());
    EXPECT_EQ(combo->ItemIndex(), 1);
    // The shown text must follow the item it belongs to: index 1 was "y" at first and now reads
    // "By distance".
    EXPECT_EQ(combo->Text(), "By distance");
    EXPECT_TRUE(checks->Checked(1));
    EXPECT_EQ(f.window->findChild<TRadioGroup*>("RadioGroup1")->ItemIndex(), 1);

    // The operands have to go back first. With 1250 left in place, item 2 would read
    // "Зарезервировано" and the comparison with the first snapshot would fail.
    target.values["FirmwareNumber"] = 9999;
    target.values["InternalGlonass"] = 0;
    Apply(0);
    Apply(0);  // the same language twice gives the same window
    EXPECT_EQ(Take(), russian);
    // The nodes are translated from their current text, so this also proves that the way back from
    // English works.
    EXPECT_EQ(tree->Items().Item(0)->Text(), "Простой вид");
    EXPECT_FALSE(combo->Enabled());
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(Applier, ReportsEveryRowItCannotApplyAndGoesOn)
{
    QStringList errors;
    // Each row is faulty in its own way, and each parses: the errors lie in what the rows refer
    // to, which shows only when they are applied to a window.
    const CaptionCatalogue faulty = CaptionCatalogue::FromJson(R"json({"sections": [{"id": "faulty", "rows": [
        {"c": "NoSuchLabel", "p": "Caption", "ru": "а", "en": "a"},
        {"c": "LabeledEdit1", "p": "Caption", "ru": "а", "en": "a"},
        {"c": "Label1", "p": "Caption", "from": "NoSource"},
        {"c": "ComboBox1", "p": "Items[5]", "ru": "а", "en": "a"},
        {"c": "ImageAbout", "p": "Picture", "ru": "_RUSNoTwin", "en": "_ENGNoTwin"},
        {"c": "Label1", "p": "Caption", "ru": "а", "en": "a", "if": "Unknown=1"},
        {"c": "Server.NoSuchLabel", "p": "Caption", "ru": null, "en": "a"},
        {"call": "NoSuchHandler"},
        {"c": ["Label2", "NoSuchLabel2"], "p": "Caption", "ru": "дошло", "en": "arrived"},
        {"c": "Label1", "p": "Caption", "from": "ComboBox1", "fromProp": "Items[7]"},
        {"c": "ImageAbout", "p": "Caption", "ru": "а", "en": "a"}
    ]}]})json", "faulty.json", &errors);
    // Rows 3, 6 and 10 aim at this label and all of them must fail, so its text has to be
    // unchanged at the end.
    f.window->findChild<TLabel*>("Label1")->SetCaption("kept");
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    const QList<CaptionProblem> problems = ApplyCaptionRows(faulty, 0, target);
    QStringList seen;
    for (const CaptionProblem& p : problems)
        seen << QString("%1:%2").arg(p.row).arg(p.control);
    // Row 7 is reported in Russian although only English would write it.
    EXPECT_EQ(seen, QStringList({"1:NoSuchLabel", "2:LabeledEdit1", "3:NoSource", "4:ComboBox1", "5:_RUSNoTwin",
                                 "6:Unknown", "7:Server.NoSuchLabel", "8:NoSuchHandler", "9:NoSuchLabel2",
                                 "10:ComboBox1", "11:ImageAbout"}));
    // Row 9 names two controls. The missing one is reported, and the one that exists still gets
    // its text.
    EXPECT_EQ(Caption("Label2"), "дошло");
    EXPECT_EQ(Caption("Label1"), "kept");  // a missing source item blanks nothing
    // Index 5 lies outside a list of two, and the list is not extended to reach it.
    EXPECT_EQ(combo->Items().Count(), 2);
}

// After a change of the write method, the firmware number or the GLONASS flag
// only the rows that read it, and the copies of what they set, are applied.
TEST(DependentRows, FollowTheChangedOperandAndItsCopiesOnly)
{
    QStringList errors;
    const CaptionCatalogue cat = CaptionCatalogue::FromJson(R"json({"sections": [{"id": "s", "rows": [
        {"c": "Other", "p": "Caption", "ru": "другое", "en": "other"},
        {"c": "Label256", "p": "Caption", "ru": "Период записи точек (сек):", "en": "Record period (s)", "if": "WriteMethod.ItemIndex=0"},
        {"c": "Label256", "p": "Caption", "ru": "Интервал записи (м):", "en": "Record interval (m)", "if": "WriteMethod.ItemIndex!=0"},
        {"c": "Label17", "p": "Caption", "from": "Label256"},
        {"c": "Panel1", "p": "Caption", "ru": "Внутренний ГЛОНАСС", "en": "Embedded GLONASS", "if": "InternalGlonass!=0"},
        {"c": "Panel1", "p": "Caption", "ru": "Внутренний ГЛОНАСС отсутствует", "en": "No embedded GLONASS", "if": "InternalGlonass=0"}
    ]}]})json", "dependent.json", &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    SampleForm f;
    auto* other = f.Add<TLabel>("Other");
    auto* label256 = f.Add<TLabel>("Label256");
    auto* label17 = f.Add<TLabel>("Label17");
    auto* panel = f.Add<TPanel>("Panel1");
    // Index 1 makes the condition WriteMethod.ItemIndex!=0 true, so the interval caption is the
    // one to expect.
    auto* method = f.AddCombo("WriteMethod", {"По времени", "По расстоянию"}, 1);
    CaptionTarget target;
    target.root = f.window.get();
    target.values["FirmwareNumber"] = 9999;
    target.values["InternalGlonass"] = 1;

    // Only the operand's name is passed. The two rows for Label256 read it, and Label17 is taken
    // along because it copies Label256.
    EXPECT_TRUE(ApplyDependentRows(cat, 1, target, {"WriteMethod"}).isEmpty());
    EXPECT_EQ(label256->Caption(), "Record interval (m)");
    EXPECT_EQ(label17->Caption(), "Record interval (m)");
    EXPECT_TRUE(other->Caption().isEmpty());
    // Still empty, since this caption depends on InternalGlonass, which was not named as changed.
    EXPECT_TRUE(panel->Caption().isEmpty());

    // Changing the index alone updates no caption; the rows have to be applied again. This time
    // two operands are named in one call and both groups must follow.
    method->SetItemIndex(0);
    EXPECT_TRUE(ApplyDependentRows(cat, 0, target, {"InternalGlonass", "WriteMethod"}).isEmpty());
    EXPECT_EQ(label17->Caption(), QStringLiteral("Период записи точек (сек):"));
    EXPECT_EQ(panel->Caption(), QStringLiteral("Внутренний ГЛОНАСС"));
    // This row has no condition and copies nothing, so it is never part of a dependent pass.
    EXPECT_TRUE(other->Caption().isEmpty());
}

// Rows of one page's file may copy a control that another page's file sets:
// the copy takes the text of the chosen language in whichever order the
// files are read.
TEST(CopiedCaptions, DoNotDependOnTheOrderOfTheFiles)
{
    QStringList errors;
    const CaptionCatalogue can = CaptionCatalogue::FromJson(R"json({"sections": [{"id": "can", "rows": [
        {"c": "ClearCAN", "p": "Caption", "ru": "Очистить поля", "en": {"from": "AnalogDefault"}},
        {"c": "Label9", "p": "Caption", "from": "ClearCAN"}
    ]}]})json", "can.json", &errors);
    const CaptionCatalogue inputs = CaptionCatalogue::FromJson(R"json({"sections": [{"id": "inputs", "rows": [
        {"c": "AnalogDefault", "p": "Caption", "ru": "Установить настройки по умолчанию", "en": "Default settings"}
    ]}]})json", "inputs.json", &errors);
    // Both catalogues add to the same list of errors, so one check covers them.
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    for (bool canFirst : {true, false}) {
        CaptionCatalogue cat;
        // Appending joins the rows in the given order, so each pass puts the copy once before and
        // once after its source.
        cat.Append(canFirst ? can : inputs, &errors);
        cat.Append(canFirst ? inputs : can, &errors);
        SampleForm f;
        auto* source = f.Add<TButton>("AnalogDefault");
        // The source already shows its Russian text, as after an earlier pass. A copy that merely
        // read the control before its English row ran would get Russian, and the checks below
        // would notice.
        source->SetCaption(QStringLiteral("Установить настройки по умолчанию"));
        auto* copy = f.Add<TButton>("ClearCAN");
        auto* second = f.Add<TLabel>("Label9");
        CaptionTarget target;
        target.root = f.window.get();

        EXPECT_TRUE(ApplyCaptionRows(cat, 1, target).isEmpty());
        EXPECT_EQ(copy->Caption(), "Default settings") << "can first: " << canFirst;
        // A copy of a copy: the English text goes from AnalogDefault to ClearCAN and from there to
        // Label9.
        EXPECT_EQ(second->Caption(), "Default settings") << "can first: " << canFirst;
        EXPECT_TRUE(ApplyCaptionRows(cat, 0, target).isEmpty());
        // In Russian this row has a text of its own, so the source must not be used for it.
        EXPECT_EQ(copy->Caption(), QStringLiteral("Очистить поля")) << "can first: " << canFirst;
    }

    // The rows that follow a changed operand: the copy in the earlier file
    // follows its conditional source in the later one.
    const CaptionCatalogue simple = CaptionCatalogue::FromJson(R"json({"sections": [{"id": "simple", "rows": [
        {"c": "Label17", "p": "Caption", "from": "Label256"}
    ]}]})json", "simple.json", &errors);
    const CaptionCatalogue recording = CaptionCatalogue::FromJson(R"json({"sections": [{"id": "recording", "rows": [
        {"c": "Label256", "p": "Caption", "ru": "Период записи точек (сек):", "en": "Record period (s)", "if": "WriteMethod.ItemIndex=0"},
        {"c": "Label256", "p": "Caption", "ru": "Интервал записи (м):", "en": "Record interval (m)", "if": "WriteMethod.ItemIndex!=0"}
    ]}]})json", "recording.json", &errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    CaptionCatalogue cat;
    // The copy goes in first, so its row stands before the rows that set its source.
    cat.Append(simple, &errors);
    cat.Append(recording, &errors);
    SampleForm f;
    f.Add<TLabel>("Label256");
    auto* label17 = f.Add<TLabel>("Label17");
    // Index 1 again selects the interval caption through the condition on the list.
    f.AddCombo("WriteMethod", {"По времени", "По расстоянию"}, 1);
    CaptionTarget target;
    target.root = f.window.get();
    EXPECT_TRUE(ApplyDependentRows(cat, 1, target, {"WriteMethod"}).isEmpty());
    // The label starts empty, so this text can only come from Label256 after its conditional row
    // was applied.
    EXPECT_EQ(label17->Caption(), "Record interval (m)");
}

}  // namespace
