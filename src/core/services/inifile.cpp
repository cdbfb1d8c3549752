/*
 * Keeps an ini file in memory as sections of lines, each with its original text beside the parsed
 * key and value, so that comments and blank lines survive a rewrite. The constructor parses the
 * file, the read methods search the lines, and the write and delete methods change memory only;
 * UpdateFile puts the result on disk. Section 0 holds the lines before the first header and has no
 * name, so searches by name start at index 1. Names compare without regard to case, and lookups
 * take the first match.
 */
#include "core/services/inifile.h"

#include "core/services/atomicfile.h"
#include "core/services/cnumbers.h"
#include "core/services/codec.h"

#include <QFile>

namespace {

// Blanks as the profile functions see them: spaces and control characters, but
// not a no-break space, which Windows-1251 text may hold as 0xA0.
QString Trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line break inside a value would split the line and make a new key of the rest.
QString OneLine(const QString& value, const QString& section, const QString& key)
{
    if (!value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n')))
        return value;
    qWarning("ini [%s] %s: line breaks in the value are written as blanks", qPrintable(section),
             qPrintable(key));
    QString line = value;
    // The pair goes first, so that CR LF becomes one blank rather than two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

}   // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName)
{
    // Must exist before parsing, because lines ahead of any header are added to the last section.
    FSections.push_back(TSection{});

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        qWarning("Cannot read %s: %s", qPrintable(fileName), qPrintable(file.errorString()));
        return;
    }
    FLoaded = true;

    QStringList lines = FromAnsi(std::string_view(bytes.constData(), size_t(bytes.size())))
                            .split(QLatin1Char('\n'));
    // Text ending in a line feed splits into an extra empty piece, which would add a blank line at
    // each rewrite.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();   // the line end of the last line
    for (QString& text : lines) {
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        const QString trimmed = Trimmed(text);
        if (trimmed.startsWith(QLatin1Char('['))) {
            qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            // A header without its closing bracket takes the rest of the line as its name: "[Main"
            // gives Main.
            if (close < 0)
                close = trimmed.size();
            FSections.push_back(TSection{Trimmed(trimmed.mid(1, close - 1)), true, {TLine{text, {}, {}, false}}});
            continue;
        }
        TLine line{text, {}, {}, false};
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        // The first '=' splits the line, so "a=b=c" is key a with value "b=c". Lines that start
        // with '=' or ';', or have no '=', are kept as text only.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            line.Key = Trimmed(trimmed.left(eq));
            line.Value = Trimmed(trimmed.mid(eq + 1));
            line.IsKey = !line.Key.isEmpty();
        }
        FSections.back().Lines.push_back(line);
    }
}

const TIniFile::TSection* TIniFile::FindSection(const QString& name) const
{
    for (size_t i = 1; i < FSections.size(); ++i)
        if (SameName(FSections[i].Name, name))
            return &FSections[i];
    return nullptr;
}

TIniFile::TSection* TIniFile::FindSection(const QString& name)
{
    // Going through as_const picks the const overload; without it this method would call itself.
    return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

const TIniFile::TLine* TIniFile::FindKey(const TSection& section, const QString& key)
{
    for (const TLine& line : section.Lines)
        if (line.IsKey && SameName(line.Key, key))
            return &line;
    return nullptr;
}

TIniFile::TLine* TIniFile::FindKey(TSection& section, const QString& key)
{
    return const_cast<TLine*>(FindKey(std::as_const(section), key));
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const TSection* s = FindSection(section);
    const TLine* line = s ? FindKey(*s, key) : nullptr;
    // A key present with an empty value gives empty text, not the default.
    return line ? line->Value : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    // A missing key reads as empty text, which is no number, so it takes the default just as
    // malformed text does.
    return StrToIntDef(ReadString(section, key, QString()), def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // Any number but 0 is true; a word such as "yes" is not a number and gives the default.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = Trimmed(section);
    const QString keyName = Trimmed(key);
    // Blanks around a value are not kept by the format: store what a reader will see.
    const QString text = Trimmed(OneLine(value, sectionName, keyName));

    if (keyName.isEmpty()) {
        qWarning("ini [%s]: a value without a key name is not written", qPrintable(sectionName));
        return;
    }

    TSection* s = FindSection(sectionName);
    if (!s) {
        const TSection& last = FSections.back();
        const bool fileEmpty = FSections.size() == 1 && last.Lines.empty();
        if (!fileEmpty && !last.Lines.empty() && !Trimmed(last.Lines.back().Text).isEmpty())
            FSections.back().Lines.push_back(TLine{});   // a blank line between sections
        FSections.push_back(TSection{sectionName, true, {TLine{QLatin1Char('[') + sectionName + QLatin1Char(']'), {}, {}, false}}});
        // Taken after push_back, which may move the sections.
        s = &FSections.back();
    }

    if (TLine* line = FindKey(*s, keyName)) {
        // An equal value leaves the line as it was, spacing included; a changed one rewrites it,
        // so "a = 1" set to 2 becomes "a=2".
        if (line->Value != text) {
            line->Value = text;
            line->Text = line->Key + QLatin1Char('=') + text;
        }
        return;
    }
    // A new key goes after the last non-blank line, so blank lines still part sections.
    auto at = s->Lines.end();
    // With the lines "[A]", "x=1" and a blank, the new key lands before the blank.
    while (at != s->Lines.begin() && Trimmed(std::prev(at)->Text).isEmpty())
        --at;
    s->Lines.insert(at, TLine{keyName + QLatin1Char('=') + text, keyName, text, true});
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::fromStdString(IntToStr(value)));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const TSection* s = FindSection(section);
    return s && FindKey(*s, key);
}

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const TSection* s = FindSection(section))
        for (const TLine& line : s->Lines)
            if (line.IsKey)
                keys << line.Key;
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (size_t i = 1; i < FSections.size(); ++i)
        names << FSections[i].Name;
    return names;
}

// Runs from the back, so an erase does not shift sections still to be checked, and stops before
// the unnamed section at index 0.
void TIniFile::EraseSection(const QString& section)
{
    // Every section of that name goes, as the profile functions erase them.
    for (size_t i = FSections.size(); i-- > 1;)
        if (SameName(FSections[i].Name, section))
            FSections.erase(FSections.begin() + qsizetype(i));
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    TSection* s = FindSection(section);
    if (!s)
        return;
    for (auto it = s->Lines.begin(); it != s->Lines.end(); ++it)
        if (it->IsKey && SameName(it->Key, key)) {
            // The erase invalidates the iterator, so the loop must end here. A later duplicate of
            // the key stays and is then the one that reads find.
            s->Lines.erase(it);
            return;
        }
}

bool TIniFile::UpdateFile(QString* error, bool ownerOnly)
{
    // Each line gets CR LF, whatever line ends the loaded file had. Characters outside
    // Windows-1251 become '?' on disk while memory keeps them.
    std::string bytes;
    for (const TSection& s : FSections)
        for (const TLine& line : s.Lines) {
            bytes += ToAnsi(line.Text);
            bytes += "\r\n";
        }
    return WriteFileAtomic(FFileName, QByteArray(bytes.data(), qsizetype(bytes.size())), ownerOnly, error);
}
