// In English the windows show no Cyrillic: every text of every control of the
// main window (pages, frame, menus, tree), of the configuration-server window
// and of its one-command dialog is walked after a full switch to English.
// The few texts that stay Russian on purpose are declared below, each with
// its reason.
#include "core/frame/gpsconfform.h"
#include "frame/frame_fixture.h"
#include "server/commanddialog_form.h"
#include "server/serverwindow_form.h"
#include "server/serverwindows_form.h"
#include "vcl/vcl.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Texts that stay Russian in English: a pattern of control names (the whole
// name), the text, and why. The caption sets have no English for any of them.
struct Kept {
    const char* controls;
    const char16_t* text;
    const char* reason;
};
const Kept KeptRussian[] = {
    {"N5", u"Русский", "the language item names its language in that language"},
    {"Language1", u"Язык/Language", "the language menu reads the same in both languages"},
    {"LanguageBox", u"Русский", "the hidden language box lists the languages by their own names"},
    {"N24", u"Справка", "a hidden menu item that no caption set names"},
    {"CANPush", u"Пыщь!", "a hidden button of the CAN check whose one caption no caption set names"},
    {"ButtonReset", u"Очистить настройки (в программе)", "a hidden button whose one caption no caption set names"},
    {"ButtonCARD", u"Сontinuous mode (card in reader)", "the catalogue's English text, kept exact, begins with a Cyrillic letter"},
    {"TACHOMODE", u"1 - ШТРИХ-ТахоRUS CAN", "a product name, the same in both languages"},
    {"TACHOMODE", u"2 - ШТРИХ-ТахоRUS RS485(2)", "a product name, the same in both languages"},
    {"Label733", u"MV-МАРКЕР-BT", "a product name, the same in both languages"},
    {"TabSheet(52|54)Band[12]Bit[0-9]+", nullptr, "the bit legends of the sensor masks, which the catalogue keeps Russian"},
    {"TabSheet26Head1", u"Т<sup>о</sup>", "the temperature column head, which the catalogue keeps Russian"},
    {"VHT", nullptr, "the vehicle types of the vehicle information, which the catalogue keeps Russian"},
    {"Button52|Button107|Button111|TelitInit|ButtonSound|Button56|ButtonWork", nullptr,
     "service controls of the start-up mode's panels, which the catalogue keeps Russian"},
    {"", u"Путь к прошивке", "the unnamed label of the firmware path in the start-up mode's panel"},
    {"OperatorList1?|SIM2OperatorList1?|ComboBox14", nullptr, "the operator lists show the names operators.ini gives"},
};

bool IsKept(const QString& control, const QString& text)
{
    for (const Kept& k : KeptRussian) {
        const QRegularExpression names(QRegularExpression::anchoredPattern(QLatin1String(k.controls)));
        if (names.match(control).hasMatch() && (!k.text || text == QString::fromUtf16(k.text)))
            return true;
    }
    return false;
}

bool HasCyrillic(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF)
            return true;
    return false;
}

// Every text an object shows (or can show: hints, items of closed lists,
// captions of hidden controls), with what it is, for the message.
QList<std::pair<QString, QString>> TextsOf(QObject* o)
{
    QList<std::pair<QString, QString>> out;
    auto add = [&out](const QString& what, const QString& text) { out.append({what, text}); };
    if (const int p = o->metaObject()->indexOfProperty("Caption"); p >= 0)
        add(QStringLiteral("Caption"), o->metaObject()->property(p).read(o).toString());
    if (auto* m = qobject_cast<TMenuItem*>(o)) {
        add(QStringLiteral("menu caption"), m->Caption());
        add(QStringLiteral("menu hint"), m->Hint());
    }
    if (auto* a = qobject_cast<QAction*>(o)) {
        add(QStringLiteral("action"), a->text());
        add(QStringLiteral("action hint"), a->toolTip());
    }
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return out;
    add(QStringLiteral("hint"), w->toolTip());
    if (w->isWindow())
        add(QStringLiteral("window caption"), w->windowTitle());
    if (auto* l = qobject_cast<QLabel*>(w))
        add(QStringLiteral("label"), l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        add(QStringLiteral("button"), b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w))
        add(QStringLiteral("box"), g->title());
    if (auto* m = qobject_cast<QMenu*>(w))
        add(QStringLiteral("menu"), m->title());
    if (auto* t = qobject_cast<QTabWidget*>(w))
        for (int i = 0; i < t->count(); ++i)
            add(QStringLiteral("tab %1").arg(i), t->tabText(i));
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i)
            add(QStringLiteral("item %1").arg(i), c->itemText(i));
        add(QStringLiteral("text"), c->currentText());
    }
    if (auto* l = qobject_cast<QListWidget*>(w))
        for (int i = 0; i < l->count(); ++i)
            add(QStringLiteral("item %1").arg(i), l->item(i)->text());
    if (auto* g = qobject_cast<TRadioGroup*>(w))
        for (int i = 0; i < g->Items().Count(); ++i)
            add(QStringLiteral("item %1").arg(i), g->Items().Strings(i));
    if (auto* t = qobject_cast<QTableWidget*>(w)) {
        for (int c = 0; c < t->columnCount(); ++c)
            if (QTableWidgetItem* h = t->horizontalHeaderItem(c))
                add(QStringLiteral("column header %1").arg(c), h->text());
        for (int r = 0; r < t->rowCount(); ++r)
            if (QTableWidgetItem* h = t->verticalHeaderItem(r))
                add(QStringLiteral("row header %1").arg(r), h->text());
    }
    // Every cell a grid shows: headings stand in cells that are not fixed too.
    if (auto* g = qobject_cast<TStringGrid*>(w))
        for (int c = 0; c < g->ColCount(); ++c)
            for (int r = 0; r < g->RowCount(); ++r)
                add(QStringLiteral("cell %1,%2").arg(c).arg(r), g->Cells(c, r));
    if (auto* t = qobject_cast<QTreeWidget*>(w)) {
        if (QTreeWidgetItem* h = t->headerItem())
            for (int c = 0; c < h->columnCount(); ++c)
                add(QStringLiteral("column header %1").arg(c), h->text(c));
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            for (int c = 0; c < (*it)->columnCount(); ++c)
                add(QStringLiteral("node column %1").arg(c), (*it)->text(c));
    }
    return out;
}

QStringList CyrillicIn(QWidget* window, const QString& prefix)
{
    QStringList found;
    QList<QObject*> objects = window->findChildren<QObject*>();
    objects.prepend(window);
    for (QObject* o : std::as_const(objects)) {
        // Line edits and memos hold values and the log, not captions; the
        // status bar shows the last log line in the language it was logged in.
        if (o->inherits("QLineEdit") || o->inherits("QPlainTextEdit") || o->inherits("QTextEdit"))
            continue;
        bool inStatusBar = false;
        for (QObject* up = o->parent(); up && !inStatusBar; up = up->parent())
            inStatusBar = up->inherits("QStatusBar");
        if (inStatusBar)
            continue;
        // The edit part and the view of a combo box repeat its own texts, and
        // a menu item's own entry its caption.
        if (o->parent() && o->parent()->inherits("QComboBox"))
            continue;
        if (qobject_cast<QAction*>(o) && o->objectName().isEmpty())
            continue;
        for (const auto& [what, text] : TextsOf(o))
            if (HasCyrillic(text) && !IsKept(o->objectName(), text))
                found << QStringLiteral("%1%2 (%3, %4): \"%5\"")
                             .arg(prefix, o->objectName(), QLatin1String(o->metaObject()->className()), what, text);
    }
    found.removeDuplicates();
    return found;
}

class EnglishTexts : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        WriteQuietSettings();
        LoadFromServer = &server;
        SendCommandForm = &dialog;
        form.emplace();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        LoadFromServer = nullptr;
        SendCommandForm = nullptr;
    }

    TLoadFromServerWindow server;
    TSendCommandDialog dialog;
    std::optional<TGpsConfForm> form;
};

TEST_F(EnglishTexts, NoWindowShowsCyrillicOutsideTheDeclaredTexts)
{
    // Russian first, so every text the English set leaves alone shows the
    // Russian one it would otherwise keep.
    form->N5Click(form->N5);
    form->English1Click(form->English1);
    EXPECT_TRUE(form->FCaptionProblems.isEmpty()) << form->FCaptionProblems.join(QLatin1Char('\n')).toStdString();

    QStringList found = CyrillicIn(&*form, QString());
    found += CyrillicIn(&server, QStringLiteral("LoadFromServer."));
    found += CyrillicIn(&dialog, QStringLiteral("SendCommandForm."));
    EXPECT_TRUE(found.isEmpty()) << found.size() << " Cyrillic texts in English:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

// Every declared entry still matches a text shown: an exception that no
// longer matches anything would only mislead.
TEST_F(EnglishTexts, EveryDeclaredRussianTextIsInUse)
{
    form->English1Click(form->English1);
    QList<QObject*> objects = form->findChildren<QObject*>();
    for (const Kept& k : KeptRussian) {
        const QRegularExpression names(QRegularExpression::anchoredPattern(QLatin1String(k.controls)));
        bool shown = false;
        for (QObject* o : std::as_const(objects))
            if (names.match(o->objectName()).hasMatch())
                for (const auto& [what, text] : TextsOf(o))
                    shown = shown || (HasCyrillic(text) && (!k.text || text == QString::fromUtf16(k.text)));
        EXPECT_TRUE(shown) << k.controls << ": " << k.reason;
    }
}

} // namespace
