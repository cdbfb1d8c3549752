// The main window's side of the language: translation of a run-time text, the
// caption sets, the copy phase and the language switch.
#include "lang/language_form.h"
#include "core/frame/gpsconfform.h"
#include "lang/qttranslations.h"
#include "lang/dictionary.h"
#include "pages/bindings_form.h"
#include "server/serverwindows_form.h"

#include <QComboBox>

// Any thread may call it: the language choice is read as a plain shared value.
QString TGpsConfForm::TranslateText(const QString& text) const
{
    return ::TranslateText(text, FLanguage.load(std::memory_order_relaxed));
}

CaptionTarget LanguageTarget(TGpsConfForm& form, QObject* sender)
{
    CaptionTarget t;
    t.root = &form;
    t.index = &form.Controls();
    // The server window and its dialog change language with the main window,
    // shown or not.
    if (LoadFromServer)
        t.windows.insert(QStringLiteral("LoadFromServer"), LoadFromServer);
    if (SendCommandForm)
        t.windows.insert(QStringLiteral("SendCommandForm"), SendCommandForm);
    t.values.insert(QStringLiteral("FirmwareNumber"), form.FFirmwareNumber);
    t.values.insert(QStringLiteral("InternalGlonass"), form.FInternalGlonass);
    t.sender = sender;
    TGpsConfForm* f = &form;
    t.call = [f](const QString& name, QObject* s) {
        using Handler = void (TGpsConfForm::*)(TObject*);
        static const QHash<QString, Handler> handlers = {
            {QStringLiteral("EVENT_PLUS7Click"), &TGpsConfForm::EVENT_PLUS7Click},
            {QStringLiteral("ComboBoxFA1Change"), &TGpsConfForm::ComboBoxFA1Change},
            {QStringLiteral("ComboBoxFA2Change"), &TGpsConfForm::ComboBoxFA2Change},
            {QStringLiteral("ComboBoxFA3Change"), &TGpsConfForm::ComboBoxFA3Change},
            {QStringLiteral("ComboBoxFA4Change"), &TGpsConfForm::ComboBoxFA4Change},
            {QStringLiteral("ComboBoxFA5Change"), &TGpsConfForm::ComboBoxFA5Change},
            {QStringLiteral("ComboBoxFA6Change"), &TGpsConfForm::ComboBoxFA6Change},
            {QStringLiteral("ComboBoxFA7Change"), &TGpsConfForm::ComboBoxFA7Change},
            {QStringLiteral("ComboBoxFA8Change"), &TGpsConfForm::ComboBoxFA8Change},
        };
        const auto it = handlers.find(name);
        if (it == handlers.end())
            return false;
        (f->*it.value())(s);
        return true;
    };
    return t;
}

namespace {

void Note(TGpsConfForm& form, const QList<CaptionProblem>& problems)
{
    for (const CaptionProblem& p : problems)
        form.FCaptionProblems.append(p.ToString());
}

// Applies rows with the list triggers of the window held off.
QList<CaptionProblem> Apply(TGpsConfForm& form, const CaptionCatalogue& catalogue, int language, QObject* sender,
                            const QStringList& sections = {})
{
    const bool was = form.FApplyingCaptions;
    form.FApplyingCaptions = true;
    QList<CaptionProblem> problems = ApplyCaptionRows(catalogue, language, LanguageTarget(form, sender), sections);
    form.FApplyingCaptions = was;
    Note(form, problems);
    return problems;
}

// The navigation menu is built anew at position 1 of the menu bar: one item
// per page, hidden pages included, under the page's caption in the chosen
// language; an item is visible while its page's tab is.
void RebuildNavigationMenu(TGpsConfForm& f)
{
    auto* nav = new TMenuItem(&f);
    nav->SetCaption(QStringLiteral("Навигация"));
    for (int i = 0; i < f.PageControl1->PageCount(); ++i) {
        TTabSheet* page = f.PageControl1->Pages(i);
        const QString caption = f.TranslateText(page->Caption());
        if (!caption.isEmpty())
            page->SetCaption(caption);
        auto* item = new TMenuItem(&f);
        item->SetCaption(page->Caption());
        item->SetVisible(page->TabVisible());
        item->OnClick = [&f](TObject* sender) { f.N6Click(sender); };
        nav->Add(item);
    }
    TMenuItem* bar = f.MainMenu1->Items();
    if (bar->Count() > 1)
        bar->Delete(1);
    bar->Insert(1, nav);
    nav->SetName(QStringLiteral("NavigationMenu"));
    f.NavigationMenu = nav;
    f.AddControls(nav);
}

} // namespace

void TGpsConfForm::RusButtonClick(TObject* sender)
{
    Apply(*this, CaptionCatalogue::Captions(), 0, sender);
    Button44Click(sender);
}

void TGpsConfForm::EngButtonClick(TObject* sender)
{
    Apply(*this, CaptionCatalogue::Captions(), 1, sender);
    Button44Click(sender);
}

void TGpsConfForm::Button44Click(TObject* sender)
{
    Apply(*this, CaptionCatalogue::CopyPhase(), FLanguage.load(), sender);
}

void TGpsConfForm::ButEngEndClick(TObject*) {}

void TGpsConfForm::LanguageBoxChange(TObject* sender)
{
    // A choice made in the box itself becomes the language choice.
    if (sender && sender == LanguageBox)
        FLanguage = LanguageBox->ItemIndex();
    FCaptionProblems.clear();
    const int language = FLanguage.load();
    UseQtTranslations(language);
    if (language == 0)
        RusButtonClick(sender);
    else if (language == 1)
        EngButtonClick(sender);
    if (!sender)
        return;

    const CaptionCatalogue& rows = CaptionCatalogue::LanguageSwitch();
    Apply(*this, rows, language, sender, {QStringLiteral("menu-mirrors")});
    RebuildNavigationMenu(*this);
    Apply(*this, rows, language, sender, {QStringLiteral("tree"), QStringLiteral("record-kinds"), QStringLiteral("can-mirrors")});
    // Top-level menus, the new navigation menu among them.
    TMenuItem* bar = MainMenu1->Items();
    for (int i = 0; i < bar->Count(); ++i)
        if (TMenuItem* item = bar->Items(i); !item->Caption().isEmpty())
            item->SetCaption(TranslateText(item->Caption()));
    Apply(*this, rows, language, sender, {QStringLiteral("help-pages"), QStringLiteral("log-toggle")});
}

void TGpsConfForm::N5Click(TObject* sender)
{
    LanguageBox->SetItemIndex(0);
    FLanguage = 0;
    LanguageBoxChange(sender);
}

void TGpsConfForm::English1Click(TObject* sender)
{
    LanguageBox->SetItemIndex(1);
    FLanguage = 1;
    LanguageBoxChange(sender);
}

void TGpsConfForm::RefreshDependentCaptions()
{
    // With neither language chosen no caption set runs, so nothing depends.
    const int language = FLanguage.load();
    if (FApplyingCaptions || (language != 0 && language != 1))
        return;
    FApplyingCaptions = true;
    const QList<CaptionProblem> problems =
        ApplyDependentRows(CaptionCatalogue::Captions(), language, LanguageTarget(*this, nullptr),
                           {QStringLiteral("FirmwareNumber"), QStringLiteral("InternalGlonass"), QStringLiteral("WriteMethod")});
    FApplyingCaptions = false;
    Note(*this, problems);
}

void TGpsConfForm::SetFirmwareNumber(int32_t number)
{
    if (FFirmwareNumber == number)
        return;
    FFirmwareNumber = number;
    RefreshDependentCaptions();
}

void TGpsConfForm::SetInternalGlonass(int value)
{
    if (FInternalGlonass == value)
        return;
    FInternalGlonass = value;
    RefreshDependentCaptions();
}

namespace {

// The language menu and the hidden buttons of the caption sets.
constexpr TEventBinding LanguageRows[] = {
    {"N5",        TEventKind::Click, &TGpsConfForm::N5Click},
    {"English1",  TEventKind::Click, &TGpsConfForm::English1Click},
    {"RusButton", TEventKind::Click, &TGpsConfForm::RusButtonClick},
    {"EngButton", TEventKind::Click, &TGpsConfForm::EngButtonClick},
    {"Button44",  TEventKind::Click, &TGpsConfForm::Button44Click},
    {"ButEngEnd", TEventKind::Click, &TGpsConfForm::ButEngEndClick},
};

} // namespace

void TGpsConfForm::BindLanguageEvents()
{
    // "Русский" and "English" are radio items of one group.
    for (TMenuItem* item : {N5, English1}) {
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        item->SetAutoCheck(true);
    }
    FUnboundEvents += BindEvents(*this, LanguageRows);
    // A change of the write method, by the user or by code, renames the record
    // period labels at once.
    connect(WriteMethod, &QComboBox::currentIndexChanged, this, [this] { RefreshDependentCaptions(); });
}
