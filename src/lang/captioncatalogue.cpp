/*
 * Turns JSON caption catalogues into typed rows and keeps the compiled-in catalogues ready for the
 * rest of the program. FromJson walks the sections of a document and hands each row object to a
 * RowReader, which uses the property, condition and name-range parsers to fill a CaptionRow.
 * Faults are collected as text in one error list shared along that path, and a faulty row or
 * section is left out while reading goes on. The compiled-in catalogues are loaded together from
 * resources on first use, and the static accessors return references into that single object.
 */
#include "lang/captioncatalogue.h"

#include <QDir>
#include "lang/langlog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

// The resource file lives in a static library: it is linked in only when referenced.
static void InitLangResources()
{
    // The macro declares a function and so cannot be used inside a namespace; this helper
    // therefore stays at global scope, apart from its caller Builtin.
    Q_INIT_RESOURCE(lang);
}

// Tries the fixed names first, then the two indexed forms. Matching is exact and case-sensitive,
// and *out is written only on success, so a caller's default survives a failed parse.
bool CaptionProp::Parse(const QString& text, CaptionProp* out)
{
    static const struct {
        const char* name;
        Kind kind;
    } plain[] = {
        {"Caption", Caption}, {"Text", Text},       {"EditLabel.Caption", EditLabelCaption},
        {"Hint", Hint},       {"Picture", Picture}, {"Visible", Visible},
        {"Checked", Checked}, {"Width", Width},
    };
    CaptionProp p;
    for (const auto& e : plain) {
        if (text == QLatin1String(e.name)) {
            p.kind = e.kind;
            *out = p;
            return true;
        }
    }
    static const QRegularExpression items(QStringLiteral(R"(^Items\[(?:(\*)|(\d+)(?:\.\.(\d+))?)\]$)"));
    static const QRegularExpression cells(QStringLiteral(R"(^Cells\[(\d+),(?:(\*)|(\d+))\]$)"));
    // "Items[*]" sets all, "Items[4]" gives first = last = 4, and "Items[2..5]" gives 2 and 5. A
    // reversed range such as "Items[5..2]" is refused.
    if (const auto m = items.match(text); m.hasMatch()) {
        p.kind = Items;
        p.all = m.hasCaptured(1);
        if (!p.all) {
            p.first = m.captured(2).toInt();
            p.last = m.hasCaptured(3) ? m.captured(3).toInt() : p.first;
            if (p.last < p.first)
                return false;
        }
        *out = p;
        return true;
    }
    // Here first and last are not a range but the two indices: "Cells[2,7]" gives first 2 and last
    // 7, so no order is checked. "Cells[2,*]" sets all and leaves last at -1.
    if (const auto m = cells.match(text); m.hasMatch()) {
        p.kind = Cells;
        p.first = m.captured(1).toInt();
        p.all = m.hasCaptured(2);
        p.last = p.all ? -1 : m.captured(3).toInt();
        *out = p;
        return true;
    }
    return false;
}

QString CaptionProp::ToString() const
{
    switch (kind) {
    case Caption: return QStringLiteral("Caption");
    case Text: return QStringLiteral("Text");
    case EditLabelCaption: return QStringLiteral("EditLabel.Caption");
    case Hint: return QStringLiteral("Hint");
    case Picture: return QStringLiteral("Picture");
    case Visible: return QStringLiteral("Visible");
    case Checked: return QStringLiteral("Checked");
    case Width: return QStringLiteral("Width");
    case Items:
        if (all)
            return QStringLiteral("Items[*]");
        // A range of one prints in its short form, so "Items[3..3]" comes back as "Items[3]".
        return first == last ? QStringLiteral("Items[%1]").arg(first) : QStringLiteral("Items[%1..%2]").arg(first).arg(last);
    case Cells:
        return all ? QStringLiteral("Cells[%1,*]").arg(first) : QStringLiteral("Cells[%1,%2]").arg(first).arg(last);
    }
    return {};
}

// Accepts a name, an optional attribute, an operator and a whole number that may be negative.
// "FirmwareNumber >= 12" reads a named value; "Box.ItemIndex = -1" reads a control. An attribute
// outside the three in the pattern makes the whole text fail, and *out is then untouched.
bool CaptionCondition::Parse(const QString& text, CaptionCondition* out)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)(?:\.(ItemIndex|Count|RowCount))?\s*(=|!=|<=|>=|<|>)\s*(-?\d+)\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    CaptionCondition c;
    c.text = text;
    // The attribute alone decides the kind of operand, so exactly one of control and value is
    // filled.
    if (m.hasCaptured(2)) {
        c.control = m.captured(1);
        c.attribute = m.captured(2);
    } else {
        c.value = m.captured(1);
    }
    const QString op = m.captured(3);
    // Ge is the fall-through, which holds because the pattern admits just these six operators. One
    // added to the pattern needs its own branch here, or it would be taken for Ge.
    c.op = op == QLatin1String("=")    ? Eq
           : op == QLatin1String("!=") ? Ne
           : op == QLatin1String("<")  ? Lt
           : op == QLatin1String("<=") ? Le
           : op == QLatin1String(">")  ? Gt
                                       : Ge;
    c.number = m.captured(4).toInt();
    *out = c;
    return true;
}

// "Label{3..5}a" becomes Label3a, Label4a, Label5a; a name without a range comes back as the
// single entry. A reversed range such as "{5..3}" gives an empty list, which RowReader reports as
// a missing control or an empty call.
QStringList ExpandControlRange(const QString& name)
{
    static const QRegularExpression re(QStringLiteral(R"(^(.*)\{(\d+)\.\.(\d+)\}(.*)$)"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return {name};
    QStringList out;
    const int from = m.captured(2).toInt();
    const int to = m.captured(3).toInt();
    for (int i = from; i <= to; ++i)
        out << m.captured(1) + QString::number(i) + m.captured(4);
    return out;
}

namespace {

// Reads one row object. The error list belongs to the caller and must outlive the reader; where is
// the prefix that leads a message back to its file, section and row.
struct RowReader {
    QString where;
    QStringList* errors;

    // Always returns false, so a check can record its message and leave with one return statement.
    bool Fail(const QString& what)
    {
        errors->append(where + QStringLiteral(": ") + what);
        return false;
    }

    // The keys that say where a value comes from, as found in obj.
    bool ReadSource(const QJsonObject& obj, CaptionValue* v)
    {
        if (obj.contains(QLatin1String("from"))) {
            if (!obj.value(QLatin1String("from")).isString())
                return Fail(QStringLiteral("\"from\" is not a control name"));
            v->from = obj.value(QLatin1String("from")).toString();
        }
        if (obj.contains(QLatin1String("fromProp"))) {
            // A "fromProp" that is not a string reads as empty text, which the property parser
            // refuses, so it ends in the same error.
            if (!CaptionProp::Parse(obj.value(QLatin1String("fromProp")).toString(), &v->fromProp))
                return Fail(QStringLiteral("unknown property in \"fromProp\""));
            v->hasFromProp = true;
        }
        const QJsonValue tr = obj.value(QLatin1String("translate"));
        // A text is both the literal and the request to translate it. A plain true only sets the
        // flag, and the text then has to come from elsewhere, such as the row's own "ru" or "en"
        // string.
        if (tr.isString()) {
            v->translate = true;
            v->hasLiteral = true;
            v->text = tr.toString();
        } else if (tr.isBool()) {
            v->translate = tr.toBool();
        } else if (!tr.isUndefined()) {
            return Fail(QStringLiteral("\"translate\" is neither a text nor true/false"));
        }
        if (obj.contains(QLatin1String("add")))
            v->add = obj.value(QLatin1String("add")).toInt();
        return true;
    }

    // Settles one language by the JSON type found: a missing key takes the row's shared source,
    // null leaves the property alone, a text or flag is laid over the shared source, and an object
    // replaces it. Numbers and arrays are errors.
    bool ReadLanguage(const QJsonObject& row, const char* key, const CaptionValue& shared, bool hasShared,
                      CaptionValue* out)
    {
        const QJsonValue v = row.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (!hasShared)
                return Fail(QStringLiteral("no \"%1\" value and nothing to copy or translate").arg(QLatin1String(key)));
            *out = shared;
            // ReadSource does not set the kind, so it is set here for a value taken over from the
            // row.
            out->kind = CaptionValue::Set;
            return true;
        }
        // Since a missing key without a shared source is an error, null is how a row states that
        // this language writes nothing.
        if (v.isNull()) {
            out->kind = CaptionValue::Unchanged;
            return true;
        }
        CaptionValue value = shared;
        value.kind = CaptionValue::Set;
        if (v.isString()) {
            value.hasLiteral = true;
            value.text = v.toString();
        } else if (v.isBool()) {
            value.hasLiteral = true;
            value.flag = v.toBool();
        } else if (v.isObject()) {
            // Starts afresh so that row-level keys do not leak in: with "add" on the row and only
            // "from" in the object, this language copies without that offset.
            value = CaptionValue();
            value.kind = CaptionValue::Set;
            if (!ReadSource(v.toObject(), &value))
                return false;
            if (value.from.isEmpty() && !value.translate)
                return Fail(QStringLiteral("\"%1\" object neither copies nor translates").arg(QLatin1String(key)));
        } else {
            return Fail(QStringLiteral("\"%1\" is not a text, a flag, null or a source").arg(QLatin1String(key)));
        }
        *out = value;
        return true;
    }

    // On failure the row may be partly filled, so the caller must drop it when this returns false.
    bool Read(const QJsonObject& obj, CaptionRow* row)
    {
        static const QSet<QString> known = {
            QStringLiteral("c"),    QStringLiteral("p"),         QStringLiteral("ru"),        QStringLiteral("en"),
            QStringLiteral("from"), QStringLiteral("fromProp"), QStringLiteral("translate"), QStringLiteral("add"),
            QStringLiteral("if"),   QStringLiteral("form"),      QStringLiteral("append"),    QStringLiteral("call"),
            QStringLiteral("note"),
        };
        // Checked before anything is read, so a mistyped key is reported instead of being silently
        // ignored. "note" is accepted but never read.
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!known.contains(it.key()))
                return Fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));

        if (obj.contains(QLatin1String("call"))) {
            // Counts keys: "call" with "note" makes 2 = 1 + 1 and passes, while "call" with "c"
            // makes 2 against 1 and fails.
            if (obj.size() != 1 + int(obj.contains(QLatin1String("note"))))
                return Fail(QStringLiteral("a \"call\" row takes nothing else"));
            row->calls = ExpandControlRange(obj.value(QLatin1String("call")).toString());
            // value(0) yields an empty string for an empty list, so a non-text "call" and a
            // reversed range are both caught here.
            return !row->calls.value(0).isEmpty() || Fail(QStringLiteral("empty \"call\""));
        }

        const QJsonValue c = obj.value(QLatin1String("c"));
        QStringList names;
        if (c.isString())
            names << c.toString();
        else if (c.isArray())
            for (const QJsonValue& n : c.toArray())
                names << n.toString();
        // An array entry that is not a string has turned into an empty name by now and is refused
        // here.
        for (const QString& n : std::as_const(names)) {
            if (n.isEmpty())
                return Fail(QStringLiteral("empty control name"));
            row->controls << ExpandControlRange(n);
        }
        if (row->controls.isEmpty())
            return Fail(QStringLiteral("no control (\"c\")"));

        if (!CaptionProp::Parse(obj.value(QLatin1String("p")).toString(), &row->prop))
            return Fail(QStringLiteral("unknown property \"%1\"").arg(obj.value(QLatin1String("p")).toString()));

        CaptionValue shared;
        if (!ReadSource(obj, &shared))
            return false;
        // Only a copy or a translation counts as a source; "fromProp" or "add" alone does not
        // excuse a missing language key.
        const bool hasShared = !shared.from.isEmpty() || shared.translate;
        if (!ReadLanguage(obj, "ru", shared, hasShared, &row->russian)
            || !ReadLanguage(obj, "en", shared, hasShared, &row->english))
            return false;

        if (obj.contains(QLatin1String("if"))) {
            if (!CaptionCondition::Parse(obj.value(QLatin1String("if")).toString(), &row->condition))
                return Fail(QStringLiteral("condition \"%1\" not understood").arg(obj.value(QLatin1String("if")).toString()));
            row->hasCondition = true;
        }
        const QString form = obj.value(QLatin1String("form")).toString();
        if (form == QLatin1String("rowNumber"))
            row->form = CaptionRow::RowNumber;
        else if (form == QLatin1String("windowCaption"))
            row->form = CaptionRow::WindowCaption;
        else if (!form.isEmpty())
            return Fail(QStringLiteral("unknown form \"%1\"").arg(form));
        // Together with the next check this ties the two both ways: rowNumber appears exactly with
        // Cells[c,*]. Both need the property and the form to be read already.
        if (row->form == CaptionRow::RowNumber && !(row->prop.kind == CaptionProp::Cells && row->prop.all))
            return Fail(QStringLiteral("form rowNumber needs Cells[c,*]"));
        if (row->prop.kind == CaptionProp::Cells && row->prop.all && row->form != CaptionRow::RowNumber)
            return Fail(QStringLiteral("Cells[c,*] needs form rowNumber"));
        row->append = obj.value(QLatin1String("append")).toBool();
        if (row->append && row->prop.kind != CaptionProp::Items)
            return Fail(QStringLiteral("\"append\" applies to Items only"));
        return true;
    }
};

}  // namespace

// Returns whatever could be read, so an empty or partial catalogue is possible and the errors tell
// why. Passing null for errors is allowed; the messages are then discarded.
CaptionCatalogue CaptionCatalogue::FromJson(const QByteArray& json, const QString& fileName, QStringList* errors)
{
    QStringList local;
    if (!errors)
        errors = &local;
    CaptionCatalogue cat;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (doc.isNull()) {
        errors->append(QStringLiteral("%1: %2 at offset %3").arg(fileName, pe.errorString()).arg(pe.offset));
        return cat;
    }
    const QJsonValue sectionsValue = doc.object().value(QLatin1String("sections"));
    // No early return is needed: toArray() gives an empty array for any other type, and the loop
    // below does nothing.
    if (!sectionsValue.isArray())
        errors->append(fileName + QStringLiteral(": no \"sections\""));
    const QJsonArray sections = sectionsValue.toArray();
    QSet<QString> ids;
    for (const QJsonValue& sv : sections) {
        const QJsonObject so = sv.toObject();
        CaptionSection section;
        section.id = so.value(QLatin1String("id")).toString();
        section.title = so.value(QLatin1String("title")).toString();
        section.window = so.value(QLatin1String("window")).toString();
        // The first section with an id wins. An entry that is not an object has an empty id and is
        // refused here too.
        if (section.id.isEmpty() || ids.contains(section.id)) {
            errors->append(QStringLiteral("%1: section without a unique id (\"%2\")").arg(fileName, section.id));
            continue;
        }
        ids.insert(section.id);
        int number = 0;
        for (const QJsonValue& rv : so.value(QLatin1String("rows")).toArray()) {
            // Counted before any check, so numbers match the 1-based position in the JSON: if row
            // 2 is refused, the kept rows are 1 and 3.
            ++number;
            CaptionRow row;
            row.section = section.id;
            row.number = number;
            RowReader reader{QStringLiteral("%1: section %2 row %3").arg(fileName, section.id).arg(number), errors};
            if (!rv.isObject()) {
                reader.Fail(QStringLiteral("not an object"));
                continue;
            }
            if (reader.Read(rv.toObject(), &row))
                section.rows.append(row);
        }
        cat.m_sections.append(section);
    }
    return cat;
}

// Sections already present win over later ones with the same id. Unlike in FromJson, errors must
// not be null.
void CaptionCatalogue::Append(const CaptionCatalogue& other, QStringList* errors)
{
    for (const CaptionSection& section : other.m_sections) {
        // The lookup sees sections added earlier in this same loop as well.
        if (Section(section.id)) {
            errors->append(QStringLiteral("section \"%1\" is defined twice").arg(section.id));
            continue;
        }
        m_sections.append(section);
    }
}

namespace {

struct Builtin {
    CaptionCatalogue captions;
    CaptionCatalogue copyPhase;
    CaptionCatalogue languageSwitch;
    QStringList errors;

    Builtin()
    {
        // Must come before the first ":/lang" path is opened, or the resources may not be
        // registered yet.
        InitLangResources();
        captions = Load(QStringLiteral(":/lang/captions.json"));
        // Rows of the pages, one file per group of pages, in name order.
        const QDir pages(QStringLiteral(":/lang/captions"));
        // Name order keeps the section order stable, and with it the order in which rows are
        // applied. It also decides which file keeps an id that occurs twice.
        for (const QString& name : pages.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
            captions.Append(Load(pages.filePath(name)), &errors);
        // Kept as separate catalogues rather than appended, so their section ids may repeat those
        // of the captions.
        copyPhase = Load(QStringLiteral(":/lang/copyphase.json"));
        languageSwitch = Load(QStringLiteral(":/lang/languageswitch.json"));
        for (const QString& e : std::as_const(errors))
            qCWarning(lcLang, "%s", qUtf8Printable(e));
    }

    // An unreadable file adds an error and yields an empty catalogue, so the remaining files still
    // load.
    CaptionCatalogue Load(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            errors.append(path + QStringLiteral(": cannot be read"));
            return {};
        }
        return CaptionCatalogue::FromJson(f.readAll(), path, &errors);
    }
};

// Built on the first call, and the language guarantees one construction even with several threads.
// References handed out from it stay valid until static objects are destroyed at exit.
const Builtin& TheBuiltin()
{
    static const Builtin b;
    return b;
}

}  // namespace

const CaptionCatalogue& CaptionCatalogue::Captions()
{
    return TheBuiltin().captions;
}

const CaptionCatalogue& CaptionCatalogue::CopyPhase()
{
    return TheBuiltin().copyPhase;
}

const CaptionCatalogue& CaptionCatalogue::LanguageSwitch()
{
    return TheBuiltin().languageSwitch;
}

// Triggers the load if nothing has yet, so the list is complete even when this is the first call.
QStringList CaptionCatalogue::BuiltinErrors()
{
    return TheBuiltin().errors;
}

// Returns null for an unknown id, which Append relies on. The pointer refers into m_sections, so
// do not keep it across a change to that list.
const CaptionSection* CaptionCatalogue::Section(const QString& id) const
{
    for (const CaptionSection& s : m_sections)
        if (s.id == id)
            return &s;
    return nullptr;
}

// Counts accepted rows, "call" rows included; rows refused while reading were never stored.
int CaptionCatalogue::RowCount() const
{
    int n = 0;
    for (const CaptionSection& s : m_sections)
        n += int(s.rows.size());
    return n;
}
// Qt logging rules select messages by this text, so changing it detaches any rule written for it.
Q_LOGGING_CATEGORY(lcLang, "zd.lang")
