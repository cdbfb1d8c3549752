// The class library's ini file, as the platform's profile functions read and
// write it: sections and keys matched without regard to case and kept in file
// order, values as written, "1"/"0" booleans, every other line kept. The file is
// 8-bit Windows-1251 text with CR LF line ends. QSettings reorders, quotes and
// escapes, hence this class.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TIniFile {
public:
    // Loads the file; a missing or unreadable file gives an empty ini.
    explicit TIniFile(const QString& fileName);

    QString FileName() const { return FFileName; }
    // Whether a file was read at construction.
    bool Loaded() const { return FLoaded; }

    // A missing key gives def; a key present with an empty value gives empty text.
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A missing, empty or non-integer value gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Read as an integer (def as 1 or 0); anything but 0 is true.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSection(const QString& section) const;   // keys in file order
    QStringList ReadSections() const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

    // Writes the whole file atomically; with ownerOnly it gets mode 0600.
    bool UpdateFile(QString* error = nullptr, bool ownerOnly = false);

private:
    struct TLine {
        QString Text;      // the line as it stands in the file
        QString Key;       // empty for a line that is not "key=value"
        QString Value;
        bool IsKey = false;
    };
    struct TSection {
        QString Name;      // empty for the lines before the first section
        bool HasHeader = false;
        std::vector<TLine> Lines;
    };

    const TSection* FindSection(const QString& name) const;
    TSection* FindSection(const QString& name);
    static const TLine* FindKey(const TSection& section, const QString& key);
    static TLine* FindKey(TSection& section, const QString& key);

    QString FFileName;
    bool FLoaded = false;
    std::vector<TSection> FSections;   // FSections[0] holds the lines before any section
};
